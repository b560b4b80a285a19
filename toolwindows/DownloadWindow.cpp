// The Update Formulas window shows how old each formula collection is and
// ticks what to fetch; Start runs the download (formulas/convert), which
// reports back through the window's DownloadWindow side.
#include "toolwindows/DownloadWindow.h"

#include <commctrl.h>

#include "files/settings/Settings.h"
#include "formulas/convert/FormulaDownload.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/Control.h"
#include "ui/controls/ProgressBar.h"
#include "ui/widgets/DatePicker.h"

// Turns two stored update times into ticked choices and, on Start, lets the download read the
// choices back from the controls. RefreshDownloadWindow reads the times through g_DownloadTimes,
// has ChooseDownloads decide and shows the result. HandleDownloadButton passes g_Window to
// StartFormulaDownload, and that object's overrides read the controls, show progress and store new
// times. Both directions share the control pointers in g_DownloadMain, which may be null: a check
// box then reads as not ticked. The slots of g_DownloadTimes must be bound before a refresh of the
// open window or a recorded time uses them.
SEAM_GLOBAL(DownloadTimes, g_DownloadTimes);

namespace {

const char kExplanation[] =
    "Here you can automatically update the formulas stored on your harddisk. Please choose below what to "
    "update.\n\nThis feature uses your current Internet connection: It won't establish a new connection, so make "
    "sure you are connected to the Internet before starting.";

using Ids = DownloadMainControls;

// The UltraFractal radios in the order of the download's choice lines,
// the first (last week) being line 3.
struct UfRadio {
    // The address of the g_DownloadMain member, not the control itself: the table is built once,
    // while the pointer behind it is read afresh at each use.
    PControl* const* control;
    int id;
};
const UfRadio kUfRadios[] = {{&g_DownloadMain.lastWeek, Ids::lastWeekId},
                             {&g_DownloadMain.lastMonth, Ids::lastMonthId},
                             {&g_DownloadMain.ultraFractalComplete, Ids::ultraFractalCompleteId}};

// The window's date field, when it is built.
PDatePicker* DateField()
{
    PControl* c = g_DownloadMain.date;
    // The type is checked before the cast, so another kind of control under this pointer counts as
    // no date field.
    return c != nullptr && c->typeId == CT_DATEPICKER ? static_cast<PDatePicker*>(c) : nullptr;
}

long long DaysSince(const SYSTEMTIME* last, const SYSTEMTIME* now)
{
    // Whole days only, the rest is cut off: 47 hours are 169200 seconds and give 1, 48 hours give
    // 2.
    return SecondsBetween(last, now) / 86400;
}

class ToolDownloadWindow : public DownloadWindow {
public:
    FormulaDownloadChoice ReadChoice() override
    {
        FormulaDownloadChoice choice;
        choice.own = ReadCheckIn(g_DownloadMain.spiralixFormulas) == 1;
        choice.ownLine = ReadCheckIn(g_DownloadMain.spiralixComplete) == 1 ? 1
                         : ReadCheckIn(g_DownloadMain.spiralixSince) == 1  ? 2
                                                                           : 0;
        choice.ultraFractal = ReadCheckIn(g_DownloadMain.ultraFractalFormulas) == 1;
        for (int i = 0; i < 3; i++)
            if (ReadCheckIn(*kUfRadios[i].control) == 1)
                choice.ufLine = 3 + i;
        if (PDatePicker* picker = DateField())
            picker->GetDate(&choice.day, &choice.month, &choice.year);
        return choice;
    }
    void SetLabel(const char* text, bool) override
    {
        if (PProgressBar* bar = Bar())
            bar->SetLabel(text);
    }
    void SetProgress(int percent) override
    {
        if (PProgressBar* bar = Bar())
            bar->SetPercent(percent);
    }
    void SetButtonText(const char* text) override { ShowTextIn(g_DownloadMain.start, text); }
    void Refresh() override { RefreshDownloadWindow(nullptr); }
    void RecordUpdateTime(const char* valueName, const SYSTEMTIME& localTime) override
    {
        g_DownloadTimes.write(valueName, localTime);
    }

private:
    static PProgressBar* Bar()
    {
        PControl* bar = g_DownloadMain.progress;
        return bar != nullptr && bar->typeId == CT_PROGRESS ? static_cast<PProgressBar*>(bar) : nullptr;
    }
};

ToolDownloadWindow g_Window;

}  // namespace

