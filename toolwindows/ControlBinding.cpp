// The binder: a bound control's reported value goes into its field by the
// row's conversion, is recorded under its label and committed; a refresh
// walks a window's tables and shows each bound field in its control. The
// control arrives with its row, so nothing is searched for by id, and the
// value arrives with the report, so nothing is read back from the window.
#include "toolwindows/ControlBinding.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <windows.h>

#include "fractals/lsystem/LSystemCalculator.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "foundation/FailureReport.h"
#include "foundation/Guard.h"
#include "foundation/Messages.h"
#include "foundation/NumberSpelling.h"
#include "foundation/Util.h"
#include "foundation/bignum/BigNumber.h"
#include "toolwindows/ColourButtons.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/TransformationWindow.h"
#include "ui/Control.h"
#include "ui/PanelBuilder.h"
#include "ui/controls/NumberEdit.h"
#include "ui/widgets/TabControl.h"

namespace {

// The lists of the windows that are not a fractal type's.
const BindingList* const kWindowLists[] = {
    &g_SizeBindings,
    &g_View3DBindings,
    &g_OptionsBindings,
    &g_AnimationBindings,
    &g_RenderJobBindings,
    &g_TipBindings,
    &g_ZoomBindings,
    &g_OtherWindowBindings,
};

// The lists of the windows above, then the parameter windows' lists.
struct AllLists {
    const BindingList* lists[sizeof kWindowLists / sizeof kWindowLists[0] + TOOL_WINDOW_COUNT];
    int count = 0;
    AllLists()
    {
        for (const BindingList* list : kWindowLists)
            lists[count++] = list;
        int rowCount = 0;
        const ParameterWindowRow* const* rows = ParameterWindowRows(&rowCount);
        for (int i = 0; i < rowCount; i++)
            lists[count++] = rows[i]->bindings;
    }
};

const AllLists& Lists()
{
    static const AllLists all;
    return all;
}

bool NumberOf(const EntryValue& value, double* number)
{
    return ReportedNumber(value, number);
}

// Stores the value into the field by the row's conversion; false when the
// value is none the field takes (nothing stored then).
bool Store(const ControlBinding& b, void* field, const EntryValue& value)
{
    const int kind = b.value;
    double number = 0;
    switch (kind) {
    case BV_INT:
    case BV_CHECK:
    case BV_CHOICE:
    case BV_CHOICE_FROM_1:
        if (!NumberOf(value, &number))
            return false;
        *static_cast<int32_t*>(field) = TruncateToInt(number) + (kind == BV_CHOICE_FROM_1 ? 1 : 0);
        return true;
    case BV_BYTE_CHECK:
        if (!NumberOf(value, &number))
            return false;
        *static_cast<uint8_t*>(field) = number != 0 ? 1 : 0;
        return true;
    case BV_DOUBLE:
        if (!NumberOf(value, &number))
            return false;
        *static_cast<double*>(field) = number;
        return true;
    case BV_TYPED_NUMBER:
        // A choice of the box's list reports the item's text: the number
        // is the item's, not its index.
        if (value.text == nullptr || sscanf(value.text, "%lf", &number) != 1)
            return false;
        *static_cast<double*>(field) = number;
        return true;
    case BV_LISTED_INT:
        if (value.text == nullptr || sscanf(value.text, "%lf", &number) != 1)
            return false;
        *static_cast<int32_t*>(field) = TruncateToInt(number);
        return true;
    case BV_NAME:
        if (value.text == nullptr)
            return false;
        StoreName(static_cast<char*>(field), value.text);
        return true;
    case BV_DECIMAL:
        // A text that is no number changes nothing (the field refuses it
        // aloud before it gets here); it never becomes 0.
        return value.text != nullptr && static_cast<BigNumber*>(field)->Read(value.text);
    case BV_SWATCH:
        // The chooser's colour + 0.5, truncated, kept inside the byte.
        if (value.source != REPORTED_COLOUR || value.rgba == nullptr)
            return false;
        for (int i = 0; i < 3; i++) {
            const double v = value.rgba[i] + 0.5;
            static_cast<uint8_t*>(field)[i] = (uint8_t)(v < 0 ? 0 : v >= 255 ? 255 : (int)v);
        }
        return true;
    case BV_RADIO:
        // A radio that goes off leaves the field to the one that went on.
        if (NumberOf(value, &number) && number == 0)
            return false;
        *static_cast<int32_t*>(field) = b.choice;
        return true;
    default:
        return false;
    }
}

}  // namespace

