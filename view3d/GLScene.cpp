// One OpenGL frame of a height field on the fractal's calculation thread:
// the material, the textures kept in step with their names, the scene and
// the read-back into the renderer's image, from which the window and the
// image writers take it. The scene keeps mesh, water and sky in display
// lists and rebuilds them only when flagged; a command arriving ends the
// frame early.
#include "view3d/GLScene.h"

#include <math.h>
#include <string.h>
#include <vector>

#include <GL/glu.h>

#include "document/FractalTask.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskHooks.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "view3d/GLMatrix.h"
#include "view3d/HeightField.h"
#include "view3d/OpenGLRenderer.h"
#include "document/Parameters3D.h"

namespace {

// Stand in for a file name in loadedTexture, so that a change of texture source shows up as a
// change of name. Windows file names cannot contain angle brackets, so no real file matches them.
const char kFractalImage[] = "<Fractal Image>";
const char kNoTexture[] = "<Texturing disabled>";

// Null without a task. The cast is unchecked, so the task's renderer must be an OpenGLRenderer.
OpenGLRenderer* RendererOf(Fractal* f)
{
    return f->task ? static_cast<OpenGLRenderer*>(f->task->renderer) : nullptr;
}

void SetMaterialColour(GLenum what, const uint8_t* rgb, double factor)
{
    const GLfloat v[4] = {(GLfloat)(rgb[0] * factor / 255), (GLfloat)(rgb[1] * factor / 255),
                          (GLfloat)(rgb[2] * factor / 255), 1.0f};
    g_GL.glMaterialfv(GL_FRONT_AND_BACK, what, v);
}

// Used with GL_COLOR_MATERIAL off, when lit surfaces ignore the vertex colours and take these
// fixed values instead.
void FixedMaterial()
{
    const GLfloat ambient[4] = {0.9f, 0.9f, 0.9f, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1},
                  specular[4] = {0.6f, 0.7f, 0.8f, 1}, emission[4] = {0.8f, 0.7f, 0.6f, 1};
    g_GL.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    g_GL.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    g_GL.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    g_GL.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    g_GL.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.5f);
}

// Drops a texture whose loaded name no longer matches its setting; the
// scene loads it again when it needs it.
void KeepTextureInStep(OpenGLRenderer* r, int slot, const char* wanted)
{
    // Slot 0 is the terrain, 1 the water and 2 the sky.
    char* loaded = slot == 0 ? r->loadedTexture : slot == 1 ? r->waterTexture : r->skyTexture;
    if (_stricmp(loaded, wanted) == 0)
        return;
    if (r->textures[slot])
        g_GL.glDeleteTextures(1, &r->textures[slot]);
    // A zero id is what makes TextureOf load the slot again.
    r->textures[slot] = 0;
    // Copies at most 511 characters, so the terminator falls at index 511 at the latest.
    size_t length = strnlen(wanted, 511);
    memcpy(loaded, wanted, length);
    loaded[length] = 0;
}

const char* TerrainTextureName(const Parameters3D& p)
{
    return p.TextureSource == 2 ? p.Texturename : p.TextureSource == 1 ? kFractalImage : kNoTexture;
}

// The texture of a slot, loaded when its name asks for one and it is not
// there yet; 0 for none.
unsigned TextureOf(Fractal* f, OpenGLRenderer* r, int slot)
{
    const Parameters3D& p = *f->params3D;
    // The name comes from the renderer, not from the settings, so KeepTextureInStep must have run
    // for this frame.
    const char* name = slot == 0 ? r->loadedTexture : slot == 1 ? r->waterTexture : r->skyTexture;
    // The terrain slot is tested by its source because its name is a placeholder, not empty, when
    // texturing is off.
    if (slot == 0 && p.TextureSource == 0)
        return 0;
    if (slot != 0 && !name[0])
        return 0;
    // If loading leaves the id at 0, the caller draws without a texture and the next call tries
    // again.
    if (!r->textures[slot])
        r->LoadTexture(f, slot);
    return r->textures[slot];
}

