// The buttons of the per-type parameter pages: the quaternion's
// transformation list's remove and move buttons, the colouring removal
// buttons and the section headers that fold a part of a page. A list
// button with no selected transformation does nothing and records nothing;
// the escape-time page's buttons are bound rows whose hooks share the list
// and colouring work of this file.
#include "document/FormulaInstance.h"
#include "compiler/CompileHost.h"
#include "compiler/FormulaCompiler.h"
#include "document/FormulaDefaults.h"
#include "document/FractalKinds.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/PlainBlocks.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "formulas/FormulaKind.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/PageButtons.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "ui/ChildSizing.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/Panel.h"
#include "ui/UiHandlers.h"

#include <windows.h>

namespace {

// ----- Transformation lists.

enum { QUAT_REMOVE = 1245, QUAT_UP = 1246, QUAT_DOWN = 1247 };

void HandleTransformationButton(Fractal* f, int id)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    if (q == nullptr)
        return;
    FormulaInstance* selected = SelectedQuaternionTransformation(f);
    const bool remove = id == QUAT_REMOVE;
    if (remove ? RemoveTransformation(f, q->transformations, selected)
               : MoveTransformation(f, q->transformations, selected, id == QUAT_UP)) {
        if (remove)
            SelectQuaternionTransformation(nullptr);
        RefreshParameterWindow(f);
        CommitEntry(f, EC_RECORD_THEN_RECALCULATE, remove ? "Transformation deleted" : "Transformation moved", 1, 0);
    }
}

// ----- Single commands.

// Lays the window of a control out again for new heights.
void Relayout(PControl* control)
{
    PFrameWindow* owner = control != nullptr ? control->GetOwner() : nullptr;
    if (owner != nullptr && owner->hwnd != nullptr) {
        RECT client;
        GetClientRect(owner->hwnd, &client);
        ResizeWindowContents(owner, client.right, client.bottom);
    }
}

// A section header folds or unfolds its part of the page.
void ToggleSection(PControl* control)
{
    if (control->typeId != CT_PANEL)
        return;
    PPanel* panel = static_cast<PPanel*>(control);
    panel->SetExpanded(!panel->IsExpanded());
    Relayout(control);
}

// ----- Colouring and attractor formulas.

void ClearSlot(FormulaSlot& slot)
{
    slot.Clear();
    slot.SetNames(nullptr, nullptr, nullptr);
}

// A quaternion's or an attractor's colouring falls back to the default
// colouring formula.
void RemoveColouring(Fractal* f, int id)
{
    FormulaSlot* slot = nullptr;
    if (QuaternionParameters* q = id == 1283 ? TypeParameters<QuaternionParameters>(f) : nullptr)
        slot = &q->colouring;
    else if (AttractorParameters* a = id == 2426 ? TypeParameters<AttractorParameters>(f) : nullptr)
        slot = &a->colouring;
    if (slot == nullptr)
        return;
    RemoveColouringFormula(f, *slot);
    RefreshParameterWindow(f);
    CommitEntry(f, EC_RECORD_THEN_RECALCULATE, "Coloring", 1, 0);
}

bool IsColouringRemoval(int id)
{
    return id == 1283 || id == 2426;
}

// The folding sections of the quaternion's View and Light pages, by their
// rows' variables (null while their page is not built).
PControl* const* const kSections[] = {
    &g_QuaternionView.observer,        &g_QuaternionView.position, &g_QuaternionView.projection,
    &g_QuaternionLight.lightModel,     &g_QuaternionLight.light,   &g_QuaternionLight.settingsColor,
    &g_QuaternionLight.shadow,         &g_QuaternionLight.ambientOcclusion, &g_QuaternionLight.fog,
};

// The section whose header was pressed; null for any other id.
PControl* SectionOf(int id)
{
    for (PControl* const* section : kSections)
        if (*section != nullptr && (*section)->controlId == id)
            return *section;
    return nullptr;
}

}  // namespace

bool RemoveTransformation(Fractal* f, NodeList& list, FormulaInstance* selected)
{
    if (selected == nullptr || list.IndexOf(selected) < 0)
        return false;
    f->StopCalculation();
    list.Remove(selected);
    delete selected;
    return true;
}

bool MoveTransformation(Fractal* f, NodeList& list, FormulaInstance* selected, bool up)
{
    const int at = selected != nullptr ? list.IndexOf(selected) : -1;
    if (at < 0 || (up && at == 0) || (!up && at == list.Count() - 1))
        return false;
    f->StopCalculation();
    list.MoveNode(selected, up);
    return true;
}

void RemoveColouringFormula(Fractal* f, FormulaSlot& slot)
{
    f->StopCalculation();
    ClearSlot(slot);
    // A 3D type cannot do without a colouring: its built-in one stands in.
    if (HasCameraAndLights(f))
        LookupAndCompile(slot, f, f->header->Type, FK_COLORING, KindOf(f->header->Type).formulaSubKind);
    ApplyFormulaParameters(f, &slot.parameters, &slot.functions, slot.holder, 1);
}

bool HandlePageButton(int id)
{
    if (PControl* section = SectionOf(id)) {
        ToggleSection(section);
        return true;
    }
    if (!(id >= QUAT_REMOVE && id <= QUAT_DOWN) && !IsColouringRemoval(id))
        return false;
    Fractal* f = CurrentFractal();
    if (f == nullptr)
        return true;
    if (IsColouringRemoval(id))
        RemoveColouring(f, id);
    else
        HandleTransformationButton(f, id);
    return true;
}
