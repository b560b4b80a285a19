// The quaternion parameter window: its page, whose tabs show the camera
// sliders, the lights, the transformation list and the formula slots, the
// page's own buttons (the transformation list's remove and move buttons,
// the colouring removal and the section headers that fold a part of the
// View and Light pages) and its row of the tool-window list.
#include "document/FormulaInstance.h"
#include "document/FractalKinds.h"
#include "document/Fractal.h"
#include "document/FractalType.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/LightBindings.h"
#include "toolwindows/PageButtons.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"

// Its binding list (QuaternionBindings.cpp).
extern const BindingList g_QuaternionBindings;

namespace {

// The quaternion page's transformation list and its four buttons (add,
// remove, up, down), which change the fractal's structure.
void ShowTransformations(PControl* control, const NodeList& list, FormulaInstance* selected,
                         PControl* const buttons[4], bool locked)
{
    ShowTransformationList(control, list, selected);
    for (int i = 0; i < 4; i++)
        EnableRow(buttons[i], !locked);
}

// The bound fields, lights and swatches come from the binder; the formula
// names, the transformation list and the buttons a folder locks are shown
// here.
void QuaternionTab(Fractal* f, int n)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    const bool locked = InAnimationFolder(f);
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
        EnableRow(g_QuaternionFormula.selectFormula, !locked);
        ReloadFormulaSlot(f, q->iteration.holder, 1);
        break;
    case 5:
        ShowSlotName(FT_QUATERNION, 2, q->colouring, "<no coloring formula assigned>");
        for (PControl* button : {g_QuaternionColoring.selectColoring, g_QuaternionColoring.removeColoring})
            EnableRow(button, !locked);
        ReloadFormulaSlot(f, q->colouring.holder, 2);
        break;
    default:
        break;
    }
}

enum { QUAT_REMOVE = QuaternionTransformationControls::removeTransformationId,
       QUAT_UP = QuaternionTransformationControls::transformationUpId,
       QUAT_DOWN = QuaternionTransformationControls::transformationDownId };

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

// The folding sections of the View and Light pages, by their rows'
// variables (null while their page is not built).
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

// A quaternion's colouring falls back to the default colouring formula.
const int kRemoveColouring = QuaternionColoringControls::removeColoringId;

bool PageButton(int id)
{
    if (PControl* section = SectionOf(id)) {
        ToggleSection(section);
        return true;
    }
    if (!(id >= QUAT_REMOVE && id <= QUAT_DOWN) && id != kRemoveColouring)
        return false;
    Fractal* f = CurrentFractal();
    if (f == nullptr)
        return true;
    if (id == kRemoveColouring) {
        QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
        RemoveColouringAndRecord(f, q != nullptr ? &q->colouring : nullptr);
    } else {
        HandleTransformationButton(f, id);
    }
    return true;
}

}  // namespace

void RefreshQuaternionViewTab(Fractal* f)
{
    if (!HasOwnRenderer(f))
        return;
    ShowBoundRows(f, QuaternionPositionPanelTable);
    ShowBoundRows(f, QuaternionProjectionPanelTable);
}

ParameterPage g_QuaternionPage(WID_PARM_QUATERNION, &g_QuaternionMain.tab, FT_QUATERNION, &QuaternionTab);

const ParameterWindowRow g_QuaternionWindow = {&g_QuaternionPage, nullptr, &g_QuaternionBindings, nullptr,
                                               QuaternionMainControls::tabId, false, &PageButton};