// Leaves texturing switched off when there is no texture, so that none bound earlier shows on the
// terrain.
void BindTerrainTexture(Fractal* f, OpenGLRenderer* r)
{
    unsigned texture = f->params3D->TextureSource > 0 ? TextureOf(f, r, 0) : 0;
    if (texture) {
        g_GL.glEnable(GL_TEXTURE_2D);
        g_GL.glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        g_GL.glDisable(GL_TEXTURE_2D);
    }
}

// A positive sign applies the object's rotation, a negative one takes it back. Rotations do not
// commute, so undoing them needs the reverse order as well as negated angles. The calls must come
// in pairs, or the water drawn afterwards would turn with the object.
void RotateObject(const Parameters3D& p, double sign)
{
    if (sign > 0) {
        g_GL.glRotated(p.ObjectRotateX, 1, 0, 0);
        g_GL.glRotated(p.ObjectRotateY, 0, 1, 0);
        g_GL.glRotated(p.ObjectRotateZ, 0, 0, 1);
    } else {
        g_GL.glRotated(-p.ObjectRotateZ, 0, 0, 1);
        g_GL.glRotated(-p.ObjectRotateY, 0, 1, 0);
        g_GL.glRotated(-p.ObjectRotateX, 1, 0, 0);
    }
}

// The initializer fills SurfaceLook by position, so the order here and in WaterLook must follow
// the order of its members.
SurfaceLook SkyLook(const Parameters3D& p, unsigned texture)
{
    SurfaceLook l = {p.SkyType, texture, {p.SkyZenitColorR, p.SkyZenitColorG, p.SkyZenitColorB},
                     {p.SkyHorizonColorR, p.SkyHorizonColorG, p.SkyHorizonColorB}, p.SkyTexStartX, p.SkyTexScaleX,
                     p.SkyTexStartY, p.SkyTexScaleY};
    return l;
}

SurfaceLook WaterLook(const Parameters3D& p, unsigned texture)
{
    SurfaceLook l = {p.WaterType, texture, {p.WaterNearColorR, p.WaterNearColorG, p.WaterNearColorB},
                     {p.WaterFarColorR, p.WaterFarColorG, p.WaterFarColorB}, p.WaterTexStartX, p.WaterTexScaleX,
                     p.WaterTexStartY, p.WaterTexScaleY};
    return l;
}

// Switches lighting off and leaves it off, so a caller that draws lit surfaces afterwards must
// enable it again.
void DrawWater(const Parameters3D& p, OpenGLRenderer* r)
{
    if (p.WaterType == 0 || !r->waterList)
        return;
    g_GL.glDisable(GL_LIGHTING);
    g_GL.glCallList(r->waterList);
}

// True once a command is waiting for the task. The drawing code polls it between steps to give up
// a frame early.
bool Pending(Fractal* f)
{
    return f->task->command != 0;
}

}  // namespace

