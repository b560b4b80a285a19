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
#include "toolwindows/LightBindings.h"
#include "toolwindows/ParameterLayouts.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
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

EscapeTimePage g_EscapeTimePage;
QuaternionPage g_QuaternionPage;
AttractorPage g_AttractorPage;
PlasmaPage g_PlasmaPage;
DynamicSystemPage g_DynamicSystemPage;
LSystemPage g_LSystemPage;
IfsPage g_IfsPage;

EscapeTimePage::EscapeTimePage() : ParameterPage(WID_PARM_ESCAPETIME, &g_EscapeTimeMain.tab, FT_ESCAPETIME) {}
QuaternionPage::QuaternionPage() : ParameterPage(WID_PARM_QUATERNION, &g_QuaternionMain.tab, FT_QUATERNION) {}
AttractorPage::AttractorPage() : ParameterPage(WID_PARM_ATTRACTOR, &g_AttractorMain.tab, FT_ATTRACTOR) {}
PlasmaPage::PlasmaPage() : ParameterPage(WID_PARM_PLASMA, &g_PlasmaMain.tab, FT_PLASMA) {}
DynamicSystemPage::DynamicSystemPage() : ParameterPage(WID_PARM_DYNSYS, &g_DynamicSystemMain.tab, FT_DYNAMICSYSTEM) {}
LSystemPage::LSystemPage() : ParameterPage(WID_PARM_LSYSTEM, &g_LSystemMain.tab, FT_LSYSTEM) {}
IfsPage::IfsPage() : ParameterPage(WID_PARM_IFS, &g_IfsMain.tab, FT_IFS) {}

namespace {

// A row's control, where it exists.
void EnableRow(PControl* control, bool on)
{
    if (control != nullptr)
        control->Enable(on ? 1 : 0);
}

bool InAnimationFolder(const Fractal* f)
{
    return f->folder != nullptr && f->folder->Kind() == FOLDER_ANIMATION;
}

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

// What a slot's page shows as its formula's name.
struct SlotName {
    char text[200];
};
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

// The quaternion page's transformation list and its four buttons (add,
// remove, up, down), which change the fractal's structure.
void ShowTransformations(PControl* control, const NodeList& list, FormulaInstance* selected,
                         PControl* const buttons[4], bool locked)
{
    ShowTransformationList(control, list, selected);
    for (int i = 0; i < 4; i++)
        EnableRow(buttons[i], !locked);
}

// The observer sliders rest at their neutral places: they move the
// camera relative to where it is.
void ResetObserverSliders(PControl* horizontal, PControl* vertical, PControl* rotation, PControl* distance)
{
    for (PControl* turn : {horizontal, vertical, rotation}) {
        ShowNumberIn(turn, 0);
        ShowSliderLabelsIn(turn, "-90", "0", "+90");
    }
    ShowNumberIn(distance, 100);
    ShowSliderLabelsIn(distance, "50%", "100%", "150%");
}

// A button a folder may lock, where it exists.
void EnableButton(PControl* button, bool on)
{
    if (button != nullptr)
        button->Enable(on);
}

// ----- The pages' tabs.

// The bound fields of the shown tab, its solid colours, the transformation
// list and its buttons come from the binder; the formula names and the
// formula buttons are shown here.
void EscapeTimeTab(Fractal* f, int n)
{
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
    const bool locked = InAnimationFolder(f);
    ShowBoundRows(f, EscapeTimeMainTable);
    switch (n) {
    case 1: {
        FormulaInstance* selected =
            e->transformations.IndexOf(e->selectedTransformation) >= 0 ? e->selectedTransformation : nullptr;
        EnableRow(g_EscapeTimeMapping.addTransformation, !locked);
        ReloadFormulaSlot(f, selected != nullptr ? selected->holder : nullptr, 0);
        break;
    }
    case 2:
        ShowTextIn(g_EscapeTimeFormula.text, SlotNameText(e->iteration, "<no formula assigned>").text);
        EnableRow(g_EscapeTimeFormula.selectFormula, !locked);
        ReloadFormulaSlot(f, e->iteration.holder, 1);
        break;
    case 3:
        ShowTextIn(g_EscapeTimeInside.text, SlotNameText(e->inside, "<no inside coloring assigned>").text);
        EnableRow(g_EscapeTimeInside.selectInside, !locked);
        ReloadFormulaSlot(f, e->inside.holder, 2);
        break;
    case 4:
        ShowTextIn(g_EscapeTimeOutside.text, SlotNameText(e->outside, "<no outside coloring assigned>").text);
        EnableRow(g_EscapeTimeOutside.selectOutside, !locked);
        ReloadFormulaSlot(f, e->outside.holder, 3);
        break;
    default:
        break;
    }
}

// The bound fields, lights and swatches come from the binder; the formula
// names, the transformation list and the buttons a folder locks are shown
// here.
void QuaternionTab(Fractal* f, int n)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    const bool locked = InAnimationFolder(f);
    ShowBoundRows(f, QuaternionMainTable);
    switch (n) {
    case 1:
        ResetObserverSliders(g_QuaternionObserverPanel.horizontal, g_QuaternionObserverPanel.vertical,
                             g_QuaternionObserverPanel.rotation, g_QuaternionObserverPanel.distance);
        break;
    case 2:
        ShowLightExtras(f);
        break;
    case 3: {
        FormulaInstance* selected = SelectedQuaternionTransformation(f);
        PControl* const buttons[4] = {g_QuaternionTransformation.addTransformation,
                                      g_QuaternionTransformation.removeTransformation,
                                      g_QuaternionTransformation.transformationUp,
                                      g_QuaternionTransformation.transformationDown};
        ShowTransformations(g_QuaternionTransformation.transformations, q->transformations, selected, buttons, locked);
        ReloadFormulaSlot(f, selected != nullptr ? selected->holder : nullptr, 0);
        break;
    }
    case 4:
        ShowSlotName(FT_QUATERNION, 1, q->iteration, "<no formula assigned>");
        EnableButton(g_QuaternionFormula.selectFormula, !locked);
        ReloadFormulaSlot(f, q->iteration.holder, 1);
        break;
    case 5:
        ShowSlotName(FT_QUATERNION, 2, q->colouring, "<no coloring formula assigned>");
        for (PControl* button : {g_QuaternionColoring.selectColoring, g_QuaternionColoring.removeColoring})
            EnableButton(button, !locked);
        ReloadFormulaSlot(f, q->colouring.holder, 2);
        break;
    default:
        break;
    }
}

