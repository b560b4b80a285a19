// The commands of formula-slot controls. Each control of a row is bound
// when the row is built: its edit reaches the binder with the row, the
// control's part and the value the control reported. Values go to the part
// of the parameter the control shows and are kept inside the parameter's
// limits; a parameter that other parameters' visible or enabled
// expressions read lays its slot out again, so dependent rows appear or
// disappear at once. Separators only fold: no undo step, no new
// calculation.
#include "toolwindows/FormulaCommands.h"

#include <stdio.h>
#include <string.h>

#include <memory>

#include "document/FormulaSlot.h"
#include "document/FractalTask.h"
#include "compiler/FormulaCompiler.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "formulas/FormulaKind.h"
#include "formulas/ParameterClamp.h"
#include "foundation/Buffers.h"
#include "document/AttractorFormula.h"
#include "toolwindows/ComplexPick.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/FormulaBrowser.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/RequestRouting.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/PanelBuilder.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/SectionHeader.h"
#include "document/FractalKinds.h"

SEAM_GLOBAL(FormulaSlotHooks, g_FormulaSlotHooks);

namespace {

// The image name of an image parameter: a buffer of its length + 50.
void StoreText(FormulaSymbol* s, const char* text)
{
    int needed = (int)strlen(text) + 50;
    if (s->enumList == nullptr)
        s->enumList = new GrowBuffer(needed);
    else if (s->enumList->GetCapacity() < needed)
        s->enumList->Reserve(needed);
    memcpy(s->enumList->GetData(), text, strlen(text) + 1);
}

// The compiled symbol of a stored one's name, for the property readers.
const FormulaSymbol* Compiled(FormulaHolder* holder, Fractal* fractal, const char* name)
{
    FormulaCompiler* compiler = CompileTables(holder, fractal);
    if (compiler == nullptr)
        return nullptr;
    return static_cast<const FormulaSymbol*>(compiler->symbols.Find(name));
}

void StartOrEndPick(FormulaSlotControls* row, FormulaSymbol* s, Fractal* f)
{
    // The keys of a pick (Escape ends it) go to the main frame.
    if (g_Toolkit.mainFrame != nullptr && g_Toolkit.mainFrame->hwnd != nullptr)
        SetFocus(g_Toolkit.mainFrame->hwnd);
    PControl* button = row->controls[2];
    bool down = button != nullptr && SendMessageA(button->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (down)
        g_ComplexParameterPicker.Start(f, button, &s->value[0], &s->value[1],
                                       static_cast<PNumberEdit*>(row->controls[0]),
                                       static_cast<PNumberEdit*>(row->controls[1]));
    else
        g_ComplexParameterPicker.End();
}

void ParameterCommand(FormulaSlotControls* row, int part, const EntryValue& reported, Fractal* f)
{
    char text[MAX_PATH] = "";
    double value = 0;
    FormulaSymbol* s = row->function == nullptr ? FindSlotSymbol(row) : nullptr;
    const bool separator = row->kind == DT_SEPARATOR;
    switch (row->kind) {
    case DT_COLOR:
        // A click opens the chooser; only a colour it reports is stored
        // (never the black of an empty colour).
        if (reported.source != REPORTED_COLOUR) {
            OpenFormulaColourChooser(row, s);
            return;
        }
        if (reported.rgba == nullptr)
            return;
        break;
    case DT_ARRAY:
    case DT_PREDEFINED_ARRAY:
        if (!ChooseFormulaTexture(row, s, text))
            return;
        break;
    case DT_SEPARATOR: {
        PControl* header = row->controls[0];
        if (header == nullptr || header->typeId != CT_SECTIONHEADER)
            return;
        PSectionHeader* section = static_cast<PSectionHeader*>(header);
        section->SetExpanded(!section->IsExpanded());
        value = section->IsExpanded() ? 1 : 0;
        break;
    }
    default:
        // The pick button's press carries no value of the parameter.
        if (!(row->kind == DT_COMPLEX && part == 2) && !ReportedNumber(reported, &value))
            return;
        break;
    }
    char label[128] = "";
    bool picking = false;
    if (s != nullptr) {
        snprintf(label, sizeof label, "%s", s->captionText()[0] != 0 ? s->captionText() : s->name);
        if (!separator)
            f->StopCalculation();
        switch (row->kind) {
        case DT_COMPLEX:
            if (part == 2) {
                StartOrEndPick(row, s, f);
                picking = true;
            } else {
                s->value[part] = value;
            }
            break;
        case DT_QUATERNION:
        case DT_VECTOR:
            s->value[part] = value;
            break;
        case DT_ARRAY:
        case DT_PREDEFINED_ARRAY:
            if (text[0] == 0)
                return;
            StoreText(s, text);
            break;
        case DT_COLOR:
            for (int i = 0; i < 4; i++)
                s->value[i] = (double)(((int)(reported.rgba[i] + 0.5)) & 0xFF) / 255.0;
            ShowFormulaColour(row->controls[0], s->value);
            break;
        default:
            s->value[0] = value;
            break;
        }
        ClampParameterValue(s);
    } else if (FormulaFuncParameter* fp = FindSlotFuncParameter(row)) {
        fp->selected = (int)(value + 0.5);
        snprintf(label, sizeof label, "%s",
                 fp->caption != nullptr && static_cast<const char*>(fp->caption->GetData())[0] != 0
                     ? static_cast<const char*>(fp->caption->GetData())
                     : fp->name);
    }
    if (label[0] == 0 && !separator)
        return;
    if (picking)
        return;
    int type, slot;
    FormulaSlotOfId(row->firstId, &type, &slot);
    FormulaHolder* holder = row->holder;
    const FormulaSymbol* compiled = s != nullptr ? Compiled(holder, f, s->name) : nullptr;
    bool readByProperties = compiled != nullptr && holder->compiler != nullptr &&
                            IsReadByProperties(&holder->compiler->symbols, &holder->compiler->funcParameters, compiled);
    if (holder != nullptr && (readByProperties || separator)) {
        AttractorTransformation* t = row->transformation;
        LayoutFormulaSlot(f, holder, slot, 1);
        // The search's range of an attractor parameter may follow others.
        if (t != nullptr && s != nullptr && compiled != nullptr)
            s->evaluateRandomization(t->holder);
    }
    if (separator)
        return;
    AddUndoStep(f, label);
    if (HasOpenGLView(f) && f->task != nullptr && f->task->renderer != nullptr)
        f->task->renderer->rebuild[1] = 1;
    f->Recalculate();
}

void RefreshAttractorFormulaTab(Fractal* f)
{
    if (ParameterPage* page = PageOfType(FT_ATTRACTOR))
        page->Refresh(f);
}

void HeaderCommand(FormulaSlotControls* row, int offset, const EntryValue& reported, Fractal* f)
{
    AttractorTransformation* t = row->transformation;
    if (t == nullptr)
        return;
    NodeList* list = t->parent != nullptr ? &t->parent->transformations : nullptr;
    const char* label = nullptr;
    if (row->rowId == FORMULA_ROW_NAME) {
        if (offset != 0)
            return;
        t->expanded = t->expanded ? 0 : 1;
        int type, slot;
        if (FormulaSlotOfId(row->firstId, &type, &slot))
            LayoutFormulaSlot(f, nullptr, slot, 1);
        return;
    }
    if (row->rowId == FORMULA_ROW_BUTTONS) {
        if (offset == 1) {
            g_FormulaBrowser.Open(f, t->fileName, t->entryName, 0, BROWSE_ITERATION, BROWSE_REPLACE, list, t);
            return;
        }
        if (offset == 3) {
            g_FormulaSlotHooks.showFormulaHelp(t->holder, FK_ITERATION, t->entryName, t->fileName);
            return;
        }
        if (offset != 2 || list == nullptr || list->Count() < 2)
            return;
        f->StopCalculation();
        list->Remove(t);
        delete t;  // its rows go with the refresh below
        label = "Formula changed";
    } else if (row->rowId == FORMULA_ROW_PAIR) {
        if (offset == 0) {
            g_FormulaBrowser.Open(f, t->fileName, t->entryName, 0, BROWSE_ITERATION, BROWSE_INSERT_AFTER, list, t);
            return;
        }
        if (list == nullptr)
            return;
        f->StopCalculation();
        if (offset == 1 || offset == 2) {
            list->MoveNode(t, offset == 1);
            label = "Formula order changed";
        } else if (offset == 3 || offset == 4) {
            double state = 0;
            const bool checked = ReportedNumber(reported, &state) && state != 0;
            if (offset == 3) {
                t->final = checked ? 1 : 0;
                label = "Final Flag";
            } else {
                t->hidden = checked ? 1 : 0;
                label = "Hide Flag";
            }
        } else {
            return;
        }
    } else {
        return;
    }
    RefreshAttractorFormulaTab(f);
    f->CommitAndRecalculate(1, label);
}

// The preset menus of an attractor transformation's header rows: the
// "add" button offers formulas to insert, the "change" button formulas to
// replace this one with.
void FormulaSlotPopup(FormulaSlotControls* row, int offset, HWND button)
{
    if (row->kind != FORMULA_ROW_LIST)
        return;
    int mode = row->rowId == FORMULA_ROW_PAIR && offset == 0 ? 2 : row->rowId == FORMULA_ROW_BUTTONS && offset == 1 ? 3 : 0;
    if (mode != 0)
        g_ListWindowHooks.showPresetMenu(button, FT_ATTRACTOR, 2, mode, row->transformation, row->holder);
}

}  // namespace

namespace {

// What one control of a row edits: the row and the control's place in it.
struct FormulaControlTarget {
    FormulaSlotControls* row;
    int part;
};

// The bound rows of a row's controls, with their bindings and targets:
// made with the row, shared by its widgets, gone with the row.
struct FormulaRowBindings {
    ControlDescriptor rows[FORMULA_ROW_CONTROLS];
    ControlBinding bindings[FORMULA_ROW_CONTROLS];
    FormulaControlTarget targets[FORMULA_ROW_CONTROLS];
};

// A field or a colour being dragged shows its value; the release stores
// it. The fractal is the current one, whose slot the row shows.
void EditBoundFormulaControl(Fractal* fractal, const ControlBinding& binding, const EntryValue& value, int record,
                             int)
{
    const FormulaControlTarget* target = static_cast<const FormulaControlTarget*>(binding.context);
    if (fractal == nullptr || target == nullptr || !record)
        return;
    if (target->row->kind == FORMULA_ROW_LIST)
        HeaderCommand(target->row, target->part, value, fractal);
    else
        ParameterCommand(target->row, target->part, value, fractal);
}

const BindingHook kFormulaControlHook = {"FormulaControl", &EditBoundFormulaControl, nullptr};

}  // namespace

void BindFormulaRow(FormulaSlotControls* row)
{
    std::shared_ptr<FormulaRowBindings> made = std::make_shared<FormulaRowBindings>();
    for (int i = 0; i < FORMULA_ROW_CONTROLS; i++) {
        made->targets[i] = {row, i};
        ControlBinding& binding = made->bindings[i];
        binding = ControlBinding{};
        binding.value = BV_FORMULA;
        binding.hook = &kFormulaControlHook;
        binding.context = &made->targets[i];
        ControlDescriptor& bound = made->rows[i];
        bound = ControlDescriptor{};
        bound.id = row->firstId + i;
        bound.caption = row->caption;
        bound.binding = &binding;
    }
    row->boundRows = std::shared_ptr<const ControlDescriptor>(made, made->rows);
}

void HandleFormulaPopup(HWND button)
{
    // The button's bound row names its formula row and place.
    PTypedObject* object = WindowObject(button);
    const PControl* control = object != nullptr && object->typeId == CT_IMAGEBUTTON ? static_cast<PControl*>(object)
                                                                                     : nullptr;
    const ControlBinding* binding = control != nullptr && control->row != nullptr ? control->row->binding : nullptr;
    const FormulaControlTarget* target =
        binding != nullptr && binding->hook == &kFormulaControlHook
            ? static_cast<const FormulaControlTarget*>(binding->context)
            : nullptr;
    if (target != nullptr)
        FormulaSlotPopup(target->row, target->part, button);
}
