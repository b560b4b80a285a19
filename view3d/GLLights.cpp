// The eight lights of the OpenGL height field. The settings keep each
// light property in a block of eight (or eight triples) in light order,
// so a light's values are read by index from the block's first field.
#include "view3d/GLScene.h"

#include <windows.h>
#include <GL/gl.h>

#include "view3d/OpenGLRenderer.h"
#include "document/Parameters3D.h"

namespace {

// Turns three colour bytes into floats and applies the multiplier: 255 with factor 0.5 gives 0.5.
// Alpha is fixed at 1.
void SetColour(GLenum light, GLenum what, const uint8_t* rgb, double factor)
{
    const GLfloat value[4] = {(GLfloat)(rgb[0] * factor / 255), (GLfloat)(rgb[1] * factor / 255),
                              (GLfloat)(rgb[2] * factor / 255), 1.0f};
    g_GL.glLightfv(light, what, value);
}

}  // namespace

// Returns false before touching GL state when no light is on, and the caller then leaves lighting
// disabled. Positions go through the model-view matrix current at the call, so the move to the
// observer must already be loaded.
bool SetupGLLights(const Parameters3D& p)
{
    // Indexing from these first fields relies on the declaration order in Parameters3D; a field
    // inserted within a block would shift the values of the lights after it.
    const uint8_t* enabled = &p.EnableLight1;
    const double* positions = &p.LightPos1X;
    const uint8_t* ambient = &p.Light1AmbientR;
    const uint8_t* diffuse = &p.Light1DiffuseR;
    const uint8_t* specular = &p.Light1SpecularR;
    const uint8_t* positional = &p.PositionalLight1;
    const double* ambientMult = &p.Light1AmbientMult;
    const double* diffuseMult = &p.Light1DiffuseMult;
    const double* specularMult = &p.Light1SpecularMult;
    int next = 0;
    for (int i = 0; i < 8; ++i)
        next += enabled[i] != 0;
    if (next == 0)
        return false;
    next = 0;
    for (int i = 0; i < 8; ++i) {
        if (!enabled[i])
            continue;
        // Enabled lights are packed into the lowest GL slots while i still selects the settings:
        // if just the third and sixth are on, they become GL_LIGHT0 and GL_LIGHT1.
        const GLenum light = GL_LIGHT0 + next++;
        g_GL.glEnable(light);
        SetColour(light, GL_AMBIENT, ambient + 3 * i, ambientMult[i]);
        SetColour(light, GL_DIFFUSE, diffuse + 3 * i, diffuseMult[i]);
        SetColour(light, GL_SPECULAR, specular + 3 * i, specularMult[i]);
        // The fourth component picks the kind of light: 1 is a point in space, 0 a direction.
        const GLfloat position[4] = {(GLfloat)positions[3 * i], (GLfloat)positions[3 * i + 1],
                                     (GLfloat)positions[3 * i + 2], positional[i] ? 1.0f : 0.0f};
        g_GL.glLightfv(light, GL_POSITION, position);
    }
    // Slots past the last one used may still be on from a frame with more lights.
    for (; next < 8; ++next)
        g_GL.glDisable(GL_LIGHT0 + next);
    const GLfloat model[4] = {(GLfloat)(p.LightAmbientGenR * p.LightAmbientGeneralMult / 255),
                              (GLfloat)(p.LightAmbientGenG * p.LightAmbientGeneralMult / 255),
                              (GLfloat)(p.LightAmbientGenB * p.LightAmbientGeneralMult / 255), 1.0f};
    g_GL.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, model);
    g_GL.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, p.LightModelLocalViewer != 0);
    g_GL.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, p.LightModelTwoSide != 0);
    return true;
}
