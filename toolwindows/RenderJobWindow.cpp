// The Render Job window sets up new jobs: the fractals of a listed project
// or the entries of a parameter file, each ticked in the list, rendered at
// the chosen size, format and anti-aliasing into the destination folder.
// Add makes one job per ticked entry and appends it to the job list. The
// setup's fields are bound rows (RenderJobBindings.cpp).
#include "document/Selection.h"
#include "toolwindows/RenderJobWindows.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "compiler/CompileHost.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalThreads.h"
#include "files/entry/EntryReader.h"
#include "files/renderjob/RenderJob.h"
#include "files/settings/Settings.h"
#include "foundation/BraceScanner.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/Thread.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/Control.h"
#include "document/FractalKinds.h"

RenderJobSetup g_RenderJobSetup;
SEAM_SLOT(g_ChooseRenderJobImageOptions);

bool IsRenderJobProject(const ListNode* n)
{
    const FractalFolder* folder = static_cast<const FractalFolder*>(n);
    return folder->Kind() == FOLDER_PARAMETERS && folder->IsListed();
}

namespace {

FractalFolder* FindProject(const std::string& name)
{
    for (ListNode* n = FolderList.GetHead(); n != nullptr; n = n->next)
        if (IsRenderJobProject(n) && name == n->name)
            return static_cast<FractalFolder*>(n);
    return nullptr;
}

FractalFolder* FirstProject()
{
    for (ListNode* n = FolderList.GetHead(); n != nullptr; n = n->next)
        if (IsRenderJobProject(n))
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

// A file entry as the scanner handed it over (its name and its braced
// text), read into a new fractal; null when it does not read.
Fractal* ReadListedEntry(const std::string& name, const std::string& braced)
{
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back(' ');
    buffer.insert(buffer.end(), braced.begin(), braced.end());
    buffer.push_back(0);
    Fractal* f = new Fractal();
    if (ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0) == nullptr) {
        delete f;
        return nullptr;
    }
    return f;
}

// The setup the entry scan of ListRenderJobEntries fills (the scanner's
// callback takes no context; the window runs on one thread). Each entry
// keeps the text the scan handed over: Add makes its job from that text,
// so a job is made for exactly the entry the list shows.
RenderJobSetup* g_ListedSetup = nullptr;

void ListEntry(const char* name, const char* text, int length)
{
    g_ListedSetup->entries.push_back(name);
    g_ListedSetup->texts.emplace_back(text, (size_t)length);
}

void RefuseImage(const char* name)
{
    char text[200];
    snprintf(text, sizeof text, "%s is an image which you have loaded.", name);
    const char* lines[] = {"Only fractals can be rendered", text, nullptr};
    AddMessage(lines, MSG_WARNING, 0, 0, 0, 0, 0, 0, true);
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

}  // namespace

// The anti-aliasing presets: off, standard and deep fix depth and
// threshold; custom leaves them to their fields.
void ApplyRenderJobAntiAliasing(RenderJobSetup& setup, int mode)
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

void InitRenderJobDefaults(const char* fractalFolder)
{
    RenderJobSetup& s = g_RenderJobSetup;
    s = RenderJobSetup();
    s.width = 1024;
    s.height = 768;
    s.keepAspect = true;
    snprintf(s.fileName, sizeof s.fileName, "%s\\Spiralix.par", fractalFolder);
    snprintf(s.destination, sizeof s.destination, "%s", fractalFolder);
    ApplyRenderJobAntiAliasing(s, 1);
}

namespace {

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
    PControl* list = g_RenderJobMain.entries;
    if (list == nullptr)
        return;
    SendMessageA(list->hwnd, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < setup.entries.size(); i++) {
        int row = (int)SendMessageA(list->hwnd, LB_ADDSTRING, 0, (LPARAM)setup.entries[i].c_str());
        SendMessageA(list->hwnd, LB_SETITEMDATA, row, setup.chosen[i] ? 1 : 0);
    }
}

// The project's fractal of the setup's entry i, read as opening it reads
// it: an entry that a load listed but left unread is read now, in place,
// so that the job copies its type, size and parameters rather than a
// blank fractal of no type. One that does not read goes as it goes when
// opened (deleted, with the word in Messages) and leaves the setup's list
// and the window's. Null then, and when the fractal is no longer there.
Fractal* ReadProjectFractal(RenderJobSetup& setup, size_t i)
{
    FractalFolder* folder = FindProject(setup.project);
    Fractal* f = folder != nullptr ? ProjectFractal(folder, setup.entries[i]) : nullptr;
    if (f == nullptr || ParsePendingEntry(f, true))
        return f;
    setup.entries.erase(setup.entries.begin() + i);
    if (i < setup.chosen.size())
        setup.chosen.erase(setup.chosen.begin() + i);
    FillEntryList(setup);
    return nullptr;
}

}  // namespace

