// Routing shared by the window procedures: control commands by id and
// notification code, trackbar scrolling, and the mouse codes and button
// flags of mouse messages.
#include "ui/WindowProcs.h"

#include <commctrl.h>

#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/SelectionRouting.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/controls/TrackBar.h"

PFrameWindow* PendingShowWindow = NULL;
int PendingShowState = 0;

PFrameWindow* FrameObjectOf(HWND hwnd)
{
    PTypedObject* object = WindowObject(hwnd);
    if (object == NULL || object->typeId != CT_FRAMEWINDOW)
        return NULL;
    return static_cast<PFrameWindow*>(object);
}

namespace {

// A check box, radio button, selection or list box whose row is bound to a
// field reports its click or choice as an edit, with the state it holds (a
// list also its double click), and a bound push, picture or image button
// its press: the binder stores it without looking for the control again.
// False for every other control.
bool ReportBoundChoice(LPARAM lParam, int id, int code)
{
    PTypedObject* object = lParam != 0 ? WindowObject((HWND)lParam) : NULL;
    if (object == NULL || (object->typeId != CT_CHECKBOX && object->typeId != CT_COMBOBOX &&
                           object->typeId != CT_BUTTON && object->typeId != CT_RADIOBUTTON &&
                           object->typeId != CT_BITMAPBUTTON && object->typeId != CT_IMAGEBUTTON &&
                           object->typeId != CT_LISTBOX && object->typeId != CT_COLORSELECTOR))
        return false;
    PControl* control = static_cast<PControl*>(object);
    if (control->hwnd != (HWND)lParam || control->row == NULL || control->row->binding == NULL)
        return false;
    EntryValue value;
    value.source = REPORTED_NUMBER;
    // A swatch's click is its row's press (a colour button opens its
    // chooser); a swatch whose row takes none goes to its button handler.
    if (object->typeId == CT_COLORSELECTOR) {
        value.number = 1;
        return code == BN_CLICKED && g_UiHandlers.EditBoundControl(control, value, 1, 0);
    }
    char text[256] = "";
    if (object->typeId == CT_CHECKBOX || object->typeId == CT_RADIOBUTTON) {
        if (code != BN_CLICKED)
            return false;
        value.number = SendMessageA(control->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    } else if (object->typeId == CT_LISTBOX) {
        if (code != LBN_SELCHANGE && code != LBN_DBLCLK)
            return false;
        const LRESULT index = SendMessageA(control->hwnd, LB_GETCURSEL, 0, 0);
        if (index < 0)
            return true;
        value.source = code == LBN_DBLCLK ? REPORTED_DOUBLE_CLICK : REPORTED_CHOICE;
        value.number = (double)index;
    } else if (object->typeId != CT_COMBOBOX) {
        // A press: the row's hook or its radio choice acts.
        if (code != BN_CLICKED)
            return false;
        value.number = 1;
    } else {
        if (code != CBN_SELCHANGE)
            return false;
        const LRESULT index = SendMessageA(control->hwnd, CB_GETCURSEL, 0, 0);
        if (index < 0)
            return true;
        if (SendMessageA(control->hwnd, CB_GETLBTEXTLEN, index, 0) < (LRESULT)sizeof text)
            SendMessageA(control->hwnd, CB_GETLBTEXT, index, (LPARAM)text);
        value.source = REPORTED_CHOICE;
        value.number = (double)index;
        value.text = text;
    }
    ReportEntryChanged(control, 3, id, value, 1, 0);
    return true;
}

// The row a list or selection box that sent a selection change holds
// chosen (-1: none, or no such box).
int ChosenRow(LPARAM lParam)
{
    PTypedObject* object = lParam != 0 ? WindowObject((HWND)lParam) : NULL;
    if (object != NULL && object->typeId == CT_LISTBOX)
        return (int)SendMessageA((HWND)lParam, LB_GETCURSEL, 0, 0);
    if (object != NULL && object->typeId == CT_COMBOBOX)
        return (int)SendMessageA((HWND)lParam, CB_GETCURSEL, 0, 0);
    return -1;
}

}  // namespace

void RouteControlCommand(PFrameWindow* window, WPARAM wParam, LPARAM lParam,
                         SelectionRoute selection, bool clicks)
{
    int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Formula-parameter controls carry ids beyond 16 bits.
    if (lParam != 0) {
        LONG fullId = GetWindowLongA((HWND)lParam, GWL_ID);
        if (fullId >= 1000000)
            id = fullId;
    }
    const bool menuCommand = id >= MENU_COMMAND_FIRST && id <= MENU_COMMAND_LAST;
    if (!menuCommand && (clicks || code != BN_CLICKED) && ReportBoundChoice(lParam, id, code))
        return;
    switch (code) {
    case 0:
        if (!clicks)
            break;
        if (menuCommand)
            g_UiHandlers.HandleMenuCommand(id);
        else
            g_UiHandlers.ButtonClicked(id);
        break;
    case 1:
        if (clicks && menuCommand)
            g_UiHandlers.HandleMenuCommand(id);
        else if (selection == SELECT_TO_WINDOW)
            OnSelectionChanged(window, id, ChosenRow(lParam));
        else
            g_UiHandlers.ListBoxSelected(id, ChosenRow(lParam));
        break;
    }
}

void ReportListChoice(PControl* list)
{
    if (list != NULL)
        ReportBoundChoice((LPARAM)list->hwnd, list->controlId, LBN_SELCHANGE);
}

void PressControl(PControl* control, int id)
{
    if (control != NULL && ReportBoundChoice((LPARAM)control->hwnd, id, BN_CLICKED))
        return;
    g_UiHandlers.ButtonClicked(id);
}

bool RouteTrackbarScroll(WPARAM wParam, LPARAM lParam)
{
    HWND track = (HWND)lParam;
    PTypedObject* object = WindowObject(track);
    if (object == NULL || (object->typeId != CT_TRACKBAR && object->typeId != CT_NUMBERSLIDER_TRACK))
        return false;
    PTrackBar* trackbar = static_cast<PTrackBar*>(object);
    const int id = trackbar->controlId;
    const int pos = trackbar->GetPos();
    int next;
    switch (LOWORD(wParam)) {
    case TB_LINEUP: next = pos - 1; break;
    case TB_LINEDOWN: next = pos + 1; break;
    case TB_PAGEUP: next = pos - 10; break;
    case TB_PAGEDOWN: next = pos + 10; break;
    case TB_TOP: next = (int)trackbar->minimum; break;
    case TB_BOTTOM: next = (int)trackbar->maximum; break;
    case TB_ENDTRACK:
        // The position stored by the last step or thumb move is set again;
        // the step handler gets the position the bar showed.
        trackbar->SetPos(trackbar->position);
        g_UiHandlers.OnSliderStep(trackbar, id, pos);
        return true;
    case TB_THUMBPOSITION:
    case TB_THUMBTRACK:
        trackbar->position = (short)HIWORD(wParam);
        g_UiHandlers.OnSliderTrack(trackbar, id, trackbar->position, LOWORD(wParam) == TB_THUMBPOSITION);
        return true;
    default:
        return true;
    }
    trackbar->SetPos(next);
    trackbar->position = next;
    g_UiHandlers.OnSliderStep(trackbar, id, next);
    return true;
}

int MouseCodeOf(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE: return 0;
    case WM_LBUTTONDOWN: return 100;
    case WM_MBUTTONDOWN: return 101;
    case WM_RBUTTONDOWN: return 102;
    case WM_LBUTTONUP: return 200;
    case WM_MBUTTONUP: return 201;
    case WM_RBUTTONUP: return 202;
    case WM_LBUTTONDBLCLK: return 1000;
    case WM_MBUTTONDBLCLK: return 1001;
    case WM_RBUTTONDBLCLK: return 1002;
    default: return -1;
    }
}

void StoreMouseButtons(WPARAM keys)
{
    g_Toolkit.mouse.left = (keys & MK_LBUTTON) != 0;
    g_Toolkit.mouse.middle = (keys & MK_MBUTTON) != 0;
    g_Toolkit.mouse.right = (keys & MK_RBUTTON) != 0;
    g_Toolkit.mouse.shift = (keys & MK_SHIFT) != 0;
    g_Toolkit.mouse.control = (keys & MK_CONTROL) != 0;
}

bool RoutePaletteMessage(PFrameWindow* window, UINT message, WPARAM wParam, LRESULT* result)
{
    if (message == WM_QUERYNEWPALETTE) {
        *result = g_UiHandlers.OnQueryNewPalette(window);
        return true;
    }
    if (message == WM_PALETTECHANGED) {
        *result = g_UiHandlers.OnPaletteChanged(window, FrameObjectOf((HWND)wParam));
        return true;
    }
    return false;
}
