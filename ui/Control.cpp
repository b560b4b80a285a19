// The control base: bounds, visibility, tooltips and the binding of a
// widget's window to its object and its owner.
#include "ui/Control.h"

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/controls/NumberText.h"

// Ties a PControl to its Win32 window. The constructor makes no window; Attach takes one, stores
// the object's address in it and may append a child record to the owner's list. SetBoundsEx
// rereads the real placement before applying a change, so the stored rectangle catches up with
// moves made elsewhere. A widget's destructor unbinds the window first and drops the record, after
// which the base destructor removes the tooltip and destroys the window. The remaining functions
// handle text, scrolling, type names and the heights of owner-drawn lists.
PControl::PControl()
    : hwnd(NULL),
      owner(NULL),
      controlId(0),
      x(0),
      y(0),
      width(0),
      height(0),
      parentHwnd(NULL),
      toolTipRegistered(false),
      childRecord(NULL)
{
}

PControl::~PControl()
{
    // The tooltip control finds a tool by hwnd and uId together, so both must equal what
    // SetToolTip passed, and the tool goes before its window does.
    if (toolTipRegistered && hwnd != NULL && g_ToolTipWindow != NULL) {
        TOOLINFOA info;
        memset(&info, 0, sizeof(info));
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        info.hwnd = parentHwnd;
        info.uId = (UINT_PTR)hwnd;
        SendMessageA(g_ToolTipWindow, TTM_DELTOOLA, 0, (LPARAM)&info);
    }
    if (hwnd != NULL)
        DestroyWindow(hwnd);
    hwnd = NULL;
}

void PControl::Attach(HWND window, int type, PFrameWindow* ownerWindow, int id, int left, int top,
                      int w, int h, HWND parent, bool sendFont, bool registerRecord)
{
    hwnd = window;
    typeId = type;
    owner = ownerWindow;
    controlId = id;
    x = left;
    y = top;
    width = w;
    height = h;
    parentHwnd = parent;
    // With a null window the identity and rectangle are kept, but nothing is bound and no child
    // record is made.
    if (hwnd == NULL)
        return;
    SetWindowLongA(hwnd, GWL_USERDATA, (LONG)(LONG_PTR)this);
    if (sendFont && GuiFont() != NULL && GuiFont()->hFont != NULL)
        SendMessageA(hwnd, WM_SETFONT, (WPARAM)GuiFont()->hFont, TRUE);
    if (registerRecord && owner != NULL)
        childRecord = RegisterChildRecord(owner, hwnd);
}

void PControl::DropChildRecord()
{
    if (owner != NULL)
        UnregisterChildRecord(owner, childRecord);
    // Clearing the pointer makes a second call harmless, since UnregisterChildRecord ignores null.
    childRecord = NULL;
}

void PControl::ReleaseWindowObject()
{
    if (hwnd != NULL)
        SetWindowLongA(hwnd, GWL_USERDATA, 0);
}

void SubclassWindow(HWND hwnd, WNDPROC procedure, WNDPROC* kept)
{
    LONG previous = SetWindowLongA(hwnd, GWL_WNDPROC, (LONG)(LONG_PTR)procedure);
    // The kept pointer is shared by a whole class. If a window were subclassed twice, overwriting
    // it would store the subclass procedure itself, and forwarding messages to it would recurse
    // without end.
    if (*kept == NULL)
        *kept = (WNDPROC)(LONG_PTR)previous;
}

void GetWindowPlacementRect(HWND hwnd, RECT* rect)
{
    WINDOWPLACEMENT placement;
    memset(&placement, 0, sizeof(placement));
    placement.length = sizeof(placement);
    // The normal position is the restored rectangle, even while the window is minimized or
    // maximized. A null window or a failed call gives an empty rectangle.
    if (hwnd == NULL || !GetWindowPlacement(hwnd, &placement)) {
        SetRectEmpty(rect);
        return;
    }
    *rect = placement.rcNormalPosition;
}

