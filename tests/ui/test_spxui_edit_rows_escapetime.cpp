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
#include <utility>
#include <vector>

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
    const WorkFolder folder;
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
    const WorkFolder folder;
    const std::string file = "spxui_edit_rows_inv.par";
    ASSERT_TRUE(WriteWholeFile(file, kTransformedEntry));
    ExpectEditRows(kListCases, file);
}

// The controls a formula slot makes, one case per kind of parameter and
// part of its row (spxui rows lists them from the same fixture), and the
// check boxes of an attractor transformation's header: each value lands
// in its own parameter under the parameter's name and shows again after
// the refresh. Catches a kind whose control no longer reaches its
// parameter, a part stored in another part, a function list stored as
// another table's function, and a flag stored as the other one.
const EditCase kFormulaRowCases[] = {
    {"Parameters", 1100000, "1.5", "EveryKind", "iteration.p_seed: 0/0 -> 1.5/0", "seed", true, "\"1.5\""},
    {"Parameters", 1100001, "0.25", "EveryKind", "iteration.p_seed: 0/0 -> 0/0.25", "seed", true, "\"0.25\""},
    {"Parameters", 1100003, "2.5", "EveryKind", "iteration.p_amount: 0 -> 2.5", "amount", true, "\"2.5\""},
    {"Parameters", 1100004, "7", "EveryKind", "iteration.p_count: 0 -> 7", "count", true, "\"+7\""},
    {"Parameters", 1100005, "1", "EveryKind", "iteration.p_flag: 0 -> 1", "flag", true, "1"},
    {"Parameters", 1100006, "0.5", "EveryKind", "iteration.p_q: 0/0/0/0 -> 0.5/0/0/0", "q", true, "\"0.5\""},
    {"Parameters", 1100007, "0.5", "EveryKind", "iteration.p_q: 0/0/0/0 -> 0/0.5/0/0", "q", true, "\"0.5\""},
    {"Parameters", 1100008, "0.5", "EveryKind", "iteration.p_q: 0/0/0/0 -> 0/0/0.5/0", "q", true, "\"0.5\""},
    {"Parameters", 1100009, "0.5", "EveryKind", "iteration.p_q: 0/0/0/0 -> 0/0/0/0.5", "q", true, "\"0.5\""},
    {"Parameters", 1100010, "255,0,0", "EveryKind", "iteration.p_tint: 0/0/0/0 -> 1/0/0/0", "tint", true,
     "255,0,0"},
    {"Parameters", 1100011, "2", "EveryKind", "iteration.p_dir: 0/0/0 -> 2/0/0", "dir", true, "\"2\""},
    {"Parameters", 1100012, "2", "EveryKind", "iteration.p_dir: 0/0/0 -> 0/2/0", "dir", true, "\"2\""},
    {"Parameters", 1100013, "2", "EveryKind", "iteration.p_dir: 0/0/0 -> 0/0/2", "dir", true, "\"2\""},
    {"Parameters", 1100016, "Screen", "EveryKind", "iteration.f_mix: mergemultiply -> mergescreen", "mix", true,
     "\"Screen\""},
    {"Parameters", 1100017, "cos", "EveryKind", "iteration.f_fn: sinh -> cos", "fn", true, "\"cos\""},
    {"Parameters", 1100018, "three", "EveryKind", "iteration.p_mode: \"one\" -> \"three\"", "mode", true,
     "\"three\""},
    {"Parameters", 3100008, "1", "OneStep", "map0.transform0.post: 0 -> 1", "Final Flag", true, "1"},
    {"Parameters", 3100009, "1", "OneStep", "map0.transform0.hide: 0 -> 1", "Hide Flag", true, "1"},
};
LIST_EDIT_CASES(kFormulaRowCases);

TEST(SpxuiEditRowsEscapeTime, EachKindOfFormulaRowStoresItsParameter)
{
    std::vector<std::pair<const EditCase*, std::string>> runs;
    for (const EditCase& c : kFormulaRowCases)
        runs.emplace_back(&c, FormulaRowsEntry(c.type) + " --path " + FormulaRowsFolder());
    ExpectEdits(runs);
}

}  // namespace