bool ReportedNumber(const EntryValue& value, double* number)
{
    if (value.source == REPORTED_NUMBER || value.source == REPORTED_CHOICE) {
        *number = value.number;
        return true;
    }
    return value.text != nullptr && sscanf(value.text, "%lf", number) == 1;
}

bool PickedRow(const EntryValue& value, int* row)
{
    double number = -1;
    if (value.source == REPORTED_DOUBLE_CLICK || !ReportedNumber(value, &number) || number < 0)
        return false;
    *row = (int)number;
    return true;
}

const char* EditLabel(const ControlBinding& binding, const EntryValue& value)
{
    return value.source == REPORTED_CHOICE && binding.choiceLabel != nullptr ? binding.choiceLabel : binding.label;
}

const BindingList* const* AllBindingLists(int* count)
{
    *count = Lists().count;
    return Lists().lists;
}

int LinkControlBindings()
{
    int unmatched = 0;
    const AllLists& all = Lists();
    for (int l = 0; l < all.count; l++) {
        const BindingList* list = all.lists[l];
        for (int i = 0; i < list->count; i++) {
            const BoundRow& bound = list->rows[i];
            ControlDescriptor* row = bound.table;
            while (row->type != 0 && row->variable != bound.variable)
                row++;
            if (row->type == 0)
                unmatched++;
            else
                row->binding = &bound.binding;
        }
    }
    return unmatched;
}

void EditBinding(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly)
{
    if (b.hook != nullptr && b.hook->edit != nullptr) {
        b.hook->edit(f, b, value, record, recordOnly);
        return;
    }
    void* field = b.field != nullptr ? b.field(f) : nullptr;
    if (field == nullptr)
        return;
    if (f != nullptr && (b.flags & EF_STOP))
        f->StopCalculation();
    if (!Store(b, field, value))
        return;
    if (b.setting != nullptr)
        g_UiHandlers.SetRegistryDword("Properties", b.setting, (DWORD) * static_cast<int32_t*>(field));
    if (f == nullptr)
        return;
    MarkReloads(f, b.flags);
    if (b.flags & EF_FIT_VIEW)
        FitViewOnNextCalculation(f);
    if (b.flags & EF_CURVE_RANGE)
        ShowHeightCurve(f);
    // A colour being dragged in the chooser shows on its swatch only; its
    // release records it.
    if (b.value == BV_SWATCH && !record)
        return;
    CommitEntry(f, b.commit, EditLabel(b, value), record, recordOnly);
}

// A bound row's fault is told by the request the event is: a press or a
// check box's click as a button's, a choice of a list as a selection, a
// double click as the list's, an entry as the fractal's entry change (or
// the settings' when the row's field needs no fractal, or none is current).
static void ReportBoundRowFailure(const PControl* control, const ControlBinding& binding, const EntryValue& value,
                           const Fractal* fractal, DWORD code)
{
    const int id = control->controlId;
    const char* current = fractal != nullptr ? fractal->name : "No fractal selected";
    const int type = control->typeId;
    char text[200];
    if (type == CT_BUTTON || type == CT_CHECKBOX || type == CT_RADIOBUTTON || type == CT_BITMAPBUTTON ||
        type == CT_IMAGEBUTTON || (type == CT_COLORSELECTOR && value.source != REPORTED_COLOUR))
        snprintf(text, sizeof text, "UR_ButtonClicked ID:%d Fractal:%s", id, current);
    else if (value.source == REPORTED_CHOICE && (type == CT_LISTBOX || type == CT_COMBOBOX))
        snprintf(text, sizeof text, "UR_ListBoxSelected ID:%d Fractal:%s", id, current);
    else if (value.source == REPORTED_DOUBLE_CLICK)
        snprintf(text, sizeof text, "UR_ListBoxDblclk ID:%d Fractal:%s", id, current);
    else if (fractal != nullptr && !(binding.field != nullptr && binding.field(nullptr) != nullptr))
        snprintf(text, sizeof text, "UR_FractPic_EntryChanged ID:%d Fractal:%s", id, fractal->name);
    else
        snprintf(text, sizeof text, "UR_NoFractPic_EntryChanged ID:%d", id);
    ReportSoftwareFailure(code, text);
}

