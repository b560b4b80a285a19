// spxui edit over the rows of the attractor's light page, as
// test_spxui_edit_rows_quaternionlight.cpp does for the quaternion's: a light
// button, the selected light's switches, each position field and direction
// slider, a colour slider and a value field. Catches a light row that edits
// another light or field, a light button that records a step, a direction
// that no longer turns the position (or a position that no longer shows the
// direction), and a relative switch that no longer keeps the light in place.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    // Selecting a light changes nothing of the fractal.
    {"Parameters", 2444, "click", "Attractor", nullptr, nullptr, false},
    {"Parameters", 2451, "0", "Attractor", "Light1Enabled: 1 -> 0", "Light On/Off", false, "0"},
    {"Parameters", 2452, "1", "Attractor", "Light1Shadow: 0 -> 1", "Shadow On/Off", true, "1"},
    {"Parameters", 2460, "2", "Attractor", "Light1_y: 1000 -> 2", "Light Position", true, "\"2\""},
    {"Parameters", 2474, "30", "Attractor", "Light1_x: 1000 -> 707.1067812\nLight1_z: 1000 -> -1224.744871",
     "Light Position", true, "\"30.00\""},
    {"Parameters", 2456, "2", "Attractor", "Light1Specular: 0.8 -> 2", "Light Specular Intensity", false, "\"2\""},
    {"Parameters", 2462, "0.4", "Attractor", "Light1Ambient: 0.25 -> 0.4", "Light Ambient", false, "\"0.4\""},
    {"Parameters", 2459, "5", "Attractor", "Light1_x: 1000 -> 5", "Light Position", true, "\"5\""},
    {"Parameters", 2461, "5", "Attractor", "Light1_z: 1000 -> 5", "Light Position", true, "\"5\""},
    {"Parameters", 2476, "20", "Attractor",
     "Light1_x: 1000 -> 1150.883718\nLight1_y: 1000 -> 592.3962655\nLight1_z: 1000 -> 1150.883718", "Light Position",
     true, "\"20\""},
    // Relative to the camera, the light keeps its distance from the observer.
    {"Parameters", 2480, "1", "Attractor",
     "Light1_x: 1000 -> 1038.488849\nLight1_y: 1000 -> 1386.196128\nLight1_z: 1000 -> 3.909902666\n"
     "Light1Relative: 0 -> 1",
     "Light Relative", false, "1"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsAttractorLight, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

}  // namespace