HDWP PControl::SetBoundsEx(int newX, int newY, int w, int h, int show, int enable, HDWP hdwp,
                           UINT extraFlags)
{
    RECT current;
    GetWindowPlacementRect(hwnd, &current);
    x = current.left;
    y = current.top;
    width = current.right - current.left;
    height = current.bottom - current.top;

    UINT flags = 0;
    // A control at (10, 20) sized 100 by 30 and asked for (10, 20, 100, 50) gets SWP_NOMOVE but
    // not SWP_NOSIZE. A KEEP_CURRENT argument leaves its flag unset, which does no harm because
    // the current value is filled in below.
    if (newX != KEEP_CURRENT && newY != KEEP_CURRENT && newX == x && newY == y)
        flags = SWP_NOMOVE;
    if (w != KEEP_CURRENT && h != KEEP_CURRENT && w == width && h == height)
        flags |= SWP_NOSIZE;
    // With nothing to change the control is just repainted, and the batch handle goes back
    // untouched so the caller can continue with it.
    if (flags == (SWP_NOMOVE | SWP_NOSIZE) && show == KEEP_CURRENT && enable == KEEP_CURRENT) {
        InvalidateRect(hwnd, NULL, TRUE);
        return hdwp;
    }

    if (newX != KEEP_CURRENT)
        x = newX;
    if (newY != KEEP_CURRENT)
        y = newY;
    if (w != KEEP_CURRENT)
        width = w;
    if (h != KEEP_CURRENT)
        height = h;
    flags |= SWP_NOZORDER | SWP_NOACTIVATE;
    if (show != KEEP_CURRENT)
        flags |= show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;

    HDWP result = NULL;
    // DeferWindowPos may return a different handle, so the caller must go on with the returned
    // one. On failure it gives null, and the window is then placed directly below.
    if (hdwp != NULL)
        result = DeferWindowPos(hdwp, hwnd, NULL, x, y, width, height, flags | extraFlags);
    if (result == NULL) {
        // The immediate path always applies size and position and never
        // touches the visibility.
        SetWindowPos(hwnd, NULL, x, y, width, height, extraFlags | SWP_NOZORDER);
        InvalidateRect(hwnd, NULL, TRUE);
    }
    // Both sides are reduced to bool because any nonzero value means enabled; EnableWindow is
    // called just when the state differs.
    if (enable != KEEP_CURRENT && (IsWindowEnabled(hwnd) != 0) != (enable != 0))
        EnableWindow(hwnd, enable != 0);
    return result;
}

HDWP PControl::SetBounds(int newX, int newY, int w, int h, int show, int enable, HDWP hdwp)
{
    return SetBoundsEx(newX, newY, w, h, show, enable, hdwp, 0);
}

void PControl::Show(int visible)
{
    ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE);
}

void PControl::Enable(int enabled)
{
    EnableWindow(hwnd, enabled != 0);
}

