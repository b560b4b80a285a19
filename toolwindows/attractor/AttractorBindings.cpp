// The attractor parameter window's binding list (the BIND lines of its
// table file) and the hooks its rows name: the render mode, which decides
// the buffers and which render values apply; the oversampling and preview
// counts, which make the points gather again; the camera vectors, whose top
// stays upright; the formula list and its current formula's switch, removal
// and search; the gradient offset, chosen or typed under its own label.
// The light rows use the shared light words. The View page's camera is
// shown again from here when it moves elsewhere.
#include <stdio.h>

#include "calc/task/TaskBuffers.h"
#include "calc/task/TaskLifecycle.h"
#include "document/AttractorFormula.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalTask.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/Util.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/LightBindings.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "ui/Control.h"
#include "ui/Keyboard.h"
#include "ui/controls/ComboBox.h"

namespace {

#define AT(member) TYPE_FIELD(AttractorParameters, member)
// A value of the formula the page shows (none without one).
#define AT_FORMULA(member)                                                                              \
    [](Fractal* f) -> void* {                                                                           \
        AttractorParameters* a = f != nullptr ? TypeParameters<AttractorParameters>(f) : nullptr;       \
        return a != nullptr && a->currentFormula != nullptr ? static_cast<void*>(&a->currentFormula->member) \
                                                            : nullptr;                                  \
    }

bool InAnimation(const Fractal* f)
{
    return f->folder != nullptr && f->folder->Kind() == FOLDER_ANIMATION;
}

// The formula the page shows: the first one when the current one is gone.
AttractorFormula* ShownFormula(AttractorParameters* a)
{
    if (a->formulas.IndexOf(a->currentFormula) < 0)
        a->currentFormula = static_cast<AttractorFormula*>(a->formulas.GetHead());
    return a->currentFormula;
}

// The preview gathers its points again.
void RebuildPoints(Fractal* f, AttractorParameters* a)
{
    a->rebuildPoints = 1;
    if (f->task != nullptr && f->task->renderer != nullptr)
        f->task->renderer->rebuild[1] = 1;
}

// The task's buffers sized anew: the four plane records of the modes that
// sum colours are made for the image size or freed, as the mode needs them.
void ResizeBuffers(Fractal* f)
{
    if (f->task == nullptr)
        return;
    int width = f->header->Width, height = f->header->Height;
    FreeTaskBuffers(f, 1);
    f->header->Width = f->header->Height = 0;
    SetTaskImageSize(f, width, height);
    f->header->Width = width;
    f->header->Height = height;
}

// The render values shown with the decimals each needs.
void ShowDecimals(Fractal* f, const ControlBinding& b, PControl* control, int decimals)
{
    const double* value = static_cast<const double*>(b.field(f));
    if (value == nullptr)
        return;
    char text[FORMAT_NUMBER_SIZE];
    FormatNumber(*value, text, decimals);
    ShowTextIn(control, text);
}
void ShowTwoDecimals(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowDecimals(f, b, control, 2);
}
void ShowEightDecimals(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowDecimals(f, b, control, 8);
}
const BindingHook kTwoDecimalsHook = {"TwoDecimals", nullptr, &ShowTwoDecimals};
const BindingHook kEightDecimalsHook = {"EightDecimals", nullptr, &ShowEightDecimals};

// Only the render values of the chosen mode are offered.
void EnableRenderValues(int mode)
{
    const AttractorParameterControls& page = g_AttractorParameter;
    for (PControl* control : {page.roughness, page.opacity, page.brightness, page.whitelevel}) {
        if (control == nullptr)
            continue;
        const bool used = control == page.roughness ? mode == 3
                          : control == page.opacity ? mode == 2 || mode == 3
                                                    : mode == 1;
        control->Enable(used);
    }
}

// The modes that sum colours accumulate into planes of their own, so the
// buffers follow the mode; the points gather again and the page offers the
// new mode's values.
void EditRenderMode(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    double chosen = 0;
    if (a == nullptr || !ReportedNumber(value, &chosen) || chosen < 0)
        return;
    f->StopCalculation();
    const int old = a->RenderMode;
    a->RenderMode = (int)chosen;
    if (SumsColourPlanes(old) != SumsColourPlanes(a->RenderMode))
        ResizeBuffers(f);
    RebuildPoints(f, a);
    RefreshParameterWindow(f);
    CommitEntry(f, b.commit, b.label, 1, 0);
}
void ShowRenderMode(Fractal* f, const ControlBinding& b, PControl* control)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    if (a == nullptr)
        return;
    ShowSelectionIn(control, a->RenderMode);
    EnableRenderValues(a->RenderMode);
}
const BindingHook kRenderModeHook = {"RenderMode", &EditRenderMode, &ShowRenderMode};