// Draws the grid points as control points of a quadratic B-spline surface. The capacity test keeps
// it from reading past the arrays, for example after Reserve has failed and set the capacity to 0.
void DrawNurbsSurface(Fractal* f)
{
    OpenGLRenderer* r = RendererOf(f);
    const Parameters3D& p = *f->params3D;
    const int nu = p.xSize, nv = p.ySize;
    if (!r || !r->vertices || nu * nv > r->gridCapacity || Pending(f))
        return;
    double window[4] = {p.TextureStartX, p.TextureScaleX, p.TextureStartY, p.TextureScaleY};
    const double* texture = p.TextureSource > 0 ? window : nullptr;
    // Without a GLU NURBS object the surface is drawn by DrawBSplineSurface from the same arrays.
    if (!r->nurbs) {
        DrawBSplineSurface(r->vertices, p.EnableMaterial ? r->colours : nullptr, nu, nv, texture, p.Tolerance,
                           p.NurbsMode == 1 ? 1 : 0, &f->task->command);
        return;
    }
    // Order 3 needs three more knots than control points. Three equal knots at either end make the
    // surface reach the edge of the grid: nu = 5 gives 0, 0, 0, 1/3, 2/3, 1, 1, 1.
    std::vector<float> uKnots(nu + 3), vKnots(nv + 3);
    for (int i = 0; i < nu + 3; ++i)
        uKnots[i] = i < 3 ? 0.0f : i >= nu ? 1.0f : (float)(i - 2) / (nu - 2);
    for (int i = 0; i < nv + 3; ++i)
        vKnots[i] = i < 3 ? 0.0f : i >= nv ? 1.0f : (float)(i - 2) / (nv - 2);
    g_GLU.gluNurbsProperty(r->nurbs, GLU_SAMPLING_TOLERANCE, (GLfloat)p.Tolerance);
    g_GLU.gluNurbsProperty(r->nurbs, GLU_DISPLAY_MODE,
                           p.NurbsMode == 1 ? GLU_OUTLINE_PATCH : p.NurbsMode == 2 ? GLU_OUTLINE_POLYGON : GLU_FILL);
    g_GLU.gluBeginSurface(r->nurbs);
    // Strides count floats: 3 from one column to the next and 3 * nu from one row to the next,
    // matching the row-by-row layout of the grid.
    g_GLU.gluNurbsSurface(r->nurbs, nu + 3, uKnots.data(), nv + 3, vKnots.data(), 3, 3 * nu, r->vertices, 3, 3,
                          GL_MAP2_VERTEX_3);
    // The colours use the same knots and order as the vertices, so a control point's colour acts
    // on the same stretch of surface as the point itself.
    if (p.EnableMaterial && !Pending(f))
        g_GLU.gluNurbsSurface(r->nurbs, nu + 3, uKnots.data(), nv + 3, vKnots.data(), 4, 4 * nu, r->colours, 3, 3,
                              GL_MAP2_COLOR_4);
    // The texture needs just a flat patch: order 2 with four corners runs evenly from the start
    // value to start plus scale in both directions.
    if (texture && !Pending(f)) {
        float knots[4] = {0, 0, 1, 1};
        float corners[8] = {(float)window[0], (float)window[2], (float)(window[0] + window[1]), (float)window[2],
                            (float)window[0], (float)(window[2] + window[3]), (float)(window[0] + window[1]),
                            (float)(window[2] + window[3])};
        g_GLU.gluNurbsSurface(r->nurbs, 4, knots, 4, knots, 2, 4, corners, 2, 2, GL_MAP2_TEXTURE_COORD_2);
    }
    // A waiting command skips the optional maps above but does not return, because gluBeginSurface
    // must be closed by this call.
    g_GLU.gluEndSurface(r->nurbs);
}

