// The recording thread polls the command word every millisecond, as the
// calculation thread polls it, so that SendThreadCommand sees its answer
// in the first poll: a stop is answered with FTC_STOPPED, anything else
// is taken (the word cleared).
#include "calc/task/RecordingTask.h"
#include <windows.h>
#include "document/FractalTask.h"
#include "calc/task/BareTask.h"
#include "document/Fractal.h"
#include "foundation/Thread.h"

namespace {

enum { RECORDING_END_POLLS = 5000 };

struct Recording {
    Fractal* fractal;
    CRITICAL_SECTION lock;
    std::vector<int> commands;
};

DWORD RecordCommands(Thread* thread)
{
    Recording* r = static_cast<Recording*>(thread->userData);
    while (thread->state != THREAD_STATE_STOP) {
        int c = r->fractal->task->command;
        if (c != 0 && c != FTC_STOPPED) {
            EnterCriticalSection(&r->lock);
            r->commands.push_back(c);
            LeaveCriticalSection(&r->lock);
            r->fractal->task->command = c == FTC_STOP ? FTC_STOPPED : 0;
        }
        Sleep(1);
    }
    return 0;
}

Recording* RecordingOf(Fractal* fractal)
{
    if (!fractal || !fractal->task || !fractal->task->thread ||
        fractal->task->thread->routine != &RecordCommands)
        return nullptr;
    return static_cast<Recording*>(fractal->task->thread->userData);
}

}  // namespace

bool AttachRecordingTask(Fractal* fractal)
{
    if (!AttachBareTask(fractal))
        return false;
    Recording* r = new Recording();
    r->fractal = fractal;
    InitializeCriticalSection(&r->lock);
    fractal->task->thread = new Thread(&RecordCommands, r, true, 0);
    return true;
}

bool FreeRecordingTask(Fractal* fractal)
{
    Recording* r = RecordingOf(fractal);
    if (!r)
        return true;
    // The routine looks at its state every millisecond: one that has not
    // returned after thousands of polls is stuck, not slow.
    const bool ended = fractal->task->thread->End(RECORDING_END_POLLS);
    delete fractal->task->thread;
    fractal->task->thread = nullptr;
    DeleteCriticalSection(&r->lock);
    delete r;
    FreeBareTask(fractal);
    return ended;
}

std::vector<int> TakeRecordedCommands(Fractal* fractal)
{
    Recording* r = RecordingOf(fractal);
    if (!r)
        return {};
    EnterCriticalSection(&r->lock);
    std::vector<int> taken;
    taken.swap(r->commands);
    LeaveCriticalSection(&r->lock);
    return taken;
}
