// The page objects of the parameter windows: each knows its window's tab
// control, the tab it shows and how to fill that tab from the current
// fractal. One object per fractal type lives for the whole run, so the
// shown tab survives closing and reopening the window.
#pragma once

#include "foundation/Seam.h"

class Fractal;
class PControl;

struct BindingList;
struct ControlDescriptor;

class ParameterPage {
public:
    // fill fills tab n from a fractal of the page's type (the tab is shown
    // already); null: the window's bound rows show it.
    ParameterPage(int windowId, PControl* const* tab, int fractalType, void (*fill)(Fractal* fractal, int n)) :
        windowId(windowId), tab(tab), fractalType(fractalType), fill(fill)
    {
    }
    // Shows the current tab again when the fractal has the page's type and
    // the page's tab control exists.
    void Refresh(Fractal* fractal);
    // Makes tab n the current one and fills it.
    void ShowTab(Fractal* fractal, int n);
    // The window's tab control, null while the window (or its table) is
    // not built.
    PControl* TabControl() const;

    const int windowId;
    // The variable of the tab control's row: the control while it exists.
    PControl* const* const tab;
    const int fractalType;
    void (*const fill)(Fractal* fractal, int n);
    int currentTab = 0;
};

// What a fractal type's folder toolwindows/<room>/ gives the program of its
// parameter window: the page (window id, tab control, tab filler), its
// tables' layout unit, the binding list of its tables, the rows of its area page and its page's own
// buttons. The tool-window list (ToolWindowList.h) names the rows by type.
struct ParameterWindowRow {
    ParameterPage* page;
    // Its control tables, grids and window (null: they are in a unit it
    // shares with other windows, which Layouts.cpp lists).
    const struct LayoutUnit* tables;
    const BindingList* bindings;
    // The rows of its "&Area" page (tab 0); null: it has none.
    const ControlDescriptor* area;
    // The id of its tab control, which reports the tab chosen.
    int tabId;
    // A tab chosen without a current fractal is ignored (true), or only
    // remembered and shown.
    bool tabsNeedFractal;
    // Handles a button of its pages that no row binds; false for an id
    // that is not its own (null: none).
    bool (*pageButton)(int id);
};

#define TOOL_WINDOW(...)
#define PARAMETER_WINDOW(type, room, ...)  \
    extern ParameterPage g_##room##Page;   \
    extern const ParameterWindowRow g_##room##Window;
#include "toolwindows/ToolWindowList.h"
#undef PARAMETER_WINDOW
#undef TOOL_WINDOW

// The rows of every parameter window, in the order of the tool-window
// list; the count in *count.
const ParameterWindowRow* const* ParameterWindowRows(int* count);
// The row of the window whose tab control has the id; null for none.
const ParameterWindowRow* ParameterWindowOfTab(int tabId);

// The page of a fractal type, null for types without one.
ParameterPage* PageOfType(int fractalType);
// The page shown in a window, null for a window that is no type's
// parameter window; true for the window of a type's page.
ParameterPage* PageOfWindow(int windowId);
bool IsParameterWindow(int windowId);

// The refresh function of the parameter windows: the page of the
// fractal's type, the layer list for a layered fractal.
void RefreshParameterWindow(Fractal* fractal);
// What the pages of the types share. A row's control is enabled or not,
// where it exists; a fractal of an animation folder keeps its structure
// (formulas, lists), so the controls that change it are disabled there.
void EnableRow(PControl* control, bool on);
bool InAnimationFolder(const Fractal* fractal);
// What a slot's page shows as its formula's name: "%s (in %s)" of the
// shown name and file, or none; ShowSlotName writes it into the topmost
// text field of the slot's page.
struct SlotName {
    char text[200];
};
SlotName SlotNameText(const struct FormulaSlot& slot, const char* none);
void ShowSlotName(int fractalType, int slot, const struct FormulaSlot& s, const char* none);
// A transformation list box shows the list's formulas (a missing one as
// "not found: NAME") with the selected one chosen.
void ShowTransformationList(PControl* list, const class NodeList& transformations, class FormulaInstance* selected);
// Rebuilds a formula tab's rows: the holder only when it compiled.
void ReloadFormulaSlot(Fractal* fractal, class FormulaHolder* holder, int slot);
// Writes the view area into tab 0 of the fractal's page when it is shown.
void RefreshAreaTab(Fractal* fractal);
// The significant digits the escape-time corners are shown with for a view
// dx x dy units wide and high on width x height pixels.
int AreaDigits(double dx, double dy, int width, int height);
// The text of a slot's formula: "%s (in %s)" of entry and file, or the
// type's "<no ... assigned>" text.
void FormulaNameText(const char* entryName, const char* fileName, const char* none, char* out, int size);
// The name a formula is shown by: the title its author gave it, which the
// lookup leaves as the found name, else the entry's own name.
const char* ShownFormulaName(const char* foundName, const char* entryName);

// The View tab of the quaternion page, while it is shown, shows the camera
// (view point, observer, top vector) and the projection; the attractor's
// View tab shows the view point and top vector, with withObserver the
// observer.
void RefreshQuaternionViewTab(Fractal* fractal);
void RefreshAttractorViewTab(Fractal* fractal, bool withObserver);
// The observer sliders of a View tab (the quaternion's, the attractor's)
// rest at their neutral places: they move the camera relative to where it
// is. Missing controls are passed over.
void ResetObserverSliders(PControl* horizontal, PControl* vertical, PControl* rotation, PControl* distance);

// Makes RefreshParameterWindow the refresh of every parameter window's
// table row.
void BindParameterPages();
