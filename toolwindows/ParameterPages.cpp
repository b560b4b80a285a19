// The parameter pages: the tab a page shows is filled from the current
// fractal by control id, each tab by one function of this file; formula
// tabs rebuild their slot's rows. Controls that change a fractal's
// structure (formula choice and removal, list buttons, mapping and mode
// boxes) are disabled for the fractals of an animation folder, whose keys
// must keep their formulas.
#include "toolwindows/ParameterPages.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "document/FormulaInstance.h"
#include "compiler/FormulaCompiler.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/PlainBlocks.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/Util.h"
#include "document/AttractorFormula.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/LightBindings.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/GridContainers.h"
#include "ui/ListBox.h"
#include "ui/ScrollPane.h"
#include "ui/UiHandlers.h"
#include <commctrl.h>

#include "ui/controls/ComboBox.h"
#include "ui/controls/LabeledSlider.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/widgets/TabControl.h"
#include "formulas/FormulaLookup.h"

void EnableRow(PControl* control, bool on)
{
    if (control != nullptr)
        control->Enable(on ? 1 : 0);
}

bool InAnimationFolder(const Fractal* f)
{
    return f != nullptr && f->folder != nullptr && f->folder->Kind() == FOLDER_ANIMATION;
}

namespace {

// The topmost passive text field of a slot's page: its formula's name.
void ShowFormulaName(int fractalType, int slot, const char* text)
{
    PScrollPane* pane = FindSlotPane(fractalType, slot);
    if (pane == nullptr || pane->hwnd == nullptr)
        return;
    PControl* best = nullptr;
    for (HWND child = GetWindow(pane->hwnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        PTypedObject* object = WindowObject(child);
        if (object == nullptr || object->typeId != CT_TEXTFIELD)
            continue;
        PControl* c = static_cast<PControl*>(object);
        if (c->y >= 0 && (best == nullptr || c->y < best->y))
            best = c;
    }
    if (best != nullptr)
        best->SetText(text);
}

}  // namespace

SlotName SlotNameText(const FormulaSlot& s, const char* none)
{
    SlotName name;
    FormulaNameText(s.entryName[0] != 0 ? ShownFormulaName(s.foundName, s.entryName) : "", s.fileName, none, name.text,
                    sizeof name.text);
    return name;
}

void ShowSlotName(int fractalType, int slot, const FormulaSlot& s, const char* none)
{
    ShowFormulaName(fractalType, slot, SlotNameText(s, none).text);
}

namespace {

const ParameterWindowRow* const kRows[] = {
#define TOOL_WINDOW(...)
#define PARAMETER_WINDOW(type, room, ...) &g_##room##Window,
#include "toolwindows/ToolWindowList.h"
#undef PARAMETER_WINDOW
#undef TOOL_WINDOW
};

const ParameterWindowRow* RowOfType(int type)
{
    for (const ParameterWindowRow* row : kRows)
        if (row->page->fractalType == type)
            return row;
    return nullptr;
}

}  // namespace

PControl* ParameterPage::TabControl() const
{
    return *tab;
}

void ParameterPage::Refresh(Fractal* fractal)
{
    if (fractal == nullptr || fractal->header->Type != fractalType || TabControl() == nullptr)
        return;
    ShowTab(fractal, currentTab);
}

void ParameterPage::ShowTab(Fractal* fractal, int n)
{
    currentTab = n;
    PControl* tab = TabControl();
    if (tab == nullptr)
        return;
    // The row of tabs and the page shown move together: a window built
    // anew shows its first page, and a bare change of the selected tab
    // would leave that page under another tab's highlight. Selecting the
    // page builds its controls and deletes the others'.
    if (tab->typeId == CT_TABCONTROL)
        static_cast<PTabControl*>(tab)->SelectPage(n);
    if (fractal == nullptr || fractal->header->Type != fractalType)
        return;
    // The bound rows first; a filler of the type's own shows the rest.
    ShowBoundRows(fractal, MainTableOfWindow(windowId));
    if (fill != nullptr)
        fill(fractal, n);
}

ParameterPage* PageOfType(int fractalType)
{
    const ParameterWindowRow* row = RowOfType(fractalType);
    return row != nullptr ? row->page : nullptr;
}

ParameterPage* PageOfWindow(int windowId)
{
    for (const ParameterWindowRow* row : kRows)
        if (row->page->windowId == windowId)
            return row->page;
    return nullptr;
}

bool IsParameterWindow(int windowId)
{
    return PageOfWindow(windowId) != nullptr;
}

const ParameterWindowRow* const* ParameterWindowRows(int* count)
{
    *count = (int)(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

const ParameterWindowRow* ParameterWindowOfTab(int tabId)
{
    for (const ParameterWindowRow* row : kRows)
        if (row->tabId == tabId)
            return row;
    return nullptr;
}

void ShowTransformationList(PControl* control, const NodeList& list, FormulaInstance* selected)
{
    if (control == nullptr || control->typeId != CT_LISTBOX)
        return;
    PListBox* box = static_cast<PListBox*>(control);
    box->ResetContent();
    for (ListNode* n = list.GetHead(); n != nullptr; n = n->next) {
        FormulaInstance* t = static_cast<FormulaInstance*>(n);
        char line[100];
        if (t->holder == nullptr || t->holder->text == nullptr)
            snprintf(line, sizeof line, "not found: %s", t->entryName);
        else
            snprintf(line, sizeof line, "%s", ShownFormulaName(t->foundName, t->entryName));
        box->AddString(line);
    }
    box->SetCurSel(list.IndexOf(selected));
}

void RefreshParameterWindow(Fractal* fractal)
{
    if (fractal == nullptr)
        return;
    if (IsLayered(fractal)) {
        RefreshLayerList();
        return;
    }
    if (ParameterPage* page = PageOfType(fractal->header->Type))
        page->Refresh(fractal);
}

void ReloadFormulaSlot(Fractal* fractal, FormulaHolder* holder, int slot)
{
    if (fractal == nullptr)
        return;
    if (holder != nullptr && (holder->compiler == nullptr || holder->word != 1))
        holder = nullptr;
    ClearFormulaSlotControls(fractal->header->Type, slot);
    RebuildFormulaSlot(fractal, holder, slot);
}

int AreaDigits(double dx, double dy, int width, int height)
{
    double sx = fabs(dx) / (width != 0 ? width : 640);
    double sy = fabs(dy) / (height != 0 ? height : 480);
    double s = sx < sy ? sx : sy;
    if (!(s > 0))
        return 3;
    int d = (int)(-log10(s)) + 1;
    return d < 0 ? 3 : d + 3;
}

void RefreshAreaTab(Fractal* f)
{
    if (f == nullptr || f->typeParameters == nullptr)
        return;
    const ParameterWindowRow* row = RowOfType(f->header->Type);
    if (row == nullptr || row->area == nullptr || row->page->currentTab != 0 || row->page->TabControl() == nullptr)
        return;
    ShowBoundRows(f, row->area);
}

void FormulaNameText(const char* entryName, const char* fileName, const char* none, char* out, int size)
{
    if (entryName != nullptr && entryName[0] != 0)
        snprintf(out, size, "%s (in %s)", entryName, fileName != nullptr ? fileName : "");
    else
        snprintf(out, size, "%s", none);
}

const char* ShownFormulaName(const char* foundName, const char* entryName)
{
    // A formula the lookup did not find has no title: the name the entry
    // asks for is shown.
    if (foundName == nullptr || foundName[0] == 0 || FormulaNotFound(foundName))
        return entryName;
    return foundName;
}

void ResetObserverSliders(PControl* horizontal, PControl* vertical, PControl* rotation, PControl* distance)
{
    for (PControl* turn : {horizontal, vertical, rotation}) {
        ShowNumberIn(turn, 0);
        ShowSliderLabelsIn(turn, "-90", "0", "+90");
    }
    ShowNumberIn(distance, 100);
    ShowSliderLabelsIn(distance, "50%", "100%", "150%");
}

void BindParameterPages()
{
    for (const ParameterWindowRow* page : kRows)
        if (ToolWindowEntry* row = FindToolWindowEntry(page->page->windowId))
            row->refresh = &RefreshParameterWindow;
}
