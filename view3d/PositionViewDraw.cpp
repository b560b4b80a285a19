// Drawing the position view: one offscreen bitmap of the dialog's client
// size with one OpenGL context, each viewport drawn into its pane's part
// (front, top and side orthographic, the turned perspective) and copied to
// its pane. Markers are stars facing the viewer; where each item lands in
// each viewport is kept for the mouse.
#include "document/Selection.h"
#include "view3d/PositionView.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <vector>

#include "document/FractalTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/image/ImageRead.h"
#include "view3d/GLMatrix.h"
#include "view3d/HeightGrid.h"
#include "view3d/OpenGLRenderer.h"
#include "document/Parameters3D.h"

namespace {

// Renders the scene four times into one shared bitmap and copies the parts to their panes. Paint
// makes the context current, sets the common state and calls DrawViewport for each pane, which
// builds matrices, draws grid, terrain, spheres and stars, and stores the projected item positions
// that the mouse code reads. LoadStar and BuildTerrainGrid prepare the texture and the heights
// beforehand; LoadStar needs a current context, while the grid is plain data. Drawing must be
// finished before BlitPane copies from the bitmap.
const double kPi = 3.14159265358979;
// From -40 to 40 in steps of 2.5 gives 33 positions, and so 33 lines in each direction.
const double kGridReach = 40, kGridStep = 2.5;
// The orthographic views show a little more than the grid.
const double kOrthoReach = 45;
// A power of two, because the path without GLU uploads a texture of this size directly.
const int kStarSize = 64;

Fractal* CurrentFractalWith3D()
{
    Fractal* f = CurrentFractal();
    return f && f->params3D ? f : nullptr;
}

void Sphere(const double centre[3], double radius, int slices, int stacks)
{
    for (int j = 0; j < stacks; ++j) {
        // Each stack is a band of latitude between -90 and 90 degrees; with 10 stacks a band
        // covers 18 degrees. At the poles two corners of a quad fall together, which leaves a
        // triangle.
        const double a0 = kPi * j / stacks - kPi / 2, a1 = kPi * (j + 1) / stacks - kPi / 2;
        g_GL.glBegin(GL_QUADS);
        for (int i = 0; i < slices; ++i) {
            const double b0 = 2 * kPi * i / slices, b1 = 2 * kPi * (i + 1) / slices;
            const double corners[4][2] = {{a0, b0}, {a1, b0}, {a1, b1}, {a0, b1}};
            for (const auto& c : corners) {
                // The unit direction from the centre is the normal as well as the vertex offset
                // before scaling, so lighting runs smoothly over the facets.
                const double n[3] = {cos(c[0]) * cos(c[1]), sin(c[0]), cos(c[0]) * sin(c[1])};
                g_GL.glNormal3f((float)n[0], (float)n[1], (float)n[2]);
                g_GL.glVertex3f((float)(centre[0] + radius * n[0]), (float)(centre[1] + radius * n[1]),
                                (float)(centre[2] + radius * n[2]));
            }
        }
        g_GL.glEnd();
    }
}

// The star when "UserInterface\Star.jpg" cannot be read: a bright core
// with four rays fading out.
std::vector<uint8_t> DrawnStar()
{
    std::vector<uint8_t> rgb(kStarSize * kStarSize * 3);
    // The centre lies between the two middle pixels, at 31.5, which makes the picture symmetric
    // and lets dx and dy reach exactly 1 at the edges.
    const double c = (kStarSize - 1) / 2.0;
    for (int y = 0; y < kStarSize; ++y)
        for (int x = 0; x < kStarSize; ++x) {
            const double dx = fabs(x - c) / c, dy = fabs(y - c) / c;
            // The core falls to zero at a distance of 0.4. The rays need the smaller of dx and dy
            // below 1/12, so they hug the two axes and fade towards the edge. At dx = 0.5, dy = 0
            // the core is -0.25 and the ray 0.5, so the pixel becomes 127.
            const double core = 1 - sqrt(dx * dx + dy * dy) * 2.5;
            const double rays = (1 - dx) * (1 - dy) * (1 - 12 * (dx < dy ? dx : dy));
            double v = core > rays ? core : rays;
            v = v < 0 ? 0 : v > 1 ? 1 : v;
            for (int k = 0; k < 3; ++k)
                rgb[(y * kStarSize + x) * 3 + k] = (uint8_t)(v * 255);
        }
    return rgb;
}

}  // namespace

