// What an opening of every type takes against what the open rule
// (document/MemoryBudget.h) counts for it: `spxcalc openings` opens and
// calculates one entry of each type as the program does and samples the
// address space meanwhile. The rule once restated the task's sizing by hand
// and ran low: a 64 x 48 attractor took 10.4 MB against 8.4 MB counted,
// and a quaternion's worker threads were not counted at all.
#include <gtest/gtest.h>

#include <stdio.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/FractalKinds.h"
#include "files/entry/EntryTypeNames.h"
#include "tests/support/TestData.h"
#include "tests/support/ToolRunner.h"

namespace {

struct Opening {
    std::string entry, type;
    int result;
    double space, estimate;   // kB
};

// The openings `spxcalc openings FILE ARGUMENTS` measured.
std::vector<Opening> MeasureOpenings(const std::string& file, const std::string& arguments = "")
{
    const std::string path = std::string(SPIRALIX_TEST_DATA) + "/calc/" + file;
    ToolRun run = RunSibling("spxcalc.exe", "openings \"" + path + "\"" + arguments, 600000);
    EXPECT_EQ(run.exitCode, 0u) << run.output << run.errors;
    std::vector<Opening> openings;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        char entry[64] = "", type[64] = "";
        Opening o = {"", "", -1, 0, 0};
        if (sscanf(line.c_str(), "opening entry=%63s type=%63s result=%d space_kb=%lf estimate_kb=%lf", entry, type,
                   &o.result, &o.space, &o.estimate) != 5)
            continue;
        o.entry = entry;
        o.type = type;
        openings.push_back(o);
        EXPECT_GE(o.estimate, o.space) << line;
        // An opening that did nothing would prove nothing.
        EXPECT_GT(o.space, 0) << line;
    }
    return openings;
}

}  // namespace

// Also where no display is (tools run headless on a render farm).
TEST(OpeningCost, TheEstimateCoversWhatAnOpeningOfEveryTypeTakes)
{
    std::set<std::string> measured;
    for (const Opening& o : MeasureOpenings("openings.par"))
        measured.insert(o.type);
#define EXPECT_MEASURED(code, ...) EXPECT_EQ(measured.count(g_EntryTypeNames[code]), 1u) << g_EntryTypeNames[code];
    FRACTAL_KINDS(EXPECT_MEASURED)
#undef EXPECT_MEASURED
}

// A quaternion's calculation makes blocks of its own: each worker's orbit
// history for a formula that reads oldz ((MaxIter + 10) x 64 bytes, 64 MB a
// worker at MaxIter 1,000,000), the occlusion plane, the shadow maps and
// the depth-of-field sums. The estimate once left them out: 31 MB counted
// for 77 MB taken at MaxIter 100,000, for 454 MB at 1,000,000. It covers
// them and does not run far above them either: no more than three times,
// as a layered entry of two such layers counts both layers' workers, which
// the program runs at once and `spxcalc openings` one layer after the
// other.
TEST(OpeningCost, TheEstimateCoversAQuaternionsOrbitHistoryShadowsAndDepthOfField)
{
    const std::string formulas = std::string(SPIRALIX_TEST_DATA) + "/quaternion";
    std::set<std::string> entries;
    for (const Opening& o : MeasureOpenings("openings-quaternion.par", " --path \"" + formulas + "\"")) {
        entries.insert(o.entry);
        EXPECT_EQ(o.result, 0) << o.entry;
        EXPECT_LE(o.estimate, 3 * o.space) << o.entry << " space " << o.space;
    }
    EXPECT_EQ(entries, (std::set<std::string>{"Lit", "Orbit100k", "Orbit1M", "OrbitLayers"}));
}

// Room the estimate once left out: an attractor's shadow maps, a map of the
// image's size for each light that casts shadows, and the 8 MB heap
// segment that a small opening reserves whole when its blocks do not fit
// the one in use (an escape-time entry reading oldz at MaxIter 150 took
// 10,268 kB against 2,728 kB counted, four escape-time layers 18,544 kB
// against 13,535 kB). The estimate covers them; it counts the segment
// whether or not the opening needed one, so it stays within three times
// what an opening takes plus that segment.
TEST(OpeningCost, TheEstimateCoversShadowMapsAndTheHeapSegmentASmallOpeningReserves)
{
    const double segmentKb = 8 * 1024;
    const std::string formulas = std::string(SPIRALIX_TEST_DATA) + "/calc";
    std::map<std::string, Opening> openings;
    for (const Opening& o : MeasureOpenings("openings-small.par", " --path \"" + formulas + "\"")) {
        openings[o.entry] = o;
        EXPECT_EQ(o.result, 0) << o.entry;
        EXPECT_LE(o.estimate, 3 * o.space + segmentKb) << o.entry << " space " << o.space;
    }
    ASSERT_EQ(openings.size(), 4u);
    // Eight maps of 64 x 48 cells of 4 bytes (each figure rounded to a kB).
    EXPECT_NEAR(openings["ShadowAttractor"].estimate - openings["PlainAttractor"].estimate, 8 * 64 * 48 * 4 / 1024.0,
                1.0);
}
