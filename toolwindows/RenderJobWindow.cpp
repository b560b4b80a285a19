// The Render Job window sets up new jobs: the fractals of a listed project
// or the entries of a parameter file, each ticked in the list, rendered at
// the chosen size, format and anti-aliasing into the destination folder.
// Add makes one job per ticked entry and appends it to the job list.
#include "document/Selection.h"
#include "toolwindows/RenderJobWindows.h"

#include <stdio.h>
#include <string.h>

#include "compiler/CompileHost.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/entry/EntryHead.h"
#include "files/entry/EntryReader.h"
#include "files/entry/ParameterFile.h"
#include "files/renderjob/RenderJob.h"
#include "files/settings/Settings.h"
#include "foundation/Messages.h"
#include "foundation/Thread.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/Control.h"

RenderJobSetup g_RenderJobSetup;
SEAM_SLOT(g_ChooseRenderJobImageOptions);

namespace {

const char* const kWidths[] = {"320", "640", "800", "1024", "2048", "4096", "8192"};
const char* const kHeights[] = {"200", "480", "600", "768", "1536", "3072", "6144"};
const double kThresholds[] = {0.0, 0.1, 0.3, 0.5, 1.0};
const int kMaxSide = 65535;

bool IsProject(const ListNode* n)
{
    const FractalFolder* folder = static_cast<const FractalFolder*>(n);
    return folder->Kind() == FOLDER_PARAMETERS && folder->IsListed();
}

FractalFolder* FindProject(const std::string& name)
{
    for (ListNode* n = FolderList.GetHead(); n != nullptr; n = n->next)
        if (IsProject(n) && name == n->name)
            return static_cast<FractalFolder*>(n);
    return nullptr;
}

FractalFolder* FirstProject()
{
    for (ListNode* n = FolderList.GetHead(); n != nullptr; n = n->next)
        if (IsProject(n))
            return static_cast<FractalFolder*>(n);
    return nullptr;
}

Fractal* ProjectFractal(FractalFolder* folder, const std::string& name)
{
    for (ListNode* n = folder->fractals.GetHead(); n != nullptr; n = n->next)
        if (static_cast<Fractal*>(n)->baseFractal == nullptr && name == n->name)
            return static_cast<Fractal*>(n);
    return nullptr;
}

// The entry of the file with that name, read into a new fractal; null when
// it is missing or does not read.
Fractal* ReadFileEntry(const std::string& text, const std::string& name)
{
    EntryRange range;
    for (int from = 0; NextEntryRange(text.c_str(), from, &range); from = range.close + 1) {
        std::string piece = text.substr(range.begin, range.close + 1 - range.begin);
        if (EntryNameBeforeBrace(piece.c_str(), range.open - range.begin, nullptr) != name)
            continue;
        std::vector<char> buffer(piece.begin(), piece.end());
        buffer.push_back(0);
        Fractal* f = new Fractal();
        if (ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0) == nullptr) {
            delete f;
            return nullptr;
        }
        return f;
    }
    return nullptr;
}

RenderJob* MakeJob(const RenderJobSetup& setup, Fractal* fractal, const char* project)
{
    RenderJob* job = new RenderJob();
    job->fractal = fractal;
    job->width = setup.width;
    job->height = setup.height;
    job->keepAspect = setup.keepAspect ? 1 : 0;
    job->antiAliasing = setup.antiAliasing != 0 ? 1 : 0;
    job->SetDepth(setup.depth);
    job->threshold = setup.threshold;
    job->base3 = setup.subdivision == 1;
    job->jpeg = setup.format == 1;
    job->options = setup.options;
    snprintf(job->project, sizeof job->project, "%s", project);
    snprintf(job->destination, sizeof job->destination, "%s", setup.destination);
    return job;
}

void AppendJob(RenderJob* job)
{
    g_RenderJobsLock.Lock();
    g_RenderJobs.Append(job);
    g_RenderJobsLock.Unlock();
    if (!job->Save())
        AddErrorMessage("The render job file could not be written.");
}

