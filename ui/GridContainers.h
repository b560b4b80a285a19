// The two containers a control table nests controls in, as the grid engine
// and the panel builder see them: a tab control whose pages (scroll panes)
// hold controls of their own, and a collapsible panel with a control table
// of its own. The tab-control and panel widgets implement these interfaces
// beside PControl; the engine finds them on a row's control with
// AsGridTabPages and AsGridPanel.
#pragma once

#include <windows.h>

class PControl;
class PScrollPane;
struct ControlDescriptor;

class GridTabPages {
public:
    virtual ~GridTabPages() {}
    // The page with this page index, null when the tab has none.
    virtual PScrollPane* FindPage(int pageIndex) = 0;
    // The pages in their order (null after the last).
    virtual PScrollPane* PageAt(int position) = 0;
    // Whether the pages carry control tables of their own (then the
    // engine measures and places those tables).
    virtual bool HasPageTables() = 0;
    // The page size (the display area of the tab, widened to the pages'
    // rectangle) that the pages' grids are laid out in.
    virtual void SetPageSize(int width, int height) = 0;
    virtual int PageWidth() = 0;
    virtual int PageHeight() = 0;
    // The tab's pending deferred-position batch (null when none).
    virtual HDWP& Batch() = 0;
};

class GridPanel {
public:
    virtual ~GridPanel() {}
    // The panel's own control table.
    virtual const ControlDescriptor* Table() = 0;
    virtual bool IsExpanded() = 0;
    // Whether a collapsed panel keeps a header line.
    virtual bool HasHeader() = 0;
    // The tab page the panel lies on, null when it lies on a window.
    virtual PScrollPane* Page() = 0;
    // The panel's pending deferred-position batch (null when none).
    virtual HDWP& Batch() = 0;
};

// The interfaces of a control, null when it has not got them.
GridTabPages* AsGridTabPages(PControl* control);
GridPanel* AsGridPanel(PControl* control);
