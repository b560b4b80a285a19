// What an opening of every type takes against what the open rule
// (document/MemoryBudget.h) counts for it: `spxcalc openings` opens and
// calculates one entry of each type as the program does and samples the
// address space meanwhile. The rule once restated the task's sizing by hand
// and ran low: a 64 x 48 attractor took 10.4 MB against 8.4 MB counted,
// and a quaternion's worker threads were not counted at all.
#include <gtest/gtest.h>

#include <stdio.h>

#include <set>
#include <sstream>
#include <string>

#include "document/FractalKinds.h"
#include "files/entry/EntryTypeNames.h"
#include "tests/support/TestData.h"
#include "tests/support/ToolRunner.h"

TEST(OpeningCost, TheEstimateCoversWhatAnOpeningOfEveryTypeTakes)
{
    const std::string file = std::string(SPIRALIX_TEST_DATA) + "/calc/openings.par";
    ToolRun run = RunSibling("spxcalc.exe", "openings \"" + file + "\"", 600000);
    ASSERT_EQ(run.exitCode, 0u) << run.output << run.errors;
    std::set<std::string> measured;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        char entry[64] = "", type[64] = "";
        int result = -1;
        double space = 0, estimate = 0;
        if (sscanf(line.c_str(), "opening entry=%63s type=%63s result=%d space_kb=%lf estimate_kb=%lf", entry, type,
                   &result, &space, &estimate) != 5)
            continue;
        measured.insert(type);
        EXPECT_GE(estimate, space) << line;
        // An opening that did nothing would prove nothing.
        EXPECT_GT(space, 0) << line;
    }
#define EXPECT_MEASURED(code, ...) EXPECT_EQ(measured.count(g_EntryTypeNames[code]), 1u) << g_EntryTypeNames[code];
    FRACTAL_KINDS(EXPECT_MEASURED)
#undef EXPECT_MEASURED
}
