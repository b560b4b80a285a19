// spxui show [--font FACE,POINTS] TABLEFILE: the table's window shown and
// running. It first prints the controls as spxui grid does and
// "window=HANDLE", then one line per request as it comes; closing the
// window ends with 0.
#include <stdio.h>

#include "Commands.h"
#include "TableWindow.h"
#include "ui/FrameWindow.h"
#include "ui/UiHandlers.h"

namespace {

int CloseTableWindow(PFrameWindow*)
{
    PostQuitMessage(0);
    return 0;
}

}  // namespace

int RunShowCommand(int argc, char** argv)
{
    if (!StartToolkitWithFont(&argc, &argv))
        return 2;
    ControlTableFile file;
    if (int bad = ReadTableArgument(argc, argv, "spxui show [--font FACE,POINTS] TABLEFILE", &file))
        return bad;
    PFrameWindow* window = MakeTableWindow(file, true);
    BindPrintingHandlers(file.Table(), window);
    g_UiHandlers.ConfirmWindowClose = CloseTableWindow;
    PrintControlTable(file.Table(), window->layoutWidth);
    printf("window=%u\n", (unsigned)(UINT_PTR)window->hwnd);
    fflush(stdout);
    SetForegroundWindow(window->hwnd);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    DestroyControlTable(file.Table());
    delete window;
    return 0;
}