// Draws sky, terrain and water in an order that depends on blending and on the side of the water
// the observer is on. DrawFrame must have set the viewport, the material mode and the texture
// names first. The progress value doubles as the result: DrawFrame takes a value of 0.8 or less as
// an unfinished frame.
void RenderGLScene(Fractal* f)
{
    FractalTask* t = f->task;
    OpenGLRenderer* r = RendererOf(f);
    const Parameters3D& p = *f->params3D;
    // A height of 0 becomes 1, so the aspect ratio can be computed.
    const int width = r->width, height = r->height > 0 ? r->height : 1;

    double m[16];
    g_GL.glMatrixMode(GL_PROJECTION);
    PerspectiveMatrix(45, (double)width / height, 0.1, 300000, m);
    g_GL.glLoadMatrixd(m);
    g_GL.glMatrixMode(GL_MODELVIEW);
    // The eye stays at the origin for now, so this matrix only turns the view. The move to the
    // observer follows after the sky.
    const double origin[3] = {0, 0, 0};
    const double direction[3] = {p.ViewpointX - p.GLObsX, p.ViewpointY - p.GLObsY, p.ViewpointZ - p.GLObsZ};
    const double up[3] = {p.GLObsTopX, p.GLObsTopY, p.GLObsTopZ};
    LookAtMatrix(origin, direction, up, m);
    g_GL.glLoadMatrixd(m);
    g_GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (p.FogEnabled) {
        g_GL.glEnable(GL_FOG);
        g_GL.glFogi(GL_FOG_MODE, p.FogType == 1 ? GL_EXP : p.FogType == 2 ? GL_EXP2 : GL_LINEAR);
        g_GL.glFogf(GL_FOG_START, (GLfloat)p.FogNear);
        g_GL.glFogf(GL_FOG_END, (GLfloat)p.FogFar);
        g_GL.glFogf(GL_FOG_DENSITY, (GLfloat)p.FogDensity);
        const GLfloat colour[4] = {p.FogColorR / 255.0f, p.FogColorG / 255.0f, p.FogColorB / 255.0f, 1.0f};
        g_GL.glFogfv(GL_FOG_COLOR, colour);
    } else {
        g_GL.glDisable(GL_FOG);
    }
    g_GL.glDisable(GL_LIGHTING);

    // The list names are created once and kept; a rebuild refills the same name.
    if (!r->waterList)
        r->waterList = g_GL.glGenLists(1);
    if (!r->skyList)
        r->skyList = g_GL.glGenLists(1);

    // The mesh follows the observer across the water level.
    const int side = p.GLObsY > p.WaterLevel ? 1 : 0;
    if (p.WaterType != 0 && side != r->observerSide)
        r->rebuild[2] = 1;
    // Recorded even when there is no water, so the comparison in the next frame starts from the
    // current side.
    r->observerSide = side;
    if (r->rebuild[1] || r->rebuild[2]) {
        bool built = BuildMeshGrid(f, r) && BuildHeightFieldList(f);
        // Returns with the rebuild flags still set, so the next frame builds the mesh again.
        // Progress is still at the 0 set by DrawOpenGL3D, which tells DrawFrame not to read this
        // frame back.
        if (Pending(f)) {
            g_GL.glFlush();
            g_GL.glFinish();
            return;
        }
        // Cleared after a failed build too, so the failure is not repeated until something sets a
        // flag again.
        r->rebuild[1] = r->rebuild[2] = 0;
        if (!built && r->meshListCount) {
            // A grid that cannot be had shows no mesh rather than a stale one.
            for (int k = 0; k < r->meshListCount; ++k) {
                g_GL.glNewList(r->meshLists + k, GL_COMPILE);
                g_GL.glEndList();
            }
        }
    }
    if (r->rebuildSky) {
        // TextureOf runs before BuildSkyList, so a missing texture is loaded by the time the list
        // is filled.
        BuildSkyList(r->skyList, SkyLook(p, TextureOf(f, r, 2)), 4000, 30, 10);
        r->rebuildSky = 0;
    }
    if (r->rebuildWater) {
        BuildWaterList(r->waterList, WaterLook(p, TextureOf(f, r, 1)), p.WaterLevel, 30, 30, p.ObjectSize,
                       p.WorldRadius, p.WaterTransparency);
        r->rebuildWater = 0;
    }

    g_GL.glEnable(GL_DEPTH_TEST);
    // Fragments at equal depth pass too, so something drawn later at the same depth covers what
    // was there.
    g_GL.glDepthFunc(GL_LEQUAL);
    // Both values are opacities, with 1 for opaque. One of them differing from 1 turns blending on
    // for the whole scene, which is why the drawing order below matters.
    if (p.MatTransparency != 1 || p.WaterTransparency != 1) {
        g_GL.glEnable(GL_BLEND);
        g_GL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        g_GL.glDisable(GL_BLEND);
    }
    if (p.EnableMaterial) {
        // Ambient and diffuse follow the glColor4f values of the vertices, so just specular,
        // emission and shininess are set here. DrawFrame has already enabled GL_COLOR_MATERIAL in
        // this case.
        g_GL.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        SetMaterialColour(GL_SPECULAR, &p.MatSpecularR, p.MatSpecularMult);
        SetMaterialColour(GL_EMISSION, &p.MatEmissionR, p.MatEmissionMult);
        g_GL.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, (GLfloat)p.MatShininess);
    }
    // Polygontype 0 is the quad mesh, styled by PolygonMode, and 1 the NURBS surface, styled by
    // NurbsMode. For both, mode 0 means points and 1 lines; NurbsMode 2 also means lines.
    const bool points = (p.Polygontype == 0 && p.PolygonMode == 0) || (p.Polygontype == 1 && p.NurbsMode == 0);
    const bool lines = (p.Polygontype == 0 && p.PolygonMode == 1) ||
                       (p.Polygontype == 1 && (p.NurbsMode == 1 || p.NurbsMode == 2));
    if (points) {
        // The polygon mode applies when a list is called, so changing between points, lines and
        // filled faces needs no new mesh lists.
        g_GL.glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        g_GL.glPointSize((GLfloat)p.Pointsize);
        g_GL.glEnable(GL_POINT_SMOOTH);
    } else if (lines) {
        g_GL.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        g_GL.glLineWidth((GLfloat)p.Linewidth);
        g_GL.glEnable(GL_LINE_SMOOTH);
    } else {
        g_GL.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    g_GL.glShadeModel(p.Shadetype ? GL_SMOOTH : GL_FLAT);

    if (p.SkyType != 0) {
        // Before the move to the observer: the dome goes with the eye.
        g_GL.glCallList(r->skyList);
    }
    // The lights are set right after this move and before RotateObject, so their positions are in
    // world coordinates and do not turn with the object.
    g_GL.glTranslated(-p.GLObsX, -p.GLObsY, -p.GLObsZ);
    const bool lit = SetupGLLights(p);
    t->progress = 0.1;

    if (p.Polygontype == 1) {
        // The surface comes without normals of its own: GL_AUTO_NORMAL derives them during
        // evaluation, and GL_NORMALIZE brings them to unit length for the lighting.
        g_GL.glEnable(GL_AUTO_NORMAL);
        g_GL.glEnable(GL_NORMALIZE);
        if (lit)
            g_GL.glEnable(GL_LIGHTING);
        BindTerrainTexture(f, r);
        RotateObject(p, 1);
        DrawNurbsSurface(f);
        // Taken back before DrawWater, since the water does not turn with the object.
        RotateObject(p, -1);
        g_GL.glDisable(GL_TEXTURE_2D);
        g_GL.glDisable(GL_LIGHTING);
        DrawWater(p, r);
        // Set even if a command cut the surface short; the Pending test at the end of DrawFrame
        // still reports that frame as not drawn.
        t->progress = 0.9;
        return;
    }
    const bool below = side == 0 && p.WaterType != 0;
    if (below) {
        // From below the water the mesh must show through it: the water
        // is drawn first and leaves the depth buffer alone.
        g_GL.glDepthMask(GL_FALSE);
        DrawWater(p, r);
        g_GL.glDepthMask(GL_TRUE);
    }
    // Comes after the water from below, because DrawWater switches lighting off.
    if (lit)
        g_GL.glEnable(GL_LIGHTING);
    BindTerrainTexture(f, r);
    RotateObject(p, 1);
    // Calling the lists by index draws the bands far to near. A break still goes through the code
    // below, which restores the rotation, texturing and lighting.
    for (int k = 0; k < r->meshListCount; ++k) {
        if (Pending(f))
            break;
        g_GL.glCallList(r->meshLists + k);
        // Moves from 0.1 to 0.9 in even steps: with four lists, 0.5 after the second.
        t->progress = 0.1 + 0.8 * (k + 1) / r->meshListCount;
    }
    RotateObject(p, -1);
    g_GL.glDisable(GL_TEXTURE_2D);
    g_GL.glDisable(GL_LIGHTING);
    // From above, the water comes after the terrain, so that blending lets the ground show through
    // it.
    if (!below)
        DrawWater(p, r);
    if (!Pending(f))
        t->progress = 0.9;
}

