// spxui edit over the rows of the escape-time page's Inside and Outside
// tabs that the first table leaves out: the mapping chosen from its list, a
// value typed into each colouring box, the wrap switch, the solid colour
// and opacity. Each lands in the field of its own colouring under its own
// label; a typed value and the inside wrap switch only recolour, the
// outside wrap switch and the solid colours calculate anew, and the
// refreshed page shows the stored value. Catches an outside row that edits
// the inside colouring (or the reverse), a box parsed into its neighbour's
// field and a wrap switch given the other side's commit.
#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    // A mapping away from None calculates anew; any other change recolours.
    {"Parameters", 1070, "Sqr", "Escapetime", "Mapping (inside): 0 -> 2", "Mapping (inside)", true, "\"Sqr\""},
    {"Parameters", 1077, "Log", "Escapetime", "Mapping (outside): 1 -> 7", "Mapping (outside)", false, "\"Log\""},
    {"Parameters", 1067, "0.3", "Escapetime", "Accel (inside): 1 -> 0.3", "Acceleration", false, "\"0.3\""},
    {"Parameters", 1068, "0.25", "Escapetime", "Smooth (inside): 0 -> 0.25", "Smooth", false, "\"0.25\""},
    {"Parameters", 1069, "75", "Escapetime", "Offset (inside): 0 -> 75", "Gradient Offset", false, "\"75\""},
    {"Parameters", 1074, "0.3", "Escapetime", "Accel (outside): 1 -> 0.3", "Acceleration", false, "\"0.3\""},
    {"Parameters", 1075, "0.25", "Escapetime", "Smooth (outside): 0 -> 0.25", "Smooth", false, "\"0.25\""},
    {"Parameters", 1076, "75", "Escapetime", "Offset (outside): 0 -> 75", "Gradient Offset", false, "\"75\""},
    // The inside wrap recolours, the outside one calculates anew.
    {"Parameters", 1071, "0", "Escapetime", "Wrap around (inside): 1 -> 0", "Wrap palette", false, "0"},
    {"Parameters", 1078, "0", "Escapetime", "Wrap around (outside): 1 -> 0", "Wrap palette", true, "0"},
    {"Parameters", 1072, "1,2,3", "Escapetime", "Solid Color (inside): 0/0/0/0 -> 1/2/3/0", "Solid Color", true,
     "1,2,3"},
    {"Parameters", 1079, "4,5,6", "Escapetime", "Solid Color (outside): 0/0/0/0 -> 4/5/6/0", "Solid Color", true,
     "4,5,6"},
    {"Parameters", 1083, "100", "Escapetime", "Solid Opacity (outside): 255 -> 100", "Solid Opacity", true,
     "\"100\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsColouring, EachColouringRowStoresItsOwnSideUnderItsLabel)
{
    ExpectEditRows(kCases);
}

}  // namespace
