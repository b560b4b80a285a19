// The shared steps of the control window procedures and the small window
// operations: moving a pane's children, sorting list-view rows and the
// indentation of the text editors.
#include "ui/controls/ControlProcs.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/UiHandlers.h"

PControl* ControlOfWindow(HWND hwnd)
{
    PTypedObject* object = WindowObject(hwnd);
    if (object == NULL || object->typeId < CT_FIRST_CONTROL || object->typeId > CT_LAST_CONTROL)
        return NULL;
    return static_cast<PControl*>(object);
}

void ShowHintOnMove(HWND hwnd, UINT message)
{
    if (message == WM_MOUSEMOVE)
        g_UiHandlers.ShowControlHint((int)GetWindowLongA(hwnd, GWL_ID), 2);
}

bool UseControlKey(PControl* control, UINT message, WPARAM key)
{
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN)
        return false;
    return g_UiHandlers.HandleControlKey(control->GetOwner(), (int)key);
}

bool EscapeToOwnerWindow(PControl* control, UINT message, WPARAM key)
{
    if (message != WM_CHAR || key != 27)
        return false;
    PFrameWindow* owner = control->GetOwner();
    if (owner != NULL && owner->hwnd != NULL)
        SetFocus(owner->hwnd);
    return true;
}

LRESULT PassOn(WNDPROC kept, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hwnd) || kept == NULL)
        return 0;
    return CallWindowProcA(kept, hwnd, message, wParam, lParam);
}

LRESULT CommonControlProc(WNDPROC kept, bool noArrows, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PControl* control = ControlOfWindow(hwnd);
    if (control != NULL) {
        HandleFocusKeys(control->GetOwner(), hwnd, message, wParam, noArrows);
        if (UseControlKey(control, message, wParam))
            return 0;
        EscapeToOwnerWindow(control, message, wParam);
    }
    return PassOn(kept, hwnd, message, wParam, lParam);
}

namespace {

struct ChildMove {
    HDWP batch;
    HWND pane;
    int dx, dy;
};

BOOL CALLBACK MoveOneChild(HWND child, LPARAM data)
{
    ChildMove* move = reinterpret_cast<ChildMove*>(data);
    // A hidden child moves too: shown again, it is where the others are.
    if (GetParent(child) != move->pane)
        return TRUE;
    WINDOWPLACEMENT placement;
    memset(&placement, 0, sizeof(placement));
    placement.length = sizeof(placement);
    GetWindowPlacement(child, &placement);
    // Each child paints itself anew where it lands. The batch moves one
    // window after the other, and the pixels a window's move copies may
    // already be its neighbour's, moved there a moment before: rows of
    // one docked window showed in the next one's place after a wheel turn.
    move->batch = DeferWindowPos(move->batch, child, NULL, placement.rcNormalPosition.left + move->dx,
                                 placement.rcNormalPosition.top + move->dy, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS);
    return move->batch != NULL;
}

}  // namespace

void MoveChildWindows(HWND pane, int dx, int dy)
{
    ChildMove move = {BeginDeferWindowPos(10), pane, dx, dy};
    if (move.batch == NULL)
        return;
    EnumChildWindows(pane, MoveOneChild, (LPARAM)&move);
    if (move.batch != NULL)
        EndDeferWindowPos(move.batch);
}

int CompareListViewRows(const char* const* row1, const char* const* row2, int column)
{
    int result;
    if (column == 2 || column == 3) {
        int a = 0, b = 0;
        sscanf(row1[column], "%d", &a);
        sscanf(row2[column], "%d", &b);
        result = a > b ? -1 : a < b ? 1 : 0;
    } else {
        result = strcmp(row1[column], row2[column]);
    }
    if (result == 0)
        result = strcmp(row1[0], row2[0]);
    return result;
}

int RichEditIndentation(const char* text, char* out, int size)
{
    int length = (int)strlen(text);
    // The break just typed (CR, or CR LF) ends the text; the line before
    // it starts after the break that precedes it.
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n'))
        length--;
    int start = 0;
    for (int i = length - 1; i >= 0; i--)
        if (text[i] == '\r' || text[i] == '\n') {
            start = i + 1;
            break;
        }
    int width = 0;
    for (int i = start; i < length && (text[i] == ' ' || text[i] == '\t'); i++)
        width += text[i] == '\t' ? 3 : 1;
    return BuildIndentation(width, 3, out, size);
}

int IndentationWidth(const char* line, int tabWidth)
{
    int width = 0;
    for (const unsigned char* c = (const unsigned char*)line; *c; c++) {
        if (*c == ' ')
            width += 1;
        else if (*c == '\t')
            width += tabWidth;
        else if (*c >= 32)
            break;
    }
    return width;
}

int BuildIndentation(int width, int tabWidth, char* out, int size)
{
    int n = 0;
    if (tabWidth > 0)
        for (; width >= tabWidth && n < size - 1; width -= tabWidth)
            out[n++] = '\t';
    for (; width > 0 && n < size - 1; width--)
        out[n++] = ' ';
    out[n] = '\0';
    return n;
}

int OutdentedWidth(int previousWidth, int tabWidth)
{
    if (tabWidth <= 0)
        return 0;
    const int width = tabWidth * ((previousWidth - 1) / tabWidth);
    return width < 0 ? 0 : width;
}