// The project's name as the job's folder: the file name of a parameter file.
const char* BaseName(const char* path)
{
    const char* slash = strrchr(path, '\\');
    const char* other = strrchr(path, '/');
    if (other != nullptr && (slash == nullptr || other > slash))
        slash = other;
    return slash != nullptr ? slash + 1 : path;
}

// The anti-aliasing presets: off, standard and deep fix depth and
// threshold; custom leaves them to their fields.
void ApplyAntiAliasingMode(RenderJobSetup& setup, int mode)
{
    setup.antiAliasing = mode;
    if (mode == 0) {
        setup.depth = 0;
        setup.threshold = 0.0;
    } else if (mode == 1 || mode == 2) {
        setup.depth = mode == 1 ? 1 : 3;
        setup.threshold = 0.3;
    }
}

}  // namespace

void InitRenderJobDefaults(const char* fractalFolder)
{
    RenderJobSetup& s = g_RenderJobSetup;
    s = RenderJobSetup();
    s.width = 1024;
    s.height = 768;
    s.keepAspect = true;
    snprintf(s.fileName, sizeof s.fileName, "%s\\Spiralix.par", fractalFolder);
    snprintf(s.destination, sizeof s.destination, "%s", fractalFolder);
    ApplyAntiAliasingMode(s, 1);
}

namespace {

int IndexOf(const char* const* items, int count, int value)
{
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    for (int i = 0; i < count; i++)
        if (strcmp(items[i], text) == 0)
            return i;
    return -1;
}

// A listed side is selected in its box; another is typed into it.
void ShowSide(int id, const char* const* items, int value)
{
    int row = IndexOf(items, 7, value);
    if (row >= 0) {
        WriteControlSelection(id, row);
        return;
    }
    char number[16];
    snprintf(number, sizeof number, "%d", value);
    WriteControlText(id, number);
}

void ShowFreeSpace(PControl* control, const char* folder)
{
    if (control == nullptr)
        return;
    ULARGE_INTEGER available;
    char text[32] = "- - -";
    if (folder[0] != 0 && GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr))
        DiskSpaceText((double)available.QuadPart / (1024.0 * 1024.0), text, sizeof text);
    control->SetText(text);
}

void FillEntryList(const RenderJobSetup& setup)
{
    PControl* list = FindToolControl(2506);
    if (list == nullptr)
        return;
    SendMessageA(list->hwnd, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < setup.entries.size(); i++) {
        int row = (int)SendMessageA(list->hwnd, LB_ADDSTRING, 0, (LPARAM)setup.entries[i].c_str());
        SendMessageA(list->hwnd, LB_SETITEMDATA, row, setup.chosen[i] ? 1 : 0);
    }
}

}  // namespace

bool StoreRenderJobPath(char* field, size_t size, const char* path)
{
    if (strlen(path) >= size) {
        char text[400];
        snprintf(text, sizeof text, "The path is too long (at most %d characters): %.200s...", (int)size - 1, path);
        AddWarningMessage(text);
        return false;
    }
    snprintf(field, size, "%s", path);
    return true;
}

void ListRenderJobEntries(RenderJobSetup& setup, const char* only)
{
    setup.entries.clear();
    if (setup.source == 0) {
        FractalFolder* folder = FindProject(setup.project);
        if (folder == nullptr)
            folder = FirstProject();
        setup.project = folder != nullptr ? folder->name : "";
        if (folder != nullptr)
            for (ListNode* n = folder->fractals.GetHead(); n != nullptr; n = n->next)
                if (static_cast<Fractal*>(n)->baseFractal == nullptr)
                    setup.entries.push_back(n->name);
    } else if (setup.fileName[0] != 0) {
        std::string text;
        if (ReadWholeFile(setup.fileName, text)) {
            EntryRange range;
            for (int from = 0; NextEntryRange(text.c_str(), from, &range); from = range.close + 1)
                setup.entries.push_back(
                    EntryNameBeforeBrace(text.c_str() + range.begin, range.open - range.begin, nullptr));
        }
    }
    setup.chosen.assign(setup.entries.size(), 1);
    if (only != nullptr)
        for (size_t i = 0; i < setup.entries.size(); i++)
            setup.chosen[i] = setup.entries[i] == only;
    FillEntryList(setup);
}

