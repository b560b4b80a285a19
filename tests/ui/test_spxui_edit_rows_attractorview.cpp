// spxui edit over the attractor rows the other attractor tables leave: the
// view point, observer and top fields, the formula list and the background
// swatch. Catches a camera field bound to a neighbour's component, a top
// that is no longer straightened against the line of sight, a formula list
// whose choice does not become the shown formula, and a swatch whose click
// opens no colour chooser.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 2411, "0.5", "Attractor", "top_x: -0.02721048 -> -0.02494379125\ntop_y: 0.7208536 -> 0.772222846\n"
                                            "top_z: 0.69255302 -> 0.6348619404\nViewpoint_y: 0 -> 0.5",
     "View Point", false, "\"0.5\""},
    {"Parameters", 2412, "0.5", "Attractor", "top_x: -0.02721048 -> -0.02556533787\ntop_y: 0.7208536 -> 0.7640352082\n"
                                            "top_z: 0.69255302 -> 0.6446678324\nViewpoint_z: 0 -> 0.5",
     "View Point", false, "\"0.5\""},
    {"Parameters", 2414, "1", "Attractor", "Obs_x: 0.1415029 -> 1\ntop_x: -0.02721048 -> -0.02631159777\n"
                                          "top_y: 0.7208536 -> 0.7239771772\ntop_z: 0.69255302 -> 0.6893219471",
     "Observer", false, "\"1\""},
    {"Parameters", 2415, "1", "Attractor", "Obs_y: 3.46543681 -> 1\ntop_x: -0.02721048 -> -0.010496093\n"
                                          "top_y: 0.7208536 -> 0.9635996013\ntop_z: 0.69255302 -> 0.2671434829",
     "Observer", false, "\"1\""},
    {"Parameters", 2417, "1", "Attractor",
     "top_x: -0.02721048 -> 0.7068052492\ntop_y: 0.7208536 -> 0.495669837\ntop_z: 0.69255302 -> 0.5047155163",
     "Top vector", false, "\"0.70680525\""},
    {"Parameters", 2419, "1", "Attractor",
     "top_x: -0.02721048 -> -0.01726587562\ntop_y: 0.7208536 -> 0.7208179059\ntop_z: 0.69255302 -> 0.6929093996",
     "Top vector", false, "\"0.6929094\""},
    // The background swatch redraws the colours only.
    {"Parameters", 2434, "10,20,30", "Attractor", "Background Color: 0/0/0/0 -> 10/20/30/0", "Background Color", false,
     "10,20,30"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsAttractorView, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

// Two formulas: choosing the second changes nothing of the fractal but
// makes it the one the page shows.
const char kTwoFormulasEntry[] = "Two {\r\n version=4.0 Type=Attractor Width=48 Height=36\r\n"
                                 "iteration:\r\n  weight=1 color=0 hide=no\r\n"
                                 "pixeltransformation:\r\n  filename=\"AttractorConstructor.sfm\" entry=\"geometry\"\r\n"
                                 "iteration:\r\n  weight=2 color=0.5 hide=no\r\n"
                                 "pixeltransformation:\r\n  filename=\"Other.sfm\" entry=\"second\"\r\n}\r\n";

// The name has blanks: it runs in a process of its own, its quotes passed
// on the command line as they stand.
const EditCase kTwoFormulasCases[] = {
    {"Parameters", 2481, "\"2. second (in Other.sfm)\"", "Two", nullptr, nullptr, false,
     "\"2. second (in Other.sfm)\""},
};
LIST_EDIT_CASES(kTwoFormulasCases);

TEST(SpxuiEditRowsAttractorView, TheFormulaListChoosesTheShownFormula)
{
    const WorkFolder folder;
    const std::string file = "spxui_edit_rows_attractorview.par";
    ASSERT_TRUE(WriteWholeFile(file, kTwoFormulasEntry));
    ExpectEdit(kTwoFormulasCases[0], "--entry " + file + " Two");
}

}  // namespace
