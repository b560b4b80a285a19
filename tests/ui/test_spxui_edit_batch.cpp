// spxui edit --cases runs many edits in one process; each case must print
// exactly what a process of its own prints. The cases are ordered so that
// state one edit leaves behind would show in the next: a light chosen
// before a light field is edited, a size typed before Apply, a knot moved
// before the next knot edit, a window shown on another tab page, and a case
// that fails (exit 2) between good ones.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const char* const kCaseLines[] = {
    "Parameters 1305 click --type Quaternion",
    "Parameters 1321 2 --type Quaternion --refresh",
    "\"Fractal Size\" 693 800 --type Escapetime",
    "\"Fractal Size\" 698 click --type Escapetime --refresh",
    "2000 2012 30 --type Escapetime --refresh",
    "2000 2006 100 --type Escapetime --refresh",
    "Parameters 99999 1 --type Escapetime",
    "2200 2242 0 --type Escapetime --refresh",
    "2200 2206 300 --type Escapetime --refresh",
    "Parameters 1003 500 --type Escapetime --refresh",
};

TEST(SpxuiEditBatch, EachCasePrintsWhatARunOfItsOwnPrints)
{
    const std::vector<std::string> lines(std::begin(kCaseLines), std::end(kCaseLines));
    const std::vector<CaseOutput> outputs = RunCaseLines(lines);
    const size_t count = lines.size();
    ASSERT_EQ(count, outputs.size());
    for (size_t i = 0; i < count; i++) {
        ToolRun single = RunSibling("spxui.exe", std::string("edit ") + kCaseLines[i]);
        ASSERT_TRUE(single.started);
        EXPECT_EQ(single.exitCode, outputs[i].exitCode) << kCaseLines[i];
        EXPECT_EQ(single.output, outputs[i].output) << kCaseLines[i];
        EXPECT_EQ(single.errors, outputs[i].errors) << kCaseLines[i];
    }
    // The failing case failed, and the light case edited the light chosen
    // in its own run (the first), not the one the case before chose.
    EXPECT_EQ(2u, outputs[6].exitCode);
    EXPECT_EQ(0u, outputs[1].output.find("Light1_y: 1000 -> 2\n")) << outputs[1].output;
}

// A cases file that is not there, or --cases with more words, is refused.
TEST(SpxuiEditBatch, RefusesAMissingCasesFile)
{
    ToolRun missing = RunSibling("spxui.exe", "edit --cases no_such_cases_file.txt");
    ASSERT_TRUE(missing.started);
    EXPECT_EQ(2u, missing.exitCode);
    EXPECT_NE(std::string::npos, missing.errors.find("no_such_cases_file.txt")) << missing.errors;
    ToolRun extra = RunSibling("spxui.exe", "edit --cases a.txt b");
    ASSERT_TRUE(extra.started);
    EXPECT_EQ(2u, extra.exitCode);
}

}  // namespace
