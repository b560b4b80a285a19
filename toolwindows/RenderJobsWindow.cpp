// The Render Jobs window: the list of jobs in their order and the selected
// job's state, progress, times, size, source and destination; the job list
// is walked and changed only under its lock, as the job threads and the
// worker messages change it too.
#include "toolwindows/RenderJobWindows.h"

#include <stdio.h>
#include <string.h>

#include <windows.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "files/renderjob/RenderJob.h"
#include "foundation/List.h"
#include "foundation/MessageBox.h"
#include "foundation/Thread.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/WindowTexts.h"
#include "ui/Control.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/OwnerDraw.h"

int g_ShutdownAfterRenderJobs = 0;

namespace {

const char kNone[] = "- - -";
// The pause button's picture by the selected job's state.
enum { IMAGE_RUNNING = 6024, IMAGE_WAITING = 6025, IMAGE_STOPPED = 6026 };

RenderJob* g_Selected = nullptr;

bool Listed(RenderJob* job)
{
    for (ListNode* n = g_RenderJobs.GetHead(); n != nullptr; n = n->next)
        if (n == job)
            return true;
    return false;
}

void SetText(PControl* control, const char* text, const char* tip = nullptr)
{
    if (control == nullptr)
        return;
    control->SetText(text);
    if (tip != nullptr)
        control->SetToolTip(tip);
}

// A path too wide for its field is shown with "..." in its middle (the
// tooltip holds it whole): a wrapped path would run over the next line.
void SetPathText(PControl* control, const char* path)
{
    if (control == nullptr)
        return;
    char shown[sizeof(RenderJobTexts::destination)];
    snprintf(shown, sizeof shown, "%s", path);
    RECT r;
    GetClientRect(control->hwnd, &r);
    HDC dc = GetDC(control->hwnd);
    HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageA(control->hwnd, WM_GETFONT, 0, 0));
    // The compaction takes paths of up to MAX_PATH characters; a longer
    // text (why a job did not start) shows its start.
    if (r.right > 0 && strlen(shown) < MAX_PATH)
        PathCompactPathA(dc, shown, r.right);
    SelectObject(dc, old);
    ReleaseDC(control->hwnd, dc);
    control->SetText(shown);
    control->SetToolTip(path);
}

int StateImage(const RenderJob* job)
{
    if (job == nullptr || job->runState == RJ_FINISHED)
        return IMAGE_STOPPED;
    return job->runner != nullptr && job->runState == RJ_RUNNING ? IMAGE_RUNNING : IMAGE_WAITING;
}

RenderJob* ShownJob()
{
    return g_Selected != nullptr && Listed(g_Selected) ? g_Selected : nullptr;
}

// The texts of the job (null: none); the caller holds the lock. The time
// is the job's own, which a pause holds, and the progress is that of all
// the pictures the job calculates, at every depth of its layers.
RenderJobTexts TextsOf(RenderJob* job)
{
    RenderJobTexts texts;
    if (job == nullptr)
        MakeRenderJobTexts(nullptr, 0, 0.0, &texts);
    else
        MakeRenderJobTexts(job, job->clock.Elapsed(g_TickCount()), job->GetProgress(), &texts);
    return texts;
}

// The list's row of a job: its fractal's name, and once it has ended, how.
std::string RowText(const RenderJob* job)
{
    std::string text = job->fractal != nullptr ? job->fractal->name : "";
    if (job->ended)
        text += job->outcome == RJO_WRITTEN ? " (done)" : " (failed)";
    return text;
}

void ShowTimes(const RenderJobTexts& texts)
{
    RenderJobsMainControls& c = g_RenderJobsMain;
    if (c.progress != nullptr)
        SendMessageA(c.progress->hwnd, PBM_SETPOS, texts.percent * 10, 0);  // the bar counts to 1000
    SetText(c.elapsed, texts.elapsed);
    SetText(c.remaining, texts.remaining);
}

