// The toolkit's shared state and its part of start-up.
#include "ui/Toolkit.h"

#include "ui/ToolTipsHeld.h"

#include <commctrl.h>

#include "foundation/LogFile.h"
#include "ui/UiHandlers.h"

// Keeps the state the toolkit's windows share and fills its measured and drawn parts at start-up.
// InitToolkit makes the one tooltip window; the first hold or mouse note after that puts
// ToolTipProc in front of its procedure. From then on a tip may appear only while no ToolTipsHeld
// object is counted and the pointer is not over the control pressed last.
ToolkitState g_Toolkit;
HWND g_ToolTipWindow = NULL;
int DisplayMode = 24;
SEAM_GLOBAL(UiHandlers, g_UiHandlers);

namespace {

int s_toolTipsHeld = 0;
HWND s_pressedControl = NULL;
WNDPROC s_toolTipProc = NULL;

// A deactivated tooltip still showed a tip whose delay ran out while a
// popup was open (the pointer had just come onto the button that opened
// it), and a tip came back over the control the user had pressed and
// went on working in (the curves of the palette editor): such a tip does
// not show.
LRESULT CALLBACK ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This message arrives before the window changes, so clearing the show flag here keeps the tip
    // from appearing at all.
    if (message == WM_WINDOWPOSCHANGING) {
        WINDOWPOS* position = reinterpret_cast<WINDOWPOS*>(lParam);
        POINT cursor;
        if ((position->flags & SWP_SHOWWINDOW) &&
            (s_toolTipsHeld > 0 || (s_pressedControl != NULL && GetCursorPos(&cursor) &&
                                    WindowFromPoint(cursor) == s_pressedControl)))
            position->flags &= ~SWP_SHOWWINDOW;
    }
    return CallWindowProcA(s_toolTipProc, hwnd, message, wParam, lParam);
}

void WatchToolTip()
{
    // Replaces the procedure once only: a second time would store ToolTipProc as its own
    // predecessor, and it would call itself without end.
    if (g_ToolTipWindow != NULL && s_toolTipProc == NULL)
        s_toolTipProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(g_ToolTipWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolTipProc)));
}

}  // namespace

ToolTipsHeld::ToolTipsHeld()
{
    if (g_ToolTipWindow == NULL)
        return;
    WatchToolTip();
    s_toolTipsHeld++;
    SendMessageA(g_ToolTipWindow, TTM_POP, 0, 0);
    SendMessageA(g_ToolTipWindow, TTM_ACTIVATE, FALSE, 0);
}

ToolTipsHeld::~ToolTipsHeld()
{
    if (g_ToolTipWindow == NULL)
        return;
    // A holder made before the tooltip window existed was never counted; the test keeps the count
    // from going below zero.
    if (s_toolTipsHeld > 0)
        s_toolTipsHeld--;
    // With two holders, the first to end activates the control again, but the count is still 1 and
    // ToolTipProc goes on refusing tips.
    SendMessageA(g_ToolTipWindow, TTM_ACTIVATE, TRUE, 0);
}

void NoteToolTipMouse(HWND window, UINT message)
{
    if (g_ToolTipWindow == NULL)
        return;
    WatchToolTip();
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        s_pressedControl = window;
        SendMessageA(g_ToolTipWindow, TTM_POP, 0, 0);
    } else if (message == WM_MOUSEMOVE && window != s_pressedControl) {
        s_pressedControl = NULL;
    }
}

void ToolkitLog(const char* text)
{
    if (g_Toolkit.log != NULL)
        g_Toolkit.log->Write(text);
}

int VirtualScreenWidth()
{
    return g_Toolkit.virtualScreenWidth > 0 ? g_Toolkit.virtualScreenWidth : GetSystemMetrics(SM_CXVIRTUALSCREEN);
}

int VirtualScreenHeight()
{
    return g_Toolkit.virtualScreenHeight > 0 ? g_Toolkit.virtualScreenHeight
                                              : GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

void InitToolkit(HINSTANCE instance)
{
    g_Toolkit.instance = instance;
    g_Toolkit.virtualScreenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    g_Toolkit.virtualScreenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    g_Toolkit.iCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION) + 4;
    HDC screen = GetDC(NULL);
    // Only two modes exist: a 16-bit display counts as 24, a 4-bit one as 8.
    DisplayMode = GetDeviceCaps(screen, BITSPIXEL) <= 8 ? 8 : 24;
    ReleaseDC(NULL, screen);
    // The null tests here and below let a repeated call keep the objects already made.
    if (g_Toolkit.greyPen == NULL)
        g_Toolkit.greyPen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    if (g_Toolkit.lightGreyPen == NULL)
        g_Toolkit.lightGreyPen = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    for (int type = 0; type < TYPE_PICTURE_COUNT; type++)
        if (g_Toolkit.typeBitmaps[type] == NULL)
            g_Toolkit.typeBitmaps[type] = (HBITMAP)LoadImageA(instance, MAKEINTRESOURCEA(TYPE_PICTURE_FIRST + type),
                                                              IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (g_ToolTipWindow == NULL) {
        // The tooltip class must be registered before a window of it can be created.
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_COOL_CLASSES};
        InitCommonControlsEx(&controls);
        g_ToolTipWindow = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, NULL,
                                          WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                          CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, instance, NULL);
    }
}