// Expects a current context. Blending is what makes the stars' alpha count, and colour material
// lets glColor tint lit surfaces. Normalizing is needed because the terrain passes normals that
// are not of unit length.
void SetupPositionViewGL(int width, int height)
{
    g_GL.glViewport(0, 0, width, height);
    const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1}, white[4] = {1, 1, 1, 1};
    g_GL.glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    g_GL.glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    g_GL.glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    g_GL.glEnable(GL_LIGHTING);
    g_GL.glEnable(GL_LIGHT0);
    g_GL.glEnable(GL_AUTO_NORMAL);
    g_GL.glEnable(GL_NORMALIZE);
    g_GL.glShadeModel(GL_SMOOTH);
    g_GL.glEnable(GL_DEPTH_TEST);
    g_GL.glDepthFunc(GL_LEQUAL);
    g_GL.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_DONT_CARE);
    g_GL.glEnable(GL_BLEND);
    g_GL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    g_GL.glLineWidth(1);
    g_GL.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    g_GL.glEnable(GL_COLOR_MATERIAL);
}

// Builds the star texture from the file or from DrawnStar, with alpha made from the colours. The
// texture name is created in the current context, so the caller has to make it current first.
void OpenGLPositionView::LoadStar()
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    char path[MAX_PATH] = "";
    if (const char* folder = g_PositionViewHooks.programFolder())
        snprintf(path, sizeof path, "%s\\UserInterface\\Star.jpg", folder);
    // An empty path, when no program folder is known, skips the read and leads to the drawn star
    // just like a failed read.
    unsigned char* read = path[0] ? ReadJpegFile(path, &width, &height) : nullptr;
    if (read && width > 0 && height > 0) {
        rgb.assign(read, read + (size_t)width * height * 3);
    } else {
        rgb = DrawnStar();
        width = height = kStarSize;
    }
    delete[] read;
    // Its brightness is its cover: the black around the star is clear.
    std::vector<uint8_t> rgba((size_t)width * height * 4);
    for (size_t i = 0; i < (size_t)width * height; ++i) {
        // Brightness is the largest of the three channels: a pixel of (200, 120, 40) gets alpha
        // 200.
        uint8_t m = rgb[3 * i] > rgb[3 * i + 1] ? rgb[3 * i] : rgb[3 * i + 1];
        m = m > rgb[3 * i + 2] ? m : rgb[3 * i + 2];
        memcpy(&rgba[4 * i], &rgb[3 * i], 3);
        rgba[4 * i + 3] = m;
    }
    g_GL.glGenTextures(1, &starTexture);
    g_GL.glBindTexture(GL_TEXTURE_2D, starTexture);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Modulate multiplies the picture by the current colour, so one texture serves both the normal
    // and the highlighted marker.
    g_GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    LoadGLU();
    g_GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Handles a missing GLU function and a failed call alike, since gluBuild2DMipmaps returns zero
    // on success.
    if (!g_GLU.gluBuild2DMipmaps ||
        g_GLU.gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()) != 0) {
        // Without GLU: the one level of a power-of-two size, no smaller ones.
        g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // Takes the nearest source pixel for each target pixel: for a picture 200 wide, column 32
        // reads column 32 * 200 / 64 = 100.
        std::vector<uint8_t> square(kStarSize * kStarSize * 4);
        for (int y = 0; y < kStarSize; ++y)
            for (int x = 0; x < kStarSize; ++x)
                memcpy(&square[(y * kStarSize + x) * 4], &rgba[((size_t)(y * height / kStarSize) * width + x * width / kStarSize) * 4],
                       4);
        g_GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kStarSize, kStarSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, square.data());
    }
}

