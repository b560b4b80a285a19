// The tab control and its pages.
#include "ui/widgets/TabControl.h"

#include "files/settings/Settings.h"
#include "ui/ChildSizing.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/controls/ControlProcs.h"

namespace {

WNDPROC g_TabControlClassProc = NULL;

void CutRegion(HWND hwnd, int w, int h)
{
    SetWindowRgn(hwnd, CreateRectRgn(0, 0, w - 2, h - 2), TRUE);
}

// The formula-parameter controls of the panels on a formula window's tab
// pages go before the pages change.
void ClearFormulaSlots(int tabId)
{
    struct Slots {
        int tab, panel, first, last;
    };
    static const Slots kSlots[] = {{1002, 14, 0, 3}, {1201, 16, 0, 2}, {2401, 18, 1, 2}};
    for (const Slots& s : kSlots)
        if (s.tab == tabId)
            for (int slot = s.first; slot <= s.last; slot++)
                g_UiHandlers.ClearFormulaSlotControls(s.panel, slot);
}

bool TableBuilt(const ControlDescriptor* table)
{
    return table != NULL && table->type != 0 && table->variable != NULL && *table->variable != NULL;
}

}  // namespace

bool IsThemed()
{
    static HMODULE theme = LoadLibraryA("UxTheme.dll");
    if (theme == NULL)
        return false;
    typedef BOOL(WINAPI * IsAppThemedFunction)();
    IsAppThemedFunction isAppThemed = (IsAppThemedFunction)(void*)GetProcAddress(theme, "IsAppThemed");
    return isAppThemed != NULL && isAppThemed() != FALSE;
}

PTabControl::PTabControl(PFrameWindow* ownerWindow, HWND parent, const char* caption, int id, int left, int top,
                         int w, int h, HIMAGELIST images, bool pagesWanted)
    : withPages(pagesWanted), hasPageTables(false), pageWidth(0), pageHeight(0), pendingBatch(NULL)
{
    // Its notifications are told apart by the window's object; the id is
    // its row's, as for every other control.
    HWND window = CreateWindowExA(0, WC_TABCONTROLA, caption,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | TCS_MULTILINE | TCS_HOTTRACK, left, top,
                                  w, h, parent, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_TABCONTROL, ownerWindow, id, left, top, w, h, parent, true, true);
    if (hwnd == NULL)
        return;
    CutRegion(hwnd, w, h);
    SubclassWindow(hwnd, TabControlProc, &g_TabControlClassProc);
    if (images != NULL)
        SendMessageA(hwnd, TCM_SETIMAGELIST, 0, (LPARAM)images);
}

PTabControl::~PTabControl()
{
    SelectPage(-1);
    ReleaseWindowObject();
    DropChildRecord();
    pages.DeleteAllNodes();
}

HDWP PTabControl::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    HDWP result = SetBoundsEx(left, top, w, h, show, enable, hdwp, 0);
    CutRegion(hwnd, width, height);
    return result;
}

bool PTabControl::IsActive()
{
    return IsWindowVisible(hwnd) != FALSE;
}

void PTabControl::AddPage(const char* text, int image, int index, const ControlDescriptor* pageTable)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text);
    if (!(IsThemed() && UseIconsIfThemed == 0)) {
        item.mask |= TCIF_IMAGE;
        item.iImage = image;
    }
    SendMessageA(hwnd, TCM_INSERTITEMA, index, (LPARAM)&item);
    if (pageTable != NULL)
        hasPageTables = true;
    if (!withPages)
        return;
    PScrollPane* pane = new PScrollPane(hwnd, owner, TAB_PAGE_PANE_ID, index);
    pane->pageTable = pageTable;
    pages.Append(pane);
    RECT area = {0, 0, width, height};
    SendMessageA(hwnd, TCM_ADJUSTRECT, FALSE, (LPARAM)&area);
    for (ListNode* n = pages.GetHead(); n != NULL; n = n->next) {
        PScrollPane* page = static_cast<PScrollPane*>(n);
        page->x = area.left - 2;
        page->y = area.top;
        page->width = area.right - area.left + 1;
        page->height = area.bottom - area.top + 1;
        SetWindowPos(page->hwnd, HWND_BOTTOM, page->x, page->y, page->width, page->height, SWP_NOACTIVATE);
    }
}

PScrollPane* PTabControl::Page(int index) const
{
    for (ListNode* n = pages.GetHead(); n != NULL; n = n->next)
        if (static_cast<PScrollPane*>(n)->pageIndex == index)
            return static_cast<PScrollPane*>(n);
    return NULL;
}

PScrollPane* PTabControl::PageAt(int position)
{
    return static_cast<PScrollPane*>(pages.GetAt(position));
}

void PTabControl::SelectPage(int index)
{
    ClearFormulaSlots(controlId);
    // While a page is built and laid out the tab control draws nothing and
    // the page before stays on the screen; then it draws once, whole. The
    // page itself is shown before its controls are made, as they expect,
    // but drawn as each control came it painted piece by piece, for a
    // second and more on a busy machine.
    PScrollPane* chosen = Page(index);
    const bool holdDrawing = chosen != NULL && chosen->pageTable != NULL &&
                             !TableBuilt(static_cast<const ControlDescriptor*>(chosen->pageTable)) &&
                             (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    // The window's own switch: the tab control's class takes WM_SETREDRAW
    // for its row of tabs alone, and its pages would still draw.
    if (holdDrawing)
        DefWindowProcA(hwnd, WM_SETREDRAW, FALSE, 0);
    bool built = false;
    for (ListNode* n = pages.GetHead(); n != NULL; n = n->next) {
        PScrollPane* page = static_cast<PScrollPane*>(n);
        if (page->pageIndex != index)
            continue;
        ShowWindow(page->hwnd, SW_SHOWNORMAL);
        const ControlDescriptor* table = static_cast<const ControlDescriptor*>(page->pageTable);
        if (table != NULL && !TableBuilt(table)) {
            BuildControls(table, owner, page->hwnd);
            built = true;
        }
    }
    if (hwnd != NULL)
        SendMessageA(hwnd, TCM_SETCURSEL, index, 0);
    for (ListNode* n = pages.GetHead(); n != NULL; n = n->next) {
        PScrollPane* page = static_cast<PScrollPane*>(n);
        if (page->pageIndex == index)
            continue;
        ShowWindow(page->hwnd, SW_HIDE);
        DestroyControlTable(static_cast<const ControlDescriptor*>(page->pageTable));
    }
    if (built && owner != NULL && owner->hwnd != NULL) {
        RECT client;
        GetClientRect(owner->hwnd, &client);
        ResizeWindowContents(owner, client.right, client.bottom);
    }
    if (holdDrawing) {
        DefWindowProcA(hwnd, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(hwnd, NULL, NULL, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

void PTabControl::SetCurSel(int index)
{
    SendMessageA(hwnd, TCM_SETCURSEL, index, 0);
}

int PTabControl::GetCurSel() const
{
    return (int)SendMessageA(hwnd, TCM_GETCURSEL, 0, 0);
}

LRESULT CALLBACK TabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CommonControlProc(g_TabControlClassProc, false, hwnd, message, wParam, lParam);
}