int CreateRenderJobs(const RenderJobSetup& setup)
{
    int made = 0;
    std::string fileText;
    if (setup.source == 1 && !ReadWholeFile(setup.fileName, fileText))
        return 0;
    FractalFolder* folder = setup.source == 0 ? FindProject(setup.project) : nullptr;
    for (size_t i = 0; i < setup.entries.size(); i++) {
        if (i >= setup.chosen.size() || !setup.chosen[i])
            continue;
        Fractal* source = folder != nullptr ? ProjectFractal(folder, setup.entries[i]) : nullptr;
        if (setup.source == 0 && source == nullptr)
            continue;
        if (source != nullptr && source->header->Type == FT_IMAGE) {
            char text[200];
            snprintf(text, sizeof text, "%s is an image which you have loaded.", source->name);
            const char* lines[] = {"Only fractals can be rendered", text, nullptr};
            AddMessage(lines, MSG_WARNING, 0, 0, 0, 0, 0, 0, true);
            continue;
        }
        Fractal* copy = source != nullptr ? new Fractal(*source) : ReadFileEntry(fileText, setup.entries[i]);
        if (copy == nullptr)
            continue;
        if (copy->header->Type == FT_IMAGE) {
            delete copy;
            continue;
        }
        copy->SetName(setup.entries[i].c_str());
        AppendJob(MakeJob(setup, copy, setup.source == 0 ? setup.project.c_str() : BaseName(setup.fileName)));
        made++;
    }
    return made;
}

void RefreshRenderJobWindow(Fractal*)
{
    if (!IsToolWindowOpen(WID_RENDERJOB))
        return;
    RenderJobSetup& s = g_RenderJobSetup;
    // Shown again for another current fractal: the user's ticks stay.
    ReadRenderJobTicks(s);
    WriteControlCheck(2521, s.source == 1);
    WriteControlCheck(2522, s.source == 0);
    PControl* projects = FindToolControl(2502);
    if (projects != nullptr) {
        SendMessageA(projects->hwnd, CB_RESETCONTENT, 0, 0);
        int row = 0, selected = -1;
        for (ListNode* n = FolderList.GetHead(); n != nullptr; n = n->next)
            if (IsProject(n)) {
                SendMessageA(projects->hwnd, CB_ADDSTRING, 0, (LPARAM)n->name);
                if (s.project == n->name)
                    selected = row;
                row++;
            }
        SendMessageA(projects->hwnd, CB_SETCURSEL, selected, 0);
        projects->Show(s.source == 0);
    }
    if (PControl* file = FindToolControl(2503)) {
        file->SetText(s.fileName);
        file->Show(s.source == 1);
    }
    EnableToolControl(2504, s.source == 1);
    FillEntryList(s);
    WriteControlText(2507, s.destination);
    WriteControlSelection(2509, s.format);
    ShowSide(2511, kWidths, s.width);
    ShowSide(2512, kHeights, s.height);
    WriteControlCheck(2515, s.keepAspect);
    ShowFreeSpace(g_RenderJobMain.availableDestSpace, s.destination);
    ShowFreeSpace(g_RenderJobMain.availableTempSpace,
                  g_RenderJobTempFolder[0] != 0 ? g_RenderJobTempFolder : g_RenderJobFolder);
    WriteControlSelection(2516, s.antiAliasing);
    int thresholdRow = 0;
    for (int i = 0; i < 5; i++)
        if (s.threshold >= kThresholds[i] - 1e-9)
            thresholdRow = i;
    WriteControlSelection(2517, thresholdRow);
    WriteControlSelection(2518, s.depth >= 0 && s.depth <= 4 ? s.depth : 0);
    WriteControlSelection(2519, s.subdivision);
    const bool custom = s.antiAliasing == 3;
    EnableToolControl(2517, custom);
    EnableToolControl(2518, custom);
    EnableToolControl(2519, custom);
}

