// spxui edit over the water rows of the 3D Parameters window's OpenGL
// Water/Sky page, on an entry's fractal with textured, coloured water (all
// its rows enabled). Catches a row bound to a neighbour's field (start for
// scale, X for Y, near for far), a lost label or commit, and a selection
// the refresh shows from another field.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows3D.h"

namespace {

const EditCase kCases[] = {
    {"400", 1493, "Color", "Water", "dims.WaterType: 3 -> 1", "3D: Water Settings", false, "\"Color\""},
    {"400", 1502, "0.5", "Water", "dims.WaterTransparency: 1 -> 0.5", "3D: Water Alpha", false, "\"0.5\""},
    {"400", 1501, "10", "Water", "dims.WaterLevel: 0 -> 10", "3D: Water Level", false, "\"10\""},
    {"400", 1495, "2", "Water", "dims.WaterTexStartX: 0 -> 2", "3D: Water Texture Start X", false, "\"2\""},
    {"400", 1496, "3", "Water", "dims.WaterTexStartY: 0 -> 3", "3D: Water Texture Start Y", false, "\"3\""},
    {"400", 1497, "4", "Water", "dims.WaterTexScaleX: 1 -> 4", "3D: Water Texture Scale X", false, "\"4\""},
    {"400", 1498, "5", "Water", "dims.WaterTexScaleY: 1 -> 5", "3D: Water Texture Scale Y", false, "\"5\""},
    {"400", 1500, "10,20,30", "Water",
     "dims.WaterFarColorR: 90 -> 10\ndims.WaterFarColorG: 167 -> 20\ndims.WaterFarColorB: 195 -> 30",
     "3D: Water Far Color", false, "10,20,30"},
    {"400", 1499, "40,50,60", "Water",
     "dims.WaterNearColorR: 98 -> 40\ndims.WaterNearColorG: 173 -> 50\ndims.WaterNearColorB: 202 -> 60",
     "3D: Water Near Color", false, "40,50,60"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsView3DWater, EveryRowStoresItsFieldUnderItsLabel)
{
    ExpectOpenGLEditRows(kCases, "spxui_edit_rows_gl_water.par");
}

}  // namespace