// Fills a stored copy of heights and colours that later paints reuse, so changed heights show
// after another call. The hill stands in when there is no fractal with 3D settings, when its task
// has no values, or when the grid computation fails.
void OpenGLPositionView::BuildTerrainGrid(bool redraw)
{
    Fractal* f = CurrentFractalWith3D();
    HeightGrid grid;
    bool built = false;
    if (f && f->task && f->task->values) {
        HeightGridSpec spec = {10, 10, f->params3D->ObjectSize, 9, true, f->params3D->WorldRadius};
        built = ComputeHeightGrid(f, spec, &grid, nullptr);
    }
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            if (built) {
                for (int k = 0; k < 3; ++k) {
                    // The grid is asked with the column first, while the arrays here have the row
                    // first.
                    terrain[r][c][k] = (float)grid.Point(c, r)[k];
                    terrainColours[r][c][k] = grid.Colour(c, r)[k];
                }
            } else {
                // A gentle hill of 20 x 20 units, green below and brown on top.
                const double x = -10 + 20.0 * c / 9, z = 10 - 20.0 * r / 9;
                // The height stays between 0 and 4, which keeps the colours within a byte: red
                // runs from 60 to at most 180, green from 140 down to at least 100. A corner has y
                // of about 0.14, the points nearest the middle about 3.84.
                const double y = 4 * exp(-(x * x + z * z) / 60);
                terrain[r][c][0] = (float)x;
                terrain[r][c][1] = (float)y;
                terrain[r][c][2] = (float)z;
                terrainColours[r][c][0] = (BYTE)(60 + 30 * y);
                terrainColours[r][c][1] = (BYTE)(140 - 10 * y);
                terrainColours[r][c][2] = 60;
            }
        }
    terrainBuilt = true;
    if (redraw)
        Paint();
}

// Draws an 8 x 8 unit textured square at the item, turned to suit the viewport. The matrix is
// restored and texturing switched off at the end, so the next viewport's grid and spheres are
// drawn plain.
void OpenGLPositionView::DrawStar(PositionViewItem* item, double red, double green, double blue, int v)
{
    g_GL.glEnable(GL_TEXTURE_2D);
    g_GL.glBindTexture(GL_TEXTURE_2D, starTexture);
    g_GL.glColor4f((float)(red > 1 ? 1 : red), (float)(green > 1 ? 1 : green), (float)(blue > 1 ? 1 : blue), 1);
    g_GL.glPushMatrix();
    g_GL.glTranslated(item->position[0], item->position[1], item->position[2]);
    // Undoes the turn of the perspective, in the opposite order to the one in which DrawViewport
    // multiplies it in: Y first, then X. The square thus stays put as the scene turns around it.
    if (v == 3) {
        g_GL.glRotated(-rotationY, 0, 1, 0);
        g_GL.glRotated(-rotationX, 1, 0, 0);
    } else if (v == 1) {
        // Lays the square into the x-z plane for the view from above; the side view below needs it
        // in the y-z plane. Otherwise both would see it edge on.
        g_GL.glRotated(90, 1, 0, 0);
    } else if (v == 2) {
        g_GL.glRotated(90, 0, 1, 0);
    }
    g_GL.glBegin(GL_QUADS);
    g_GL.glTexCoord2f(0, 0);
    g_GL.glVertex3f(-4, -4, 0);
    g_GL.glTexCoord2f(1, 0);
    g_GL.glVertex3f(4, -4, 0);
    g_GL.glTexCoord2f(1, 1);
    g_GL.glVertex3f(4, 4, 0);
    g_GL.glTexCoord2f(0, 1);
    g_GL.glVertex3f(-4, 4, 0);
    g_GL.glEnd();
    g_GL.glPopMatrix();
    g_GL.glDisable(GL_TEXTURE_2D);
}

