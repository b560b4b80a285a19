// spxui edit over the quaternion rows of the Parameter and Coloring tabs
// that test_spxui_edit_rows_quaternion.cpp leaves: the slice's normal and
// base vector, the render and colour adjustments, and the colouring's
// acceleration, smoothing and background. Catches a component bound to its
// neighbour, a lost label or commit (a render value that only recolours, a
// colour value that recalculates), and a refresh that shows another field.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 1202, "0.5", "Quaternion", "Normal_r: 0 -> 0.5", "Normal Vector", true, "\"0.5\""},
    {"Parameters", 1203, "0.5", "Quaternion", "Normal_i: 0 -> 0.5", "Normal Vector", true, "\"0.5\""},
    {"Parameters", 1204, "0.5", "Quaternion", "Normal_j: 0 -> 0.5", "Normal Vector", true, "\"0.5\""},
    {"Parameters", 1205, "0.5", "Quaternion", "Normal_k: 1 -> 0.5", "Normal Vector", true, "\"0.5\""},
    {"Parameters", 1206, "0.5", "Quaternion", "Base_r: 0 -> 0.5", "Base Point", true, "\"0.5\""},
    {"Parameters", 1207, "0.5", "Quaternion", "Base_i: 0 -> 0.5", "Base Point", true, "\"0.5\""},
    {"Parameters", 1208, "0.5", "Quaternion", "Base_j: 0 -> 0.5", "Base Point", true, "\"0.5\""},
    {"Parameters", 1209, "0.5", "Quaternion", "Base_k: 0 -> 0.5", "Base Point", true, "\"0.5\""},
    {"Parameters", 1295, "2", "Quaternion", "Backtrace: 5 -> 2", "Backtrace", true, "\"2\""},
    {"Parameters", 1293, "50", "Quaternion", "precision: 10 -> 50", "Precision", true, "\"50\""},
    {"Parameters", 1351, "1.5", "Quaternion", "gamma: 1 -> 1.5", "Gamma", false, "\"1.5\""},
    {"Parameters", 1352, "2", "Quaternion", "contrast: 1 -> 2", "Contrast", false, "\"2\""},
    // Typed, a colouring value recalculates; chosen from the list, it
    // recolours.
    {"Parameters", 1285, "2.5", "Quaternion", "Accel: 1 -> 2.5", "Acceleration", true, "\"2.5\""},
    {"Parameters", 1286, "0.3", "Quaternion", "Smooth: 0 -> 0.3", "Smooth", false, "\"0.3\""},
    {"Parameters", 1291, "10,20,30", "Quaternion", "Background Color: 0/0/0/0 -> 10/20/30/0", "Background Color",
     true, "10,20,30"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsQuaternionParameter, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

}  // namespace