bool StoreRenderJobPath(char* field, size_t size, const char* path)
{
    if (strlen(path) >= size) {
        // Said in a box: the field the user typed into shows the path
        // before it again, and a line in the message list goes unseen.
        char text[400];
        snprintf(text, sizeof text, "The path is too long (at most %d characters): %.200s...", (int)size - 1, path);
        g_ErrorBox.Show("Render Job", text);
        return false;
    }
    snprintf(field, size, "%s", path);
    return true;
}

namespace {

std::string TrimmedPath(const char* path)
{
    const std::string text = path;
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

}  // namespace

void TakeRenderJobFile(RenderJobSetup& setup, const char* path)
{
    if (StoreRenderJobPath(setup.fileName, sizeof setup.fileName, TrimmedPath(path).c_str())) {
        setup.source = 1;
        ListRenderJobEntries(setup, nullptr);
    }
    RefreshRenderJobWindow(nullptr);
}

void TakeRenderJobDestination(RenderJobSetup& setup, const char* folder)
{
    std::string text = TrimmedPath(folder);
    while (text.size() > 2 && IsSeparator(text.back()) && !(text.size() == 3 && text[1] == ':'))
        text.pop_back();
    StoreRenderJobPath(setup.destination, sizeof setup.destination, text.c_str());
    RefreshRenderJobWindow(nullptr);
}

std::string RenderJobDestinationProblem(const char* folder)
{
    const bool drive = isalpha((unsigned char)folder[0]) && folder[1] == ':' && IsSeparator(folder[2]);
    const bool share = IsSeparator(folder[0]) && IsSeparator(folder[1]);
    char text[sizeof(RenderJobSetup::destination) + 200];
    if (folder[0] == 0)
        snprintf(text, sizeof text, "No destination folder is given.");
    else if (!drive && !share)
        snprintf(text, sizeof text, "The destination \"%s\" is no full path: name the folder from its drive "
                 "(C:\\...) or its share (\\\\server\\...).", folder);
    else {
        const DWORD attributes = GetFileAttributesA(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            snprintf(text, sizeof text, "The destination folder \"%s\" does not exist.", folder);
        else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            snprintf(text, sizeof text, "The destination \"%s\" is a file, not a folder.", folder);
        else
            return "";
    }
    return text;
}

void ListRenderJobEntries(RenderJobSetup& setup, const char* only)
{
    setup.entries.clear();
    setup.texts.clear();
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
        // The scanner passes over comment entries and the Fractint
        // definitions ("frm:", "ifs:", ...) that parameter files carry:
        // neither is a fractal to render.
        g_ListedSetup = &setup;
        std::string problem;
        ScanBraceFile(setup.fileName, &ListEntry, &problem);
        g_ListedSetup = nullptr;
        if (!problem.empty()) {
            char text[MAX_PATH + 300];
            snprintf(text, sizeof text, "The parameter file %s is listed only in part: %.200s.", setup.fileName,
                     problem.c_str());
            AddWarningMessage(text);
        }
    }
    setup.chosen.assign(setup.entries.size(), 1);
    if (only != nullptr)
        for (size_t i = 0; i < setup.entries.size(); i++)
            setup.chosen[i] = setup.entries[i] == only;
    FillEntryList(setup);
}

int CreateRenderJobs(RenderJobSetup& setup)
{
    int made = 0;
    for (size_t i = 0; i < setup.entries.size(); i++) {
        if (i >= setup.chosen.size() || !setup.chosen[i])
            continue;
        const std::string name = setup.entries[i];
        Fractal* copy = nullptr;
        if (setup.source == 0) {
            const size_t listed = setup.entries.size();
            Fractal* source = ReadProjectFractal(setup, i);
            if (source == nullptr) {
                // An entry that did not read has left the list: the next
                // one stands in its place.
                if (setup.entries.size() < listed)
                    i--;
                continue;
            }
            if (!IsImage(source))
                copy = new Fractal(*source);
        } else {
            if (i >= setup.texts.size())
                continue;
            copy = ReadListedEntry(setup.entries[i], setup.texts[i]);
            if (copy == nullptr) {
                char text[BRACE_NAME_MAX + 100];
                snprintf(text, sizeof text, "The entry %s could not be read: no render job was made for it.",
                         name.c_str());
                AddWarningMessage(text);
                continue;
            }
        }
        if (copy == nullptr || IsImage(copy)) {
            delete copy;
            RefuseImage(name.c_str());
            continue;
        }
        copy->SetName(name.c_str());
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
    ShowBoundRows(nullptr, RenderJobMainTable);
    if (g_RenderJobMain.browseFile != nullptr)
        g_RenderJobMain.browseFile->Enable(s.source == 1);
    FillEntryList(s);
    ShowFreeSpace(g_RenderJobMain.availableDestSpace, s.destination);
    ShowFreeSpace(g_RenderJobMain.availableTempSpace,
                  g_RenderJobTempFolder[0] != 0 ? g_RenderJobTempFolder : g_RenderJobFolder);
    // Only "Custom" leaves depth, threshold and subdivision to their boxes.
    const bool custom = s.antiAliasing == 3;
    for (PControl* box : {g_RenderJobMain.threshold, g_RenderJobMain.depth, g_RenderJobMain.subdivision})
        if (box != nullptr)
            box->Enable(custom);
}

void OpenRenderJobWindow(int choice)
{
    RenderJobSetup& s = g_RenderJobSetup;
    // A layer at any depth renders the entry it is saved in.
    Fractal* base = GetBaseFractal(CurrentFractal());
    s.source = choice == 3 ? 1 : 0;
    if (CurrentFolder != nullptr && IsRenderJobProject(CurrentFolder))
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
    if (PControl* button = g_RenderJobsMain.addJob)
        GetWindowRect(button->hwnd, &r);
    int chosen = TrackPopupItems(items, 3, r.left, r.bottom);
    if (chosen != 0)
        OpenRenderJobWindow(chosen);
}

bool TickedFractalSize(RenderJobSetup& setup, int* width, int* height)
{
    ReadRenderJobTicks(setup);
    size_t i = 0;
    while (i < setup.entries.size() && i < setup.chosen.size() && !setup.chosen[i])
        i++;
    if (i >= setup.entries.size() || i >= setup.chosen.size())
        return false;
    if (setup.source == 0) {
        const Fractal* f = ReadProjectFractal(setup, i);
        if (f == nullptr)
            return false;
        *width = f->header->Width;
        *height = f->header->Height;
    } else {
        if (i >= setup.texts.size())
            return false;
        // Each typed digit asks again: the entry is read once, not for
        // every digit, and what its reading says in Messages is said once.
        static std::string read;
        static int readWidth = 0, readHeight = 0;
        const std::string text = setup.entries[i] + '\n' + setup.texts[i];
        if (text != read) {
            Fractal* f = ReadListedEntry(setup.entries[i], setup.texts[i]);
            readWidth = f != nullptr ? f->header->Width : 0;
            readHeight = f != nullptr ? f->header->Height : 0;
            delete f;
            read = text;
        }
        *width = readWidth;
        *height = readHeight;
    }
    return *width > 0 && *height > 0;
}

void ReadRenderJobTicks(RenderJobSetup& setup)
{
    PControl* list = g_RenderJobMain.entries;
    // A list that shows other entries (or none yet) has no ticks to take.
    if (list == nullptr || SendMessageA(list->hwnd, LB_GETCOUNT, 0, 0) != (LRESULT)setup.chosen.size())
        return;
    for (size_t i = 0; i < setup.chosen.size(); i++)
        setup.chosen[i] = SendMessageA(list->hwnd, LB_GETITEMDATA, (WPARAM)i, 0) != 0;
}
