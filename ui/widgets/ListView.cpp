// The list view widget, its rows and its sort.
#include "ui/widgets/ListView.h"

#include <commctrl.h>
#include <stdlib.h>
#include <string.h>

#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/controls/ControlProcs.h"

namespace {

// Wraps the system's report view: the constructor creates and subclasses the window, AddColumns
// and AddRow fill it, and SortByColumn reorders it. Each row's record is kept in the rows list and
// its address is stored in the item, which is how CompareRows reaches the texts; a record must
// therefore outlive its item. The window class's own procedure is held here for ListViewProc to
// pass on.
WNDPROC g_ListViewClassProc = NULL;

// LVM_SORTITEMS hands over the rows' records.
int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM column)
{
    return CompareListViewRows(reinterpret_cast<const ListViewRow*>(first)->texts,
                               reinterpret_cast<const ListViewRow*>(second)->texts, (int)column);
}

}  // namespace

ListViewRow::ListViewRow(const char* const* source) : count(0), buffer(40)
{
    // Every slot starts as an empty string, so a sort by a column the row has no text for still
    // gets a valid pointer.
    for (const char*& text : texts)
        text = "";
    int size = 40;
    // First pass: counts the texts and adds up their lengths with terminators, so "ab" and "cde"
    // add 3 and 4 bytes to the starting 40.
    while (source != NULL && source[count] != NULL && count < LIST_VIEW_MAX_TEXTS)
        size += (int)strlen(source[count++]) + 1;
    buffer.Reserve(size);
    // Taken after Reserve, as growing may move the block; the texts point into it, so the buffer
    // must not grow later.
    char* at = static_cast<char*>(buffer.GetData());
    for (int i = 0; i < count && at != NULL; i++) {
        const size_t length = strlen(source[i]);
        memcpy(at, source[i], length + 1);
        texts[i] = at;
        at += length + 1;
    }
}

PListView::PListView(PFrameWindow* ownerWindow, HWND parent, const char* caption, int id, int left, int top, int w,
                     int h, DWORD extraStyle, int* widths)
    : columnWidths(widths), columnCount(0)
{
    HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, caption,
                                  extraStyle | WS_CHILD | WS_VISIBLE | WS_GROUP | LVS_REPORT, left, top, w, h, parent,
                                  (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_LISTVIEW, ownerWindow, id, left, top, w, h, parent, true, true);
    if (hwnd == NULL)
        return;
    SubclassWindow(hwnd, ListViewProc, &g_ListViewClassProc);
    SendMessageA(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
}

PListView::~PListView()
{
    // The widths can be read only while the window exists, so this comes before its release.
    for (int i = 0; i < columnCount && columnWidths != NULL && hwnd != NULL; i++)
        columnWidths[i] = (int)SendMessageA(hwnd, LVM_GETCOLUMNWIDTH, i, 0);
    ReleaseWindowObject();
    DropChildRecord();
    // The records go last because the items hold their addresses.
    rows.DeleteAllNodes();
}

void PListView::AddColumns(const char* const* titles)
{
    int i = 0;
    for (; titles != NULL && titles[i] != NULL; i++) {
        LVCOLUMNA column;
        memset(&column, 0, sizeof column);
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = i == 0 ? 200 : 100;
        column.pszText = const_cast<char*>(titles[i]);
        column.iSubItem = i;
        SendMessageA(hwnd, LVM_INSERTCOLUMNA, i, (LPARAM)&column);
        if (columnWidths != NULL && columnWidths[i] > 0)
            SendMessageA(hwnd, LVM_SETCOLUMNWIDTH, i, columnWidths[i]);
    }
    // Tells the destructor how many entries of the widths array to write.
    columnCount = i;
}

int PListView::AddRow(const char* const* texts)
{
    ListViewRow* row = new ListViewRow(texts);
    rows.Append(row);
    LVITEMA item;
    memset(&item, 0, sizeof item);
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    // The current item count as index puts the row at the end.
    item.iItem = (int)SendMessageA(hwnd, LVM_GETITEMCOUNT, 0, 0);
    item.pszText = const_cast<char*>(row->texts[0]);
    item.lParam = (LPARAM)row;
    const int index = (int)SendMessageA(hwnd, LVM_INSERTITEMA, 0, (LPARAM)&item);
    for (int i = 0; i < row->count; i++) {
        LVITEMA sub;
        memset(&sub, 0, sizeof sub);
        sub.iSubItem = i;
        sub.pszText = const_cast<char*>(row->texts[i]);
        SendMessageA(hwnd, LVM_SETITEMTEXTA, index, (LPARAM)&sub);
    }
    return 0;
}

void PListView::DeleteAllRows()
{
    // The items are removed before the records they point to.
    SendMessageA(hwnd, LVM_DELETEALLITEMS, 0, 0);
    rows.DeleteAllNodes();
}

void PListView::SortByColumn(int column)
{
    // The column travels as the sort parameter and arrives in CompareRows as its third argument.
    SendMessageA(hwnd, LVM_SORTITEMS, (WPARAM)column, (LPARAM)CompareRows);
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Up and down walk the rows, not the focus.
    return CommonControlProc(g_ListViewClassProc, true, hwnd, message, wParam, lParam);
}
