// spxui edit over the quaternion's View tab rows that
// test_spxui_edit_rows_quaternion.cpp leaves: the view point, observer and
// top fields, the back clipping plane, the depth of field values and its
// automatic adjustment, and the aspect ratio. The top fields and the
// automatic adjustment run on an entry whose observer looks askew and
// whose focal plane is set by hand, so that each component and choice
// shows. Catches a camera field bound to a neighbour's component, a top
// no longer straightened against the line of sight, a picture button that
// no longer reaches its choice, and a lost label or commit.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 1218, "0.5", "Quaternion", "Viewpoint_x: 0 -> 0.5\ntop_x: 0 -> -0\ntop_z: 0 -> -0", "View Point",
     true, "\"0.5\""},
    {"Parameters", 1220, "0.5", "Quaternion", "Viewpoint_z: 0 -> 0.5\ntop_x: 0 -> -0\ntop_z: 0 -> -0", "View Point",
     true, "\"0.5\""},
    {"Parameters", 1335, "1", "Quaternion", "Obs_x: 0 -> 1\ntop_z: 0 -> -0", "Observer", true, "\"1\""},
    {"Parameters", 1336, "1", "Quaternion", "Obs_y: 0 -> 1\ntop_y: 1 -> 0.9486832981\ntop_z: 0 -> 0.316227766",
     "Observer", true, "\"1\""},
    {"Parameters", 1337, "-5", "Quaternion", "Obs_z: -3 -> -5\ntop_x: 0 -> -0\ntop_z: 0 -> -0", "Observer", true,
     "\"-5\""},
    {"Parameters", 1230, "5", "Quaternion", "backClippingPlane: 3.4 -> 5", "Back Clipping Plane", true, "\"5\""},
    {"Parameters", 1378, "2", "Quaternion", "DOFAperture: 5 -> 2", "Depth of Field: Aperture", false, "\"2\""},
    {"Parameters", 1379, "3", "Quaternion", "DOFFocalLength: 0.4 -> 3", "Depth of Field: Focal Len", false, "\"3\""},
    {"Parameters", 1380, "4", "Quaternion", "DOFPlaneDistance: 0.75 -> 4", "Depth of Field: Plane Dist", false,
     "\"4\""},
    {"Parameters", 1301, "1.5", "Quaternion", "aspectRatio: 1 -> 1.5", "Aspect Ratio", true, "\"1.5\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsQuaternionView, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

// The observer at 1/1/-3 looks at the origin; the top typed is made
// perpendicular to that line and of length 1.
const char kAskewEntry[] = "QView {\r\n version=4.0 Type=Quaternion Width=48 Height=36 DOFAutoAdjust=0 FogAutoAdjust=0\r\n"
                           "dimensional:\r\n  observer=1/1/-3 viewpoint=0/0/0 topview=0/1/0\r\n"
                           "lighting:\r\n  lightModel=0\r\n}\r\n";
const EditCase kAskewCases[] = {
    {"Parameters", 1338, "1", "QView", "top_x: 0 -> 0.6396021491\ntop_y: 1 -> 0.6396021491\ntop_z: 0 -> 0.4264014327",
     "Top vector", true, "\"0.63960215\""},
    {"Parameters", 1339, "2", "QView", "top_x: 0 -> -0.09534625892\ntop_y: 1 -> 0.9534625892\ntop_z: 0 -> 0.2860387768",
     "Top vector", true, "\"0.95346259\""},
    {"Parameters", 1340, "1", "QView", "top_x: 0 -> 0.1421338109\ntop_y: 1 -> 0.9238697709\ntop_z: 0 -> 0.3553345273",
     "Top vector", true, "\"0.35533453\""},
    {"Parameters", 1382, "click", "QView", "DOFAutoAdjust: 0 -> 1", "Depth of Field: Auto Adjust On/Off", false},
};
LIST_EDIT_CASES(kAskewCases);

TEST(SpxuiEditRowsQuaternionView, TheTopAndTheAutomaticFocusOnAnAskewView)
{
    const WorkFolder folder;
    const std::string file = "spxui_edit_rows_quaternionview.par";
    ASSERT_TRUE(WriteWholeFile(file, kAskewEntry));
    ExpectEditRows(kAskewCases, file);
}

}  // namespace
