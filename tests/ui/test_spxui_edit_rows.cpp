// spxui edit over the editable rows of the tool windows, one row of each
// pattern per window family: a value typed into the control must land in
// its own field (the changed dump line), under its own undo label, with the
// refresh its commit kind asks for, and where a case says so, the window
// filled again from the fractal shows the stored value in the control.
// Catches a row bound to a neighbour's field, a label copied from the row
// above, a commit kind that recolours where it must recalculate, a row that
// stopped reaching its handler, and a binding that stores but shows another
// field (or nothing) when the window is refreshed.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    // Escape-time page: integer, area corner (exact decimal), rotation,
    // colouring text typed into a combo box, solid opacity.
    {"Parameters", 1003, "500", "Escapetime", "MaxIter: 150 -> 500", "Max Iterations", true, "\"500\""},
    {"Parameters", 1050, "-3", "Escapetime", "TopLeftR: -2.0 -> -3.0", "Area: Top-Left Real", true, "\"-3.0\""},
    {"Parameters", 1054, "10", "Escapetime", "RotateX: 50 -> 10", "RotateX", true, "\"10\""},
    {"Parameters", 1056, "45", "Escapetime", "Angle: 0 -> 45", "Rotation angle", true, "\"45\""},
    {"Parameters", 1066, "12.5", "Escapetime", "Density (inside): 1 -> 12.5", "Density", false, "\"12.5\""},
    // A value chosen from a colouring box's list has its own label.
    {"Parameters", 1066, "2", "Escapetime", "Density (inside): 1 -> 2", "Density (inside)", false, "\"2\""},
    {"Parameters", 1073, "0.5", "Escapetime", "Density (outside): 1 -> 0.5", "Density (outside)", false, "\"0.5\""},
    {"Parameters", 1073, "3", "Escapetime", "Density (outside): 1 -> 3", "Density", false, "\"3\""},
    {"Parameters", 1082, "100", "Escapetime", "Solid Opacity (inside): 255 -> 100", "Solid Opacity", true, "\"100\""},
    // The dynamic system (the other types without formulas have a table of their own).
    {"Parameters", 611, "1.5", "Dynamic_System", "A: 10 -> 1.5", "Parameter A", true, "\"1.5\""},
    {"Parameters", 619, "0.3", "Dynamic_System", "Alpha: 0 -> 0.3", "Alpha", true, "\"0.3\""},
    {"Parameters", 628, "-4", "Dynamic_System", "TopLeftR: -25.0 -> -4.0", "Area: Top-Left Real", true, "\"-4.0\""},
    // The quaternion page has tables of its own (test_spxui_edit_rows_quaternion*.cpp).
    // Attractor page: calculate on, record only, record then recolour.
    {"Parameters", 2413, "50", "Attractor", "FieldOfView: 30 -> 50", "Field of View", false, "\"50\""},
    {"Parameters", 2439, "0.3", "Attractor", "weightThreshold: 0 -> 0.3", "Weight Threshold", false, "\"0.3\""},
    {"Parameters", 2473, "2", "Attractor", "FilterRadius: 0 -> 2", "Filter radius", false, "\"2\""},
    {"Parameters", 2423, "5000", "Attractor", "Maxiter: 50 -> 5000", "Max. Iterations", true, "\"5000\""},
    // 3D window: its fields commit as 3D changes.
    {"400", 401, "0.5", "Escapetime", "dims.Intensity: 1 -> 0.5", "3D: Light intensity", false, "\"0.5\""},
    {"400", 421, "2", "Escapetime", "dims.YStretch: 1.6 -> 2", "3D: YStretch", false, "\"2\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRows, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

}  // namespace
