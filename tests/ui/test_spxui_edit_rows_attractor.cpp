// spxui edit over the editable rows of the attractor parameter window (its
// lights aside; ui_test_spxui_edit_rows holds one row of each pattern): each
// value lands in its own field under its own undo label with the refresh its
// commit asks for, and where a case says so the page filled again shows it
// as the page shows it (the render values with the decimals each needs, a
// chosen item by its text). Catches a row bound to a neighbour's field, a
// camera vector that no longer straightens the top, a chosen offset that
// lost its own label, and a hook that stores but shows nothing.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 2437, "Flame", "Attractor", "RenderMode: 3 -> 1", "Render Mode", true, "\"Flame\""},
    {"Parameters", 2438, "3", "Attractor", "weightRadius: 0 -> 3", "Weight Radius", false, "\"3\""},
    {"Parameters", 2472, "2", "Attractor", "Oversample: 0 -> 1", "Oversample", true, "\"2\""},
    {"Parameters", 2440, "5000", "Attractor", "PreviewPixels: 20000 -> 5000", "Preview Pixels", false, "\"5000\""},
    {"Parameters", 2439, "0.123456789", "Attractor", "weightThreshold: 0 -> 0.123456789", "Weight Threshold", false,
     "\"0.12345679\""},
    {"Parameters", 2466, "0.5", "Attractor", "Roughness: 0.05 -> 0.5", "Roughness", false, "\"0.5\""},
    {"Parameters", 2467, "0.25", "Attractor", "opacity: 20 -> 0.25", "Opacity", false, "\"0.25\""},
    {"Parameters", 2468, "1.234", "Attractor", "Gamma: 1 -> 1.234", "Gamma", false, "\"1.23\""},
    {"Parameters", 2469, "2", "Attractor", "Contrast: 1 -> 2", "Contrast", false, "\"2\""},
    {"Parameters", 2470, "3", "Attractor", "Brightness: 1 -> 3", "Brightness", false, "\"3\""},
    {"Parameters", 2471, "4", "Attractor", "WhiteLevel: 255 -> 4", "White Level", false, "\"4\""},
    {"Parameters", 2410, "0.5", "Attractor", "top_x: -0.02721048 -> -0.02701632491\ntop_y: 0.7208536 -> 0.7189784722\n"
                                            "top_z: 0.69255302 -> 0.6945070732\nViewpoint_x: 0 -> 0.5", "View Point", false, "\"0.5\""},
    {"Parameters", 2416, "7", "Attractor", "Obs_z: -3.60148922 -> 7\ntop_x: -0.02721048 -> -0.1294776349\n"
                                          "top_y: 0.7208536 -> 0.8896845804\ntop_z: 0.69255302 -> -0.4378320334", "Observer", false, "\"7\""},
    // A top typed askew is straightened again.
    {"Parameters", 2418, "2", "Attractor",
     "top_x: -0.02721048 -> -0.02721048128\ntop_y: 0.7208536 -> 0.7208535966\ntop_z: 0.69255302 -> 0.6925530174",
     "Top vector", false, "\"0.7208536\""},
    {"Parameters", 2420, "1", "Attractor", "followObject: 0 -> 1", "Follow object", true, "1"},
    {"Parameters", 2482, "3", "Attractor", "map0.weight: 1 -> 3", "Iteration Weight", true, "\"3\""},
    {"Parameters", 2483, "0.5", "Attractor", "map0.color: 0 -> 0.5", "Iteration Color", true, "\"0.5\""},
    {"Parameters", 2484, "1", "Attractor", "map0.hide: 0 -> 1", "Iteration formulas", true, "1"},
    {"Parameters", 2487, "40", "Attractor", "Randomness: 100 -> 40", nullptr, false, "\"40\""},
    {"Parameters", 2427, "2.5", "Attractor", "Density: 1 -> 2.5", "Density", false, "\"2.5\""},
    {"Parameters", 2428, "5", "Attractor", "Accel: 1 -> 5", "Acceleration", false, "\"5\""},
    {"Parameters", 2429, "0.4", "Attractor", "Smooth: 0 -> 0.4", "Smooth", false, "\"0.4\""},
    {"Parameters", 2430, "17", "Attractor", "Offset: 0 -> 17", "Gradient Offset", false, "\"17\""},
    {"Parameters", 2430, "50", "Attractor", "Offset: 0 -> 50", "Offset", false, "\"50\""},
    {"Parameters", 2431, "Sqrt", "Attractor", "Transfer: 1 -> 3", "Mapping", false, "\"Sqrt\""},
    {"Parameters", 2432, "0", "Attractor", "Wrap around: 1 -> 0", "Wrap palette", false, "0"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditAttractorRows, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

}  // namespace
