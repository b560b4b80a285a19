// spxui edit over the escape-time page's image buttons, pressed as a click
// does, on an entry whose INVERT= made one transformation, the selected
// one: the list's move buttons (no move past either end), its remove
// button and the colourings' removal. Catches a button whose press no
// longer reaches its row, a label or commit lost on the way, and a move
// that runs past the list's end.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows.h"

namespace {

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
