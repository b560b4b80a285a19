// spxui edit over the rows of the 3D Parameters window's OpenGL View and
// Light pages and its renderer switch, on an entry's fractal shown by
// OpenGL. Catches a row bound to a neighbour's field (another axis, another
// light colour), a lost label or commit, a swatch whose colour reaches
// another swatch, and a radio button that stopped reaching its field.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows3D.h"

namespace {

const EditCase kCases[] = {
    // View: the object's rotation and the view point (whose change keeps
    // the camera's top perpendicular to the view).
    {"400", 1569, "30", "GL", "dims.ObjectRotateX: 0 -> 30", "Object Rotation X", false, "\"30\""},
    // Dragged through two values first: only the release records a step,
    // at the thumb's nearest position.
    {"400", 1569, "30 --drag 10,20", "GL", "dims.ObjectRotateX: 0 -> 29.88", "Object Rotation X", false, "\"29.88\""},
    {"400", 1570, "40", "GL", "dims.ObjectRotateY: 0 -> 40", "Object Rotation Y", false, "\"40\""},
    {"400", 1571, "50", "GL", "dims.ObjectRotateZ: 0 -> 50", "Object Rotation Z", false, "\"50\""},
    {"400", 1472, "6", "GL",
     "dims.GLObsTopX: 0 -> -0\ndims.GLObsTopY: 1 -> 0.9889363529\ndims.GLObsTopZ: 0 -> 0.1483404529\n"
     "dims.ViewpointY: 0 -> 6",
     "View Point", false, "\"6\""},
    {"400", 1473, "7", "GL", "dims.GLObsTopX: 0 -> -0\ndims.ViewpointZ: 0 -> 7", "View Point", false, "\"7\""},
    // Light: the selected light (the first) and the light model.
    {"400", 1532, "10,20,30", "GL",
     "dims.Light1DiffuseR: 204 -> 10\ndims.Light1DiffuseG: 204 -> 20\ndims.Light1DiffuseB: 204 -> 30", "Light Diffuse",
     false, "10,20,30"},
    {"400", 1530, "0.5", "GL", "dims.Light1AmbientMult: 1 -> 0.5", "Light Ambient", false, "\"0.5\""},
    {"400", 1533, "40,55,60", "GL",
     "dims.Light1AmbientR: 50 -> 40\ndims.Light1AmbientG: 50 -> 55\ndims.Light1AmbientB: 50 -> 60",
     "Light Ambient", false, "40,55,60"},
    {"400", 1531, "0.5", "GL", "dims.Light1SpecularMult: 1 -> 0.5", "Light Specular", false, "\"0.5\""},
    {"400", 1534, "70,85,90", "GL",
     "dims.Light1SpecularR: 50 -> 70\ndims.Light1SpecularG: 80 -> 85\ndims.Light1SpecularB: 180 -> 90",
     "Light Specular", false, "70,85,90"},
    {"400", 1539, "11,22,33", "GL",
     "dims.LightAmbientGenR: 50 -> 11\ndims.LightAmbientGenG: 50 -> 22\ndims.LightAmbientGenB: 50 -> 33",
     "Light Ambient General", false, "11,22,33"},
    {"400", 1541, "1", "GL", "dims.LightModelTwoSide: 0 -> 1", "Light Model Two Side", false, "1"},
    // The first light of this entry is positional.
    {"400", 1536, "1", "Nurbs", "dims.PositionalLight1: 1 -> 0", "3D: Positional Light: No", false, "1"},
    // Leaving OpenGL records nothing and calculates the picture again.
    {"400", 1460, "1", "GL", "dims.3DMode: 1 -> 0", nullptr, true, "1"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsView3DLight, EveryRowStoresItsFieldUnderItsLabel)
{
    ExpectOpenGLEditRows(kCases, "spxui_edit_rows_gl_light.par");
}

}  // namespace
