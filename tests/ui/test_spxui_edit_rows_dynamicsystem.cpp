// spxui edit over the dynamic system's rows that the first table leaves
// out: the area's other corners, the formula, draw mode and colouring
// chosen from their lists, time, delta, the colouring factor, the wrap
// switch, the parameters B to Z and the Beta slider. Every row calculates
// anew under its own label and the refreshed page shows the stored value;
// a measure colouring draws points, so it sets the draw mode as well.
// Catches a field bound to its neighbour (the parameters stand in two
// columns of look-alike rows), a list stored as another item and a lost
// special of the colouring.
#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 630, "4", "Dynamic_System", "TopLeftI: 54.0 -> 4.0", "Area: Top-Left Imag", true, "\"4.0\""},
    {"Parameters", 629, "4", "Dynamic_System", "BottomRightR: 25.0 -> 4.0", "Area: Bottom-Right Real", true, "\"4.0\""},
    {"Parameters", 631, "-4", "Dynamic_System", "BottomRightI: 3.0 -> -4.0", "Area: Bottom-Right Imag", true,
     "\"-4.0\""},
    {"Parameters", 623, "Roessler", "Dynamic_System", "Subtype: 0 -> 4", "Subtype", true, "\"Roessler\""},
    {"Parameters", 624, "Points", "Dynamic_System", "Drawmode: 0 -> 1", "Drawmode", true, "\"Points\""},
    {"Parameters", 617, "2.5", "Dynamic_System", "Time: 100 -> 2.5", "Time", true, "\"2.5\""},
    {"Parameters", 618, "0.02", "Dynamic_System", "Delta: 0.1 -> 0.02", "Delta", true, "\"0.02\""},
    {"Parameters", 625, "Measure", "Dynamic_System", "Drawmode: 0 -> 1\nColoring: 0 -> 4", "Coloring", true,
     "\"Measure\""},
    {"Parameters", 626, "3", "Dynamic_System", "ColMult: 1 -> 3", "Coloring Factor", true, "\"3\""},
    {"Parameters", 632, "0", "Dynamic_System", "WrapAround: 1 -> 0", "Wrap around", true, "0"},
    {"Parameters", 612, "2.5", "Dynamic_System", "B: 28 -> 2.5", "Parameter B", true, "\"2.5\""},
    {"Parameters", 613, "3.5", "Dynamic_System", "C: 2.666 -> 3.5", "Parameter C", true, "\"3.5\""},
    {"Parameters", 614, "1.5", "Dynamic_System", "X: 1 -> 1.5", "Parameter X", true, "\"1.5\""},
    {"Parameters", 615, "-1.5", "Dynamic_System", "Y: 1 -> -1.5", "Parameter Y", true, "\"-1.5\""},
    {"Parameters", 616, "0.5", "Dynamic_System", "Z: 1 -> 0.5", "Parameter Z", true, "\"0.5\""},
    {"Parameters", 620, "0.3", "Dynamic_System", "Beta: 0 -> 0.3", "Beta", true, "\"0.3\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsDynamicSystem, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

}  // namespace
