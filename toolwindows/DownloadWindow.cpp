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

SEAM_GLOBAL(DownloadTimes, g_DownloadTimes);

namespace {

const char kExplanation[] =
    "Here you can automatically update the formulas stored on your harddisk. Please choose below what to "
    "update.\n\nThis feature uses your current Internet connection: It won't establish a new connection, so make "
    "sure you are connected to the Internet before starting.";

enum {
    ID_UF = 2302, ID_UF_WEEK = 2303, ID_UF_MONTH = 2304, ID_UF_COMPLETE = 2305,
    ID_OWN = 2306, ID_OWN_COMPLETE = 2307, ID_OWN_SINCE = 2308, ID_START = 2309, ID_DATE = 2310,
    ID_PROGRESS = 2301,
};

long long DaysSince(const SYSTEMTIME* last, const SYSTEMTIME* now)
{
    return SecondsBetween(last, now) / 86400;
}

class ToolDownloadWindow : public DownloadWindow {
public:
    FormulaDownloadChoice ReadChoice() override
    {
        FormulaDownloadChoice choice;
        choice.own = ReadControlCheck(ID_OWN) == 1;
        choice.ownLine = ReadControlCheck(ID_OWN_COMPLETE) == 1 ? 1 : ReadControlCheck(ID_OWN_SINCE) == 1 ? 2 : 0;
        choice.ultraFractal = ReadControlCheck(ID_UF) == 1;
        for (int id = ID_UF_WEEK; id <= ID_UF_COMPLETE; id++)
            if (ReadControlCheck(id) == 1)
                choice.ufLine = 3 + (id - ID_UF_WEEK);
        SYSTEMTIME date;
        PControl* picker = FindToolControl(ID_DATE);
        if (picker != nullptr && SendMessageA(picker->hwnd, DTM_GETSYSTEMTIME, 0, (LPARAM)&date) == GDT_VALID) {
            choice.day = date.wDay;
            choice.month = date.wMonth;
            choice.year = date.wYear;
        }
        return choice;
    }
    void SetLabel(const char* text, bool) override
    {
        if (PControl* bar = FindToolControl(ID_PROGRESS))
            static_cast<PProgressBar*>(bar)->SetLabel(text);
    }
    void SetProgress(int percent) override
    {
        if (PControl* bar = FindToolControl(ID_PROGRESS))
            static_cast<PProgressBar*>(bar)->SetPercent(percent);
    }
    void SetButtonText(const char* text) override { WriteControlText(ID_START, text); }
    void Refresh() override { RefreshDownloadWindow(nullptr); }
    void RecordUpdateTime(const char* valueName, const SYSTEMTIME& localTime) override
    {
        g_DownloadTimes.write(valueName, localTime);
    }
};

ToolDownloadWindow g_Window;

}  // namespace

DownloadChoices ChooseDownloads(const SYSTEMTIME* lastOwn, const SYSTEMTIME* lastUf, const SYSTEMTIME* now)
{
    DownloadChoices c = {};
    if (lastOwn == nullptr) {
        c.own = true;
        c.ownRadio = ID_OWN_COMPLETE;
        c.date.wYear = 1970;
        c.date.wMonth = 1;
        c.date.wDay = 1;
    } else {
        c.own = DaysSince(lastOwn, now) > 1;
        c.ownRadio = ID_OWN_SINCE;
        c.date = *lastOwn;
    }
    if (lastUf == nullptr) {
        c.ultraFractal = true;
        c.ufRadio = ID_UF_COMPLETE;
    } else {
        long long days = DaysSince(lastUf, now);
        c.ultraFractal = days >= 2;
        c.ufRadio = days <= 5 ? ID_UF_WEEK : days < 28 ? ID_UF_MONTH : ID_UF_COMPLETE;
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
    GetLocalTime(&now);
    bool haveOwn = g_DownloadTimes.read("UpdateSX", &own);
    bool haveUf = g_DownloadTimes.read("UpdateUF", &uf);
    char text[120];
    UpdateAgeText("Spiralix", haveOwn ? &own : nullptr, &now, text, sizeof text);
    WriteControlText(ID_OWN, text);
    UpdateAgeText("UltraFractal", haveUf ? &uf : nullptr, &now, text, sizeof text);
    WriteControlText(ID_UF, text);
    DownloadChoices c = ChooseDownloads(haveOwn ? &own : nullptr, haveUf ? &uf : nullptr, &now);
    WriteControlCheck(ID_OWN, c.own);
    WriteControlCheck(ID_OWN_COMPLETE, c.ownRadio == ID_OWN_COMPLETE);
    WriteControlCheck(ID_OWN_SINCE, c.ownRadio == ID_OWN_SINCE);
    if (PControl* picker = FindToolControl(ID_DATE))
        SendMessageA(picker->hwnd, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&c.date);
    WriteControlCheck(ID_UF, c.ultraFractal);
    for (int id = ID_UF_WEEK; id <= ID_UF_COMPLETE; id++)
        WriteControlCheck(id, id == c.ufRadio);
}

bool HandleDownloadButton(int id)
{
    if (id != ID_START)
        return false;
    StartFormulaDownload(&g_Window, g_SettingsFolder);
    return true;
}
