// The progress dialogs a worker reports to, as the layers below the windows
// see them: the dialog of loads, saves, exports and animation runs (an
// action line and the fraction done) and the dialog of folder scans (three
// lines of name and message). Both are modal over the main frame, so at
// most one is up at a time. The application binds the slots at start-up;
// the tools that run work bind headless stand-ins of their own. Unbound
// (tests, the tools that calculate alone) nothing is shown and work runs on
// the calling thread.
#pragma once

#include "foundation/Seam.h"

// Without a dialog, there is none for a worker to wait for, and nothing
// is shown.
inline bool NoProgressDialogToWaitFor()
{
    return true;
}
inline void ShowNoProgressText(const char*) {}
inline void ShowNoProgressStep(double) {}

#define PROGRESS_SLOTS(REQUIRED, OPTIONAL)                                            \
    /* Whether work runs on a worker while a modal dialog shows its progress; */      \
    /* elsewhere (unbound: tools and tests) it runs on the calling thread. */         \
    REQUIRED(shown, bool())                                                           \
    /* Shows the dialog with the action until the worker ends it (1) or the */        \
    /* user aborts (2). */                                                            \
    REQUIRED(begin, int(const char* action))                                          \
    /* The same for the scan dialog, handed the scan's job. */                        \
    REQUIRED(beginScan, int(void* job))                                               \
    /* The action line (copied; shown at once while the dialog is up) and the */      \
    /* fraction done (0..1). */                                                       \
    REQUIRED(text, void(const char* text), &ShowNoProgressText)                       \
    REQUIRED(step, void(double fraction), &ShowNoProgressStep)                        \
    /* The scan dialog's lines 0..2: the name on the left, the message on the */      \
    /* right (copied). */                                                             \
    REQUIRED(scanName, void(const char* text, int line))                              \
    REQUIRED(scanMessage, void(const char* text, int line))                           \
    /* Whether a dialog is up: a worker waits for it before it can end it, */         \
    /* and a scan finds it gone after an abort. */                                    \
    REQUIRED(isOpen, bool(), &NoProgressDialogToWaitFor)                              \
    /* Ends the dialog that is up (the worker calls it when it has finished). */      \
    REQUIRED(end, void())
SEAM_TABLE(ProgressHooks, PROGRESS_SLOTS);

extern ProgressHooks g_Progress;
