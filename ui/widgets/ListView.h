// The list view widget over "SysListView32" in report view: rows of texts
// in columns. Every row keeps its own copies of its texts, so a click on a
// column header sorts the rows by that column (numbers in columns 2 and 3).
// The column widths live in the caller's array (the control table's
// descriptor): the widget starts from them and writes the user's widths
// back when it goes, so a list built again has them.
#pragma once

#include <windows.h>

#include "foundation/Buffers.h"
#include "foundation/List.h"
#include "ui/Control.h"

// What a list view's control table row carries: null-terminated column
// titles and the widths array (0 keeps a column's default width).
struct ListViewColumns {
    const char* const* titles;
    int* widths;
};

enum { LIST_VIEW_MAX_TEXTS = 10 };

// One row: copies of its texts one after another in one buffer (columns
// beyond its texts read as empty).
class ListViewRow : public ListNode {
public:
    // The first LIST_VIEW_MAX_TEXTS texts of a null-terminated array.
    explicit ListViewRow(const char* const* texts);
    int count;
    GrowBuffer buffer;
    const char* texts[LIST_VIEW_MAX_TEXTS];
};

class PListView : public PControl {
public:
    // columnWidths: the caller's array (null: none, nothing written back).
    PListView(PFrameWindow* owner, HWND parent, const char* caption, int controlId, int x, int y, int w, int h,
              DWORD extraStyle, int* columnWidths);
    virtual ~PListView();

    // Columns 200 (the first) and 100 pixels wide, or the width from the
    // array where it is above 0.
    void AddColumns(const char* const* titles);
    // A row at the end; texts beyond the tenth are left out. Answers 0.
    int AddRow(const char* const* texts);
    void DeleteAllRows();
    // The header click: the rows sorted by column (CompareListViewRows of
    // ui/controls/ControlProcs.h).
    void SortByColumn(int column);

    int* columnWidths;
    int columnCount;
    NodeList rows;
};

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