// Draws one pane's part of the bitmap and records what the mouse code needs for it. The same
// matrices go to OpenGL, to ProjectPoint and later to the unprojection in HandleMouse, so picture
// and mouse agree.
void OpenGLPositionView::DrawViewport(int v)
{
    const RECT& pane = paneRects[v];
    // At least 1, because the aspect below divides by the height.
    const int w = pane.right - pane.left, h = pane.bottom - pane.top > 0 ? pane.bottom - pane.top : 1;
    int* vp = viewports[v];
    vp[0] = pane.left;
    // Viewport rows count from the bottom: with a client height of 315, a pane ending at 150
    // starts at row 165.
    vp[1] = clientHeight - pane.bottom;
    vp[2] = w;
    vp[3] = h;
    g_GL.glViewport(vp[0], vp[1], vp[2], vp[3]);
    g_GL.glScissor(vp[0], vp[1], vp[2], vp[3]);
    // glClear ignores the viewport; the scissor keeps it from wiping the panes already drawn.
    g_GL.glEnable(GL_SCISSOR_TEST);

    const double aspect = (double)w / h;
    const double origin[3] = {0, 0, 0};
    if (v < 3) {
        // The height always shows 45 units either way and the width follows the pane: at 300 x 150
        // pixels it shows 90 units either way, so units stay square.
        OrthoMatrix(-kOrthoReach * aspect, kOrthoReach * aspect, -kOrthoReach, kOrthoReach, -1000, 1000, projection[v]);
        const double eyes[3][3] = {{0, 0, 100}, {0, 100, 0}, {100, 0, 0}};
        // Looking down from above, y would lie along the line of sight and could not serve as up,
        // so -z points up there.
        const double ups[3][3] = {{0, 1, 0}, {0, 0, -1}, {0, 1, 0}};
        LookAtMatrix(eyes[v], origin, ups[v], modelView[v]);
    } else {
        PerspectiveMatrix(45, aspect, 0.1, 1000, projection[v]);
        const double up[3] = {-0.09, 0.95, -0.288};
        double look[16], turn[16], t[16];
        LookAtMatrix(eye, origin, up, look);
        const double ax = rotationX * kPi / 180, ay = rotationY * kPi / 180;
        IdentityMatrix(turn);
        // Rotation about x, stored by columns as OpenGL expects; the one about y follows. The turn
        // comes after the look-at matrix in the product, so it spins the scene about the origin
        // while the eye stays where it is.
        turn[5] = cos(ax), turn[6] = sin(ax), turn[9] = -sin(ax), turn[10] = cos(ax);
        MultiplyMatrices(look, turn, t);
        IdentityMatrix(turn);
        turn[0] = cos(ay), turn[2] = -sin(ay), turn[8] = sin(ay), turn[10] = cos(ay);
        MultiplyMatrices(t, turn, modelView[v]);
    }
    g_GL.glMatrixMode(GL_PROJECTION);
    g_GL.glLoadMatrixd(projection[v]);
    g_GL.glMatrixMode(GL_MODELVIEW);
    g_GL.glLoadMatrixd(modelView[v]);

    g_GL.glClearColor(0.7f, 0.7f, 0.7f, 1);
    g_GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The grid in the viewport's plane.
    g_GL.glDisable(GL_LIGHTING);
    g_GL.glColor4f(0.55f, 0.55f, 0.6f, 1);
    g_GL.glBegin(GL_LINES);
    // Steps of 2.5 add up exactly; the small margin would keep the last line for a step that does
    // not.
    for (double a = -kGridReach; a <= kGridReach + 1e-9; a += kGridStep) {
        double p[4][3] = {};
        // Front uses x and y, side uses y and z, top and perspective use the ground plane x and z.
        // The third coordinate stays zero.
        const int u = v == 2 ? 1 : 0, w2 = v == 0 ? 1 : 2;   // the plane's two axes
        p[0][u] = a, p[0][w2] = -kGridReach;
        p[1][u] = a, p[1][w2] = kGridReach;
        p[2][u] = -kGridReach, p[2][w2] = a;
        p[3][u] = kGridReach, p[3][w2] = a;
        for (const auto& q : p)
            g_GL.glVertex3f((float)q[0], (float)q[1], (float)q[2]);
    }
    g_GL.glEnd();

    Fractal* f = CurrentFractalWith3D();
    if (terrainBuilt) {
        const Parameters3D* p = f ? f->params3D : nullptr;
        g_GL.glEnable(GL_LIGHTING);
        g_GL.glPushMatrix();
        if (p) {
            // The calls take effect on the vertices in reverse, z first and x last. The angles are
            // read at each paint, unlike the stored heights, and the matrix pushed before keeps
            // them away from the markers.
            g_GL.glRotated(p->ObjectRotateX, 1, 0, 0);
            g_GL.glRotated(p->ObjectRotateY, 0, 1, 0);
            g_GL.glRotated(p->ObjectRotateZ, 0, 0, 1);
        }
        g_GL.glBegin(GL_QUADS);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                const int corners[4][2] = {{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}};
                const float* a = terrain[r][c];
                const float* b = terrain[r][c + 1];
                const float* d = terrain[r + 1][c];
                const float ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, ad[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
                // Cross product of the edges along the column and the row, one normal for the
                // whole cell. For a level cell of the hill, edges (2.2, 0, 0) and (0, 0, -2.2)
                // give a normal pointing up the y axis.
                g_GL.glNormal3f(ab[1] * ad[2] - ab[2] * ad[1], ab[2] * ad[0] - ab[0] * ad[2], ab[0] * ad[1] - ab[1] * ad[0]);
                for (const auto& k : corners) {
                    const BYTE* col = terrainColours[k[0]][k[1]];
                    g_GL.glColor4f(col[0] / 255.0f, col[1] / 255.0f, col[2] / 255.0f, 1);
                    const float* q = terrain[k[0]][k[1]];
                    g_GL.glVertex3f(q[0], q[1], q[2]);
                }
            }
        g_GL.glEnd();
        g_GL.glPopMatrix();
    }

    const PositionViewItem* observer = nullptr;
    const PositionViewItem* viewpoint = nullptr;
    const PositionViewItem* top = nullptr;
    for (ListNode* n = items.GetHead(); n; n = n->next) {
        PositionViewItem* item = static_cast<PositionViewItem*>(n);
        double window[3];
        // Runs for lights that are off as well. If the projection fails, the item keeps its screen
        // position from the previous paint.
        if (ProjectPoint(item->position, modelView[v], projection[v], vp, window)) {
            item->screen[v][0] = window[0];
            // Turned back into rows from the top to match mouse coordinates; the depth next to it
            // is what a drag uses to unproject.
            item->screen[v][1] = clientHeight - window[1];
            item->screen[v][2] = window[2];
        }
        observer = item->itemKind == PVI_OBSERVER ? item : observer;
        viewpoint = item->itemKind == PVI_VIEWPOINT ? item : viewpoint;
        top = item->itemKind == PVI_TOP ? item : top;
    }
    g_GL.glEnable(GL_LIGHTING);
    if (observer) {
        g_GL.glColor4f(0.3f, 0.8f, 0.2f, 1);
        Sphere(observer->position, 1, 10, 10);
        // Lines carry no normals, so they are drawn in plain colour; lighting returns afterwards
        // for the other spheres.
        g_GL.glDisable(GL_LIGHTING);
        g_GL.glLineWidth(2);
        g_GL.glBegin(GL_LINES);
        for (const PositionViewItem* to : {viewpoint, top})
            if (to) {
                g_GL.glVertex3f((float)observer->position[0], (float)observer->position[1], (float)observer->position[2]);
                g_GL.glVertex3f((float)to->position[0], (float)to->position[1], (float)to->position[2]);
            }
        g_GL.glEnd();
        g_GL.glLineWidth(1);
        g_GL.glEnable(GL_LIGHTING);
    }
    g_GL.glColor4f(0.6f, 0.6f, 0.6f, 1);
    if (viewpoint)
        Sphere(viewpoint->position, 0.6, 10, 10);
    for (ListNode* n = items.GetHead(); n; n = n->next) {
        PositionViewItem* item = static_cast<PositionViewItem*>(n);
        if (item->itemKind == PVI_LIGHT && item->enabled)
            Sphere(item->position, 0.4, 10, 10);
    }
    g_GL.glDisable(GL_LIGHTING);
    // Stars come last because blending mixes them with what is already in the bitmap. A light that
    // is off has neither sphere nor star.
    for (ListNode* n = items.GetHead(); n; n = n->next) {
        PositionViewItem* item = static_cast<PositionViewItem*>(n);
        if (item->itemKind == PVI_LIGHT && !item->enabled)
            continue;
        // Channel values above 1 saturate.
        if (item == hot)
            DrawStar(item, 5, 5, 5, v);
        else
            DrawStar(item, 5, 0, 5, v);
    }
    g_GL.glDisable(GL_SCISSOR_TEST);
}