// A row whose field is the current fractal's (not a setting's or the
// window's own).
static bool NeedsFractal(const ControlBinding& binding)
{
    return binding.field != nullptr && binding.field(nullptr) == nullptr;
}

// A value committed or a button pressed in a fractal's row where no
// fractal is current: the windows still show the one they showed when a
// folder was made current without a fractal (File > New Folder). Said once
// per committed value, not per step of a slider's drag.
static void RefuseWithoutFractal(int record, int recordOnly)
{
    if (!record || recordOnly)
        return;
    char text[200];
    if (CurrentFolder != nullptr)
        snprintf(text, sizeof text,
                 "Nothing is changed: no fractal is selected in the folder \"%s\". Select a fractal first.",
                 CurrentFolder->name);
    else
        snprintf(text, sizeof text, "Nothing is changed: no fractal is selected. Select a fractal first.");
    AddErrorMessage(text);
}

// The box whose typed number is being refused: the focus the refusal takes
// reports its text once more, which commits nothing.
static const PControl* g_RefusingControl = nullptr;

// A number typed into an editable combo box is read as a number field
// reads its text, whole or not at all: "0,5" is refused, not committed as
// 0, and a side given as "640.5" is no whole number. The box shows the
// value in use again before the refusal is shown.
static bool RefusedTypedNumber(Fractal* fractal, PControl* control, const ControlBinding& binding,
                               const EntryValue& value)
{
    if (control == g_RefusingControl)
        return true;
    if (control->typeId != CT_COMBOBOX || value.source != REPORTED_TEXT || value.text == nullptr)
        return false;
    const bool whole = binding.value == BV_LISTED_INT;
    if (!whole && binding.value != BV_TYPED_NUMBER)
        return false;
    double real = 0;
    int integer = 0;
    const NumberSpelling read = whole ? ReadIntText(value.text, &integer) : ReadRealText(value.text, &real);
    if (read != NUMBER_NONE && read != NUMBER_NOT_WHOLE)
        return false;
    const std::string typed = value.text;
    ShowBinding(fractal, binding, control);
    g_RefusingControl = control;
    RefuseNumberText(typed.c_str(), whole);
    g_RefusingControl = nullptr;
    return true;
}

bool EditBoundControl(PControl* control, const EntryValue& value, int record, int recordOnly)
{
    const ControlBinding* binding = control != nullptr && control->row != nullptr ? control->row->binding : nullptr;
    if (binding == nullptr)
        return false;
    // Only a list that acts on its choice acts on a double click; every
    // other row keeps the value its click chose.
    if (value.source == REPORTED_DOUBLE_CLICK && binding->value != BV_PICK)
        return true;
    Fractal* fractal = CurrentFractal();
    if (fractal == nullptr && NeedsFractal(*binding)) {
        RefuseWithoutFractal(record, recordOnly);
        return true;
    }
    bool served = true;
    DWORD code = Guarded([&] {
        // A colour button's click opens the chooser on its colour, which
        // reports back to the button; a swatch of its own (the gradient's)
        // goes to its button handler.
        if (binding->value == BV_SWATCH && value.source != REPORTED_COLOUR) {
            served = OpenColourButton(control);
            return;
        }
        if (RefusedTypedNumber(fractal, control, *binding, value))
            return;
        EditBinding(fractal, *binding, value, record, recordOnly);
        if (binding->value == BV_SWATCH)
            ShowBinding(fractal, *binding, control);
    });
    if (code != 0)
        ReportBoundRowFailure(control, *binding, value, fractal, code);
    return served;
}