// Shows the selected job; the caller holds the lock.
void ShowSelectedJob()
{
    RenderJob* job = ShownJob();
    RenderJobTexts texts = TextsOf(job);
    ShowTimes(texts);
    RenderJobsMainControls& c = g_RenderJobsMain;
    SetText(c.size, texts.size);
    SetText(c.source, texts.source, texts.source);
    SetPathText(c.dest, texts.destination);
    if (c.pause != nullptr)
        static_cast<PImageButton*>(c.pause)->SetImage(StateImage(job));
    if (c.shutdown != nullptr)
        SendMessageA(c.shutdown->hwnd, BM_SETCHECK, g_ShutdownAfterRenderJobs ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

void MakeRenderJobTexts(const RenderJob* job, unsigned elapsedMs, double progress, RenderJobTexts* out)
{
    if (job == nullptr) {
        out->percent = 0;
        snprintf(out->elapsed, sizeof out->elapsed, "%s", kNone);
        snprintf(out->remaining, sizeof out->remaining, "%s", kNone);
        snprintf(out->size, sizeof out->size, "%s", kNone);
        snprintf(out->source, sizeof out->source, "%s", kNone);
        snprintf(out->destination, sizeof out->destination, "%s", kNone);
        return;
    }
    snprintf(out->size, sizeof out->size, "%d x %d", job->width, job->height);
    snprintf(out->source, sizeof out->source, "%s in %s", job->fractal != nullptr ? job->fractal->name : "",
             job->project);
    if (job->ended) {
        // An ended job shows what it took and where its picture went.
        out->percent = job->outcome == RJO_WRITTEN ? 100 : 0;
        DurationText(job->calculationMs, out->elapsed, sizeof out->elapsed);
        snprintf(out->remaining, sizeof out->remaining, "%s", job->outcome == RJO_WRITTEN ? "Done" : "Failed");
        if (job->outcome == RJO_WRITTEN)
            snprintf(out->destination, sizeof out->destination, "%s", job->outputFile);
        else if (job->outcome == RJO_NOT_STARTED)
            snprintf(out->destination, sizeof out->destination, "Not started: %s", job->failure.c_str());
        else if (job->outcome == RJO_NOT_WRITTEN)
            snprintf(out->destination, sizeof out->destination, "Could not write %s", job->outputFile);
        else
            snprintf(out->destination, sizeof out->destination, "No picture: the calculation failed");
        return;
    }
    if (progress < 0)
        progress = 0;
    out->percent = (int)(progress * 100);
    DurationText(elapsedMs, out->elapsed, sizeof out->elapsed);
    RemainingText(elapsedMs, progress, out->remaining, sizeof out->remaining);
    snprintf(out->destination, sizeof out->destination, "%s", job->destination);
}

bool IsRenderJobListed(RenderJob* job)
{
    g_RenderJobsLock.Lock();
    bool listed = job != nullptr && Listed(job);
    g_RenderJobsLock.Unlock();
    return listed;
}

RenderJob* SelectedRenderJob()
{
    g_RenderJobsLock.Lock();
    RenderJob* job = ShownJob();
    g_RenderJobsLock.Unlock();
    return job;
}

void RefreshRenderJobsWindow(Fractal*)
{
    PControl* list = g_RenderJobsMain.jobs;
    if (!IsToolWindowOpen(WID_RENDERJOBS) || list == nullptr)
        return;
    g_RenderJobsLock.Lock();
    SendMessageA(list->hwnd, LB_RESETCONTENT, 0, 0);
    int selectedRow = -1, row = 0;
    if (g_Selected != nullptr && !Listed(g_Selected))
        g_Selected = nullptr;
    if (g_Selected == nullptr)
        g_Selected = static_cast<RenderJob*>(g_RenderJobs.GetHead());
    for (ListNode* n = g_RenderJobs.GetHead(); n != nullptr; n = n->next, row++) {
        RenderJob* job = static_cast<RenderJob*>(n);
        int at = (int)SendMessageA(list->hwnd, LB_ADDSTRING, 0, (LPARAM)RowText(job).c_str());
        SendMessageA(list->hwnd, LB_SETITEMDATA, at, (LPARAM)job);
        if (job == g_Selected)
            selectedRow = row;
    }
    SendMessageA(list->hwnd, LB_SETCURSEL, selectedRow, 0);
    ShowSelectedJob();
    g_RenderJobsLock.Unlock();
}

void ShowRenderJobProgress()
{
    if (!IsToolWindowOpen(WID_RENDERJOBS))
        return;
    g_RenderJobsLock.Lock();
    ShowSelectedJob();
    g_RenderJobsLock.Unlock();
}

void ShowRenderJobTimes()
{
    if (!IsToolWindowOpen(WID_RENDERJOBS))
        return;
    g_RenderJobsLock.Lock();
    if (RenderJob* job = ShownJob())
        ShowTimes(TextsOf(job));
    g_RenderJobsLock.Unlock();
}

void RepaintRenderJobList()
{
    if (IsToolWindowOpen(WID_RENDERJOBS) && g_RenderJobsMain.jobs != nullptr)
        InvalidateRect(g_RenderJobsMain.jobs->hwnd, nullptr, FALSE);
    ShowRenderJobProgress();
}

void SelectRenderJobRow(int index)
{
    g_RenderJobsLock.Lock();
    g_Selected = index >= 0 ? static_cast<RenderJob*>(g_RenderJobs.GetAt(index)) : nullptr;
    ShowSelectedJob();
    g_RenderJobsLock.Unlock();
}

namespace {

// A box breaks its lines at spaces only: a long path would run past the
// screen's edge. A longer word is broken after its last '\' within a
// line, or at the line's end.
std::string BrokenForBox(const std::string& text)
{
    const size_t kLine = 80;
    std::string out, word;
    auto putWord = [&] {
        size_t start = 0;
        while (word.size() - start > kLine) {
            size_t cut = word.rfind('\\', start + kLine - 1);
            cut = cut == std::string::npos || cut < start ? start + kLine : cut + 1;
            out.append(word, start, cut - start);
            out += '\n';
            start = cut;
        }
        out.append(word, start, std::string::npos);
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            putWord();
            out += c;
        } else {
            word += c;
        }
    }
    putWord();
    return out;
}

}  // namespace

void EndRenderJob(RenderJob* job)
{
    g_RenderJobsLock.Lock();
    const bool ending = Listed(job) && job->runState == RJ_FINISHED && !job->ended;
    if (ending) {
        // Its time ends with its work: the picture is written.
        const DWORD now = g_TickCount();
        job->calculationMs = job->clock.Elapsed(now);
        job->clock.Hold(now);
    }
    g_RenderJobsLock.Unlock();
    if (!ending)
        return;
    // Outside the lock, as when a job is deleted: the runner's thread may
    // wait for it.
    if (job->runner != nullptr) {
        job->runner->Stop();
        delete job->runner;
        job->runner = nullptr;
    }
    // Its files go now: a finished job does not come back at the next start.
    job->DeleteFiles();
    g_RenderJobsLock.Lock();
    job->ended = true;
    g_RenderJobsLock.Unlock();
    // A job refused at its start has not run at all: the user is told so
    // at once, over the list that shows it failed, and not only in its row
    // and the Messages window.
    if (job->outcome == RJO_NOT_STARTED) {
        RefreshRenderJobsWindow(nullptr);
        const std::string text = std::string("Renderjob \"") + (job->fractal != nullptr ? job->fractal->name : "") +
                                 "\" cannot be rendered.\n\n" + job->failure;
        g_ErrorBox.Show("Render Jobs", BrokenForBox(text).c_str());
    }
}

void DeleteRenderJob(RenderJob* job)
{
    g_RenderJobsLock.Lock();
    if (!Listed(job)) {
        g_RenderJobsLock.Unlock();
        return;
    }
    if (g_Selected == job)
        g_Selected = static_cast<RenderJob*>(job->next != nullptr ? job->next : job->prev);
    g_RenderJobs.Remove(job);
    g_RenderJobsLock.Unlock();
    // The runner is stopped outside the lock: its thread may be waiting for
    // the lock to report that it finished.
    if (job->runner != nullptr) {
        job->runner->Stop();
        delete job->runner;
        job->runner = nullptr;
    }
    job->DeleteFiles();
    delete job;
}

void DeleteAllRenderJobs()
{
    // Running jobs stop first, outside the lock: a job's thread may be
    // waiting for the lock to report.
    std::vector<RenderJob*> running;
    g_RenderJobsLock.Lock();
    for (ListNode* n = g_RenderJobs.GetHead(); n != nullptr; n = n->next)
        if (static_cast<RenderJob*>(n)->runner != nullptr)
            running.push_back(static_cast<RenderJob*>(n));
    g_RenderJobsLock.Unlock();
    for (RenderJob* job : running) {
        job->runner->Stop();
        delete job->runner;
        job->runner = nullptr;
    }
    g_RenderJobsLock.Lock();
    while (ListNode* job = g_RenderJobs.GetHead()) {
        g_RenderJobs.Remove(job);
        delete job;
    }
    g_Selected = nullptr;
    g_RenderJobsLock.Unlock();
}

void ToggleRenderJob(RenderJob* job)
{
    g_RenderJobsLock.Lock();
    bool listed = Listed(job);
    bool start = listed && job->runner == nullptr && job->runState == RJ_IDLE;
    if (listed && job->runner != nullptr) {
        if (job->runState == RJ_RUNNING)
            job->Pause();
        else if (job->runState == RJ_IDLE)
            job->Resume();
    }
    g_RenderJobsLock.Unlock();
    if (start && !IsAnyRenderJobActive())
        StartNextRenderJob(static_cast<RenderJob*>(job->prev));
}
