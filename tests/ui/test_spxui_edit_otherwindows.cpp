// spxui edit over the editable rows of the windows around the parameter
// pages: the layer properties (on a layered fractal whose one layer is
// chosen), the palette editor (its first knot selected) and the alpha
// channel (its one point selected); the Comments window's template, which
// is expanded at once.
// Each value must land in its own field under its own label with its own
// commit, and the window filled again shows it.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const char* const kLayeredFile = "spxui_edit_layered.par";
const char* const kLayered =
    "Layered {\r\n"
    " Type=Layered_Fractal\r\n"
    "layer:\r\n"
    " caption=\"Top\" opacity=100\r\n"
    "layerfractal:\r\n"
    " Type=Escapetime\r\n"
    "}\r\n";

// The layer properties edit the chosen layer; the layered fractal, which
// merges the layers, records the step and is calculated again.
const EditCase kLayerCases[] = {
    {"1150", 1156, "40", "", "layer0.opacity: 100 -> 40", "Layer Opacity", true, "\"40\""},
    {"1150", 1166, "12", "", "layer0.leftoffset: 0 -> 12", "Layer Position X", true, "\"12\""},
    {"1150", 1167, "-7", "", "layer0.bottomoffset: 0 -> -7", "Layer Position Y", true, "\"-7\""},
    {"1150", 1159, "Multiply", "", "layer0.mergemode: 0 -> 1", "Layer Merge Type", true, "\"Multiply\""},
    {"1150", 1169, "1", "", "layer0.mask: 0 -> 1", "Change mask state", true, "1"},
};
LIST_EDIT_CASES(kLayerCases);

#define KNOTS_AFTER_FIRST "3:180 9:252 16:0 32:252 48:252 64:0 80:0 96:252 112:80 128:0 160:0 176:252 240:252 251:172"

// The palette editor recolours; its colour fields edit the selected knot of
// the first channel, the index moves the knot along the palette. The alpha
// channel recalculates.
const EditCase kCurveCases[] = {
    {"2000", 2005, "10", "Escapetime", "PalOffset: 0 -> 10\ngradient.offset: 0 -> 10", "Palette changed", false,
     "\"10\""},
    {"2000", 2006, "100", "Escapetime",
     "gradient.knots0: 0:150 " KNOTS_AFTER_FIRST " -> 0:100 " KNOTS_AFTER_FIRST, "Palette changed", false,
     "\"100\""},
    {"2000", 2012, "30", "Escapetime",
     "gradient.knots0: 0:150 " KNOTS_AFTER_FIRST " -> 3:180 9:252 16:0 30:150 32:252 48:252 64:0 80:0 96:252 112:80 "
     "128:0 160:0 176:252 240:252 251:172",
     "Palette changed", false, "\"30\""},
    {"2030", 2033, "10", "Escapetime", "alpha.offset: 0 -> 10", "Alpha Channel changed", true, "\"10\""},
    {"2030", 2034, "100", "Escapetime", "alpha.points: 0:255 -> 0:100", "Alpha Channel changed", true, "\"100\""},
    {"2030", 2035, "50", "Escapetime", "alpha.points: 0:255 -> 50:255", "Alpha Channel changed", true, "\"50\""},
};
LIST_EDIT_CASES(kCurveCases);

TEST(SpxuiEditOtherWindows, LayerPropertiesEditTheChosenLayer)
{
    const WorkFolder folder;
    ASSERT_TRUE(WriteWholeFile(kLayeredFile, kLayered));
    std::vector<std::pair<const EditCase*, std::string>> runs;
    for (const EditCase& c : kLayerCases)
        runs.emplace_back(&c, std::string("--entry ") + kLayeredFile + " Layered");
    ExpectEdits(runs);
}

TEST(SpxuiEditOtherWindows, CurveFieldsEditTheSelectedKnot)
{
    ExpectEditRows(kCurveCases);
}

// The template typed on its page (two lines, a variable) becomes the
// fractal's template when the page loses the focus and the comment is
// expanded from it, without a new picture (the undo steps hold no
// comments, so none is recorded). Catches a template that is not taken or
// not expanded.
TEST(SpxuiEditOtherWindows, CommentTemplateIsTakenAndExpanded)
{
    ToolRun run = RunSibling("spxui.exe", "edit 730 733 \"Size\\n$xdots$\" --type Escapetime");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(0u, run.exitCode) << run.errors;
    const std::string& out = run.output;
    const size_t templ = out.find("commentTemplate: ");
    ASSERT_NE(std::string::npos, templ) << out;
    EXPECT_NE(std::string::npos, out.find(" -> Size\\n$xdots$\n", templ)) << out;
    const size_t comment = out.find("\ncomment: ");
    ASSERT_NE(std::string::npos, comment) << out;
    const std::string line = out.substr(comment + 1, out.find('\n', comment + 1) - comment - 1);
    EXPECT_NE(std::string::npos, line.find(" -> Size\\n")) << line;
    EXPECT_EQ(std::string::npos, line.find("$xdots$", line.find(" -> "))) << "the variable is expanded: " << line;
    EXPECT_NE(std::string::npos, out.find("\nrecalculate=no\n")) << out;
}

}  // namespace
