// The File menu's load commands: "Load parameter files" (several files read
// on a worker behind the progress dialog, each becoming a folder of the
// library) and the general "Load...", which picks the loader by the first
// chosen file's extension and hands it every chosen file.
#pragma once

#include <string>
#include <vector>

class Thread;

// 0 run; 1 abort requested (main thread), answered with 0 by the worker;
// 2 set by the general command before it starts a worker: the worker takes
// the general requester's files. (WorkerCancelState, foundation/FileUtil.h.)
enum { LOAD_RUN = 0, LOAD_ABORT = 1, LOAD_FROM_GENERAL_REQUESTER = 2 };

// The worker currently loading (null while none).
extern Thread* g_LoadWorker;

// The menu command: asks for parameter files, loads them, and selects the
// first fractal of the current folder when it has none selected.
void LoadParameterFiles();
// Its worker: loads the chosen files one by one (stopping at an abort) and
// hands each folder to the main thread; closes the progress dialog when all
// were loaded. Returns 0.
unsigned long LoadParameterFilesThread(Thread* thread);

// Runs a load worker behind the progress dialog with the action text.
// After an abort the worker is asked to stop and waited for (until it
// answers or has ended, one "Aborting" box); the folders it read so far
// are listed either way. The thread object is deleted at the end.
void RunLoadWorker(unsigned long (*routine)(Thread*), const char* action);

// A worker's first step: waits in 100 ms sleeps for the progress dialog.
// False when the worker must end at once (an abort came first, answered
// here, or its thread is being deleted).
bool WaitForLoadDialog(Thread* thread);

// "Load...": non-zero when the requester was confirmed.
int LoadFileByExtension();

// The requesters' titles, filters and mode (several files); done once.
void PrepareLoadRequesters();
