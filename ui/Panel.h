// The nested panel of a control table (CT_PANEL): a window of the class
// vuzaz_panel that holds a control table of its own, optionally under a
// section header whose button expands and collapses it. The grid engine
// lays its controls out through the GridPanel side.
#pragma once

#include "ui/Control.h"
#include "ui/GridContainers.h"

class PScrollPane;
class PSectionHeader;

class PPanel : public PControl, public GridPanel {
public:
    // page: the tab page the panel lies on (null on a window); caption: the
    // header's text (none: no header). The table is built at once unless
    // its first control exists already.
    PPanel(PFrameWindow* owner, PScrollPane* page, HWND parent, const char* caption, int id, int x, int y, int w,
           int h, const ControlDescriptor* table);
    // Deletes the header and the controls of the table.
    ~PPanel() override;

    // The header follows the panel's width (3 pixels narrower).
    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Show(int) override {}
    void Enable(int) override {}

    bool IsExpanded() override;
    void SetExpanded(bool expanded);
    void BuildContents();
    // The width left for controls on the page that holds the panel.
    int GetWidth() const;

    const ControlDescriptor* Table() override { return table; }
    bool HasHeader() override { return header != nullptr; }
    PScrollPane* Page() override { return page; }
    HDWP& Batch() override { return batch; }

    PSectionHeader* header;
    PScrollPane* page;
    const ControlDescriptor* table;
    HDWP batch;
};
