// The words the tool windows show for dates, ages, sizes, channel labels,
// job times, disk space and the layers' state.
#include <gtest/gtest.h>

#include <string>

#include "toolwindows/WindowTexts.h"

namespace {

// Feeds fixed values to the text functions and compares the words they give exactly, so a changed
// wording, rounding or threshold shows up here. Some functions fill a caller's buffer of a given
// size, others return the string. Ages are measured against a time the test passes in, built by a
// helper that leaves minutes and seconds at zero, so no result depends on the machine's clock.
SYSTEMTIME Day(int year, int month, int day, int hour = 0)
{
    SYSTEMTIME t = {};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    return t;
}

TEST(WindowTexts, CreditDates)
{
    struct Case {
        int year, month, day, hour, minute;
        const char* text;
    } cases[] = {
        {2005, 3, 7, 14, 5, "March 7, 2005 at 14:05"},
        {2005, 12, 31, 0, 0, "December 31, 2005"},  // midnight shows no time
        {2005, 12, 31, 0, 1, "December 31, 2005 at 00:01"},
        {1999, 0, 1, 0, 0, "Unknown Month 1, 1999"},
        {0, 5, 5, 10, 10, "Unknown date"},
    };
    // A year of 0 makes the whole date unknown, while a month of 0 loses only the month's name.
    for (const Case& c : cases) {
        char text[80];
        CreditDateText(c.year, c.month, c.day, c.hour, c.minute, text, sizeof text);
        EXPECT_STREQ(c.text, text) << c.year << "-" << c.month;
    }
}

TEST(WindowTexts, FormulaCollectionAges)
{
    // Noon as the present makes the hours easy to check: March 19 at 7:00 lies 29 hours back,
    // shown as 1 day and 5 hours, and March 1 at noon exactly 19 days, shown without hours.
    const SYSTEMTIME now = Day(2026, 3, 20, 12);
    struct Case {
        SYSTEMTIME last;
        const char* text;
    } cases[] = {
        {Day(2026, 3, 20, 9), "Spiralix (updated 3 hours ago)"},
        {Day(2026, 3, 20, 12), "Spiralix (upto date)"},
        {Day(2026, 3, 19, 7), "Spiralix (updated 1 day and 5 hours ago)"},
        {Day(2026, 3, 1, 12), "Spiralix (updated 19 days ago)"},
        {Day(2026, 2, 4, 12), "Spiralix (updated on Feb 4, 2026)"},  // 44 days
        {Day(2026, 4, 1, 12), "Spiralix (upto date)"},                // clock set back
    };
    char text[100];
    for (const Case& c : cases) {
        UpdateAgeText("Spiralix", &c.last, &now, text, sizeof text);
        EXPECT_STREQ(c.text, text);
    }
    // A null time stands for a collection with no recorded update.
    UpdateAgeText("UltraFractal", nullptr, &now, text, sizeof text);
    EXPECT_STREQ("UltraFractal (has never been updated)", text);
}

TEST(WindowTexts, SizePresetsMatchExactly)
{
    EXPECT_EQ(5, SizePresetIndex(640, 480));
    EXPECT_EQ(9, SizePresetIndex(1280, 1024));
    EXPECT_EQ(8, SizePresetIndex(1280, 960));
    // No preset: the "&Custom" radios.
    EXPECT_EQ(-1, SizePresetIndex(400, 300));
    // Width and height are not interchangeable: 640 x 480 is a preset, its upright form is not.
    EXPECT_EQ(-1, SizePresetIndex(480, 640));
    // Each preset's size finds the preset again.
    for (int i = 0; i < SIZE_PRESET_COUNT; i++) {
        int width = 0, height = 0;
        ASSERT_TRUE(SizePresetOf(i, &width, &height)) << i;
        // This also proves that no two presets share a size, as the lookup could give back only
        // one of their indexes.
        EXPECT_EQ(i, SizePresetIndex(width, height));
    }
    int width = 0, height = 0;
    EXPECT_FALSE(SizePresetOf(-1, &width, &height));
    EXPECT_FALSE(SizePresetOf(SIZE_PRESET_COUNT, &width, &height));
}

TEST(WindowTexts, ColorModelLabels)
{
    struct Case {
        int model;
        const char* labels[3];
    } cases[] = {
        {0, {"&Hue", "&Saturation", "&Value"}}, {1, {"&Cyan", "&Magenta", "&Yellow"}},
        {3, {"&Hue", "&Saturation", "&Luminance"}}, {4, {"Y", "I", "Q"}},
        {5, {"Y", "U", "V"}}, {9, {"&Hue", "&Saturation", "&Value"}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 3; i++)
            EXPECT_STREQ(c.labels[i], ColorModelLabels(c.model)[i]) << c.model;
}

TEST(WindowTexts, JobTimesAndDiskSpace)
{
    char text[40];
    // 3723004 ms is 3600000 + 120000 + 3000 + 4: one hour, two minutes, three seconds and four
    // milliseconds.
    DurationText(3723004, text, sizeof text);
    EXPECT_STREQ("1:02:03.004", text);
    RemainingText(60000, 0.01, text, sizeof text);
    EXPECT_STREQ("unknown", text);
    RemainingText(60000, 0.02, text, sizeof text);
    EXPECT_STREQ("unknown", text);
    // A quarter done in 60000 ms means 240000 ms in all, so 180000 ms remain; at 0.02 and below no
    // estimate is given.
    RemainingText(60000, 0.25, text, sizeof text);
    EXPECT_STREQ("0:03:00.000", text);

    struct Case {
        double mb;
        const char* text;
    } cases[] = {{999.94, "999.9 MB"}, {1024, "1.00 GB"}, {1999, "1.95 GB"}, {4096, "4.0 GB"}};
    // 1999 MB / 1024 is 1.952, shown with two decimals; by 4096 MB only one is left.
    for (const Case& c : cases) {
        DiskSpaceText(c.mb, text, sizeof text);
        EXPECT_STREQ(c.text, text);
    }
}

TEST(WindowTexts, LayerStatus)
{
    // The earlier flags win: without the first or second the rest are ignored, and a false fourth
    // gives "No layers" although the fifth is true.
    EXPECT_STREQ("No fractal to show status of...", LayerCalcStatusText(false, false, false, false, false));
    EXPECT_STREQ("Fractal not calculated...", LayerCalcStatusText(true, false, true, true, false));
    EXPECT_STREQ("Some layers are calculating", LayerCalcStatusText(true, true, true, true, false));
    EXPECT_STREQ("All layers are calculating", LayerCalcStatusText(true, true, false, true, false));
    EXPECT_STREQ("All layers are calculated", LayerCalcStatusText(true, true, false, true, true));
    EXPECT_STREQ("No layers to calculate...", LayerCalcStatusText(true, true, false, false, true));
}

}  // namespace
