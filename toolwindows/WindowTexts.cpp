// The words of the tool windows' contents (see WindowTexts.h). Dates use
// English month names whatever the system's locale, as the parameter files
// and the help do.
#include "toolwindows/WindowTexts.h"

#include <stdio.h>

namespace {

// Entry 0 is the fallback text, so a calendar month 1 to 12 indexes the table directly; the short
// names below keep the same layout because MonthOf reads both.
const char* const g_MonthNames[13] = {"Unknown Month", "January", "February", "March",     "April",
                                      "May",           "June",    "July",     "August",    "September",
                                      "October",       "November", "December"};
const char* const g_MonthShort[13] = {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char* MonthOf(const char* const* names, int month)
{
    return month >= 1 && month <= 12 ? names[month] : names[0];
}

// The preset sizes, in the order of the Size window's radios.
struct SizePreset {
    int width, height;
};
// A row's position is the index that SizePresetIndex returns and SizePresetOf takes, so reordering
// rows changes what each radio means; index 5 is 640 x 480.
const SizePreset g_SizePresets[] = {{160, 120}, {320, 200}, {320, 240},  {320, 256},   {480, 360},  {640, 480},
                                    {800, 600}, {1024, 768}, {1280, 960}, {1280, 1024}, {1600, 1200}};
// Both lookups are bounded by the header's constant, not by the table, so a row added to only one
// of them must not compile.
static_assert(sizeof g_SizePresets / sizeof g_SizePresets[0] == SIZE_PRESET_COUNT, "preset count");

const char* const g_ModelLabels[6][3] = {
    {"&Hue", "&Saturation", "&Value"},     // RGB
    {"&Cyan", "&Magenta", "&Yellow"},      // CMY
    {"&Hue", "&Saturation", "&Value"},     // HSV
    {"&Hue", "&Saturation", "&Luminance"}, // HSL
    {"Y", "I", "Q"},                       // YIQ
    {"Y", "U", "V"},                       // YUV
};

}  // namespace

void CreditDateText(int year, int month, int day, int hour, int minute, char* out, int size)
{
    if (year == 0)
        snprintf(out, size, "Unknown date");
    else if (hour != 0 || minute != 0)
        snprintf(out, size, "%s %d, %d at %02d:%02d", MonthOf(g_MonthNames, month), day, year, hour, minute);
    else
        snprintf(out, size, "%s %d, %d", MonthOf(g_MonthNames, month), day, year);
}

long long SecondsBetween(const SYSTEMTIME* last, const SYSTEMTIME* now)
{
    FILETIME a, b;
    // A date that cannot be converted counts as no time passed, which UpdateAgeText then words as
    // "upto date".
    if (!SystemTimeToFileTime(last, &a) || !SystemTimeToFileTime(now, &b))
        return 0;
    ULARGE_INTEGER ua, ub;
    ua.LowPart = a.dwLowDateTime;
    ua.HighPart = a.dwHighDateTime;
    ub.LowPart = b.dwLowDateTime;
    ub.HighPart = b.dwHighDateTime;
    // File times count 100-nanosecond steps, 10,000,000 to a second. The subtraction is signed so
    // that a later last time gives a negative result instead of a huge one.
    return (static_cast<long long>(ub.QuadPart) - static_cast<long long>(ua.QuadPart)) / 10000000LL;
}

void UpdateAgeText(const char* prefix, const SYSTEMTIME* last, const SYSTEMTIME* now, char* out, int size)
{
    if (last == NULL) {
        snprintf(out, size, "%s (has never been updated)", prefix);
        return;
    }
    long long seconds = SecondsBetween(last, now);
    // For 100000 seconds this gives 1 day, and the 13600 left over give 3 full hours.
    long long days = seconds / 86400;
    int hours = static_cast<int>((seconds % 86400) / 3600);
    // The order of the tests matters: a last time in the future gives days and hours of zero or
    // less, fails this test and falls to "upto date".
    if (days <= 0 && hours > 0)
        snprintf(out, size, "%s (updated %d hours ago)", prefix, hours);
    else if (days <= 0)
        snprintf(out, size, "%s (upto date)", prefix);
    else if (days == 1)
        snprintf(out, size, "%s (updated %d day and %d hours ago)", prefix, 1, hours);
    else if (days >= 30)
        snprintf(out, size, "%s (updated on %s %d, %d)", prefix, MonthOf(g_MonthShort, last->wMonth), last->wDay,
                 last->wYear);
    else
        snprintf(out, size, "%s (updated %d days ago)", prefix, static_cast<int>(days));
}

int SizePresetIndex(int width, int height)
{
    for (int i = 0; i < SIZE_PRESET_COUNT; i++)
        if (g_SizePresets[i].width == width && g_SizePresets[i].height == height)
            return i;
    return -1;
}

bool SizePresetOf(int index, int* width, int* height)
{
    // On a bad index, such as the -1 of SizePresetIndex, width and height stay untouched.
    if (index < 0 || index >= SIZE_PRESET_COUNT)
        return false;
    *width = g_SizePresets[index].width;
    *height = g_SizePresets[index].height;
    return true;
}

const char* const* ColorModelLabels(int model)
{
    return g_ModelLabels[model >= 0 && model < 6 ? model : 0];
}

void DurationText(unsigned elapsedMs, char* out, int size)
{
    unsigned seconds = elapsedMs / 1000;
    // Hours are not wrapped into days; 3725042 ms becomes 1:02:05.042.
    snprintf(out, size, "%u:%02u:%02u.%03u", seconds / 3600, seconds / 60 % 60, seconds % 60, elapsedMs % 1000);
}

void RemainingText(unsigned elapsedMs, double progress, char* out, int size)
{
    // Written as a negation so that a NaN progress also gives "unknown"; it keeps zero out of the
    // division below as well.
    if (!(progress > 0.02)) {
        snprintf(out, size, "unknown");
        return;
    }
    // 30000 ms at progress 0.25 means 120000 ms in total, so 90000 ms remain, shown as
    // 0:01:30.000.
    double remaining = elapsedMs / progress - elapsedMs;
    // Progress above 1 makes the remainder negative, and converting that to unsigned would be
    // undefined, so it becomes 0.
    DurationText(remaining > 0 ? static_cast<unsigned>(remaining) : 0, out, size);
}

void DiskSpaceText(double megabytes, char* out, int size)
{
    // The limits are round thousands but the divisor is 1024, so 1000 MB reads "0.98 GB".
    if (megabytes < 1000)
        snprintf(out, size, "%.1f MB", megabytes);
    else if (megabytes < 2000)
        snprintf(out, size, "%.2f GB", megabytes / 1024);
    else
        snprintf(out, size, "%.1f GB", megabytes / 1024);
}

const char* LayerCalcStatusText(bool haveFractal, bool haveTask, bool someLayerWithoutTask, bool haveLayers,
                                bool allCalculated)
{
    // The first condition that fails decides the text, so the later flags matter only once the
    // earlier ones hold.
    if (!haveFractal)
        return "No fractal to show status of...";
    if (!haveTask)
        return "Fractal not calculated...";
    if (!haveLayers)
        return "No layers to calculate...";
    // A layer without a task outranks allCalculated, whatever that flag says.
    if (someLayerWithoutTask)
        return "Some layers are calculating";
    return allCalculated ? "All layers are calculated" : "All layers are calculating";
}
