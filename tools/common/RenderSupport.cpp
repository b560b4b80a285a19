// The shared part of spxcalc render and spxcalc bench: formula folders,
// one entry read through the program's reader, and a calculation run by
// the fractal's own calculation thread with a recording main frame.
#include "tools/common/RenderSupport.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <vector>

#include "document/FractalTask.h"
#include "calc/task/CalculationJudge.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskLifecycle.h"
#include "compiler/CodeTemplate.h"
#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalKinds.h"
#include "document/Layers.h"
#include "files/entry/EntryHead.h"
#include "files/entry/EntryReader.h"
#include "files/entry/ParameterFile.h"
#include "formulas/FormulaLoader.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"

namespace {

// Both counters only grow and are raised with interlocked calls, as other threads may raise them.
// A run notes the value before it starts and works with the difference, so nothing has to be reset
// between runs.
volatile LONG g_DoneMessages = 0;
volatile LONG g_CriticalBoxes = 0;

bool RecordPost(UINT message, WPARAM, LPARAM)
{
    if (message == UM_CALCULATION_DONE)
        InterlockedIncrement(&g_DoneMessages);
    // Other messages are dropped but still answered as posted, since there is no main frame to
    // take them.
    return true;
}

// Set by PostToThisThread, which has to run before PostToThread is used.
DWORD g_PostThread = 0;

bool PostToThread(UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostThreadMessageA(g_PostThread, message, wParam, lParam) != 0;
}

std::string FullPath(const std::string& folder)
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
    // When the buffer is too small the call returns the size it needs, so n is then not below the
    // buffer's size. The folder is kept as given in that case.
    return n > 0 && n < sizeof full ? std::string(full) : folder;
}

