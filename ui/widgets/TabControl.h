// The tab control over "SysTabControl32". With pages, every tab has a
// scrolling pane with its own control table whose controls exist only while
// the page is shown: selecting a page builds its table and deletes the
// others' (their variables are null meanwhile), and the owner window is
// laid out again. The grid engine sizes the pages (GridTabPages). The
// window's right and bottom 2 pixels are cut off by its region.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "foundation/List.h"
#include "ui/Control.h"
#include "ui/GridContainers.h"

struct ControlDescriptor;
class PScrollPane;

// One tab of a tab control's control table row (the list ends with a null
// caption).
struct TabPageEntry {
    int image;
    int pageIndex;
    const char* caption;
    const ControlDescriptor* table;
};

enum { TAB_PAGE_PANE_ID = 15000 };

class PTabControl : public PControl, public GridTabPages {
public:
    // images: the tabs' image list (null: none); withPages: every tab gets
    // a page.
    PTabControl(PFrameWindow* owner, HWND parent, const char* caption, int controlId, int x, int y, int w, int h,
                HIMAGELIST images, bool withPages);
    // Hides and clears every page, then deletes the panes.
    virtual ~PTabControl();

    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    bool IsActive() override;  // visible, enabled or not

    // A tab at position index with its image (none when visual styles are on
    // and the option UseIconsIfThemed is 0) and, with pages, its pane.
    void AddPage(const char* text, int image, int index, const ControlDescriptor* pageTable);
    // Shows page index (-1: none), building its controls, and deletes the
    // controls of every other page.
    void SelectPage(int index);
    void SetCurSel(int index);
    int GetCurSel() const;
    // The pane of page index, null when none.
    PScrollPane* Page(int index) const;

    // What the grid engine and the builder ask of a tab control.
    PScrollPane* FindPage(int pageIndex) override { return Page(pageIndex); }
    PScrollPane* PageAt(int position) override;
    bool HasPageTables() override { return hasPageTables; }
    void SetPageSize(int w, int h) override { pageWidth = w; pageHeight = h; }
    int PageWidth() override { return pageWidth; }
    int PageHeight() override { return pageHeight; }
    HDWP& Batch() override { return pendingBatch; }

    NodeList pages;  // PScrollPane nodes in the order added
    bool withPages;
    bool hasPageTables;
    int pageWidth, pageHeight;
    HDWP pendingBatch;  // the layout engine's deferred positions, null when none
};

// True while visual styles are in use ("IsAppThemed" of UxTheme.dll; false
// without the library or the function).
bool IsThemed();

LRESULT CALLBACK TabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
