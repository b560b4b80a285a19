// The main frame's handler: layout on resize, menu and control commands,
// the pictures of its popup menus' items, timers, hints, help, and the
// worker threads' messages.
#include "ui/WindowProcs.h"

#include "ui/Caption.h"
#include "ui/Control.h"
#include "ui/ContextHelp.h"
#include "ui/DockContainer.h"
#include "ui/FrameWindow.h"
#include "ui/MenuPictures.h"
#include "ui/ProgressDialog.h"
#include "ui/StatusBar.h"
#include "ui/TextFields.h"
#include "ui/TimerTable.h"
#include "ui/Toolbar.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"

namespace {

LRESULT DefaultFrame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PFrameWindow* frame = g_Toolkit.mainFrame;
    return DefFrameProcA(hwnd, frame != NULL ? frame->mdiClient : NULL, message, wParam, lParam);
}

// Escape closes a menu of the menu bar but leaves the bar in menu mode,
// waiting for a second Escape: until then the keys and the next click went
// to the bar, not to the windows. A menu of the bar that closes while the
// menu loop goes on without opening another (Left and Right open the next
// at once) was closed with Escape: the loop is ended, and the focus is
// where it was. The check comes after the loop has handled the key: the
// key's state is not known while it does.
const UINT WM_MENU_CLOSED = WM_APP + 171;
bool s_inMenuLoop = false;
int s_barMenusOpen = 0;

bool IsBarMenu(HWND frame, HMENU popup)
{
    HMENU bar = GetMenu(frame);
    for (int i = 0, count = bar != NULL ? GetMenuItemCount(bar) : 0; i < count; i++)
        if (GetSubMenu(bar, i) == popup)
            return true;
    return false;
}

}  // namespace

LRESULT FrameWindowHandler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PFrameWindow* object = FrameObjectOf(hwnd);
    switch (message) {
    case WM_SIZE:
        if (g_Toolkit.mainFrame == NULL)
            return DefaultFrame(hwnd, message, wParam, lParam);
        LayoutMainFrame(g_Toolkit.mainFrame, g_DockContainer != NULL ? g_DockContainer->width : 0);
        if (g_DockContainer != NULL)
            g_DockContainer->Redraw();
        return 1;
    case WM_SETFOCUS:
    case WM_SYSCOMMAND:
    case WM_MENUCHAR:
        return DefaultFrame(hwnd, message, wParam, lParam);
    case WM_CLOSE:
        return g_UiHandlers.ConfirmWindowClose(object);
    case WM_MEASUREITEM:
        if (MeasureMenuPicture((MEASUREITEMSTRUCT*)lParam))
            return 1;
        if (MeasureOwnerDrawItem((int)wParam, (MEASUREITEMSTRUCT*)lParam))
            return 1;
        return DefaultFrame(hwnd, message, wParam, lParam);
    case WM_NOTIFY: {
        // The toolbar's own parent has no object: it answers the tooltip
        // texts and nothing else.
        LRESULT result = 0;
        if (AnswerToolbarNotify(object, lParam, &result))
            return result;
        if (object == NULL)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        return DefaultFrame(hwnd, message, wParam, lParam);
    }
    case WM_DRAWITEM: {
        LRESULT result = 0;
        if (DrawMenuPicture((const DRAWITEMSTRUCT*)lParam))
            return 1;
        if (DrawToolbarListEntry((const DRAWITEMSTRUCT*)lParam, &result))
            return result;
        return DefaultFrame(hwnd, message, wParam, lParam);
    }
    case WM_HELP:
        AnswerHelpRequest((HELPINFO*)lParam);
        return 0;
    case WM_MOUSEACTIVATE:
        // A click on the menu bar leaves the focus in the text field of a
        // floating tool window (the Fractal Formulas' editor): the Edit
        // menu then shows and acts on that field's undo and clipboard, as
        // its keys do, and the user types on where the text was. A text
        // only shown (a tip, a help page) keeps nothing: the frame comes
        // to the front as for any other click.
        if (LOWORD(lParam) == HTMENU && TextFieldOf(GetFocus()) != TEXT_FIELD_NONE &&
            !(GetWindowLongA(GetFocus(), GWL_STYLE) & ES_READONLY))
            return MA_NOACTIVATE;
        return DefaultFrame(hwnd, message, wParam, lParam);
    case WM_NCACTIVATE:
        if (object != NULL)
            object->active = wParam != 0;
        // The focused docked window's caption goes with the frame.
        RepaintDockedCaptions();
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
        if (object == NULL)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        if (HandleFocusKeys(object, (HWND)-1, WM_KEYDOWN, wParam, false) ||
            g_UiHandlers.HandleControlKey(object, (int)wParam))
            return 0;
        // The frame is no MDI child: its default is the frame procedure.
        return DefaultFrame(hwnd, message, wParam, lParam);
    case WM_COMMAND:
        RouteControlCommand(object, wParam, lParam, SELECT_TO_LISTBOX, true);
        return DefaultFrame(hwnd, message, wParam, lParam);
    case WM_TIMER:
        if (wParam == TIMER_PROGRESS_DIALOG) {
            g_ProgressDialog.Refresh();
            // Wine raises a clicked frame above its owned windows without
            // telling it: they are put back on top at the next tick.
            KeepOwnedWindowsAbove(hwnd);
        } else {
            g_UiHandlers.UpdateStatusOnTimer((int)wParam);
        }
        return 0;
    case WM_MENUSELECT:
        g_UiHandlers.ShowControlHint(LOWORD(wParam), 1);
        return 0;
    case WM_INITMENUPOPUP:
        if (IsBarMenu(hwnd, (HMENU)wParam))
            s_barMenusOpen++;
        g_UiHandlers.InitMenuPopup((HMENU)wParam);
        return DefaultFrame(hwnd, message, wParam, lParam);
    case WM_UNINITMENUPOPUP:
        if (IsBarMenu(hwnd, (HMENU)wParam) && s_barMenusOpen > 0 && --s_barMenusOpen == 0)
            PostMessageA(hwnd, WM_MENU_CLOSED, 0, 0);
        return DefaultFrame(hwnd, message, wParam, lParam);
    case WM_MENU_CLOSED:
        // Wine's EndMenu finds no menu once its popup is gone; the loop
        // ends on this message, as DefWindowProc ends a menu on Windows.
        if (s_inMenuLoop && s_barMenusOpen == 0)
            PostMessageA(hwnd, WM_CANCELMODE, 0, 0);
        return 0;
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
        s_inMenuLoop = message == WM_ENTERMENULOOP;
        s_barMenusOpen = 0;
        return DefaultFrame(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
        if (MainStatusBar == NULL)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        MainStatusBar->SetHint(NULL);
        return 0;
    case WM_QUERYNEWPALETTE:
        if (object == NULL)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        return g_UiHandlers.OnQueryNewPalette(object);
    case WM_PALETTECHANGED:
        if (object == NULL)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        return g_UiHandlers.OnPaletteChanged(object, FrameObjectOf((HWND)wParam));
    case WM_HOTKEY:
        return 0;
    case WM_WINDOWPOSCHANGED: {
        LRESULT result = DefaultFrame(hwnd, message, wParam, lParam);
        const WINDOWPOS* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (position != NULL && (position->flags & (SWP_NOZORDER | SWP_SHOWWINDOW)) != SWP_NOZORDER)
            KeepOwnedWindowsAbove(hwnd);
        return result;
    }
    }
    if (HandleWorkerMessage(message, wParam, lParam))
        return 0;
    return DefaultFrame(hwnd, message, wParam, lParam);
}
