// The tool-window manager: the table and the operations over it.
// Open creates the window from its definition, places it (pulled inside the
// virtual screen) and refreshes it; close records where it was and destroys
// it; UpdateToolWindow hides or shows a window for the current fractal. The
// parameter windows share one frame window: switching the fractal's
// type swaps the controls inside it.
#include "toolwindows/ToolWindows.h"

#include <stdio.h>
#include <string.h>

#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalKinds.h"
#include "document/FractalThreads.h"
#include "document/ParameterTables.h"
#include "document/Selection.h"
#include "toolwindows/AlphaChannelWindow.h"
#include "calc/colour/PaletteEditor.h"
#include "foundation/HelpContext.h"
#include "toolwindows/AlphaChannelContents.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/MessageWindow.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/PaletteEditorViews.h"
#include "toolwindows/PaletteEditorWindow.h"
#include "toolwindows/View3DLayouts.h"
#include "ui/widgets/TabControl.h"
#include "ui/ControlTableLayout.h"
#include "ui/DockContainer.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowPlacement.h"

PFrameWindow* g_ParameterWindow = NULL;
SEAM_GLOBAL(ToolWindowHooks, g_ToolWindowHooks);

namespace {

// One slot per row; the parameter windows use g_ParameterWindow instead.
PFrameWindow* g_Slots[TOOL_WINDOW_COUNT] = {};

// The table of a window whose controls are not there yet: the menu still
// opens and closes the (empty) window.
const ControlDescriptor kNoControls[1] = {};

const ControlDescriptor* ControlsOf(const ToolWindowEntry* entry)
{
    return entry->controlTable != NULL ? entry->controlTable : kNoControls;
}

WindowDefinition g_Definitions[TOOL_WINDOW_COUNT] = {
#define TOOL_WINDOW(id, name, title, help, placement) {NULL, id, title, help, NULL},
#define PARAMETER_WINDOW(type, room, wid, id, name, title, help) {&g_ParameterWindow, id, title, help, NULL},
#include "toolwindows/ToolWindowList.h"
#undef PARAMETER_WINDOW
#undef TOOL_WINDOW
};

ToolWindowEntry g_Table[TOOL_WINDOW_COUNT + 1] = {
#define TOOL_WINDOW(id, name, title, help, placement) {id, NULL, NULL, NULL, name, placement},
#define PARAMETER_WINDOW(type, room, wid, id, name, title, help) TOOL_WINDOW(id, name, title, help, "Parameters")
#include "toolwindows/ToolWindowList.h"
#undef PARAMETER_WINDOW
#undef TOOL_WINDOW
    {0, NULL, NULL, NULL, "", ""},
};


// Links each row with its definition and each definition with its slot,
// once (the tables are static and the slots are addresses of this file).
void LinkTable()
{
    static bool linked = false;
    if (linked)
        return;
    linked = true;
    for (int i = 0; i < TOOL_WINDOW_COUNT; i++) {
        g_Table[i].definition = &g_Definitions[i];
        if (g_Definitions[i].slot == NULL)
            g_Definitions[i].slot = &g_Slots[i];
    }
    for (int i = 0; i < TOOL_WINDOW_COUNT; i++)
        g_Table[i].controlTable = MainTableOfWindow(g_Table[i].windowId);
    FindToolWindowEntry(WID_OUTPUT)->refresh = &RefreshMessageWindow;
}

bool IsParameterWindowId(int id)
{
    ToolWindowEntry* entry = FindToolWindowEntry(id);
    return entry != NULL && entry->definition->slot == &g_ParameterWindow;
}

// The size to record: the one before roll-up for a rolled-up or minimized
// window, the restored rectangle for a maximized one (else it would open
// next time over the whole screen, with nothing for Restore to go back
// to), else the outer size.
void RecordPlacement(PFrameWindow* window, WindowDescriptor* descriptor)
{
    int x = descriptor->GetX(), y = descriptor->GetY();
    int width = 0, height = 0;
    if (window->windowType != WT_DOCKED && IsZoomed(window->hwnd)) {
        RECT restored;
        GetWindowPlacementRect(window->hwnd, &restored);
        descriptor->SetX(restored.left);
        descriptor->SetY(restored.top);
        descriptor->SetWidth(restored.right - restored.left);
        descriptor->SetHeight(restored.bottom - restored.top);
        return;
    }
    window->GetPosition(&x, &y, false);
    descriptor->SetX(x);
    descriptor->SetY(y);
    if (window->IsRolledUp() || IsIconic(window->hwnd)) {
        width = window->restoreWidth;
        height = window->restoreHeight;
    } else {
        window->GetSize(&width, &height, false);
    }
    descriptor->SetWidth(width);
    descriptor->SetHeight(height);
}

// The hide decision and the caption fractal of UpdateToolWindow.
struct Visibility {
    bool hide;
    bool parameterPath;
    Fractal* caption;
};

Visibility DecideVisibility(int id, int effective, Fractal* fractal)
{
    Visibility v = {false, false, fractal};
    if (effective == WID_CURRENT_PARAMETERS || IsParameterWindow(effective)) {
        v.hide = fractal == NULL;
        v.parameterPath = true;
        return v;
    }
    switch (effective) {
    case 0:
        v.hide = true;
        v.parameterPath = true;
        break;
    case WID_DIMS:
        v.hide = !KindOf(fractal).heightField;
        break;
    case WID_SIZE:
    case WID_PALEDIT:
        v.hide = fractal == NULL;
        break;
    case WID_COMMENT:
        v.hide = fractal == NULL;
        if (fractal != NULL && fractal->baseFractal != NULL)
            v.caption = GetBaseFractal(fractal);
        break;
    case WID_LAYERPROP:
        // Named for the layered fractal it lists (the current fractal is
        // the one UpdateToolWindow passes).
        v.caption = LayerListOwner();
        v.hide = v.caption == NULL;
        break;
    case WID_ALPHAWIN:
        v.hide = !HasAlphaChannel(fractal);
        break;
    case WID_OUTPUT:
    case WID_ANIM:
    case WID_COLORCYCLE:
    case WID_FRACTALTREE:
    case WID_FORMULA_IFS:
    case WID_TIP:
    case WID_FORMULA_LSYSTEM:
    case WID_COMPILER:
    case WID_PROPERTY:
    case WID_DOWNLOAD:
    case WID_RENDERJOB:
    case WID_RENDERJOBS:
        v.caption = NULL;
        break;
    default:
        break;
    }
    if (id == WID_CURRENT_PARAMETERS)
        v.parameterPath = true;
    return v;
}

void ShowCaption(const ToolWindowEntry* entry, const Visibility& v)
{
    // A docked window stays in sight when it is hidden: its caption then
    // names no fractal, the one it showed may be gone.
    char caption[300];
    if (v.caption != NULL && !v.hide)
        snprintf(caption, sizeof caption, "%s : %s", entry->definition->title, v.caption->name);
    else
        snprintf(caption, sizeof caption, "%s", entry->definition->title);
    (*entry->definition->slot)->SetTitle(caption);
}

// Set while OpenToolWindow shows the window it opened: the window the user
// asked for takes the keys. A refresh leaves them where they are: every
// choice of a fractal refreshes the open windows, and the last of them
// (Fractal Size) once took the keys from the list row just clicked.
bool s_Opening = false;

void ShowWindowPath(int id, const Visibility& v, Fractal* fractal)
{
    ToolWindowEntry* entry = FindToolWindowEntry(id);
    if (entry == NULL || *entry->definition->slot == NULL)
        return;
    PFrameWindow* window = *entry->definition->slot;
    WindowDescriptor* descriptor = entry->definition->descriptor;
    ShowCaption(entry, v);
    if (v.hide) {
        if (descriptor != NULL && descriptor->IsMinimized())
            window->Minimize(true, false);
        window->Show(false);
        return;
    }
    if (entry->refresh != NULL)
        entry->refresh(fractal);
    if (id == WID_DIMS)
        ShowTabOf3DMode(fractal);
    if (descriptor != NULL && window->windowType != WT_DOCKED) {
        window->Move(descriptor->GetX(), descriptor->GetY());
        descriptor->SetMinimized(0);
    }
    if (descriptor != NULL && descriptor->IsMinimized())
        window->Minimize(true, false);
    window->Show(true);
    if (s_Opening)
        SetFocus(window->hwnd);
}

// A window opens with the first page of each tab control of its table
// (and of the tab controls on that page): a page's controls are made only
// while it is shown.
void ShowFirstPages(const ControlDescriptor* table)
{
    for (const ControlDescriptor* row = table; row != NULL && row->type != 0; row++) {
        PControl* control = row->variable != NULL ? *row->variable : NULL;
        const TabPageEntry* pages = static_cast<const TabPageEntry*>(row->extra);
        if (row->type != CT_TABCONTROL || (row->parameter & TAB_WITH_PAGES) == 0 || control == NULL ||
            pages == NULL || pages->caption == NULL)
            continue;
        static_cast<PTabControl*>(control)->SelectPage(pages->pageIndex);
        ShowFirstPages(pages->table);
    }
}

// The smallest size of a tab control that shows its whole row of tabs
// and every page's grid uncut (the pages not built yet counted too).
void WantedTabSize(const ControlDescriptor* table, const ControlDescriptor* tabRow, int* width, int* height)
{
    HWND tab = (*tabRow->variable)->hwnd;
    RECT page = {0, 0, 0, 0};
    auto take = [&](const ControlDescriptor* rows, bool onThisTab) {
        for (const ControlDescriptor* r = rows; r != NULL && r->type != 0; r++) {
            if (r->grid == NULL || (onThisTab && r->tabVariable != tabRow->variable))
                continue;
            r->grid->Compute(0);
            if (r->grid->minWidth > page.right)
                page.right = r->grid->minWidth;
            if (r->grid->minHeight > page.bottom)
                page.bottom = r->grid->minHeight;
        }
    };
    take(table, true);
    for (const TabPageEntry* e = static_cast<const TabPageEntry*>(tabRow->extra); e != NULL && e->caption != NULL;
         e++)
        take(e->table, false);
    // The pages sit inside the display area, a few pixels wider than it.
    SendMessageA(tab, TCM_ADJUSTRECT, TRUE, (LPARAM)&page);
    *width = page.right - page.left;
    *height = page.bottom - page.top;
    const int count = (int)SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0);
    RECT last;
    if (count > 0 && SendMessageA(tab, TCM_GETITEMRECT, count - 1, (LPARAM)&last) && last.right + 4 > *width)
        *width = last.right + 4;
}