bool HoldsShippedFormulas(const std::string& folder)
{
    return GetFileAttributesA((folder + "\\Spiralix.sfm").c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int AnswerBox(UINT, const char* title, const char* text)
{
    // The box is recognised by its exact title. RunThreadCalculation reports how many of them came
    // up during its run.
    if (title && strcmp(title, "Critical Error") == 0)
        InterlockedIncrement(&g_CriticalBoxes);
    fprintf(stderr, "box: %s: %s\n", title ? title : "", text ? text : "");
    return IDOK;
}

std::string OwnFormulaFolder()
{
    char value[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("SPIRALIX_FORMULAS", value, sizeof value);
    // A value from the environment is taken as it stands, without looking for Spiralix.sfm in it.
    // One that is empty or too long for the buffer is passed over.
    if (n > 0 && n < sizeof value)
        return value;
    char module[MAX_PATH];
    n = GetModuleFileNameA(nullptr, module, sizeof module);
    if (n == 0 || n >= sizeof module)
        return "";
    std::string dir(module, n);
    // Each pass cuts off the last path part, the program's own name first. For
    // C:\Tools\bin\spx.exe it tries C:\Tools\bin\Formulas, C:\Tools\Formulas and C:\Formulas; then
    // "C:" has no slash left and the search ends empty.
    for (;;) {
        size_t slash = dir.find_last_of("\\/");
        if (slash == std::string::npos)
            return "";
        dir.resize(slash);
        if (HoldsShippedFormulas(dir + "\\Formulas"))
            return dir + "\\Formulas";
    }
}

void LoadRenderFormulaFolders(const char* pathList)
{
    InitProcessorFeatures();
    fixupTemplates();
    std::vector<std::string> folders;
    std::string rest = pathList ? pathList : "";
    while (!rest.empty()) {
        size_t semicolon = rest.find(';');
        // Without a semicolon substr takes the whole rest, and the next line then empties it,
        // which ends the loop. Empty parts are skipped, so "a;;b" gives two folders.
        std::string folder = rest.substr(0, semicolon);
        rest = semicolon == std::string::npos ? std::string() : rest.substr(semicolon + 1);
        if (!folder.empty())
            folders.push_back(FullPath(folder));
    }
    // The program's own folder goes last, behind the folders the caller named, both in the scan
    // and in the search path.
    std::string own = OwnFormulaFolder();
    if (!own.empty())
        folders.push_back(FullPath(own));
    std::string searchPath;
    for (const std::string& folder : folders) {
        ScanFormulaFolder(folder.c_str(), folder.c_str());
        searchPath += searchPath.empty() ? folder : ";" + folder;
    }
    SetCompilerFormulaPath(searchPath.c_str());
}

int ReadRenderEntry(const char* path, const char* entry, Fractal** fractal, std::string& error)
{
    std::string text;
    if (!ReadWholeFile(path, text)) {
        error = std::string("cannot read ") + path;
        return 2;
    }
    EntryRange range;
    for (int from = 0; NextEntryRange(text.c_str(), from, &range); from = range.close + 1) {
        // The piece runs from the entry's begin through its closing brace. Offsets in it count
        // from range.begin, which is why the opening brace is shifted by that much for the name.
        std::string piece = text.substr(range.begin, range.close + 1 - range.begin);
        std::string name = EntryNameBeforeBrace(piece.c_str(), range.open - range.begin, nullptr);
        if (_stricmp(name.c_str(), entry) != 0)
            continue;
        // The reader takes a plain char buffer that ends in a zero, so the piece is copied and
        // closed with one. The first entry of the name decides: if it fails, no later one of the
        // same name is tried.
        std::vector<char> buffer(piece.begin(), piece.end());
        buffer.push_back(0);
        // The fractal stays in its folder until the program ends.
        FractalFolder* folder = new FractalFolder();
        Fractal* f = new Fractal();
        f->folder = folder;
        folder->fractals.Append(f);
        // An entry read otherwise than it stands (text passed by, compressed
        // text without its mark) is no picture of what the file holds.
        bool readWithErrors = false;
        if (!ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0, &readWithErrors)) {
            error = std::string("entry ") + entry + " not read";
            return 2;
        }
        if (readWithErrors) {
            error = std::string("entry ") + entry + " read with errors";
            return 2;
        }
        *fractal = f;
        return 0;
    }
    error = std::string("no entry ") + entry;
    return 2;
}

Fractal* ReadEntryIntoNewFolder(const std::string& text)
{
    Fractal* f = new Fractal();
    FractalFolder* folder = new FractalFolder();
    folder->AddFractal(f, false);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    // The reader's error flag is not asked for here, so an entry read with errors still comes back
    // as a fractal. ReadRenderEntry refuses such an entry.
    if (!ReadParameterEntry(f, buffer.data(), nullptr, false, 0, 0)) {
        DeleteFolder(folder, false, false);
        return nullptr;
    }
    return f;
}

bool RunThreadCalculation(Fractal* fractal, int stopAfterMs, ThreadRun* run)
{
    // Both hooks are program-wide and stay set after the run. Posts sent to the caller's queue by
    // PostToThisThread are cut off here, so that function has to be called after the last run.
    Services().postToMainFrame = &RecordPost;
    g_MessageBoxAnswerer = &AnswerBox;
    run->opened = PictureToTask(fractal, 1, 0, 0, 0, 0, 0);
    if (run->opened != 0 || !fractal->task)
        return false;
    LONG criticalBefore = g_CriticalBoxes;
    fractal->SendThreadCommand(FTC_START, 0);
    // Read before the recalculate command goes out: a short calculation may be done before the
    // loop below starts, and its message would otherwise be missed and waited for without end.
    LONG doneBefore = g_DoneMessages;
    DWORD start = GetTickCount();
    fractal->SendThreadCommand(FTC_RECALCULATE, 0);
    bool stopped = false;
    while (g_DoneMessages == doneBefore) {
        // The unsigned difference stays right when the tick count wraps around. A stopAfterMs of 0
        // stops on the first pass unless the calculation is already done; a negative one waits for
        // the done message.
        if (stopAfterMs >= 0 && !stopped && GetTickCount() - start >= (DWORD)stopAfterMs) {
            fractal->SendThreadCommand(FTC_STOP, FTC_STOPPED);
            stopped = true;
            break;
        }
        Sleep(1);
    }
    run->ms = GetTickCount() - start;
    run->verdict = JudgeCalculation(fractal);
    // A stop the thread did not answer (the deadlock box said so) leaves
    // the result of no finished run to judge: the picture is a stopped one.
    if (stopped && fractal->task->command != FTC_STOPPED)
        run->verdict = {CO_STOPPED, CALC_STOPPED, std::string()};
    run->result = run->verdict.code;
    run->criticalBoxes = (int)(g_CriticalBoxes - criticalBefore);
    return true;
}

int StopTimeLeft(int stopAfterMs, DWORD start)
{
    if (stopAfterMs < 0)
        return -1;
    const DWORD spent = GetTickCount() - start;
    // With 500 ms allowed, 180 spent leave 320, and 600 spent leave 0. The 0 matters:
    // RunThreadCalculation takes it as "stop at once", while a negative rest would let the layer
    // run to its end.
    return spent >= (DWORD)stopAfterMs ? 0 : stopAfterMs - (int)spent;
}

bool RunLayerCalculations(Fractal* layered, int stopAfterMs, bool* stopped, int* opened)
{
    const DWORD start = GetTickCount();
    auto left = [&] { return StopTimeLeft(stopAfterMs, start); };
    bool ran = true;
    ForEachLayerFractal(layered, [&](Fractal* layer) {
        // The walk over the layers is not broken off from in here, so after a failure the
        // remaining layers are just passed by.
        if (!ran)
            return;
        ThreadRun run;
        // The order of the two calls counts: a layered layer's own layers calculate first, and the
        // layer itself is not started when one of them failed. The time left is worked out anew
        // for each call.
        if ((IsLayered(layer) && !RunLayerCalculations(layer, left(), stopped, opened)) ||
            !RunThreadCalculation(layer, left(), &run)) {
            // When a nested layer failed, this run was never started and its opened is still 0.
            // The test then keeps the answer that the inner call has already stored.
            if (run.opened != 0 && opened)
                *opened = run.opened;
            ran = false;
            return;
        }
        if (run.verdict.outcome == CO_STOPPED && stopped)
            *stopped = true;
        // Stopped, so that its thread no longer asks the layered fractal to
        // re-merge once the layered fractal has a task of its own.
        layer->SendThreadCommand(FTC_STOP, FTC_STOPPED);
    });
    return ran;
}

int NoTaskFailure(const char* tool, int opened)
{
    // The message list goes out first, so the lines that led to the failure stand above the
    // closing sentence.
    FlushRenderMessages();
    fprintf(stderr, "%s: %s\n", tool, opened != 0 ? OpenTaskFailureText(opened) : "no task for the fractal");
    return 1;
}

int EndOfRender(const ThreadRun& run, bool stopsKeep, bool written)
{
    printf("result=%d\n", run.result);
    fflush(stdout);
    // A stopped run counts as success only where the caller keeps stopped pictures. Otherwise it
    // ends with 1 and no sentence on standard error, and written is not looked at.
    if (run.verdict.outcome == CO_PICTURE || (run.verdict.outcome == CO_STOPPED && stopsKeep))
        return written ? 0 : 2;
    if (run.verdict.outcome == CO_FAILED)
        fprintf(stderr, "spxcalc render: the fractal could not be calculated: %s\n", run.verdict.reason.c_str());
    return 1;
}

void PostToThisThread()
{
    g_PostThread = GetCurrentThreadId();
    MSG message;
    // A thread gets its message queue only with its first call of this sort, and PostThreadMessage
    // fails without one. PM_NOREMOVE leaves anything already queued in place.
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);   // the thread's queue
    Services().postToMainFrame = &PostToThread;
}

void TakeLayeredRequests()
{
    MSG message;
    // Takes what is queued now and returns without waiting, so a request posted later needs
    // another call.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        TakeLayeredRequest(message.message, message.wParam);
}

bool FlushRenderMessages()
{
    return PrintMessageLines(stderr, "");
}

bool PrintMessageLines(FILE* out, const char* prefix, int least)
{
    bool counted = false;
    LockMessageList();
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next) {
        const MessageNode* m = static_cast<const MessageNode*>(n);
        fprintf(out, "%s%s\n", prefix, m->text ? m->text : "");
        // The type decides only the answer: lines below least are printed and removed like the
        // others.
        counted = counted || m->type >= least;
    }
    UnlockMessageList();
    DeleteAllMessages();
    return counted;
}

bool PrintReaderMessages(const std::function<bool()>& read)
{
    NodeList earlier;
    LockMessageList();
    // A node is taken out of one list before it is appended to the other, and taking the head each
    // time keeps the order. The lock is let go before read runs, so read can add its own lines.
    while (ListNode* n = g_Messages.GetHead()) {
        g_Messages.Remove(n);
        earlier.Append(n);
    }
    UnlockMessageList();
    const bool result = read();
    // Prints and empties the list, which by now holds no earlier line. The set-aside lines are put
    // back only after this, or they would be printed and deleted as well.
    PrintMessageLines();
    LockMessageList();
    while (ListNode* n = earlier.GetHead()) {
        earlier.Remove(n);
        g_Messages.Append(n);
    }
    UnlockMessageList();
    return result;
}
