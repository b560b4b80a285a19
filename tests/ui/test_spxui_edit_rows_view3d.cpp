// spxui edit over the rows of the 3D Parameters window, as
// test_spxui_edit_rows.cpp does for every family: the software pages on a
// new fractal and the OpenGL pages on an entry shown by OpenGL. Catches a
// row bound to a neighbour's field, a lost label or commit, a field the
// refresh shows from another field (or not at all), and a radio button or
// switch that stopped reaching its row.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows3D.h"

namespace {

const EditCase kSoftwareCases[] = {
    {"400", 402, "0.5", "Escapetime", "dims.Diffuse: 0.8 -> 0.5", "3D: Diffusion", false, "\"0.5\""},
    {"400", 405, "45", "Escapetime", "dims.ObserverVAngle: 30 -> 45", "3D: Vertical view angle", false, "\"45\""},
    // The curve's range waits for the next change of the curve.
    {"400", 427, "10", "Escapetime", "dims.XRangeMin: 0 -> 10", nullptr, false, "\"10\""},
    {"400", 447, "0", "Escapetime", "dims.Drawmode: 1 -> 0", "3D: Drawmode", false, "0"},
    {"400", 452, "Height", "Escapetime", "dims.OvlType: 0 -> 1", "3D: Overlay type", false, "\"Height\""},
    // A text field reports the text typed into it.
    {"400", 453, "Other", "Escapetime", "dims.OvlName:  -> Other", "3D: Overlay from...", false, "\"Other\""},
};
LIST_EDIT_CASES(kSoftwareCases);

// The OpenGL view's pages, on an entry's fractal shown by OpenGL.
const EditCase kOpenGLCases[] = {
    // The view point keeps the camera's top perpendicular to the view.
    {"400", 1471, "5", "GL", "dims.GLObsTopX: 0 -> -0\ndims.ViewpointX: 0 -> 5", "View Point", false, "\"5\""},
    // The selected light's fields (the first light).
    {"400", 1529, "0.5", "GL", "dims.Light1DiffuseMult: 1 -> 0.5", "Light Diffuse", false, "\"0.5\""},
    {"400", 1528, "0", "GL", "dims.EnableLight1: 1 -> 0", "Light On/Off", false, "0"},
    // The general ambient slider shows the brightness of its colour.
    {"400", 1538, "0.5", "GL", "dims.LightAmbientGeneralMult: 1 -> 0.5", "Light Ambient General", false,
     "\"0.20\""},
    {"400", 1540, "1", "GL", "dims.LightModelLocalViewer: 0 -> 1", "Light Model Local Viewer", false, "1"},
    {"400", 1556, "100", "GL", "dims.xSize: 40 -> 100", "3D: Discretization X", false, "\"100\""},
    // A draw mode chosen shows the page again (its size and width fields).
    {"400", 1548, "Line", "GL", "dims.PolygonMode: 2 -> 1", "3D: Draw Mode", false, "\"Line\""},
    {"400", 1512, "1", "GL", "dims.FogEnabled: 0 -> 1", "3D: Fog", false, "1"},
    // Radio buttons: the draw mode and the kind of the selected light.
    {"400", 1547, "1", "GL", "dims.Polygontype: 0 -> 1", "3D: Draw Mode", false, "1"},
    {"400", 1535, "1", "GL", "dims.PositionalLight1: 0 -> 1", "3D: Positional Light: Yes", false, "1"},
};
LIST_EDIT_CASES(kOpenGLCases);

TEST(SpxuiEditRowsView3D, TheSoftwarePagesRows)
{
    ExpectEditRows(kSoftwareCases);
}

TEST(SpxuiEditRowsView3D, TheOpenGLPagesRows)
{
    ExpectOpenGLEditRows(kOpenGLCases, "spxui_edit_rows_gl.par");
}

}  // namespace