// A floating window opens at least as large as its tab controls need.
void GrowToTabContents(PFrameWindow* window, const ControlDescriptor* table)
{
    if (window->windowType != WT_TOOL || table == NULL)
        return;
    int growWidth = 0, growHeight = 0;
    for (const ControlDescriptor* row = table; row->type != 0; row++) {
        if (row->type != CT_TABCONTROL || row->variable == NULL || *row->variable == NULL)
            continue;
        int wantedWidth = 0, wantedHeight = 0;
        WantedTabSize(table, row, &wantedWidth, &wantedHeight);
        RECT shown;
        GetWindowRect((*row->variable)->hwnd, &shown);
        if (wantedWidth - (shown.right - shown.left) > growWidth)
            growWidth = wantedWidth - (shown.right - shown.left);
        if (wantedHeight - (shown.bottom - shown.top) > growHeight)
            growHeight = wantedHeight - (shown.bottom - shown.top);
    }
    if (growWidth == 0 && growHeight == 0)
        return;
    RECT outer;
    GetWindowRect(window->hwnd, &outer);
    window->Resize(outer.right - outer.left + growWidth, outer.bottom - outer.top + growHeight);
}

}  // namespace

ToolWindowEntry* ToolWindowTable()
{
    LinkTable();
    return g_Table;
}