bool PControl::IsActive()
{
    // IsWindowVisible also checks the parents, so a control on a hidden panel is not active even
    // if it was shown itself.
    return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

void PControl::SetFocus()
{
    ::SetFocus(hwnd);
}

PFrameWindow* PControl::GetOwner()
{
    return owner;
}

bool PControl::Contains(PControl* control)
{
    return control == this;
}

void PControl::SetToolTipRect(int left, int top, int right, int bottom, const char* text)
{
    char* escaped = EscapeToolTipText(text);
    TOOLINFOA info;
    memset(&info, 0, sizeof(info));
    // The V1 size leaves out the later members of TOOLINFOA, so older common controls accept the
    // structure too.
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = hwnd;
    // Here the tool is a rectangle in the control's own client area, not a whole window, so hwnd
    // is the control and uId a plain number.
    info.uId = 0;
    SetRect(&info.rect, left, top, right, bottom);
    info.lpszText = escaped;
    SendMessageA(g_ToolTipWindow, TTM_ADDTOOLA, 0, (LPARAM)&info);
    toolTipRegistered = true;
    free(escaped);
}

void PControl::SetToolTip(const char* text)
{
    char* escaped = EscapeToolTipText(text);
    TOOLINFOA info;
    memset(&info, 0, sizeof(info));
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = parentHwnd;
    info.uId = (UINT_PTR)hwnd;
    info.lpszText = escaped;
    // Once the flag is set just the text is replaced, for the tool with this hwnd and uId.
    if (!toolTipRegistered) {
        SendMessageA(g_ToolTipWindow, TTM_ADDTOOLA, 0, (LPARAM)&info);
        toolTipRegistered = true;
    } else {
        SendMessageA(g_ToolTipWindow, TTM_UPDATETIPTEXTA, 0, (LPARAM)&info);
    }
    free(escaped);
}

int GetVerticalScrollPos(HWND window)
{
    SCROLLINFO info;
    // The cleared structure makes the answer 0 when the window has no scroll bar to read.
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    GetScrollInfo(window, SB_VERT, &info);
    return info.nPos;
}

int PControl::GetVScrollPos()
{
    return GetVerticalScrollPos(hwnd);
}

void PControl::SetVScrollPos(int position)
{
    SCROLLINFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    // SIF_POS alone leaves range and page as they are; Windows limits the position to them.
    info.fMask = SIF_POS;
    info.nPos = position < 0 ? 0 : position;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

ChildRecord* RegisterChildRecord(PFrameWindow* owner, HWND hwnd)
{
    ChildRecord* record = new ChildRecord;
    record->hwnd = hwnd;
    owner->childRecords.Append(record);
    return record;
}

void UnregisterChildRecord(PFrameWindow* owner, ChildRecord* record)
{
    if (record == NULL)
        return;
    // The record must leave the list before it is deleted, or the list would keep a dangling node.
    owner->childRecords.Remove(record);
    delete record;
}

void EmptySlot(int) {}

const char* ControlClassName(int typeId)
{
    // The list in the header expands to one case per row, so a new type is added there alone, and
    // two rows with the same value do not compile. An id without a row, such as 1003, gives "?".
    switch (typeId) {
#define CONTROL_TYPE_NAME(name, value, className) \
    case value:                                   \
        return className;
        CONTROL_TYPES(CONTROL_TYPE_NAME)
#undef CONTROL_TYPE_NAME
    }
    return "?";
}

const char* ControlTypeName(int typeId)
{
    switch (typeId) {
#define CONTROL_TYPE_ID_NAME(name, value, className) \
    case value:                                      \
        return #name;
        CONTROL_TYPES(CONTROL_TYPE_ID_NAME)
#undef CONTROL_TYPE_ID_NAME
    }
    return "?";
}

char* EscapeToolTipText(const char* text)
{
    if (text == NULL)
        text = "";
    size_t length = strlen(text);
    char* copy = static_cast<char*>(malloc(length + 10));
    memcpy(copy, text, length + 1);
    // "\n" and "\r" are two characters, as is CR LF: those are replaced in
    // place. "\t" becomes one TAB and the rest moves left.
    for (;;) {
        // Each replacement removes a backslash, so searching again from the start comes to an end.
        char* at = strstr(copy, "\\n");
        if (at == NULL)
            at = strstr(copy, "\\r");
        if (at == NULL)
            break;
        at[0] = '\r';
        at[1] = '\n';
    }
    for (char* at = strstr(copy, "\\t"); at != NULL; at = strstr(copy, "\\t")) {
        at[0] = '\t';
        // The count includes the terminating zero: the four characters a\tb become three, and the
        // zero moves along.
        memmove(at + 1, at + 2, strlen(at + 2) + 1);
    }
    return copy;
}

int OwnerDrawItemHeight(int controlId, float charHeight)
{
    // Rounds to the nearest pixel: 15.6 gives 16, so list 204 gets 19 and list 2701 gets 24, its
    // minimum.
    const int h = (int)(charHeight + 0.5f);
    switch (controlId) {
    case 204: case 205: case 1911:
        return h + 3;
    case 461: case 2220:
        return 17;
    case 1044: case 1259:
        return 23;
    case 1152: case 2611:
        return 24;
    case 2701:  // the render-job list: two lines per job
        return h + 6 < 24 ? 24 : h + 6;
    default:
        return 0;
    }
}

bool MeasureOwnerDrawItem(int controlId, MEASUREITEMSTRUCT* measureItem)
{
    float charHeight = GuiFont() != NULL ? GuiFont()->charHeight : 0.0f;
    int height = OwnerDrawItemHeight(controlId, charHeight);
    // Zero means the id has no fixed height; itemHeight is then left as it came.
    if (height == 0)
        return false;
    measureItem->itemHeight = height;
    return true;
}

void PControl::SetText(const char* text)
{
    SendMessageA(hwnd, WM_SETTEXT, 0, (LPARAM)(text != NULL ? text : ""));
}

void PControl::SetWindowText(const char* text)
{
    ::SetWindowTextA(hwnd, text != NULL ? text : "");
}

void PControl::GetText(char* buffer)
{
    // The buffer reads as empty even if the window does not answer.
    buffer[0] = '\0';
    SendMessageA(hwnd, WM_GETTEXT, TEXT_BUFFER_SIZE, (LPARAM)buffer);
}

char* PControl::GetTextCopy()
{
    const int length = (int)SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
    // The length excludes the terminating zero while WM_GETTEXT counts it: "abc" gives 3, so 4 is
    // passed and 5 zeroed bytes are allocated.
    char* copy = static_cast<char*>(calloc(length + 2, 1));
    SendMessageA(hwnd, WM_GETTEXT, length + 1, (LPARAM)copy);
    return copy;
}

void PControl::SetTextInt(int n)
{
    char text[16];
    snprintf(text, sizeof(text), "%d", n);
    ::SetWindowTextA(hwnd, text);
}

int PControl::GetTextInt()
{
    char* text = GetTextCopy();
    int n = 0;
    // sscanf stops at the first character that does not fit, so "12px" gives 12 and "3.9" gives 3.
    if (sscanf(text, "%d", &n) != 1)
        n = 0;
    free(text);
    return n;
}

void PControl::SetTextFixed(double x, int decimals)
{
    // The largest double has 309 digits before the point, so sign, point and 16 decimals still
    // fit.
    char text[400];
    snprintf(text, sizeof(text), decimals < 0 ? "%+.*lf" : "%.*lf", decimals < 0 ? 16 : decimals, x);
    std::string shown = text;
    if (decimals < 0)
        StripTrailingZeros(shown);
    ::SetWindowTextA(hwnd, shown.c_str());
}
