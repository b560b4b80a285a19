// The toolkit's modal prompts: dialog resources and the file requester run
// through replaceable runners, so that tests and headless runs answer them.
#include "ui/MessageBox.h"

#include <algorithm>

#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"

INT_PTR SystemDialog(int resourceId, HWND owner, DLGPROC procedure, LPARAM param)
{
    return DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(resourceId), owner, procedure,
                           param);
}

void CentreWindowOver(HWND window, HWND over)
{
    RECT b, o;
    GetWindowRect(window, &b);
    GetWindowRect(over, &o);
    MONITORINFO monitor = {sizeof(monitor), {}, {}, 0};
    GetMonitorInfoA(MonitorFromWindow(over, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const int w = b.right - b.left, h = b.bottom - b.top;
    int x = (o.left + o.right - w) / 2, y = (o.top + o.bottom - h) / 2;
    x = std::max((int)work.left, std::min(x, (int)work.right - w));
    y = std::max((int)work.top, std::min(y, (int)work.bottom - h));
    SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// The FirstDialogCentred in effect: one at a time (a requester opened
// while another is open is left where the system puts it).
HHOOK s_centringHook = NULL;
HWND s_centringOver = NULL;
bool s_centringPlaced = false;

bool IsTopDialog(HWND window)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    return lstrcmpA(name, "#32770") == 0 && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0;
}

// The dialog is laid out by its WM_INITDIALOG, before it is shown: it is
// placed right after, while a window manager has not framed it yet.
LRESULT CALLBACK CentreFirstDialog(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG && !s_centringPlaced && IsTopDialog(call->hwnd)) {
        s_centringPlaced = true;
        HWND frame = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
        HWND over = frame != NULL && IsWindowVisible(frame) ? frame : s_centringOver;
        if (over != NULL)
            CentreWindowOver(call->hwnd, over);
    }
    return CallNextHookEx(s_centringHook, code, wParam, lParam);
}

}  // namespace

FirstDialogCentred::FirstDialogCentred(HWND over) : hook(NULL)
{
    if (s_centringHook != NULL)
        return;
    s_centringOver = over;
    s_centringPlaced = false;
    hook = SetWindowsHookExA(WH_CALLWNDPROCRET, &CentreFirstDialog, NULL, GetCurrentThreadId());
    s_centringHook = hook;
}

FirstDialogCentred::~FirstDialogCentred()
{
    if (hook == NULL)
        return;
    UnhookWindowsHookEx(hook);
    s_centringHook = NULL;
    s_centringOver = NULL;
}

BOOL SystemFileRequester(OPENFILENAMEA* request, bool save)
{
    FirstDialogCentred centred(request->hwndOwner);
    return save ? GetSaveFileNameA(request) : GetOpenFileNameA(request);
}

BOOL SystemPrinterDialog(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error)
{
    BOOL chosen = print != nullptr ? PrintDlgA(print) : PageSetupDlgA(setup);
    *error = chosen ? 0 : CommDlgExtendedError();
    return chosen;
}

BOOL SystemFontDialog(CHOOSEFONTA* request)
{
    return ChooseFontA(request);
}

SEAM_SLOT(g_DialogRunner);
SEAM_SLOT(g_FileRequesterRunner);
SEAM_SLOT(g_PrinterDialogRunner);
SEAM_SLOT(g_FontDialogRunner);

INT_PTR RunModalDialog(int resourceId, HWND owner, DLGPROC procedure, LPARAM param)
{
    return g_DialogRunner(resourceId, owner, procedure, param);
}

BOOL RunFileRequester(OPENFILENAMEA* request, bool save)
{
    return g_FileRequesterRunner(request, save);
}

BOOL RunPrinterDialog(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error)
{
    *error = 0;
    return g_PrinterDialogRunner(print, setup, error);
}

BOOL RunFontDialog(CHOOSEFONTA* request)
{
    return g_FontDialogRunner(request);
}
