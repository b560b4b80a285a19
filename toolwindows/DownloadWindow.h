// The Update Formulas window: the age of each formula collection, the
// choices that follow from it, and the Start button of the download.
#pragma once

#include "foundation/Seam.h"

#include <windows.h>

class Fractal;

// What the window ticks for the collections' last update times (null:
// never updated) at now.
struct DownloadChoices {
    bool own;          // "&Spiralix" ticked
    int ownRadio;      // the id of spiralixComplete (complete database) or spiralixSince
    SYSTEMTIME date;   // the date field
    bool ultraFractal; // "&UltraFractal" ticked
    int ufRadio;       // the id of lastWeek, lastMonth or ultraFractalComplete
};
DownloadChoices ChooseDownloads(const SYSTEMTIME* lastOwn, const SYSTEMTIME* lastUf, const SYSTEMTIME* now);

// The last update times, stored as SYSTEMTIME values "UpdateSX" and
// "UpdateUF" of the registry key "Statusinfo"; bound by the application.
#define DOWNLOAD_TIMES_SLOTS(REQUIRED, OPTIONAL)                         \
    REQUIRED(read, bool(const char* valueName, SYSTEMTIME* time))        \
    REQUIRED(write, void(const char* valueName, const SYSTEMTIME& time))
SEAM_TABLE(DownloadTimes, DOWNLOAD_TIMES_SLOTS);
extern DownloadTimes g_DownloadTimes;

void RefreshDownloadWindow(Fractal* fractal);
