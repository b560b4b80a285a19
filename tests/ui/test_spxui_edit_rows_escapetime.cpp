// spxui edit over the escape-time page's rows that the first table leaves
// out: the area's other corners and the rotation centre's Y, the
// transformation's solid opacity, the three boxes of the Formula tab and
// the choice of a transformation in its list (stored with the page, no
// step, shown again by the refresh). Then its image buttons, pressed as a
// click does, on an entry whose INVERT= made one transformation, the
// selected one: the list's move buttons (no move past either end), its
// remove button and the colourings' removal. Catches a corner bound to its
// neighbour, a box stored as another item or under another label, a button
// whose press no longer reaches its row, a label or commit lost on the way,
// and a move that runs past the list's end.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows.h"
#include "tests/support/TestData.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 1052, "1", "Escapetime", "TopLeftI: 1.5 -> 1.0", "Area: Top-Left Imag", true, "\"1.0\""},
    {"Parameters", 1051, "3", "Escapetime", "BottomRightR: 2.0 -> 3.0", "Area: Bottom-Right Real", true, "\"3.0\""},
    {"Parameters", 1053, "-3", "Escapetime", "BottomRightI: -1.5 -> -3.0", "Area: Bottom-Right Imag", true,
     "\"-3.0\""},
    {"Parameters", 1055, "10", "Escapetime", "RotateY: 50 -> 10", "RotateY", true, "\"10\""},
    {"Parameters", 1101, "100", "Escapetime", "Solid Opacity (Transformation): 255 -> 100", "Solid Opacity", true,
     "\"100\""},
    {"Parameters", 1005, "\"1 Pass\"", "Escapetime", "Passes: 2 -> 0", "Passes", true, "\"1 Pass\""},
    {"Parameters", 1006, "Soft", "Escapetime", "Periodicity: 3 -> 4", "Periodicity", true, "\"Soft\""},
    {"Parameters", 1007, "\"Final Pass\"", "Escapetime", "Eliminate: 2 -> 1", "Elimination", true,
     "\"Final Pass\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsEscapeTime, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

// Two transformations, the first selected.
const char kTwoTransformations[] =
    "Two {\r\n Type=Escapetime Width=120 Height=90\r\n"
    "transform:\r\n filename=\"Spiralix.str\" entry=\"Circle_Inversion\"\r\n"
    "transform:\r\n filename=\"Spiralix.str\" entry=\"SkewStretchComp\"\r\n}\r\n";

const EditCase kChosenTransformation[] = {
    {"Parameters", 1044, "SkewStretchComp", "Two", nullptr, nullptr, false, "\"SkewStretchComp\""},
};
LIST_EDIT_CASES(kChosenTransformation);

TEST(SpxuiEditRowsEscapeTime, ChoosingATransformationSelectsItWithoutAStep)
{
    const std::string file = "spxui_edit_rows_two.par";
    ASSERT_TRUE(WriteWholeFile(file, kTwoTransformations));
    ExpectEdit(kChosenTransformation[0],
               "--entry " + file + " Two --path " + std::string(SPIRALIX_TEST_DATA) + "/../../Formulas");
}

const char kTransformedEntry[] = "Inv {\r\n  Type=EscapeTime Width=120 Height=90 Corners=-2/2/-2/2 INVERT=1/0/0\r\n}\r\n";
const EditCase kListCases[] = {
    // The only transformation cannot move either way.
    {"Parameters", 1047, "click", "Inv", nullptr, nullptr, false},
    {"Parameters", 1048, "click", "Inv", nullptr, nullptr, false},
    {"Parameters", 1046, "click", "Inv",
     "transform0: Spiralix:Circle_Inversion -> \ntransform0.found: Circle_Inversion -> \n"
     "transform0.compiled: 1 -> \ntransform0.enabled: 1 -> ",
     "Transformation deleted", true},
    // The entry names no colouring: the removal changes and records
    // nothing, but calculates anew.
    {"Parameters", 1080, "click", "Inv", nullptr, nullptr, true},
    {"Parameters", 1081, "click", "Inv", nullptr, nullptr, true},
};
LIST_EDIT_CASES(kListCases);

TEST(SpxuiEditRowsEscapeTime, TheListButtonsAndColouringRemoval)
{
    const std::string file = "spxui_edit_rows_inv.par";
    ASSERT_TRUE(WriteWholeFile(file, kTransformedEntry));
    ExpectEditRows(kListCases, file);
}

}  // namespace
