// spxui edit over the rows of the quaternion's light page, as
// test_spxui_edit_rows.cpp does for every family: the light model, the
// selected light's switch, position, direction and colour sliders, its
// shadow and relative switch, and the ambient occlusion and fog fields.
// Catches a light row that edits another light or field, a direction that
// no longer turns the position (or a position that no longer shows the
// direction), and a radio button or switch that stopped reaching its row.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 1354, "1", "Quaternion", "LightModel: 1 -> 0", "Light Model", false, "1"},
    {"Parameters", 1312, "0", "Quaternion", "Light1Enabled: 1 -> 0", "Light On/Off", false, "0"},
    {"Parameters", 1321, "2", "Quaternion", "Light1_y: 1000 -> 2", "Light Position", false, "\"2\""},
    {"Parameters", 1327, "30", "Quaternion", "Light1_x: 1000 -> 707.1067812\nLight1_z: -1000 -> -1224.744871",
     "Light Position", false, "\"30.00\""},
    {"Parameters", 1323, "0.4", "Quaternion", "Light1Ambient: 0.25 -> 0.4", "Light Ambient", false, "\"0.4\""},
    {"Parameters", 1344, "2", "Quaternion", "Light1Specular: 0.8 -> 2", "Light Specular Intensity", false, "\"2\""},
    {"Parameters", 1313, "1", "Quaternion", "Light1Shadow: 0 -> 1", "Shadow On/Off", false, "1"},
    {"Parameters", 1333, "1", "Quaternion", "Light1_z: -1000 -> -997\nLight1Relative: 0 -> 1", "Light Relative", false, "1"},
    {"Parameters", 1367, "20", "Quaternion", "AOSamples: 50 -> 20", "AO Samples", false, "\"20\""},
    {"Parameters", 1385, "2", "Quaternion", "FogFront: 0.5 -> 2", "Fog Front", false, "\"2\""},
    {"Parameters", 1392, "click", "Quaternion", "FogAutoAdjust: 1 -> 0", "Fog: Adjust Settings", false, "0"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsQuaternionLight, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

}  // namespace
