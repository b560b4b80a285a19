// spxui edit over the rows of the quaternion parameter page but its light
// page, as test_spxui_edit_rows.cpp does for every family: one row of each
// pattern of the slice, render, view, projection, formula and colouring
// controls. Catches a row bound to a neighbour's field, a lost label or
// commit, a camera vector whose top vector no longer follows, relative
// clipping that stopped converting the planes, a colouring value whose
// list choice lost its own commit or label, and a refresh that shows
// another field (or nothing).
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 1214, "20", "Quaternion", "MaxIter: 9 -> 20", "Max. Iterations", true, "\"20\""},
    {"Parameters", 1217, "3", "Quaternion", "HighresMult: 2 -> 3", "Resolution", true, "\"3\""},
    {"Parameters", 1350, "0.5", "Quaternion", "roughness: 0.01 -> 0.5", "Roughness", false, "\"0.5\""},
    {"Parameters", 1356, "Observer", "Quaternion", "POR: 0 -> 1", "Rotate around", false, "\"Observer\""},
    {"Parameters", 1219, "0.25", "Quaternion", "Viewpoint_y: 0 -> 0.25\ntop_x: 0 -> -0\ntop_y: 1 -> 0.9965457582\n"
                                             "top_z: 0 -> -0.08304547985",
     "View Point", true, "\"0.25\""},
    {"Parameters", 1229, "0.5", "Quaternion", "frontClippingPlane: 0 -> 0.5", "Front Clipping Plane", true, "\"0.5\""},
    {"Parameters", 1302, "1", "Quaternion", "backClippingPlane: 3.4 -> 1.133333333\nrelativeToViewpoint: 0 -> 1",
     "Relative Clipping Plane ", false, "1"},
    {"Parameters", 1377, "1", "Quaternion", "DOFEnabled: 0 -> 1", "Depth of Field: Enabled On/Off", false, "1"},
    // The picture buttons choose between measured and typed values.
    {"Parameters", 1381, "click", "Quaternion", "DOFAutoAdjust: 1 -> 0", "Depth of Field: Plane Distance", false, "0"},
    {"Parameters", 1353, "40", "Quaternion", "Viewangle: 30 -> 40", "Field of View", true, "\"40\""},
    {"Parameters", 1300, "Soft", "Quaternion", "Background Detect: 1 -> 2", "Background Detect", true, "\"Soft\""},
    {"Parameters", 1376, "1", "Quaternion", "insideOut: 0 -> 1", "Inside Out", true, "1"},
    {"Parameters", 1288, "Sqr", "Quaternion", "Transfer: 1 -> 2", "Mapping", false, "\"Sqr\""},
    {"Parameters", 1289, "0", "Quaternion", "Wrap around: 1 -> 0", "Wrap palette", true, "0"},
    // A colouring value typed commits by its row, one chosen from the list
    // as the colouring does, under the list's own label.
    {"Parameters", 1284, "7.5", "Quaternion", "Density: 1 -> 7.5", "Density", true, "\"7.5\""},
    {"Parameters", 1284, "2", "Quaternion", "Density: 1 -> 2", "Density", false, "\"2\""},
    {"Parameters", 1287, "100", "Quaternion", "Offset: 0 -> 100", "Offset", false, "\"100\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsQuaternion, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

}  // namespace