int ParameterWindowOfType(int fractalType)
{
    const ParameterPage* page = PageOfType(fractalType);
    return page != nullptr ? page->windowId : 0;
}

ToolWindowEntry* FindToolWindowEntry(int id)
{
    LinkTable();
    for (ToolWindowEntry* entry = g_Table; entry->windowId != 0; entry++)
        if (entry->windowId == id)
            return entry;
    return NULL;
}

int CreateToolWindow(const WindowDefinition* definition, const ControlDescriptor* table, int* width, int* height)
{
    if (definition == NULL || definition->descriptor == NULL)
        return 0;
    PFrameWindow** slot = definition->slot;
    bool shared = slot == &g_ParameterWindow;
    if (*slot != NULL && !shared)
        return 0;
    WindowDescriptor* descriptor = definition->descriptor;
    descriptor->definition = definition;
    descriptor->controlTable = table;
    int type = descriptor->IsAttached() && HasDockContainer() ? WT_DOCKED : WT_TOOL;
    int x = descriptor->GetX(), y = descriptor->GetY();
    int outerWidth = descriptor->GetWidth(), outerHeight = descriptor->GetHeight();
    int clientWidth = 0, clientHeight = 0;
    PFrameWindow* window = *slot;
    if (window == NULL) {
        window = new PFrameWindow(definition->title, definition->windowId, type, descriptor->thickFrame != 0, false,
                                  -1, -1, -1, -1, true, descriptor->dockable != 0);
        *slot = window;
        // The tip is read and closed, never minimised or maximised: it gets
        // a tool window's caption, which has neither button, and which a
        // window manager leaves to the window instead of framing it with
        // buttons of its own.
        if (definition->windowId == WID_TIP && window->hwnd != NULL) {
            window->exStyle |= WS_EX_TOOLWINDOW;
            SetWindowLongA(window->hwnd, GWL_EXSTYLE, window->exStyle);
            SetWindowPos(window->hwnd, NULL, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
        window->Resize(outerWidth, outerHeight);
        window->GetSize(&clientWidth, &clientHeight, true);
        window->Move(x, y);
    } else {
        SetWindowLongA(window->hwnd, GWL_ID, definition->windowId);
        window->windowId = definition->windowId;
        if (window->IsRolledUp()) {
            clientWidth = window->restoreWidth;
            clientHeight = window->restoreHeight;
        } else {
            window->GetSize(&clientWidth, &clientHeight, true);
        }
    }
    if (window->windowType == WT_DOCKED) {
        clientWidth -= 2;
        clientHeight += 2 - g_Toolkit.iCaptionHeight;
    }
    window->layoutWidth = clientWidth;
    window->layoutHeight = clientHeight;
    if (definition->helpTopic != NULL && strlen(definition->helpTopic) > 1) {
        g_HelpContexts.SetWindowHelp(window->hwnd, definition->helpTopic);
        if (window->mdiClient != NULL)
            g_HelpContexts.SetWindowHelp(window->mdiClient, definition->helpTopic);
    }
    BuildControls(table, window, NULL);
    ShowFirstPages(table);
    // The controls are built where their grids put them on pages as wide
    // as themselves. A docked window made at the size it keeps in the
    // stack gets no size message to lay it out: it is laid out here, so
    // that a page that scrolls has its controls in the width beside its
    // bar. (Floating, a window grows to hold its pages and needs no bar.)
    if (window->windowType == WT_DOCKED) {
        RECT client;
        GetClientRect(window->hwnd, &client);
        LayoutToolWindow(window, client.right, client.bottom);
    }
    if (width != NULL && height != NULL)
        window->GetSize(width, height, false);
    return 0;
}

int OpenToolWindow(int id)
{
    ToolWindowEntry* entry = FindToolWindowEntry(id);
    if (entry == NULL || entry->definition->descriptor == NULL)
        return 2;
    const WindowDefinition* definition = entry->definition;
    WindowDescriptor* descriptor = definition->descriptor;
    if (*definition->slot == NULL) {
        int width = 0, height = 0;
        CreateToolWindow(definition, ControlsOf(entry), &width, &height);
        PFrameWindow* window = *definition->slot;
        if (window == NULL)
            return 2;
        if (descriptor->GetX() > VirtualScreenWidth() - 20)
            descriptor->SetX(VirtualScreenWidth() - 20);
        if (descriptor->GetY() > VirtualScreenHeight() - 20)
            descriptor->SetY(VirtualScreenHeight() - 20);
        // A docked window takes its place in the container's stack (Y is
        // its position there); a floating one its own rectangle.
        if (descriptor->IsAttached() && window->windowType == WT_DOCKED && g_DockContainer != NULL) {
            g_DockContainer->AttachWindow(definition);
        } else {
            if (descriptor->thickFrame && descriptor->GetWidth() != 0 && descriptor->GetHeight() != 0)
                window->Resize(descriptor->GetWidth(), descriptor->GetHeight());
            GrowToTabContents(window, ControlsOf(entry));
            window->Move(descriptor->GetX(), descriptor->GetY());
        }
        descriptor->SetOpened(1);
        s_Opening = true;
        UpdateToolWindow(id);
        s_Opening = false;
        // Docked below the pane's visible part, the window the user just
        // opened would take no clicks and show nothing: the pane scrolls
        // to it.
        PFrameWindow* opened = *definition->slot;
        if (opened != NULL && opened->windowType == WT_DOCKED && g_DockContainer != NULL)
            g_DockContainer->ScrollIntoView(opened);
    }
    // An opened window shows the current colours and alpha strip at once.
    Fractal* fractal = CurrentFractal();
    if (fractal != NULL && id == WID_PALEDIT)
        ApplyPaletteChange(g_PaletteEditor, fractal, true);
    if (fractal != NULL && id == WID_ALPHAWIN)
        RefreshAlphaChannel(OpenAlphaChannelViews(), fractal, true, false);
    return 2;
}

int CloseToolWindow(int id, bool save)
{
    ToolWindowEntry* entry = FindToolWindowEntry(id);
    if (entry == NULL || *entry->definition->slot == NULL)
        return 0;
    const WindowDefinition* definition = entry->definition;
    WindowDescriptor* descriptor = definition->descriptor;
    const ControlDescriptor* table = ControlsOf(entry);
    // The shared parameter window holds the controls of the type its
    // placement links, which need not be the row asked for: those are the
    // controls to delete.
    if (definition->slot == &g_ParameterWindow && descriptor != NULL && descriptor->definition != NULL) {
        definition = descriptor->definition;
        table = descriptor->controlTable;
    }
    // The formula trees' nodes hold items of the window's trees: they let go
    // of them (remembering each selection, the editor's text going back into
    // its entry) before the trees are destroyed. The files the window loaded
    // are then written back: edits must not wait for a collapse that a
    // closed window can no longer get.
    if (id == WID_COMPILER) {
        ReleaseCompilerWindowTrees();
        WriteBackFormulaFiles();
    }
    if (save) {
        if (descriptor != NULL)
            descriptor->SetOpened(0);
    }
    if (descriptor != NULL)
        RecordPlacement(*definition->slot, descriptor);
    DestroyToolWindow(definition, table, save);
    if (g_Toolkit.mainFrame != NULL && g_Toolkit.mainFrame->hwnd != NULL)
        SetForegroundWindow(g_Toolkit.mainFrame->hwnd);
    return 0;
}

void ToggleToolWindow(int id)
{
    ToolWindowEntry* entry = FindToolWindowEntry(id);
    if (entry == NULL)
        return;
    if (*entry->definition->slot != NULL) {
        CloseToolWindow(id, true);
        return;
    }
    OpenToolWindow(id);
    // The user asked for the window: docked, it shows whole where the pane
    // can hold it, even when its placement kept it rolled up.
    PFrameWindow* opened = *entry->definition->slot;
    if (opened != NULL && g_DockContainer != NULL)
        g_DockContainer->OpenInView(opened);
}

int DestroyToolWindow(const WindowDefinition* definition, const ControlDescriptor* table, bool deleteWindow)
{
    if (definition == NULL || table == NULL)
        return 0;
    Fractal* fractal = CurrentFractal();
    int id = definition->windowId;
    // The parameter window's formula rows go before its controls do.
    const ParameterPage* page = PageOfWindow(id);
    if (fractal != NULL && page != nullptr && KindOf(page->fractalType).formulaSlots)
        for (int slot = 0; slot < 4; slot++)
            ClearFormulaSlotControls(page->fractalType, slot);
    PFrameWindow* window = *definition->slot;
    if (window == NULL)
        return 0;
    WindowDescriptor* descriptor = definition->descriptor;
    if (deleteWindow && descriptor != NULL)
        descriptor->SetMinimized(window->rolledUpByUser);
    DestroyControlTable(table);
    if (deleteWindow) {
        *definition->slot = NULL;
        delete window;
    }
    if (descriptor != NULL) {
        descriptor->definition = NULL;
        descriptor->controlTable = NULL;
    }
    return 0;
}

void ShowToolWindowCaption(int id)
{
    ToolWindowEntry* entry = FindToolWindowEntry(id);
    if (entry != NULL && *entry->definition->slot != NULL)
        ShowCaption(entry, DecideVisibility(id, id, CurrentFractal()));
}

void UpdateToolWindow(int id)
{
    Fractal* fractal = CurrentFractal();
    int effective = id;
    if (id == WID_CURRENT_PARAMETERS && fractal != NULL)
        effective = ParameterWindowOfType(fractal->header->Type);
    Visibility v = DecideVisibility(id, effective, fractal);
    if (v.parameterPath) {
        WindowDescriptor* shared = FindWindowDescriptor("Parameters");
        if (shared == NULL || !shared->IsOpened())
            return;
        ToolWindowEntry* row = fractal != NULL ? FindToolWindowEntry(ParameterWindowOfType(fractal->header->Type)) : NULL;
        bool showing = false;
        if (row != NULL) {
            if (*row->definition->slot != NULL) {
                int x = shared->GetX(), y = shared->GetY();
                (*row->definition->slot)->GetPosition(&x, &y, false);
                shared->SetX(x);
                shared->SetY(y);
            }
            showing = shared->definition == row->definition;
        }
        if (!showing) {
            if (shared->definition != NULL)
                CloseToolWindow(shared->definition->windowId, false);
            // A type whose contents the program does not fill yet (no
            // refresh) gets the frame only when the user has it open
            // already, as start-up leaves such windows closed.
            if (row != NULL && ((row->controlTable != NULL && row->refresh != NULL) || g_ParameterWindow != NULL)) {
                CreateToolWindow(row->definition, ControlsOf(row), NULL, NULL);
                // The shared window keeps the size the last type gave it:
                // floating, it grows to hold this type's pages uncut.
                if (*row->definition->slot != NULL)
                    GrowToTabContents(*row->definition->slot, ControlsOf(row));
            }
        }
        if (v.hide) {
            if (g_ParameterWindow != NULL) {
                // Docked, it stays in sight: it names no fractal then.
                ToolWindowEntry* shown = FindToolWindowEntry(g_ParameterWindow->windowId);
                if (shown != NULL)
                    g_ParameterWindow->SetTitle(shown->definition->title);
                g_ParameterWindow->Show(false);
            }
            return;
        }
    }
    ShowWindowPath(effective, v, fractal);
}

bool IsToolWindowOpen(int id)
{
    ToolWindowEntry* entry = FindToolWindowEntry(id);
    return entry != NULL && *entry->definition->slot != NULL;
}

WindowDescriptor* DescriptorOfToolWindow(int id)
{
    ToolWindowEntry* entry = FindToolWindowEntry(id);
    return entry != NULL ? entry->definition->descriptor : NULL;
}

PFrameWindow* CreateToolWindowById(int id)
{
    ToolWindowEntry* entry = FindToolWindowEntry(id);
    if (entry == NULL || entry->controlTable == NULL)
        return NULL;
    CreateToolWindow(entry->definition, entry->controlTable, NULL, NULL);
    return *entry->definition->slot;
}

void DestroyToolWindowById(int id)
{
    if (ToolWindowEntry* entry = FindToolWindowEntry(id))
        DestroyToolWindow(entry->definition, entry->controlTable, true);
}

ControlDescriptor* ControlTableOfToolWindow(int id)
{
    ToolWindowEntry* entry = FindToolWindowEntry(id);
    return entry != NULL ? const_cast<ControlDescriptor*>(entry->controlTable) : NULL;
}

namespace {

// The floating Tip of the Day stays in front of the frame only when the
// frame was on the screen as the tip was shown: a window manager keeps an
// owned window above its owner only then, and raised the frame over a tip
// shown before it at the first command chosen from the frame's menu. The
// other floating windows keep their order before the frame (shown after
// it, their first click and Alt no longer reached the program).
bool WaitsForShownFrame(const ToolWindowEntry& row)
{
    WindowDescriptor* d = row.definition->descriptor;
    return row.windowId == WID_TIP && d != NULL && d->IsOpened() && !d->IsAttached();
}

bool MainFrameShown()
{
    return g_Toolkit.mainFrame != NULL && g_Toolkit.mainFrame->hwnd != NULL &&
           IsWindowVisible(g_Toolkit.mainFrame->hwnd);
}

}  // namespace

void ReopenToolWindows()
{
    Fractal* fractal = CurrentFractal();
    int type = fractal != NULL ? fractal->header->Type : FT_ESCAPETIME;
    int parameterWindow = ParameterWindowOfType(type);
    bool tried[TOOL_WINDOW_COUNT] = {};
    ToolWindowEntry* table = ToolWindowTable();
    // The id a row opens: a parameter row opens the current type's window.
    auto idOf = [&](const ToolWindowEntry& row) {
        return row.definition->slot == &g_ParameterWindow ? parameterWindow : row.windowId;
    };
    // A window whose contents the program does not fill yet (no refresh)
    // stays closed at start-up: its empty controls would only cover the
    // fractal windows. The menu still opens it.
    auto hasControls = [&](const ToolWindowEntry& row) {
        ToolWindowEntry* opened = FindToolWindowEntry(idOf(row));
        return opened != NULL && opened->controlTable != NULL && opened->refresh != NULL;
    };
    auto wanted = [&](int i, bool attached) {
        WindowDescriptor* d = table[i].definition->descriptor;
        return !tried[i] && d != NULL && table[i].windowId != WID_ZOOM && idOf(table[i]) != 0 && d->IsOpened() &&
               d->IsAttached() == attached && hasControls(table[i]) &&
               !(WaitsForShownFrame(table[i]) && !MainFrameShown());
    };
    for (int i = 0; i < TOOL_WINDOW_COUNT; i++) {
        if (!wanted(i, false))
            continue;
        tried[i] = true;
        OpenToolWindow(idOf(table[i]));
    }
    // Docked windows in the order of their stored position; each row is
    // tried once, so a window that fails to open cannot hold the loop.
    for (;;) {
        int best = -1;
        for (int i = 0; i < TOOL_WINDOW_COUNT; i++) {
            if (!wanted(i, true) || IsToolWindowOpen(idOf(table[i])))
                continue;
            if (best < 0 || table[i].definition->descriptor->GetY() < table[best].definition->descriptor->GetY())
                best = i;
        }
        if (best < 0)
            break;
        tried[best] = true;
        OpenToolWindow(idOf(table[best]));
    }
    // Each opening scrolled the stack to its window: the reopened stack
    // shows from its top.
    if (g_DockContainer != NULL)
        g_DockContainer->ScrollStackTo(0);
    if (g_Messages.Count() > 0 && !IsToolWindowOpen(WID_OUTPUT))
        OpenToolWindow(WID_OUTPUT);
}

void OpenWindowsAfterFrame()
{
    for (ToolWindowEntry* entry = ToolWindowTable(); entry->windowId != 0; entry++)
        if (WaitsForShownFrame(*entry) && !IsToolWindowOpen(entry->windowId))
            OpenToolWindow(entry->windowId);
}

void LiftToolWindows()
{
    for (ToolWindowEntry* entry = ToolWindowTable(); entry->windowId != 0; entry++) {
        PFrameWindow* window = *entry->definition->slot;
        if (window != NULL && window->hwnd != NULL && window->windowType == WT_TOOL && window->IsVisible())
            SetWindowPos(window->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void StoreToolWindowPositions(bool visibleOnly)
{
    for (ToolWindowEntry* entry = ToolWindowTable(); entry->windowId != 0; entry++) {
        PFrameWindow* window = *entry->definition->slot;
        WindowDescriptor* descriptor = entry->definition->descriptor;
        if (window == NULL || descriptor == NULL || IsParameterWindowId(entry->windowId))
            continue;
        if (visibleOnly && !window->IsVisible())
            continue;
        RecordPlacement(window, descriptor);
    }
}

void RecordToolWindowPlacements()
{
    StoreToolWindowPositions(false);
    WindowDescriptor* shared = FindWindowDescriptor("Parameters");
    if (g_ParameterWindow != NULL && shared != NULL)
        RecordPlacement(g_ParameterWindow, shared);
}

void CloseAllToolWindows()
{
    WindowDescriptor* shared = FindWindowDescriptor("Parameters");
    if (g_ParameterWindow != NULL && shared != NULL) {
        RecordPlacement(g_ParameterWindow, shared);
        const WindowDefinition* definition = shared->definition;
        if (definition != NULL)
            DestroyToolWindow(definition, shared->controlTable, true);
        if (g_ParameterWindow != NULL) {
            delete g_ParameterWindow;
            g_ParameterWindow = NULL;
        }
    }
    for (ToolWindowEntry* entry = ToolWindowTable(); entry->windowId != 0; entry++) {
        if (IsParameterWindowId(entry->windowId) || *entry->definition->slot == NULL)
            continue;
        if (entry->definition->descriptor != NULL)
            RecordPlacement(*entry->definition->slot, entry->definition->descriptor);
        bool opened = entry->definition->descriptor != NULL && entry->definition->descriptor->IsOpened();
        DestroyToolWindow(entry->definition, ControlsOf(entry), true);
        if (*entry->definition->slot != NULL) {
            delete *entry->definition->slot;
            *entry->definition->slot = NULL;
        }
        if (entry->definition->descriptor != NULL)
            entry->definition->descriptor->SetOpened(opened);
    }
}

void LayoutToolWindow(PFrameWindow* window, int width, int height)
{
    if (window == NULL)
        return;
    for (ToolWindowEntry* entry = ToolWindowTable(); entry->windowId != 0; entry++) {
        if (*entry->definition->slot != window)
            continue;
        const ControlDescriptor* table = entry->controlTable;
        WindowDescriptor* descriptor = entry->definition->descriptor;
        if (entry->definition->slot == &g_ParameterWindow)
            table = descriptor != NULL ? descriptor->controlTable : NULL;
        // The engine lays a docked window out inside its caption bar.
        LayoutControls(entry->definition, table, width, height);
        if (entry->windowId == WID_PALEDIT)
            RebuildPaletteEditorPreview();
        return;
    }
}
