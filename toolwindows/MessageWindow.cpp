// The Message Window's side of the message list: the owner-drawn list
// box its table builds, and the refill that shows every message
// as one line with the icon of its type (the list scrolls sideways to the
// widest).
#include "toolwindows/MessageWindow.h"

#include <string.h>

#include "foundation/Messages.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/DockContainer.h"
#include "ui/FrameWindow.h"
#include "ui/ListBox.h"
#include "ui/StatusBar.h"
#include "ui/Toolkit.h"

HWND g_MessageListBox = NULL;

namespace {

// The type icon's column before a line's text (26 pixels) and some room
// after it, so that the last letter is not at the edge.
const int kLineMargin = 34;

// The list box to fill: the one the window built, or one bound from
// outside; a window that has gone since counts as closed.
HWND ListWindow()
{
    if (g_MessageMain.list != NULL)
        g_MessageListBox = g_MessageMain.list->hwnd;
    if (g_MessageListBox != NULL && !IsWindow(g_MessageListBox))
        g_MessageListBox = NULL;
    return g_MessageListBox;
}

}  // namespace

// An error on a window rolled up to its title, or docked below the part
// of the container's pane in sight, or in a collapsed container, would be
// a line nobody sees: the window opens, the container too, and its pane
// scrolls to the window.
void BringMessageWindowIntoSight()
{
    ToolWindowEntry* entry = FindToolWindowEntry(WID_OUTPUT);
    PFrameWindow* window = entry != NULL ? *entry->definition->slot : NULL;
    if (window == NULL || window->hwnd == NULL)
        return;
    PContainer* container = window->windowType == WT_DOCKED ? window->container : NULL;
    if (container == NULL) {
        if (window->IsRolledUp())
            window->Restore(false, false);
        return;
    }
    if (!container->open && g_Toolkit.mainFrame != NULL) {
        container->open = true;
        LayoutMainFrame(g_Toolkit.mainFrame, container->width);
    }
    container->FreezeStack();
    if (window->IsRolledUp())
        window->Restore(false, false);
    container->ScrollIntoView(window);
    container->ThawStack();
}

int FillMessageListBox(bool scrollToEnd)
{
    HWND listBox = ListWindow();
    if (!listBox)
        return 0;
    // Drawn once when filled: a list box that draws itself (and its scroll
    // bar) after every line costs the whole list's drawing per line.
    SendMessageA(listBox, WM_SETREDRAW, FALSE, 0);
    SendMessageA(listBox, LB_RESETCONTENT, 0, 0);
    // The widest line sets how far the list scrolls sideways.
    HDC dc = GetDC(listBox);
    HGDIOBJ font = dc != NULL ? SelectObject(dc, (HFONT)SendMessageA(listBox, WM_GETFONT, 0, 0)) : NULL;
    int widest = 0;
    LockMessageList();
    int lines = 0;
    for (ListNode* node = g_Messages.GetHead(); node; node = node->next) {
        const MessageNode* message = static_cast<MessageNode*>(node);
        const char* text = message->text != NULL ? message->text : "";
        // The row's item data is the message type, whose icon it shows.
        const LRESULT row = SendMessageA(listBox, LB_ADDSTRING, 0, (LPARAM)text);
        SendMessageA(listBox, LB_SETITEMDATA, row, message->type);
        SIZE size;
        if (dc != NULL && GetTextExtentPoint32A(dc, text, lstrlenA(text), &size) && size.cx > widest)
            widest = size.cx;
        lines++;
    }
    UnlockMessageList();
    if (dc != NULL) {
        SelectObject(dc, font);
        ReleaseDC(listBox, dc);
    }
    SendMessageA(listBox, LB_SETHORIZONTALEXTENT, widest + kLineMargin, 0);
    if (scrollToEnd && lines > 0)
        SendMessageA(listBox, LB_SETTOPINDEX, lines - 1, 0);
    SendMessageA(listBox, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listBox, NULL, TRUE);
    return 1;
}

void ShowMessageWindow()
{
    if (!ListWindow())
        OpenToolWindow(WID_OUTPUT);
    FillMessageListBox(true);
    // An error must be seen: the window comes into sight and above the
    // frame. A warning or an information line is added to the list and
    // leaves the window where the user has it.
    if (TakeUnseenError()) {
        BringMessageWindowIntoSight();
        LiftMessageWindow();
    }
}

void LiftMessageWindow()
{
    HWND listBox = ListWindow();
    if (listBox == NULL)
        return;
    HWND window = GetAncestor(listBox, GA_ROOT);
    if (window != NULL)
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void RefreshMessageWindow(Fractal*)
{
    FillMessageListBox(true);
}

void MessageLineClicked(int row, bool doubleClick)
{
    HWND listBox = ListWindow();
    char shown[512] = "";
    if (listBox == NULL || SendMessageA(listBox, LB_GETTEXTLEN, row, 0) >= (LRESULT)sizeof shown ||
        SendMessageA(listBox, LB_GETTEXT, row, (LPARAM)shown) == LB_ERR)
        return;
    intptr_t formula = 0;
    int start = 0, end = 0;
    LockMessageList();
    const MessageNode* message = static_cast<const MessageNode*>(g_Messages.GetAt(row));
    // A line the list shows from before a change it has not been refilled
    // for yet is another message's: the texts must agree.
    if (message != NULL && message->text != NULL && strcmp(message->text, shown) == 0 &&
        message->sourceWindow == WID_COMPILER && message->line > 0 && message->startOffset > 0) {
        formula = message->FormulaRef();
        start = message->startOffset;
        end = message->endOffset < start ? start : message->endOffset;
    }
    UnlockMessageList();
    ShowFormulaPlace(formula, start, end, doubleClick);
}
