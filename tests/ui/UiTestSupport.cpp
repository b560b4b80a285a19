// The toolkit tests' shared set-up and the recorder of the application seam.
#include "tests/ui/UiTestSupport.h"

#include <algorithm>

#include "ui/Font.h"
#include "ui/Toolkit.h"
#include "ui/WindowClasses.h"

// Starts the toolkit for a test process, empties its message queue and swaps the application's
// handler table for one that logs calls as text. The handlers capture nothing: they reach the
// recorder through this static pointer, set on construction and cleared on destruction, so
// recorders must not overlap. Tests read the log and preset the answers in the recorder's fields.
HandlerRecorder* HandlerRecorder::current = nullptr;

void StartToolkitOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    InitToolkit(GetModuleHandleA(NULL));
    RegisterWindowClasses(GetModuleHandleA(NULL));
    CreateToolkitFonts("Tahoma", 8);
}

void PumpPending()
{
    MSG msg;
    // Never waits: it ends once the queue is empty, after also handling messages posted during the
    // dispatching.
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

namespace {

void Record(const std::string& name, long long value)
{
    if (HandlerRecorder::current)
        HandlerRecorder::current->calls.push_back(name + " " + std::to_string(value));
}

std::string RegistryKey(const char* key, const char* value)
{
    return std::string(key) + "/" + value;
}

}  // namespace

HandlerRecorder::HandlerRecorder() : saved_(g_UiHandlers)
{
    current = this;
    // Starts from an empty table rather than a copy of the saved one, so the previous handlers are
    // not called while recording.
    UiHandlers h = {};
    h.HandleMenuCommand = [](int id) { Record("menu", id); };
    h.ButtonClicked = [](int id) { Record("button", id); };
    h.HandlePopup = [](int id, HWND) { Record("popup", id); };
    // "entry ID source commit unchanged"
    h.HandleEntryChanged = [](PControl*, int source, int id, const EntryValue&, int commit, int unchanged) {
        Record("entry", id);
        // Extends the line just recorded, giving "entry 7 2 1 0" for id 7, source 2, commit 1,
        // unchanged 0. This must come before onEntry, which may cause further calls and so move
        // the log's last line.
        current->calls.back() += " " + std::to_string(source) + " " + std::to_string(commit) + " " +
                                 std::to_string(unchanged);
        if (current->onEntry)
            current->onEntry(id);
    };
    h.RenameListItem = [](int listId, int index, const char* text) {
        current->calls.push_back("rename " + std::to_string(listId) + " " + std::to_string(index) + " " + text);
    };
    h.ListBoxSelected = [](int id, int) { Record("selected", id); };
    h.ConfirmWindowClose = [](PFrameWindow*) {
        Record("close", 0);
        return current->confirmCloseAnswer;
    };
    h.HandleControlKey = [](PFrameWindow*, int key) {
        Record("key", key);
        return current->keyUsed;
    };
    h.ShowHelpALink = [](const char* text) {
        current->calls.push_back(std::string("alink ") + text);
    };
    h.ShowWindowHelp = [](HWND, int id) { Record("windowhelp", id); };
    h.GetRegistryDword = [](const char* key, const char* value, DWORD* out) {
        auto found = current->registry.find(RegistryKey(key, value));
        *out = 0;
        // A missing value answers 1 and leaves 0 in the output; a found one answers 0.
        if (found == current->registry.end())
            return 1;
        *out = found->second;
        return 0;
    };
    h.SetRegistryDword = [](const char* key, const char* value, DWORD v) {
        // Stored as well as logged, so a later read finds it; the log line leaves out the number.
        current->registry[RegistryKey(key, value)] = v;
        current->calls.push_back("write " + RegistryKey(key, value));
        return 0;
    };
    h.IsRenderJobListed = [](void* job) {
        // Compares addresses only, so a test may list any pointer as a job.
        auto& jobs = current->listedJobs;
        return std::find(jobs.begin(), jobs.end(), job) != jobs.end();
    };
    h.EndRenderJob = [](void* job) { Record("endjob", (long long)(intptr_t)job); };
    h.RefreshRenderJobList = [] { Record("refreshjobs", 0); };
    h.RepaintRenderJobList = [] { Record("repaintjobs", 0); };
    h.AfterLastRenderJob = [] { Record("lastjob", 0); };
    g_UiHandlers = h;
}

HandlerRecorder::~HandlerRecorder()
{
    g_UiHandlers = saved_;
    current = nullptr;
}

int HandlerRecorder::Count(const std::string& prefix) const
{
    int n = 0;
    // Matches by prefix: "button 4" also counts "button 41", and an empty prefix counts every
    // call.
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            ++n;
    return n;
}
