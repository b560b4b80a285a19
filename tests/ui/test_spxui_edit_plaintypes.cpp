// spxui edit over the editable rows of the parameter windows of the plasma,
// IFS and L-system: every row lands in its own field, under its own undo
// label, with the refresh its commit asks for, and the refreshed window
// shows the stored value. Catches a corner bound to its neighbour, the
// method buttons or a switch that stopped reaching the binder, a choice
// stored as another item, and a row shown from another field. The IFS and
// L-system formula editors edit the formula they show, not the fractal:
// only a rename reaches the fractal's "Formula", nothing is recorded, and
// an L-system's fractals are calculated anew.
#include "tests/ui/SpxuiEditRows.h"

#include <string>

namespace {

const EditCase kCases[] = {
    {"Parameters", 551, "0.7", "Plasma", "H: 0 -> 0.7", "H", true, "\"0.7\""},
    {"Parameters", 553, "42", "Plasma", "Seed: 1000 -> 42", "Seed", true, "\"42\""},
    {"Parameters", 558, "5", "Plasma", "Octaves: 7 -> 5", "Iterations", true, "\"5\""},
    {"Parameters", 564, "-2", "Plasma", "TopLeftR: -0.8 -> -2.0", "Area: Top-Left Real", true, "\"-2.0\""},
    {"Parameters", 570, "30", "Plasma", "Angle: 0 -> 30", "Rotation angle", true, "\"30\""},
    {"Parameters", 565, "2", "Plasma", "BottomRightR: 0.8 -> 2.0", "Area: Bottom-Right Real", true, "\"2.0\""},
    {"Parameters", 566, "1", "Plasma", "TopLeftI: 0.6 -> 1.0", "Area: Top-Left Imag", true, "\"1.0\""},
    {"Parameters", 567, "-1", "Plasma", "BottomRightI: -0.6 -> -1.0", "Area: Bottom-Right Imag", true, "\"-1.0\""},
    // The top-right corner of an area not stretched is kept but makes no
    // undo step of its own.
    {"Parameters", 572, "1", "Plasma", "TopRightR: 0.0 -> 1.0", nullptr, true, "\"1.0\""},
    {"Parameters", 573, "1", "Plasma", "TopRightI: 0.0 -> 1.0", nullptr, true, "\"1.0\""},
    {"Parameters", 568, "10", "Plasma", "RotateX: 50 -> 10", "RotateX", true, "\"10\""},
    {"Parameters", 569, "20", "Plasma", "RotateY: 50 -> 20", "RotateY", true, "\"20\""},
    {"Parameters", 574, "1", "Plasma", "Stretch: 0 -> 1", "Stretching", true, "1"},
    {"Parameters", 556, "1", "Plasma", "Method: 0 -> 1", "Calculation Method", true, "1"},
    {"Parameters", 554, "2", "Plasma", "Sigma: 0.4 -> 2", "Sigma", true, "\"2\""},
    {"Parameters", 557, "0.5", "Plasma", "Anglestep: 37 -> 0.5", "Angle Step", true, "\"0.5\""},
    {"Parameters", 560, "3", "Plasma", "Power: 2 -> 3", "Power", true, "\"3\""},
    {"Parameters", 561, "4", "Plasma", "Step: 0.5 -> 4", "Step", true, "\"4\""},
    {"Parameters", 562, "\"4 Passes\"", "Plasma", "Passes: 2 -> 3", "Passes", true, "\"4 Passes\""},
    // The colour mapping recolours; a range box only sets its slider's span.
    {"Parameters", 581, "Log", "Plasma", "ColormodeType: 0 -> 1", "Color mapping type", false, "\"Log\""},
    {"Parameters", 575, "0.05", "Plasma", "ColormodeSpeed: 1 -> 0.05", "Speed", false, "\"0.05\""},
    {"Parameters", 577, "0.02", "Plasma", "ColormodeAccel: 1 -> 0.02", "Acceleration", false, "\"0.02\""},
    {"Parameters", 579, "0.4", "Plasma", "ColorSmoothing: 0 -> 0.4", "Smoothing", false, "\"0.4\""},
    {"Parameters", 582, "0.01", "Plasma", nullptr, nullptr, false, "\"0.01\""},
    {"Parameters", 882, "0.5", "IFS", "Alpha: 0 -> 0.5", "Alpha", true, "\"0.5\""},
    {"Parameters", 886, "2000", "IFS", "MaxIter: 10000 -> 2000", "Max Iter", true, "\"2000\""},
    {"Parameters", 888, "1", "IFS", "Parm1: 0 -> 1", "Parameter A", true, "\"1\""},
    {"Parameters", 893, "-4", "IFS", "TopLeftR: -5.0 -> -4.0", "Area: Top-Left Real", true, "\"-4.0\""},
    {"Parameters", 896, "-4", "IFS", "BottomRightI: -1.0 -> -4.0", "Area: Bottom-Right Imag", true, "\"-4.0\""},
    {"Parameters", 884, "0.25", "IFS", "Beta: 0 -> 0.25", "Beta", true, "\"0.25\""},
    {"Parameters", 891, "3", "IFS", "Parm4: 0 -> 3", "Parameter D", true, "\"3\""},
    {"Parameters", 898, "2", "IFS", "ColorMult: 1 -> 2", "Coloring Factor", true, "\"2\""},
    {"Parameters", 899, "0", "IFS", "WrapAround: 1 -> 0", "Wrap around", true, "0"},
    {"Parameters", 881, "Probability", "IFS", "Colormode: 2 -> 1", "Colormode", true, "\"Probability\""},
    {"Parameters", 907, "7", "LSystem", "MaxIter: 3 -> 7", "Max Iter", true, "\"7\""},
    {"Parameters", 910, "-4", "LSystem", "TopLeftR: -5.0 -> -4.0", "Area: Top-Left Real", true, "\"-4.0\""},
    {"Parameters", 911, "4", "LSystem", "BottomRightR: 5.0 -> 4.0", "Area: Bottom-Right Real", true, "\"4.0\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditPlainTypeRows, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

const char* const kIfsFile = "spxui_edit_fern.ifs";
const char* const kIfs =
    "Fern {\r\n"
    "  0    0     0    0.16 0 0   0.01\r\n"
    "  0.85 0.04 -0.04 0.85 0 1.6 0.85\r\n"
    "}\r\n";
const char* const kLSystemFile = "spxui_edit_koch.l";
const char* const kLSystem =
    "Koch1 {\r\n"
    "  Angle 6\r\n"
    "  Axiom F--F--F\r\n"
    "  F=F+F--F+F\r\n"
    "}\r\n";

// Each cell reaches its own coefficient of the map shown, a cell past the
// last map adds one, "Index" shows another map; the L-system's axiom and
// angle recalculate its fractal.
const EditCase kEditorCases[] = {
    {"920", 928, "Leaf", "IFS", "Formula: Fern -> Leaf", nullptr, false, "\"Leaf\""},
    {"920", 930, "0.5", "IFS", nullptr, nullptr, false, "\"0.5\""},
    {"920", 931, "0.11", "IFS", nullptr, nullptr, false, "\"0.11\""},
    {"920", 932, "0.12", "IFS", nullptr, nullptr, false, "\"0.12\""},
    {"920", 933, "0.13", "IFS", nullptr, nullptr, false, "\"0.13\""},
    {"920", 934, "0.14", "IFS", nullptr, nullptr, false, "\"0.14\""},
    {"920", 935, "0.15", "IFS", nullptr, nullptr, false, "\"0.15\""},
    {"920", 936, "0.16", "IFS", nullptr, nullptr, false, "\"0.16\""},
    {"920", 937, "0.17", "IFS", nullptr, nullptr, false, "\"0.17\""},
    {"920", 938, "0.18", "IFS", nullptr, nullptr, false, "\"0.18\""},
    {"920", 939, "0.19", "IFS", nullptr, nullptr, false, "\"0.19\""},
    {"920", 940, "0.25", "IFS", nullptr, nullptr, false, "\"0.25\""},
    {"920", 941, "0.21", "IFS", nullptr, nullptr, false, "\"0.21\""},
    {"920", 942, "0.3", "IFS", nullptr, nullptr, false, "\"0.3\""},
    {"920", 944, "2", "IFS", nullptr, nullptr, false, "\"2\""},
    {"1700", 1708, "Snow", "LSystem", "Formula: Koch1 -> Snow", nullptr, false, "\"Snow\""},
    {"1700", 1710, "F++F", "LSystem", nullptr, nullptr, true, "\"F++F\""},
    {"1700", 1709, "8", "LSystem", nullptr, nullptr, true, "\"8\""},
};
LIST_EDIT_CASES(kEditorCases);

TEST(SpxuiEditPlainTypeRows, FormulaEditorsEditTheFormulaShown)
{
    const WorkFolder folder;
    ASSERT_TRUE(WriteWholeFile(kIfsFile, kIfs));
    ASSERT_TRUE(WriteWholeFile(kLSystemFile, kLSystem));
    std::vector<std::pair<const EditCase*, std::string>> runs;
    for (const EditCase& c : kEditorCases)
        runs.emplace_back(&c, std::string("--type ") + c.type + " --formulas " + (c.type[0] == 'I' ? kIfsFile : kLSystemFile));
    ExpectEdits(runs);
}

// A formula file the program reads only in part: the formula editors get
// nothing from it, and the warning the message window would show about it
// is printed before the failure.
TEST(SpxuiEditPlainTypeRows, CutFormulaFilePrintsTheReadersWarning)
{
    const WorkFolder folder;
    const char* const cut = "spxui_edit_cut.l";
    ASSERT_TRUE(WriteWholeFile(cut, "Koch1 { Ang"));
    ToolRun run = RunSibling("spxui.exe", std::string("edit 1700 1709 8 --type LSystem --formulas ") + cut);
    EXPECT_EQ(2u, run.exitCode) << run.errors;
    EXPECT_EQ(std::string("message The L-system file ") + cut +
                  " has an entry without its closing brace: it and what follows are not loaded.\n",
              run.output);
    EXPECT_NE(std::string::npos, run.errors.find("no IFS or L-system formula")) << run.errors;
}

}  // namespace

// What the program's message window would say about the parameter file of
// --entry is printed first: an entry read with a warning is still edited,
// one cut before its closing brace is named and not read.
TEST(SpxuiEditPlainTypeRows, EntryFilePrintsTheReadersWarnings)
{
    const WorkFolder folder;
    const char* const file = "spxui_edit_warned.par";
    ASSERT_TRUE(WriteWholeFile(file, "Warned  {\r\n Type=Plasma\r\ndims:\r\n Texturename=\"..\\..\\secret.png\"\r\n}\r\n"
                                     "Cut  {\r\n Type=Plasma H=0."));
    const struct {
        const char* entry;
        unsigned exitCode;
        std::string message;
    } cases[] = {
        {"Warned", 0,
         "message Entry Warned: the texture name ..\\..\\secret.png leads out of the texture folder: it is read as "
         "secret.png\n"},
        {"Cut", 2, std::string("message The entry Cut of file ") + file + " has no closing brace: it is not read.\n"},
    };
    for (const auto& c : cases) {
        ToolRun run = RunSibling("spxui.exe", std::string("edit Parameters 551 0.7 --entry ") + file + " " + c.entry);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.entry << "\n" << run.errors;
        EXPECT_EQ(0u, run.output.find(c.message)) << c.entry << "\n" << run.output;
        if (c.exitCode == 0) {
            EXPECT_NE(std::string::npos, run.output.find("\nH: 0 -> 0.7\n")) << c.entry << "\n" << run.output;
        } else {
            EXPECT_EQ(c.message, run.output);
            EXPECT_NE(std::string::npos, run.errors.find("no fractal \"Cut\"")) << run.errors;
        }
    }
}
