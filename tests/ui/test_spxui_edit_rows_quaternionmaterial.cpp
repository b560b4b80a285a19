// spxui edit over the quaternion's Light tab rows of the selected light's
// material and of the shadow that test_spxui_edit_rows_quaternionlight.cpp
// leaves. Catches a value bound to another light value or shadow field, a
// lost label, and a commit that recalculates where a recolour does.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 1324, "0.5", "Quaternion", "Light1Diffuse: 0.55 -> 0.5", "Light Diffuse", false, "\"0.5\""},
    {"Parameters", 1325, "5", "Quaternion", "Light1Shiny: 0.2 -> 5", "Light Shiny", false, "\"5\""},
    {"Parameters", 1326, "0.5", "Quaternion", "Light1Reflection: 0 -> 0.5", "Light Reflection", false, "\"0.5\""},
    {"Parameters", 1357, "2", "Quaternion", "shadowMapMultiplier: 3 -> 2", "Shadow Map Size", false, "\"2\""},
    {"Parameters", 1358, "0.5", "Quaternion", "fudge: 1 -> 0.5", "Shadow Fudge", false, "\"0.5\""},
    {"Parameters", 1359, "3", "Quaternion", "softShadow: 4 -> 3", "Shadow Softness", false, "\"3\""},
    {"Parameters", 1360, "2", "Quaternion", "shadowDepth: 1 -> 2", "Shadow: Depth Adjustment", false, "\"2\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsQuaternionMaterial, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

}  // namespace
