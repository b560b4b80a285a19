// spxui edit over the sky and fog rows of the 3D Parameters window's
// OpenGL Water/Sky page, on an entry's fractal with a textured, coloured sky
// and linear fog (all their rows enabled). Catches a row bound to a
// neighbour's field (start for scale, X for Y, zenith for horizon), a lost
// label or commit, and a selection the refresh shows from another field.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows3D.h"

namespace {

const EditCase kCases[] = {
    {"400", 1504, "Texture", "Water", "dims.SkyType: 3 -> 2", "3D: Sky Settings", false, "\"Texture\""},
    {"400", 1506, "2", "Water", "dims.SkyTexStartX: 0 -> 2", "3D: Sky Texture Start X", false, "\"2\""},
    {"400", 1507, "3", "Water", "dims.SkyTexStartY: 0 -> 3", "3D: Sky Texture Start Y", false, "\"3\""},
    {"400", 1508, "4", "Water", "dims.SkyTexScaleX: 1 -> 4", "3D: Sky Texture Scale X", false, "\"4\""},
    {"400", 1509, "5", "Water", "dims.SkyTexScaleY: 1 -> 5", "3D: Sky Texture Scale Y", false, "\"5\""},
    {"400", 1510, "10,20,30", "Water",
     "dims.SkyZenitColorR: 33 -> 10\ndims.SkyZenitColorG: 47 -> 20\ndims.SkyZenitColorB: 175 -> 30",
     "3D: Sky Zenit Color", false, "10,20,30"},
    {"400", 1511, "40,50,60", "Water",
     "dims.SkyHorizonColorR: 206 -> 40\ndims.SkyHorizonColorG: 214 -> 50\ndims.SkyHorizonColorB: 229 -> 60",
     "3D: Sky Horizon Color", false, "40,50,60"},
    // Fog.
    {"400", 1513, "Exp", "Water", "dims.FogType: 0 -> 1", "3D: Fog Mode", false, "\"Exp\""},
    {"400", 1516, "0.5", "Water", "dims.FogDensity: 0.01 -> 0.5", "3D: Fog Density", false, "\"0.5\""},
    {"400", 1514, "10", "Water", "dims.FogNear: 30 -> 10", "3D: Fog Near", false, "\"10\""},
    {"400", 1515, "200", "Water", "dims.FogFar: 100 -> 200", "3D: Fog Far", false, "\"200\""},
    {"400", 1517, "10,20,30", "Water",
     "dims.FogColorR: 187 -> 10\ndims.FogColorG: 200 -> 20\ndims.FogColorB: 216 -> 30", "3D: Fog Color", false,
     "10,20,30"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsView3DSkyFog, EveryRowStoresItsFieldUnderItsLabel)
{
    ExpectOpenGLEditRows(kCases, "spxui_edit_rows_gl_skyfog.par");
}

}  // namespace