// Both collections are ticked from two whole days on (> 1 and >= 2 agree for whole numbers). The
// UltraFractal radio follows the age: up to 5 days last week, 6 to 27 last month, from 28 the
// complete database. An age of 10 days thus ticks the collection with lastMonth.
DownloadChoices ChooseDownloads(const SYSTEMTIME* lastOwn, const SYSTEMTIME* lastUf, const SYSTEMTIME* now)
{
    DownloadChoices c = {};
    if (lastOwn == nullptr) {
        c.own = true;
        c.ownRadio = Ids::spiralixCompleteId;
        c.date.wYear = 1970;
        c.date.wMonth = 1;
        c.date.wDay = 1;
    } else {
        c.own = DaysSince(lastOwn, now) > 1;
        c.ownRadio = Ids::spiralixSinceId;
        c.date = *lastOwn;
    }
    if (lastUf == nullptr) {
        c.ultraFractal = true;
        c.ufRadio = Ids::ultraFractalCompleteId;
    } else {
        long long days = DaysSince(lastUf, now);
        c.ultraFractal = days >= 2;
        c.ufRadio = days <= 5    ? (int)Ids::lastWeekId
                    : days < 28 ? (int)Ids::lastMonthId
                                : (int)Ids::ultraFractalCompleteId;
    }
    return c;
}

void RefreshDownloadWindow(Fractal*)
{
    if (!IsToolWindowOpen(WID_DOWNLOAD))
        return;
    if (g_DownloadMain.text != nullptr)
        g_DownloadMain.text->SetText(kExplanation);
    SYSTEMTIME own, uf, now;
    // Local time, as RecordUpdateTime also stores it; one now serves both age texts and the
    // choices, so they cannot disagree.
    GetLocalTime(&now);
    bool haveOwn = g_DownloadTimes.read("UpdateSX", &own);
    bool haveUf = g_DownloadTimes.read("UpdateUF", &uf);
    char text[120];
    UpdateAgeText("Spiralix", haveOwn ? &own : nullptr, &now, text, sizeof text);
    ShowTextIn(g_DownloadMain.spiralixFormulas, text);
    UpdateAgeText("UltraFractal", haveUf ? &uf : nullptr, &now, text, sizeof text);
    ShowTextIn(g_DownloadMain.ultraFractalFormulas, text);
    DownloadChoices c = ChooseDownloads(haveOwn ? &own : nullptr, haveUf ? &uf : nullptr, &now);
    ShowCheckIn(g_DownloadMain.spiralixFormulas, c.own);
    ShowCheckIn(g_DownloadMain.spiralixComplete, c.ownRadio == Ids::spiralixCompleteId);
    ShowCheckIn(g_DownloadMain.spiralixSince, c.ownRadio == Ids::spiralixSinceId);
    if (PDatePicker* picker = DateField())
        picker->SetDate(c.date.wDay, c.date.wMonth, c.date.wYear);
    ShowCheckIn(g_DownloadMain.ultraFractalFormulas, c.ultraFractal);
    for (const UfRadio& radio : kUfRadios)
        ShowCheckIn(*radio.control, radio.id == c.ufRadio);
}

bool HandleDownloadButton(int id)
{
    if (id != Ids::startId)
        return false;
    // g_Window has static storage, so the pointer stays valid after this handler returns.
    StartFormulaDownload(&g_Window, g_SettingsFolder);
    return true;
}