// The frame with the context current: false when it ended early (a
// command, or smoothing stopped) or was not read back.
bool DrawFrame(Fractal* f, OpenGLRenderer* r)
{
    FractalTask* t = f->task;
    const Parameters3D& p = *f->params3D;
    g_GL.glClearColor(0, 0, 0, 0);
    g_GL.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    LoadGLU();
    // Created once and kept in the renderer. Where GLU does not offer the function, nurbs stays
    // null and DrawNurbsSurface takes its other path.
    if (!r->nurbs && g_GLU.gluNewNurbsRenderer)
        r->nurbs = g_GLU.gluNewNurbsRenderer();
    // Smooths once for a set of heights. If that stops early, heightsValid stays 0 and the next
    // frame starts over; on success the mesh is flagged, because it has to be built from the
    // smoothed heights.
    if (p.Smooth && t->heights && !t->heightsValid) {
        if (!SmoothHeights(f, t->heights))
            return false;
        t->heightsValid = 1;
        r->rebuild[1] = 1;
    }
    g_GL.glViewport(0, 0, r->width, r->height > 0 ? r->height : 1);
    g_GL.glMatrixMode(GL_MODELVIEW);
    g_GL.glLoadIdentity();
    if (p.EnableMaterial) {
        g_GL.glEnable(GL_COLOR_MATERIAL);
    } else {
        g_GL.glDisable(GL_COLOR_MATERIAL);
        FixedMaterial();
    }
    // Both comparisons must come before KeepTextureInStep, which overwrites the loaded names.
    const bool skyChanged = _stricmp(r->skyTexture, p.SkyTexName) != 0;
    const bool waterChanged = _stricmp(r->waterTexture, p.WaterTexName) != 0;
    // The terrain needs no rebuild flag for a new texture: BindTerrainTexture binds it at drawing
    // time, outside the mesh lists.
    KeepTextureInStep(r, 0, TerrainTextureName(p));
    KeepTextureInStep(r, 1, p.WaterTexName);
    KeepTextureInStep(r, 2, p.SkyTexName);
    // The dome and the plane carry their texture in their lists.
    r->rebuildSky |= skyChanged;
    // Combined with OR, so a rebuild already asked for elsewhere is not lost.
    r->rebuildWater |= waterChanged;

    RenderGLScene(f);
    // A complete frame ends at 0.9. One that stopped before the mesh is at 0, and one that broke
    // off among the bands is usually below the limit too; the final Pending test covers the rest.
    if (t->progress <= 0.8)
        return false;
    // Three bytes per pixel over the width in the header. It must precede the swap, after which
    // the contents of the back buffer are undefined.
    r->ReadBack(r->readBack, r->width, r->height, r->readBackHeader.biWidth * 3);
    if (r->windowContext) {
        // The window is also painted from the read-back image (after an
        // overlapping window or a scroll), so every frame is kept.
        g_GL.glFlush();
        g_GL.glFinish();
        r->readBackRequest = 0;
        g_GL.wglSwapBuffers(r->windowDC);
    }
    return !Pending(f);
}

