// The texts the tool windows show for the program's state: credit dates,
// the age of the formula collections, the size presets, the palette's
// channel labels, render-job times and disk space, and the layers'
// calculation state. Pure functions, so that the windows and the tests
// read the same words.
#pragma once

#include <windows.h>

// "%s %d, %d at %02d:%02d" (full month name), "%s %d, %d" when hour and
// minute are 0, "Unknown date" when the year is 0.
void CreditDateText(int year, int month, int day, int hour, int minute, char* out, int size);

// The line of one formula collection in the Update Formulas window:
// prefix "Spiralix" or "UltraFractal"; last null when it was never
// updated; now and last as local times.
void UpdateAgeText(const char* prefix, const SYSTEMTIME* last, const SYSTEMTIME* now, char* out, int size);
// Whole seconds from last to now (negative when last is later).
long long SecondsBetween(const SYSTEMTIME* last, const SYSTEMTIME* now);

// The preset radio of the Size window that matches width x height exactly:
// its index in the preset table, or -1 for "&Custom".
int SizePresetIndex(int width, int height);
// The size of preset index; false for no preset (as "&Custom" is).
bool SizePresetOf(int index, int* width, int* height);
enum { SIZE_PRESET_COUNT = 11 };

// The three channel labels of a palette's colour model (0 RGB .. 5 YUV;
// other values label as RGB).
const char* const* ColorModelLabels(int model);

// Milliseconds as "%d:%02d:%02d.%03d" (hours, minutes, seconds, ms).
void DurationText(unsigned elapsedMs, char* out, int size);
// The remaining time of a job progress (0..1) done in elapsedMs: "unknown"
// up to 2 %, else elapsed / progress - elapsed as a duration.
void RemainingText(unsigned elapsedMs, double progress, char* out, int size);
// Free disk space in megabytes: "%.1lf MB" below 1000 MB, "%.2lf GB" below
// 2000 MB, else "%.1lf GB".
void DiskSpaceText(double megabytes, char* out, int size);

// The Layer window's status line; a layered fractal without layers has
// nothing to calculate.
const char* LayerCalcStatusText(bool haveFractal, bool haveTask, bool someLayerWithoutTask, bool haveLayers,
                                bool allCalculated);
