// The buttons of the parameter pages that no row binds reach the page of
// their type's window (its row's page buttons); the list and colouring work
// those buttons and the escape-time page's bound rows share is done here.
// A list button with no selected transformation does nothing and records
// nothing.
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
#include "ui/ChildSizing.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/Panel.h"
#include "ui/UiHandlers.h"

#include <windows.h>

namespace {

void ClearSlot(FormulaSlot& slot)
{
    slot.Clear();
    slot.SetNames(nullptr, nullptr, nullptr);
}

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

}  // namespace

void ToggleSection(PControl* control)
{
    if (control->typeId != CT_PANEL)
        return;
    PPanel* panel = static_cast<PPanel*>(control);
    panel->SetExpanded(!panel->IsExpanded());
    Relayout(control);
}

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

void RemoveColouringAndRecord(Fractal* f, FormulaSlot* slot)
{
    if (slot == nullptr)
        return;
    RemoveColouringFormula(f, *slot);
    RefreshParameterWindow(f);
    CommitEntry(f, EC_RECORD_THEN_RECALCULATE, "Coloring", 1, 0);
}

bool HandlePageButton(int id)
{
    int count = 0;
    const ParameterWindowRow* const* rows = ParameterWindowRows(&count);
    for (int i = 0; i < count; i++)
        if (rows[i]->pageButton != nullptr && rows[i]->pageButton(id))
            return true;
    return false;
}