// Once the renderer and settings are there, frameDone is 0 during the work and 1 at the end,
// whether or not a frame was drawn.
void DrawOpenGL3D(Fractal* f)
{
    OpenGLRenderer* r = RendererOf(f);
    if (!r || !f->params3D)
        return;
    FractalTask* t = f->task;
    r->frameDone = 0;
    if (r->FrameDC() && r->readBack) {
        // Handled before the lock is taken and before the mesh build reads its colours.
        if (r->rebuild[0]) {
            RecolourAllLines(f, f->dither);
            r->rebuild[0] = 0;
        }
        t->progress = 0;
        // The frame holds the image lock while its context is current: the
        // main thread reads the frame and releases the context (a resize)
        // only under that lock.
        f->Lock();
        const bool drawn = r->MakeCurrent() && DrawFrame(f, r);
        // Runs even if MakeCurrent or the drawing failed, and before Unlock, so the context is
        // released while the lock is still held.
        r->DoneCurrent();
        f->Unlock();
        // The rows are handed on after the lock is released, and just for a frame that was drawn
        // to the end. Both row numbers are inclusive.
        if (drawn)
            g_TaskHooks.drawImageRows(f, 0, r->height - 1);
        // Set for abandoned frames too, so the progress display does not stay at a partial value.
        t->progress = 1;
        PostToMainFrame(UM_PROGRESS, reinterpret_cast<WPARAM>(f), 0);
    }
    r->frameDone = 1;
}