void OpenRenderJobWindow(int choice)
{
    RenderJobSetup& s = g_RenderJobSetup;
    Fractal* current = CurrentFractal();
    Fractal* base = current != nullptr && current->baseFractal != nullptr ? current->baseFractal : current;
    s.source = choice == 3 ? 1 : 0;
    if (CurrentFolder != nullptr && IsProject(CurrentFolder))
        s.project = CurrentFolder->name;
    ListRenderJobEntries(s, choice == 1 && base != nullptr ? base->name : nullptr);
    // Without a chosen destination the pictures go to the picture folder.
    if (s.destination[0] == 0)
        StoreRenderJobPath(s.destination, sizeof s.destination, PicturePath[0] != 0 ? PicturePath : g_RenderJobFolder);
    if (!IsToolWindowOpen(WID_RENDERJOB))
        OpenToolWindow(WID_RENDERJOB);
    RefreshRenderJobWindow(nullptr);
}

void ShowAddJobMenu()
{
    static const MenuItem items[] = {
        {1, "Render current Fractal", 0}, {2, "Render current Project", 0}, {3, "Render File", 0}};
    RECT r = {0, 0, 0, 0};
    if (PControl* button = FindToolControl(2702))
        GetWindowRect(button->hwnd, &r);
    int chosen = TrackPopupItems(items, 3, r.left, r.bottom);
    if (chosen != 0)
        OpenRenderJobWindow(chosen);
}

void RenderJobListChanged(int id, int index)
{
    RenderJobSetup& s = g_RenderJobSetup;
    if (id == 2701) {
        SelectRenderJobRow(index);
        return;
    }
    if (index < 0)
        return;
    switch (id) {
    case 2502: {
        PControl* projects = FindToolControl(2502);
        char name[ListNode::NODE_NAME_SIZE] = "";
        if (projects != nullptr)
            SendMessageA(projects->hwnd, CB_GETLBTEXT, index, (LPARAM)name);
        s.project = name;
        ListRenderJobEntries(s, nullptr);
        return;
    }
    case 2509: s.format = index == 1 ? 1 : 0; return;
    case 2511: if (index < 7) s.width = atoi(kWidths[index]); return;
    case 2512: if (index < 7) s.height = atoi(kHeights[index]); return;
    case 2516:
        ApplyAntiAliasingMode(s, index);
        RefreshRenderJobWindow(nullptr);
        return;
    case 2517: if (index < 5) s.threshold = kThresholds[index]; return;
    case 2518: s.depth = index; return;
    case 2519: s.subdivision = index; return;
    default: return;
    }
}

void RenderJobFieldChanged(int id)
{
    double value = 0;
    if (!ReadControlNumber(id, &value))
        return;
    if (id == 2511 || id == 2512) {
        if (value < 1 || value > kMaxSide)
            return;
        (id == 2511 ? g_RenderJobSetup.width : g_RenderJobSetup.height) = (int)value;
    } else if (id == 2517 && value >= 0) {
        g_RenderJobSetup.threshold = value;
    }
}

void ReadRenderJobTicks(RenderJobSetup& setup)
{
    PControl* list = FindToolControl(2506);
    // A list that shows other entries (or none yet) has no ticks to take.
    if (list == nullptr || SendMessageA(list->hwnd, LB_GETCOUNT, 0, 0) != (LRESULT)setup.chosen.size())
        return;
    for (size_t i = 0; i < setup.chosen.size(); i++)
        setup.chosen[i] = SendMessageA(list->hwnd, LB_GETITEMDATA, (WPARAM)i, 0) != 0;
}
