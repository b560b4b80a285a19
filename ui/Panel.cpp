// The nested panel: its window, its header and the table it builds.
#include "ui/Panel.h"

#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/controls/SectionHeader.h"

// Puts an optional section header and a table of controls into one child window. The constructor
// attaches the window first, because header and controls are made as its children, and then lets
// BuildContents hand the table to BuildControls. The destructor removes both before the base class
// part goes. Without a header the panel counts as expanded and SetExpanded does nothing.
PPanel::PPanel(PFrameWindow* ownerWindow, PScrollPane* holder, HWND parent, const char* caption, int id, int left,
               int top, int w, int h, const ControlDescriptor* ownTable)
    : header(NULL), page(holder), table(ownTable), batch(NULL)
{
    HWND window = CreateWindowExA(WS_EX_WINDOWEDGE, "vuzaz_panel", NULL, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                  0, 10, 10, parent, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_PANEL, ownerWindow, id, left, top, w, h, parent, false, false);
    if (window != NULL && caption != NULL && caption[0] != '\0') {
        const int height = GuiFont() != NULL ? GridRound(GuiFont()->charHeight) + 6 : 20;
        header = new PSectionHeader(ownerWindow, window, caption, id, 0, 0, w - 3, height, 1);
    }
    BuildContents();
}

PPanel::~PPanel()
{
    delete header;
    header = NULL;
    DestroyControlTable(table);
}

HDWP PPanel::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    HDWP result = PControl::SetBounds(left, top, w, h, show, enable, hdwp);
    // KEEP_CURRENT is a marker and not a width, so it must not be reduced by 3 and passed on.
    if (header != NULL && w != KEEP_CURRENT)
        header->SetBounds(KEEP_CURRENT, KEEP_CURRENT, w - 3, KEEP_CURRENT, KEEP_CURRENT, KEEP_CURRENT, NULL);
    return result;
}

bool PPanel::IsExpanded()
{
    return header == NULL || header->IsExpanded();
}

void PPanel::SetExpanded(bool expanded)
{
    if (header != NULL)
        header->SetExpanded(expanded);
}

void PPanel::BuildContents()
{
    // The hwnd test covers a window that could not be created: given a null parent, BuildControls
    // would put the controls straight onto the owner window.
    if (hwnd != NULL && table != NULL && (table->variable == NULL || *table->variable == NULL))
        BuildControls(table, owner, hwnd);
}

int PPanel::GetWidth() const
{
    return page != NULL ? page->GetContentWidth() : width;
}