// Each pixel is sampled anew: the buffers take the new size.
void EditOversample(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    int32_t* oversample = static_cast<int32_t*>(b.field(f));
    double chosen = 0;
    if (oversample == nullptr || !ReportedNumber(value, &chosen) || chosen < 0)
        return;
    f->StopCalculation();
    *oversample = (int)chosen;
    ResizeBuffers(f);
    CommitEntry(f, b.commit, b.label, 1, 0);
}
const BindingHook kOversampleHook = {"Oversample", &EditOversample, nullptr};

// The preview gathers its points again for the new count.
void EditPreviewPixels(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    double number = 0;
    if (a == nullptr || !ReportedNumber(value, &number))
        return;
    f->StopCalculation();
    a->PreviewPixels = TruncateToInt(number);
    RebuildPoints(f, a);
    CommitEntry(f, b.commit, b.label, record, recordOnly);
}
const BindingHook kPreviewPixelsHook = {"PreviewPixels", &EditPreviewPixels, nullptr};

// A camera vector moved: the top stays perpendicular to the view, and the
// view page shows the straightened camera.
void EditCamera(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    double* component = static_cast<double*>(b.field(f));
    double number = 0;
    if (a == nullptr || component == nullptr || !ReportedNumber(value, &number))
        return;
    *component = number;
    StraightenTopVector(&a->Obs_x, &a->Viewpoint_x, &a->top_x);
    RefreshViewTab(f);
    CommitEntry(f, b.commit, b.label, record, recordOnly);
}
const BindingHook kCameraHook = {"Camera", &EditCamera, nullptr};

// The list names each formula by its first line; choosing one shows it.
void EditCurrentFormula(Fractal* f, const ControlBinding&, const EntryValue& value, int, int)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    double chosen = 0;
    if (a == nullptr || !ReportedNumber(value, &chosen) || chosen < 0)
        return;
    ListNode* formula = a->formulas.GetAt((int)chosen);
    if (formula == nullptr)
        return;
    a->currentFormula = static_cast<AttractorFormula*>(formula);
    RefreshParameterWindow(f);
}
void ShowCurrentFormula(Fractal* f, const ControlBinding&, PControl* control)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    if (a == nullptr || control->typeId != CT_COMBOBOX)
        return;
    AttractorFormula* shown = ShownFormula(a);
    PComboBox* combo = static_cast<PComboBox*>(control);
    combo->ResetContent();
    int i = 1;
    for (ListNode* node = a->formulas.GetHead(); node != nullptr; node = node->next, i++) {
        const AttractorTransformation* first = static_cast<const AttractorTransformation*>(
            static_cast<AttractorFormula*>(node)->transformations.GetHead());
        char line[200];
        snprintf(line, sizeof line, "%d. %s (in %s)", i, first != nullptr ? ShownFormulaName(first->foundName, first->entryName) : "",
                 first != nullptr ? first->fileName : "");
        combo->AddString(line);
    }
    combo->SetCurSel(a->formulas.IndexOf(shown));
    // A formula is added only outside an animation folder, whose keys
    // keep their formulas.
    if (g_AttractorFormula.addFormula != nullptr)
        g_AttractorFormula.addFormula->Enable(!InAnimation(f));
}
const BindingHook kCurrentFormulaHook = {"CurrentFormula", &EditCurrentFormula, &ShowCurrentFormula};