// The bound fields come from the binder; the observer sliders, the
// lights, the formula slots and the buttons the animation folders lock are
// shown here.
void AttractorTab(Fractal* f, int n)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    ShowBoundRows(f, AttractorMainTable);
    switch (n) {
    case 1:
        ResetAttractorObserverSliders();
        break;
    case 2:
        ShowLightExtras(f);
        break;
    case 3:
        ReloadFormulaSlot(f, nullptr, 1);
        break;
    case 4:
        ShowSlotName(FT_ATTRACTOR, 2, a->colouring, "<no coloring formula assigned>");
        for (PControl* button : {g_AttractorColoring.selectColoring, g_AttractorColoring.removeColoring})
            if (button != nullptr)
                button->Enable(!InAnimationFolder(f));
        ReloadFormulaSlot(f, a->colouring.holder, 2);
        break;
    default:
        break;
    }
}

void PlasmaTab(Fractal* f, int)
{
    ShowBoundRows(f, PlasmaMainTable);
}

void DynamicSystemTab(Fractal* f, int n)
{
    ShowBoundRows(f, DynamicSystemMainTable);
}

void IfsTab(Fractal* f, int)
{
    ShowBoundRows(f, IfsMainTable);
}

void LSystemTab(Fractal* f, int)
{
    ShowBoundRows(f, LSystemMainTable);
}

// The parameter page of each type that has one, and the rows of its area
// page (null: the type has none).
#define KIND_PAGES(X)                                                \
    X(FT_PLASMA, g_PlasmaPage, PlasmaAreaTable)                      \
    X(FT_DYNAMICSYSTEM, g_DynamicSystemPage, DynamicSystemAreaTable) \
    X(FT_LSYSTEM, g_LSystemPage, LSystemAreaTable)                   \
    X(FT_IFS, g_IfsPage, IfsAreaTable)                               \
    X(FT_ESCAPETIME, g_EscapeTimePage, EscapeTimeAreaTable)          \
    X(FT_QUATERNION, g_QuaternionPage, nullptr)                      \
    X(FT_ATTRACTOR, g_AttractorPage, nullptr)

struct KindPage {
    int type;
    ParameterPage* page;
    const ControlDescriptor* area;
};

#define KIND_PAGE_ROW(code, page, area) {code, &page, area},
const KindPage kKindPages[] = {KIND_PAGES(KIND_PAGE_ROW)};
#undef KIND_PAGE_ROW

const KindPage* KindPageOf(int type)
{
    for (const KindPage& row : kKindPages)
        if (row.type == type)
            return &row;
    return nullptr;
}

// The area page of each type.
const ControlDescriptor* AreaTable(int type)
{
    const KindPage* row = KindPageOf(type);
    return row != nullptr ? row->area : nullptr;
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
    if (fractal != nullptr && fractal->header->Type == fractalType)
        FillTab(fractal, n);
}

void EscapeTimePage::FillTab(Fractal* f, int n) { EscapeTimeTab(f, n); }
void QuaternionPage::FillTab(Fractal* f, int n) { QuaternionTab(f, n); }
void AttractorPage::FillTab(Fractal* f, int n) { AttractorTab(f, n); }
void PlasmaPage::FillTab(Fractal* f, int n) { PlasmaTab(f, n); }
void DynamicSystemPage::FillTab(Fractal* f, int n) { DynamicSystemTab(f, n); }
void LSystemPage::FillTab(Fractal* f, int n) { LSystemTab(f, n); }
void IfsPage::FillTab(Fractal* f, int n) { IfsTab(f, n); }

ParameterPage* PageOfType(int fractalType)
{
    const KindPage* row = KindPageOf(fractalType);
    return row != nullptr ? row->page : nullptr;
}

bool IsParameterWindow(int windowId)
{
    for (const KindPage& row : kKindPages)
        if (row.page->windowId == windowId)
            return true;
    return false;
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
        RefreshLayerList(fractal);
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
    ParameterPage* page = PageOfType(f->header->Type);
    const ControlDescriptor* area = AreaTable(f->header->Type);
    if (page == nullptr || area == nullptr || page->currentTab != 0 || page->TabControl() == nullptr)
        return;
    ShowBoundRows(f, area);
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

void RefreshQuaternionViewTab(Fractal* f)
{
    if (!HasOwnRenderer(f))
        return;
    ShowBoundRows(f, QuaternionPositionPanelTable);
    ShowBoundRows(f, QuaternionProjectionPanelTable);
}

void BindParameterPages()
{
    for (const KindPage& page : kKindPages)
        if (ToolWindowEntry* row = FindToolWindowEntry(page.page->windowId))
            row->refresh = &RefreshParameterWindow;
}
