// The combo box, its label, its items and the procedures of the combo and
// of the edit child of an editable combo.
#include "ui/controls/ComboBox.h"

#include <string.h>

#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Keyboard.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/controls/ControlProcs.h"
#include "ui/controls/Label.h"

namespace {

// Creates combo boxes with an optional label at the left, fills them, and puts its own window
// procedures in front of the combo's and of the edit child's of an editable one. That edit leads
// back to the same PComboBox, so its keys, hints and reports are handled as the combo's. Each
// procedure takes the keys it needs and hands the rest to the class procedure kept in one of these
// two variables, which all combos share. The label moves, shows and gets its tool tip with the
// combo.
WNDPROC g_ComboClassProc = NULL;
WNDPROC g_ComboEditClassProc = NULL;

HWND CreateCombo(HWND parent, int id, int x, int y, int w, int h, DWORD style)
{
    return CreateWindowExA(WS_EX_CLIENTEDGE, "COMBOBOX", "", style, x, y, w, h, parent, (HMENU)(INT_PTR)id,
                           g_Toolkit.instance, NULL);
}

// The edit child of an editable combo: the child at (1, 1), or the first
// child when that point hits the combo itself.
HWND FindEditChild(HWND combo)
{
    POINT p = {1, 1};
    HWND child = ChildWindowFromPoint(combo, p);
    if (child == NULL || child == combo)
        child = GetWindow(combo, GW_CHILD);
    return child;
}

}  // namespace

PComboBox::PComboBox(PFrameWindow* ownerWindow, HWND parent, const char* labelText, int id, int left, int top,
                     int w, int dropHeight, DWORD style)
    : label(NULL), editWindow(NULL)
{
    HWND parentWindow = parent != NULL ? parent : ownerWindow != NULL ? ownerWindow->hwnd : NULL;
    const bool withLabel = labelText != NULL && labelText[0] != '\0';
    if (withLabel) {
        const int height = GuiFont() != NULL ? (int)(GuiFont()->charHeight + 6) : 20;
        label = CreateOwnerLabel(ownerWindow, parentWindow, labelText, left, top, height, 1);
    }
    // Without a label the constant already has 2 in its low two bits, so a style of 0 makes an
    // editable combo and one ending in 3 a list; with a label those bits come from style alone.
    const DWORD full = style | (withLabel ? 0x50230240 : 0x50230602);
    HWND window = CreateCombo(parentWindow, id, left, top, w, dropHeight, full);
    Attach(window, CT_COMBOBOX, ownerWindow, id, left, top, w, dropHeight, parentWindow, true, true);
    if (window == NULL)
        return;
    SubclassWindow(window, ComboBoxProc, &g_ComboClassProc);
    // CBS_DROPDOWNLIST is 3 and contains the bit of CBS_DROPDOWN, so both low bits are compared; a
    // list has no edit child to take over.
    if ((full & 3) == CBS_DROPDOWN) {
        editWindow = FindEditChild(window);
        if (editWindow != NULL) {
            // With the combo's pointer in its user data the edit resolves to the combo in
            // ControlOfWindow. It is set before the subclassing so that ComboEditProc finds it
            // from its first message.
            SetWindowLongA(editWindow, GWL_USERDATA, (LONG)(LONG_PTR)this);
            SubclassWindow(editWindow, ComboEditProc, &g_ComboEditClassProc);
        }
    }
}

PComboBox::PComboBox(HWND parent, int id, int left, int top, int w, int h, DWORD style)
    : label(NULL), editWindow(NULL)
{
    // A child of its parent like every combo without label.
    HWND window = CreateCombo(parent, id, left, top, w, h, style | 0x50230602);
    Attach(window, CT_COMBOBOX, NULL, id, left, top, w, h, parent, true, false);
    if (window != NULL)
        SubclassWindow(window, ComboBoxProc, &g_ComboClassProc);
}

PComboBox::~PComboBox()
{
    DropChildRecord();
    delete label;
}

HDWP PComboBox::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    HDWP result = SetBoundsEx(left, top, w, h, show, enable, hdwp, 0);
    // The label is placed from the members x and y, since left and top may be KEEP_CURRENT. It
    // ends 2 pixels before the combo: x 100 and a label 60 wide give 38. The handle just answered
    // is passed on because a deferred move may return a new one.
    if (label != NULL)
        result = MoveOwnerLabel(label, x - label->width - 2, y + 4, show, result);
    return result;
}

