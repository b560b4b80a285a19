// The ratios the tools' bench commands print: a time the clocks cannot
// tell from nothing (a thread's processor time of a short run comes back
// as 0, or as the rounding left of a difference) gives no ratio of 6e15
// but says it is too short to compare.
#include <gtest/gtest.h>

#include "tools/common/BenchClock.h"

TEST(BenchClock, RatiosOfTimesTooShortAreNotPrinted)
{
    const struct {
        double time, baseline;
        const char* printed;
    } cases[] = {
        {0.4, 0.2, "2.00"},
        {0.0015, 0.001, "1.50"},
        {0.2, 0.0, "too short to compare"},
        {0.2, 3.3e-17, "too short to compare"},
        {0.0, 0.2, "too short to compare"},
        {0.2, 0.0004, "too short to compare"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.printed, BenchRatio(c.time, c.baseline)) << c.time << " / " << c.baseline;
}
