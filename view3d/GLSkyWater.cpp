// The sky dome and the water plane of the OpenGL height field, each a grid
// of quads in a display list: coloured by a gradient (zenith to horizon,
// near to far) or white, textured when their texture is loaded.
#include "view3d/GLScene.h"

#include <math.h>

#include "calc/colour/OtherColouring.h"
#include "view3d/OpenGLRenderer.h"

namespace {

const double kDegree = 3.1415926535 / 180;

struct DomePoint {
    double xyz[3];
    double u, v;          // texture fractions
    int rgb[3];
};

void Emit(const DomePoint& p, const SurfaceLook& look, float alpha)
{
    g_GL.glColor4f(p.rgb[0] / 255.0f, p.rgb[1] / 255.0f, p.rgb[2] / 255.0f, alpha);
    g_GL.glTexCoord2f((float)(p.u * look.scaleX + look.startX), (float)(p.v * look.scaleY + look.startY));
    g_GL.glVertex3f((float)p.xyz[0], (float)p.xyz[1], (float)p.xyz[2]);
}

void Quad(const DomePoint& a, const DomePoint& b, const DomePoint& c, const DomePoint& d, const SurfaceLook& look,
          float alpha)
{
    double n[3];
    CrossNormalized(b.xyz[0] - a.xyz[0], b.xyz[1] - a.xyz[1], b.xyz[2] - a.xyz[2], d.xyz[0] - a.xyz[0],
                    d.xyz[1] - a.xyz[1], d.xyz[2] - a.xyz[2], n);
    g_GL.glNormal3f((float)n[0], (float)n[1], (float)n[2]);
    Emit(a, look, alpha);
    Emit(b, look, alpha);
    Emit(c, look, alpha);
    Emit(d, look, alpha);
}

void Colour(const SurfaceLook& look, double t, int rgb[3])
{
    if (!(look.type & 1)) {
        rgb[0] = rgb[1] = rgb[2] = 255;
        return;
    }
    const int a[3] = {look.farColour[0], look.farColour[1], look.farColour[2]};
    const int b[3] = {look.nearColour[0], look.nearColour[1], look.nearColour[2]};
    BlendRgb(a, b, rgb, t);
}

void BeginTexture(const SurfaceLook& look)
{
    if ((look.type & 2) && look.texture) {
        g_GL.glEnable(GL_TEXTURE_2D);
        g_GL.glBindTexture(GL_TEXTURE_2D, look.texture);
    } else {
        g_GL.glDisable(GL_TEXTURE_2D);
    }
}

}  // namespace

void BuildSkyList(unsigned list, const SurfaceLook& look, double radius, int around, int up)
{
    if (!list || around < 1 || up < 1)
        return;
    g_GL.glNewList(list, GL_COMPILE);
    if (look.type != 0) {
        BeginTexture(look);
        // (radius, 0, 0) turned up by the elevation, then around the y axis.
        auto point = [&](int i, int j) {
            DomePoint p;
            const double azimuth = 360.0 / around * i * kDegree, elevation = 90.0 / up * j * kDegree;
            p.xyz[0] = radius * cos(elevation) * cos(azimuth);
            p.xyz[1] = radius * sin(elevation);
            p.xyz[2] = radius * cos(elevation) * sin(azimuth);
            p.u = (double)i / around;
            p.v = (double)j / up;
            Colour(look, (double)j / up, p.rgb);   // horizon (far colour) to zenith (near colour)
            return p;
        };
        g_GL.glBegin(GL_QUADS);
        for (int j = 0; j < up; ++j)
            for (int i = 0; i < around; ++i)
                Quad(point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j), look, 1.0f);
        g_GL.glEnd();
        g_GL.glDisable(GL_TEXTURE_2D);
    }
    g_GL.glEndList();
}

void BuildWaterList(unsigned list, const SurfaceLook& look, double level, int segmentsX, int segmentsZ,
                    double objectSize, double worldRadius, double transparency)
{
    if (!list || segmentsX < 1 || segmentsZ < 1)
        return;
    g_GL.glNewList(list, GL_COMPILE);
    if (look.type != 0) {
        BeginTexture(look);
        // Four times the object's extent each way: the water reaches well
        // beyond the field.
        const double extent = 4 * objectSize;
        auto point = [&](int i, int k) {
            DomePoint p;
            p.xyz[0] = -extent + 2 * extent * i / segmentsX;
            p.xyz[1] = level;
            p.xyz[2] = -extent + 2 * extent * k / segmentsZ;
            BendToSphere(worldRadius, p.xyz);
            p.u = (double)i / segmentsX;
            p.v = (double)k / segmentsZ;
            const double dx = 2.0 * i / segmentsX - 1, dz = 2.0 * k / segmentsZ - 1;
            double t = 1 - sqrt(dx * dx + dz * dz) / sqrt(2.0);   // 1 in the middle, 0 at the corners
            Colour(look, t, p.rgb);
            return p;
        };
        g_GL.glBegin(GL_QUADS);
        for (int k = 0; k < segmentsZ; ++k)
            for (int i = 0; i < segmentsX; ++i)
                Quad(point(i, k + 1), point(i + 1, k + 1), point(i + 1, k), point(i, k), look, (float)transparency);
        g_GL.glEnd();
        g_GL.glDisable(GL_TEXTURE_2D);
    }
    g_GL.glEndList();
}