void PComboBox::Show(int visible)
{
    PControl::Show(visible);
    if (label != NULL)
        label->Show(visible);
}

void PComboBox::SetToolTip(const char* text)
{
    PControl::SetToolTip(text);
    if (label != NULL)
        label->SetToolTip(text);
}

int PComboBox::AddString(const char* text)
{
    return (int)SendMessageA(hwnd, CB_ADDSTRING, 0, (LPARAM)(text != NULL ? text : ""));
}

void PComboBox::AddStrings(const char* const* items)
{
    int count = 0, bytes = 0;
    for (const char* const* item = items; item != NULL && *item != NULL; item++) {
        count++;
        // Five bytes over each text's length cover its final null with some to spare: "One" and
        // "Three" reserve 8 + 10 = 18.
        bytes += (int)strlen(*item) + 5;
    }
    // A null array ends here too, so the loop below may read *items.
    if (count == 0)
        return;
    SendMessageA(hwnd, CB_INITSTORAGE, count, bytes);
    for (; *items != NULL; items++)
        AddString(*items);
}

void PComboBox::ResetContent()
{
    SendMessageA(hwnd, CB_RESETCONTENT, 0, 0);
}

void PComboBox::SetCurSel(int index)
{
    SendMessageA(hwnd, CB_SETCURSEL, index, 0);
}

int PComboBox::GetCurSel()
{
    return (int)SendMessageA(hwnd, CB_GETCURSEL, 0, 0);
}

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PControl* combo = ControlOfWindow(hwnd);
    if (combo == NULL)
        return PassOn(g_ComboClassProc, hwnd, message, wParam, lParam);
    if (UseControlKey(combo, message, wParam))
        return 0;
    if (message == WM_CHAR && wParam == '\t') {
        if (PKeyboard::IsShiftDown())
            FocusPreviousControl(combo->owner, hwnd);
        else
            FocusNextControl(combo->owner, hwnd);
        return 0;
    }
    EscapeToOwnerWindow(combo, message, wParam);
    ShowHintOnMove(hwnd, message);
    return PassOn(g_ComboClassProc, hwnd, message, wParam, lParam);
}

// An editable combo box reports the text of its edit field.
static void ReportComboText(PControl* combo, HWND edit, int id)
{
    // Room for 1000 characters and the null; GetWindowTextA cuts a longer text.
    char text[1001] = "";
    GetWindowTextA(edit, text, sizeof text);
    EntryValue value;
    value.source = REPORTED_TEXT;
    value.text = text;
    ReportEntryChanged(combo, 2, id, value, 1, 0);
}

LRESULT CALLBACK ComboEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PControl* combo = ControlOfWindow(hwnd);
    if (combo == NULL)
        return PassOn(g_ComboEditClassProc, hwnd, message, wParam, lParam);
    // The combo window stands for its edit in the owner's tab order.
    if (HandleFocusKeys(combo->owner, combo->hwnd, message, wParam, false))
        return 0;
    const int id = combo->controlId;
    switch (message) {
    case WM_KILLFOCUS: {
        // The edit finishes losing the focus before the report runs, and the class's answer is
        // kept for the return.
        LRESULT result = PassOn(g_ComboEditClassProc, hwnd, message, wParam, lParam);
        ReportComboText(combo, hwnd, id);
        return result;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (UseControlKey(combo, message, wParam))
            return 0;
        break;
    case WM_CHAR:
        // Moving the focus to the owner window sends this edit WM_KILLFOCUS, so Escape reports the
        // text as well.
        if (wParam == 27)
            EscapeToOwnerWindow(combo, message, wParam);
        else if (wParam == '\r')
            ReportComboText(combo, hwnd, id);
        break;
    case WM_MOUSEMOVE:
        // The hint is looked up by window id, and the control's id belongs to the combo, not to
        // its edit.
        ShowHintOnMove(combo->hwnd, message);
        break;
    }
    return PassOn(g_ComboEditClassProc, hwnd, message, wParam, lParam);
}