// A hidden formula still moves the orbit but is neither drawn nor searched.
void EditHideFormula(Fractal* f, const ControlBinding& b, const EntryValue& value, int, int)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    AttractorFormula* current =
        a != nullptr && a->formulas.IndexOf(a->currentFormula) >= 0 ? a->currentFormula : nullptr;
    double checked = 0;
    if (current == nullptr || !ReportedNumber(value, &checked) || (checked != 0) == ((current->flags & 1) != 0))
        return;
    current->flags = checked != 0 ? current->flags | 1 : current->flags & ~1;
    f->CommitAndRecalculate(0, b.label);
}
void ShowHideFormula(Fractal* f, const ControlBinding&, PControl* control)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    if (a != nullptr && a->currentFormula != nullptr)
        ShowCheckIn(control, (a->currentFormula->flags & 1) != 0);
}
const BindingHook kHideFormulaHook = {"HideFormula", &EditHideFormula, &ShowHideFormula};

// The shown formula goes; the last one never.
void EditRemoveFormula(Fractal* f, const ControlBinding& b, const EntryValue&, int, int)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    AttractorFormula* current =
        a != nullptr && a->formulas.IndexOf(a->currentFormula) >= 0 ? a->currentFormula : nullptr;
    if (current == nullptr || a->formulas.Count() < 2)
        return;
    f->StopCalculation();
    a->formulas.Remove(current);
    delete current;
    a->currentFormula = static_cast<AttractorFormula*>(a->formulas.GetHead());
    RefreshParameterWindow(f);
    f->CommitAndRecalculate(0, b.label);
}
void ShowRemoveFormula(Fractal* f, const ControlBinding&, PControl* control)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    if (a != nullptr)
        control->Enable(a->formulas.Count() > 1 && !InAnimation(f));
}
const BindingHook kRemoveFormulaHook = {"RemoveFormula", &EditRemoveFormula, &ShowRemoveFormula};

// Shift searches on from the present values.
void EditSearch(Fractal* f, const ControlBinding&, const EntryValue&, int, int)
{
    if (TypeParameters<AttractorParameters>(f) != nullptr)
        f->StartSearch(PKeyboard::IsShiftDown());
}
const BindingHook kSearchHook = {"Search", &EditSearch, nullptr};

// An offset chosen from the list is a colouring value like the others; a
// typed one calculates on under its own label.
void EditOffset(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    ControlBinding plain = b;
    plain.hook = nullptr;
    if (value.source == REPORTED_CHOICE)
        plain.commit = EC_INSIDE_COLOURING;
    EditBinding(f, plain, value, record, recordOnly);
}
const BindingHook kOffsetHook = {"Offset", &EditOffset, nullptr};

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/attractor/AttractorTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

// The list its window's row names (its *Window.cpp).
extern const BindingList g_AttractorBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};

void RefreshAttractorViewTab(Fractal* f, bool withObserver)
{
    if (!HasOpenGLView(f) || g_AttractorPage.currentTab != 1 ||
        g_AttractorPage.TabControl() == nullptr)
        return;
    const AttractorViewControls& v = g_AttractorView;
    for (PControl* control : {v.viewPointX, v.viewPointY, v.viewPointZ, v.topX, v.topY, v.topZ, v.observerX,
                              v.observerY, v.observerZ}) {
        const bool observer = control == v.observerX || control == v.observerY || control == v.observerZ;
        if (control != nullptr && control->row != nullptr && control->row->binding != nullptr &&
            (withObserver || !observer))
            ShowBinding(f, *control->row->binding, control);
    }
}
