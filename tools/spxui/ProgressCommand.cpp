// spxui progress [--no-time] MS:P...: a progress bar in a hidden window on
// a test clock; at each clock time MS (milliseconds) SetPercent (P) runs and
// the bar's position and the estimate are printed: pos=N time="TEXT" (the
// text empty while the estimate is hidden).
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Commands.h"
#include "TableWindow.h"
#include "ui/FrameWindow.h"
#include "ui/controls/ProgressBar.h"
#include "ui/controls/TextField.h"

namespace {

DWORD g_Now = 0;

}  // namespace

int RunProgressCommand(int argc, char** argv)
{
    const char* usage = "spxui progress [--no-time] MS:P...";
    bool withTime = true;
    if (argc >= 1 && strcmp(argv[0], "--no-time") == 0) {
        withTime = false;
        argc--;
        argv++;
    }
    struct Step {
        unsigned long ms;
        double percent;
    };
    Step* steps = new Step[argc > 0 ? argc : 1];
    for (int i = 0; i < argc; i++) {
        char tail;
        if (sscanf(argv[i], "%lu:%lf%c", &steps[i].ms, &steps[i].percent, &tail) != 2) {
            fprintf(stderr, "spxui: bad step \"%s\" (MS:P)\nusage: %s\n", argv[i], usage);
            delete[] steps;
            return 2;
        }
    }
    int noFont = 0;
    char** none = NULL;
    if (!StartToolkitWithFont(&noFont, &none))
        return 2;
    g_ProgressClock = [] { return g_Now; };
    PFrameWindow* window = new PFrameWindow("spxui progress", 2200, WT_TOOL, true, false, 0, 0, 400, 200, false,
                                            false);
    PProgressBar* bar = new PProgressBar(window, NULL, "", 100, 10, 10, 300, 60, withTime ? 0 : PROGRESS_NO_TIME);
    for (int i = 0; i < argc; i++) {
        g_Now = (DWORD)steps[i].ms;
        bar->SetPercent(steps[i].percent);
        char text[200] = "";
        // Hidden in a hidden window: the window's own style tells.
        if (GetWindowLongA(bar->timeText->hwnd, GWL_STYLE) & WS_VISIBLE)
            GetWindowTextA(bar->timeText->hwnd, text, sizeof(text));
        printf("pos=%d time=\"%s\"\n", (int)SendMessageA(bar->hwnd, PBM_GETPOS, 0, 0), text);
    }
    delete[] steps;
    delete bar;
    delete window;
    return 0;
}
