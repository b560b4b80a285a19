// spxui edit over the quaternion's Light tab rows of the selected light
// that test_spxui_edit_rows_quaternionlight.cpp leaves: the position
// fields, the vertical direction, the intensity and specular sliders of
// both light models and the colour swatches. Catches a row that edits
// another light value (the two models' sliders share their fields), a
// direction that no longer turns the position, a swatch whose colour
// reaches another colour, and a lost label or commit.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 1320, "5", "Quaternion", "Light1_x: 1000 -> 5", "Light Position", false, "\"5\""},
    {"Parameters", 1322, "5", "Quaternion", "Light1_z: -1000 -> 5", "Light Position", false, "\"5\""},
    {"Parameters", 1329, "20", "Quaternion",
     "Light1_x: 1000 -> 1150.883718\nLight1_y: 1000 -> 592.3962655\nLight1_z: -1000 -> -1150.883718",
     "Light Position", false, "\"20\""},
    {"Parameters", 1342, "2", "Quaternion", "Light1Intensity: 1 -> 2", "Light Intensity", false, "\"2\""},
    {"Parameters", 1345, "2", "Quaternion", "Light1Specular: 0.8 -> 2", "Light Specular Intensity", false, "\"2\""},
    {"Parameters", 1314, "2", "Quaternion", "Light1Intensity: 1 -> 2", "Light Intensity", false, "\"2\""},
    {"Parameters", 1317, "2", "Quaternion", "Light1Specular: 0.8 -> 2", "Light Specular Intensity", false, "\"2\""},
    {"Parameters", 1316, "10,20,30", "Quaternion", "Light1_color: 255/255/255 -> 10/20/30", "Light Color", false,
     "10,20,30"},
    {"Parameters", 1319, "10,20,30", "Quaternion", "LightSpec1_color: 255/255/255 -> 10/20/30", "Light Specular",
     false, "10,20,30"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsQuaternionLightSettings, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

}  // namespace