void ShowBinding(Fractal* f, const ControlBinding& b, PControl* control)
{
    if (control == nullptr)
        return;
    if (b.flags & EF_FIXED_IN_ANIMATION)
        control->Enable(f == nullptr || f->folder == nullptr || f->folder->Kind() != FOLDER_ANIMATION);
    if (b.hook != nullptr && b.hook->show != nullptr) {
        b.hook->show(f, b, control);
        return;
    }
    const void* field = b.field != nullptr ? b.field(f) : nullptr;
    if (field == nullptr)
        return;
    const bool integer = b.value == BV_INT || b.value == BV_CHECK || b.value == BV_CHOICE ||
                         b.value == BV_CHOICE_FROM_1 || b.value == BV_RADIO || b.value == BV_LISTED_INT;
    const int32_t whole = b.value == BV_BYTE_CHECK ? *static_cast<const uint8_t*>(field)
                          : integer                ? *static_cast<const int32_t*>(field)
                                                   : 0;
    switch (b.value) {
    case BV_INT: ShowNumberIn(control, whole); break;
    case BV_DOUBLE: ShowNumberIn(control, *static_cast<const double*>(field)); break;
    case BV_CHECK:
    case BV_BYTE_CHECK: ShowCheckIn(control, whole != 0); break;
    case BV_CHOICE: ShowSelectionIn(control, whole); break;
    case BV_CHOICE_FROM_1: ShowSelectionIn(control, whole - 1); break;
    case BV_LISTED_INT: ShowListedNumberIn(control, whole); break;
    case BV_NAME: ShowTextIn(control, static_cast<const char*>(field)); break;
    case BV_TYPED_NUMBER: {
        char text[FORMAT_NUMBER_SIZE];
        FormatNumber(*static_cast<const double*>(field), text, 6);
        ShowTextIn(control, text);
        break;
    }
    case BV_DECIMAL: {
        char text[200];
        FormatBigNumber(*static_cast<const BigNumber*>(field), text, 30, sizeof text);
        ShowTextIn(control, text);
        break;
    }
    case BV_RADIO: ShowCheckIn(control, whole == b.choice); break;
    case BV_SWATCH: ShowSwatchIn(control, static_cast<const uint8_t*>(field)); break;
    default: break;
    }
}

void ShowBoundRows(Fractal* f, const ControlDescriptor* table)
{
    for (const ControlDescriptor* row = table; row != nullptr && row->type != 0; row++) {
        PControl* control = row->variable != nullptr ? *row->variable : nullptr;
        if (row->binding != nullptr && control != nullptr)
            ShowBinding(f, *row->binding, control);
        if (row->type == CT_PANEL)
            ShowBoundRows(f, static_cast<const ControlDescriptor*>(row->extra));
        if (row->type == CT_TABCONTROL && row->extra != nullptr)
            for (const TabPageEntry* page = static_cast<const TabPageEntry*>(row->extra); page->caption != nullptr;
                 page++)
                ShowBoundRows(f, page->table);
    }
}

void ShowSliderWithScale(Fractal* fractal, const ControlBinding& binding, PControl* control, const char* low,
                         const char* middle, const char* high)
{
    ControlBinding plain = binding;
    plain.hook = nullptr;
    ShowBinding(fractal, plain, control);
    ShowSliderLabelsIn(control, low, middle, high);
}

void ShowAngleSlider(Fractal* fractal, const ControlBinding& binding, PControl* control, int range)
{
    char low[16], high[16];
    snprintf(low, sizeof low, "-%d", range);
    snprintf(high, sizeof high, "+%d", range);
    ShowSliderWithScale(fractal, binding, control, low, "0", high);
}
