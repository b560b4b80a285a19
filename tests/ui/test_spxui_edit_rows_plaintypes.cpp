// spxui edit over the rows of the plasma, IFS and L-system windows that the
// first plain-type table leaves out: the plasma's Midpoint radio (on an
// entry of the Brownian method) and its Accel range box, the other area
// corners and parameters of the IFS and L-system, and their formulas chosen
// from the lists the formula path loaded. Catches a radio that no longer
// sets its method, a corner or parameter bound to its neighbour, and a
// formula list that stores another entry's name (or none).
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    // A range box only sets its slider's span.
    {"Parameters", 583, "0.01", "Plasma", nullptr, nullptr, false, "\"0.01\""},
    {"Parameters", 895, "2", "IFS", "TopLeftI: 11.0 -> 2.0", "Area: Top-Left Imag", true, "\"2.0\""},
    {"Parameters", 894, "4", "IFS", "BottomRightR: 5.0 -> 4.0", "Area: Bottom-Right Real", true, "\"4.0\""},
    {"Parameters", 889, "1.5", "IFS", "Parm2: 0 -> 1.5", "Parameter B", true, "\"1.5\""},
    {"Parameters", 890, "2.5", "IFS", "Parm3: 0 -> 2.5", "Parameter C", true, "\"2.5\""},
    {"Parameters", 912, "4", "LSystem", "TopLeftI: 5.0 -> 4.0", "Area: Top-Left Imag", true, "\"4.0\""},
    {"Parameters", 913, "-4", "LSystem", "BottomRightI: -5.0 -> -4.0", "Area: Bottom-Right Imag", true, "\"-4.0\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsPlainTypes, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

const EditCase kMidpointCases[] = {
    {"Parameters", 555, "1", "Brown", "Method: 1 -> 0", "Calculation Method", true, "1"},
};
LIST_EDIT_CASES(kMidpointCases);

TEST(SpxuiEditRowsPlainTypes, TheMidpointRadioSetsTheMethod)
{
    const WorkFolder folder;
    const std::string file = "spxui_edit_rows_brown.par";
    ASSERT_TRUE(WriteWholeFile(file, "Brown {\r\n Type=Plasma Method=1\r\n}\r\n"));
    ExpectEdit(kMidpointCases[0], "--entry " + file + " Brown");
}

const EditCase kFormulaCases[] = {
    {"Parameters", 892, "Halves", "IFS", "Formula: Fern -> Halves", "Formula", true, "\"Halves\""},
    {"Parameters", 909, "Square", "LSystem", "Formula: Koch1 -> Square", "Formula", true, "\"Square\""},
};
LIST_EDIT_CASES(kFormulaCases);

// Each list offers the formulas of the path's files; the new fractal's
// formula is the first of its kind that ships with the program.
TEST(SpxuiEditRowsPlainTypes, AFormulaChosenFromTheListIsStoredByName)
{
    const WorkFolder folder;
    // A folder of their own: the program scans the whole formula path.
    CreateDirectoryA("spxui_edit_rows_formulas", nullptr);
    ASSERT_TRUE(WriteWholeFile("spxui_edit_rows_formulas/spxui_edit_rows.ifs", "Fern  {\r\n  0 0 0 0.16 0 0 0.01\r\n"
                                                      "  0.85 0.04 -0.04 0.85 0 1.6 0.85\r\n}\r\n"
                                                      "Halves  {\r\n  0.5 0 0 0.5 0 0 0.5\r\n"
                                                      "  0.5 0 0 0.5 0.5 0 0.5\r\n}\r\n"));
    ASSERT_TRUE(WriteWholeFile("spxui_edit_rows_formulas/spxui_edit_rows.l", "Koch1  {\r\n  Angle 6\r\n  Axiom F--F--F\r\n  F=F+F--F+F\r\n}\r\n"
                                                    "Square  {\r\n  Angle 4\r\n  Axiom F+F+F+F\r\n"
                                                    "  F=F+F-F-FF+F+F-F\r\n}\r\n"));
    std::vector<std::pair<const EditCase*, std::string>> runs;
    for (const EditCase& c : kFormulaCases)
        runs.emplace_back(&c, std::string("--type ") + c.type + " --path spxui_edit_rows_formulas");
    ExpectEdits(runs);
}

}  // namespace