void OpenGLPositionView::Paint()
{
    if (!open || !MakeCurrent())
        return;
    SetupPositionViewGL(clientWidth, clientHeight);
    for (int v = 0; v < POSITION_VIEWPORTS; ++v)
        DrawViewport(v);
    g_GL.glFlush();
    // OpenGL has to be done with the bitmap before GDI reads it, or a pane could receive a partly
    // drawn picture; GdiFlush does the same for queued GDI calls.
    g_GL.glFinish();
    surface->DoneCurrent();
    GdiFlush();
    for (int v = 0; v < POSITION_VIEWPORTS; ++v) {
        if (!panes[v])
            continue;
        HDC dc = GetDC(panes[v]);
        BlitPane(v, dc);
        ReleaseDC(panes[v], dc);
    }
}

// Copies the last drawing without rendering anew, so a pane can repaint itself cheaply. Before the
// view is open or for an index out of range, dc is left untouched.
void OpenGLPositionView::BlitPane(int v, HDC dc)
{
    if (!open || !surface || !surface->memoryDC || v < 0 || v >= POSITION_VIEWPORTS)
        return;
    const RECT& r = paneRects[v];
    // The bitmap has the client's layout, so the pane's rectangle in the client is also its source
    // rectangle.
    BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, surface->memoryDC, r.left, r.top, SRCCOPY);
}
