// Showing a formula slot's rows: which rows the formula's visible and
// enabled expressions let show (evaluated with the stored values written
// into the slot compiler's data block), the separators' and transformation
// headers' sections, the widgets of rows shown for the first time, and the
// stored values written into the widgets. The rows' places are the grid
// engine's: after a change the parameter window is laid out again.
#include "document/FormulaSlot.h"
#include "document/TypeParameters.h"
#include "toolwindows/FormulaSlots.h"

#include <math.h>
#include <string.h>

#include "compiler/FormulaCompiler.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/AttractorFormula.h"
#include "toolwindows/ComplexPick.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ParameterLayouts.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/GridContainers.h"
#include "ui/GridLayout.h"
#include "ui/ScrollPane.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/SectionHeader.h"

namespace {

// The tabs of each type's page with formula slots, and the page of its
// slot 0 (the first slot may be on a later page).
struct SlotPages {
    int type;
    PControl** tab;
    // Added to a slot number, this gives the slot's page: with 3 for quaternions, slots 0 to 2 are
    // on pages 3 to 5. The attractor slots begin at 1, so their first rows are on page 3, not on
    // page 2.
    int pageOfSlot0;
};
const SlotPages kSlotPages[] = {
    {FT_ESCAPETIME, &g_EscapeTimeMain.tab, 1},
    {FT_QUATERNION, &g_QuaternionMain.tab, 3},
    {FT_ATTRACTOR, &g_AttractorMain.tab, 2},
};

// Answers null for a type without formula slots, and each caller tests for it.
const SlotPages* SlotPagesOf(int fractalType)
{
    for (const SlotPages& p : kSlotPages)
        if (p.type == fractalType)
            return &p;
    return nullptr;
}

// The table keeps the address of the record's variable, not the control, so the tab is read anew
// at each call. Null means either a type without slots or a tab that does not exist now.
PControl* TabControlOf(int fractalType)
{
    const SlotPages* p = SlotPagesOf(fractalType);
    return p != nullptr ? *p->tab : nullptr;
}

int PageOfSlot(int fractalType, int slot)
{
    const SlotPages* p = SlotPagesOf(fractalType);
    return slot + (p != nullptr ? p->pageOfSlot0 : 2);
}

// An attractor formula iterates a list of transformations: its iteration
// slot shows the rows of each transformation of the current formula, each
// with a compiler of its own.
bool ShowsTransformationRows(int fractalType, int slot)
{
    return slot == 1 && KindOf(fractalType).formulaSubKind == SK_ATTRACTOR;
}

// The slot compiler evaluates property expressions over the stored values.
void PrepareProperties(FormulaHolder* holder, Fractal* fractal, NodeList* symbols, NodeList* functions)
{
    // Evaluate tests the same word of the holder, so a holder turned away here is not evaluated
    // there either, and its rows keep their stored flags.
    FormulaCompiler* c = CompileTables(holder, fractal);
    if (c == nullptr || holder->word != 1)
        return;
    // The stored lists have to be attached before prepareDataBlock, which fills the data block
    // from them; the reset comes first so that it cannot undo these settings.
    c->reset();
    c->fractal = fractal;
    c->inputSymbols = symbols;
    c->inputFuncParameters = functions;
    c->prepareDataBlock(0);
}

// The counterpart of PrepareProperties, for use once the last row of the holder has been
// evaluated. Holder and compiler may be null, as preparing may have come to nothing.
void FreeWork(FormulaHolder* holder)
{
    if (holder != nullptr && holder->compiler != nullptr)
        holder->compiler->freeWorkBuffers();
}

// Whether the row's parameter is visible and enabled now: the compiled
// formula keeps the property expressions, evaluated over the stored values
// the slot compiler's data block holds.
void Evaluate(FormulaSlotControls* row, bool* visible, bool* enabled)
{
    *visible = true;
    *enabled = true;
    // Without a usable compiler c stays null, and the flags stored with the fractal's own symbol
    // or function decide instead of a fresh evaluation.
    FormulaCompiler* c = row->holder != nullptr && row->holder->word == 1 ? row->holder->compiler : nullptr;
    if (row->function == nullptr) {
        // A symbol found in the compiler is evaluated before its flags are read; one found only in
        // the slot's lists gives the flags as they stand. When neither has the name, the row stays
        // visible and enabled.
        FormulaSymbol* s = c != nullptr ? static_cast<FormulaSymbol*>(c->symbols.Find(row->name)) : nullptr;
        if (s == nullptr)
            s = FindSlotSymbol(row);
        else
            s->evaluateVisibility(row->holder);
        if (s != nullptr) {
            *visible = s->visible != 0;
            *enabled = s->enabled != 0;
        }
    } else {
        FormulaFuncParameter* f =
            c != nullptr ? static_cast<FormulaFuncParameter*>(c->funcParameters.Find(row->name)) : nullptr;
        if (f == nullptr)
            f = FindSlotFuncParameter(row);
        else
            f->evaluateVisibility(row->holder);
        if (f != nullptr) {
            *visible = f->visible != 0;
            *enabled = f->enabled != 0;
        }
    }
}

// Entries are null until the row's widgets have been created, so a row that was never shown passes
// through without effect.
void ShowRow(FormulaSlotControls* row, bool show, bool enabled)
{
    for (PControl* c : row->controls)
        if (c != nullptr) {
            c->Show(show ? 1 : 0);
            c->Enable(enabled ? 1 : 0);
        }
}

// Rounds the magnitude and puts the sign back: 2.5 gives 3, -2.5 gives -3 and -2.4 gives -2. A
// plain floor(v + 0.5) would turn -2.5 into -2.
int Round(double v)
{
    return (int)(v < 0 ? -floor(-v + 0.5) : floor(v + 0.5));
}

// Copies the stored values into widgets that exist. A row whose first control is null has not been
// shown yet and is skipped, so a caller has to lay the slot out first if newly visible rows are to
// be filled.
void WriteValues(FormulaSlotControls* row)
{
    if (row->controls[0] == nullptr)
        return;
    auto number = [row](int i, double v) {
        PControl* c = row->controls[i];
        // The type is tested before the cast, because a row's control need not be a number field.
        if (c != nullptr && (c->typeId == CT_NUMBEREDIT || c->typeId == CT_NUMBERSLIDER_EDIT))
            static_cast<PNumberEdit*>(c)->SetValue(v);
    };
    // Function rows have kinds of their own outside the data types, so they are handled before the
    // switch. Adding 0.5 before the cut to int keeps an index stored as 1.9999 from selecting
    // entry 1 instead of 2.
    if (row->kind == FORMULA_ROW_FUNCTION || row->kind == FORMULA_ROW_MERGE_FUNCTION) {
        FormulaFuncParameter* f = FindSlotFuncParameter(row);
        if (f != nullptr && row->controls[0]->typeId == CT_COMBOBOX)
            static_cast<PComboBox*>(row->controls[0])->SetCurSel((int)(f->selected + 0.5));
        return;
    }
    FormulaSymbol* s = FindSlotSymbol(row);
    if (s == nullptr)
        return;
    switch (row->kind) {
    case DT_COMPLEX:
        number(0, s->value[0]);
        number(1, s->value[1]);
        break;
    case DT_REAL: number(0, s->value[0]); break;
    case DT_INT:
        // A refresh rounds half away from zero.
        if (row->controls[0]->typeId == CT_COMBOBOX)
            static_cast<PComboBox*>(row->controls[0])->SetCurSel((int)(s->value[0] + 0.5));
        else
            number(0, Round(s->value[0]));
        break;
    case DT_BOOL:
        if (row->controls[0]->typeId == CT_CHECKBOX)
            static_cast<PCheckBox*>(row->controls[0])->SetCheck(s->value[0] != 0);
        break;
    case DT_QUATERNION:
        for (int i = 0; i < 4; i++)
            number(i, s->value[i]);
        break;
    case DT_VECTOR:
        for (int i = 0; i < 3; i++)
            number(i, s->value[i]);
        break;
    case DT_COLOR:
        ShowFormulaColour(row->controls[0], s->value);
        break;
    // Separators and array rows end here; a refresh leaves their widgets as they are.
    default:
        break;
    }
}

// Repeats the layout at the window's present size, so only the contents move. Nothing happens
// while the window does not exist.
void Relayout()
{
    PFrameWindow* window = g_ParameterWindow;
    if (window != nullptr && window->hwnd != nullptr)
        LayoutToolWindow(window, window->layoutWidth, window->layoutHeight);
}

}  // namespace

// Null while the tab does not exist or has no such page. Rows can still be built then, but without
// a parent they get no widgets.
PScrollPane* FindSlotPane(int fractalType, int slot)
{
    PControl* tab = TabControlOf(fractalType);
    GridTabPages* pages = tab != nullptr ? AsGridTabPages(tab) : nullptr;
    return pages != nullptr ? pages->FindPage(PageOfSlot(fractalType, slot)) : nullptr;
}

void ClearFormulaSlotControls(int fractalType, int slot)
{
    FormulaSlotControls** rows = FormulaSlotList(fractalType, slot);
    if (rows == nullptr)
        return;
    DeleteFormulaRows(rows);
    g_ComplexParameterPicker.End();
}

// Building appends to the slot's list and removes nothing, so the old rows have to be cleared
// beforehand with ClearFormulaSlotControls or they would stay in front of the new ones.
void RebuildFormulaSlot(Fractal* fractal, FormulaHolder* holder, int slot)
{
    if (fractal == nullptr)
        return;
    int type = fractal->header->Type;
    FormulaSlotControls** rows = FormulaSlotList(type, slot);
    if (rows == nullptr)
        return;
    PScrollPane* pane = FindSlotPane(type, slot);
    HWND parent = pane != nullptr ? pane->hwnd : nullptr;
    int id = FormulaSlotFirstId(type, slot);
    if (ShowsTransformationRows(type, slot)) {
        AttractorParameters* a = TypeParameters<AttractorParameters>(fractal);
        // The current formula counts only while it is a member of the fractal's list; otherwise
        // the slot gets no rows and no layout.
        if (a->currentFormula == nullptr || a->formulas.IndexOf(a->currentFormula) < 0)
            return;
        for (ListNode* n = a->currentFormula->transformations.GetHead(); n != nullptr; n = n->next) {
            AttractorTransformation* t = static_cast<AttractorTransformation*>(n);
            // Each call returns the first free id, which starts the next transformation. One
            // without parameters uses 10 ids for its header rows, so its successor starts 10
            // higher.
            id = BuildFormulaSlotControls(true, t->holder, &t->parameters, &t->functions, parent, rows, id, t);
        }
    } else {
        SlotContents contents;
        if (holder != nullptr && GetSlotContents(fractal, slot, &contents))
            BuildFormulaSlotControls(false, holder, contents.symbols, contents.functions, parent, rows, id, nullptr);
    }
    // The owner has to be set before the layout below, which creates the widgets of the rows it
    // shows.
    for (FormulaSlotControls* row = *rows; row != nullptr; row = row->next)
        row->owner = g_ParameterWindow;
    LayoutFormulaSlot(fractal, holder, slot, 1);
}

// Works in three passes: prepare the compilers, walk the rows once to decide, create and show,
// then free the work buffers and lay out the window. The result is the summed height of the shown
// rows, 0 when there is no fractal or no such slot.
int LayoutFormulaSlot(Fractal* fractal, FormulaHolder* holder, int slot, int relayout)
{
    if (fractal == nullptr)
        return 0;
    int type = fractal->header->Type;
    FormulaSlotControls** rows = FormulaSlotList(type, slot);
    if (rows == nullptr)
        return 0;
    // The compilers whose expressions decide the rows: the slot's, or each
    // attractor transformation's.
    SlotContents contents;
    if (ShowsTransformationRows(type, slot)) {
        // Each transformation has one name row, so picking those rows prepares each compiler once,
        // however many parameter rows follow.
        for (FormulaSlotControls* row = *rows; row != nullptr; row = row->next)
            if (row->kind == FORMULA_ROW_LIST && row->rowId == FORMULA_ROW_NAME && row->transformation != nullptr)
                PrepareProperties(row->transformation->holder, fractal, &row->transformation->parameters,
                                  &row->transformation->functions);
    } else if (GetSlotContents(fractal, slot, &contents)) {
        PrepareProperties(contents.holder, fractal, contents.symbols, contents.functions);
    }

    const float lineHeight = 1.5f * CurrentGridUnits().charHeight;
    const bool structureLocked = InAnimationFolder(fractal);
    // Both flags carry over from row to row: a name row sets the state for its transformation and
    // a separator for the rows below it. The result therefore depends on the list keeping
    // declaration order.
    bool sectionOpen = true, transformationOpen = true;
    int height = 0;
    for (FormulaSlotControls* row = *rows; row != nullptr; row = row->next) {
        bool show, enabled = true;
        if (row->kind == FORMULA_ROW_LIST) {
            if (row->rowId == FORMULA_ROW_NAME) {
                transformationOpen = row->transformation == nullptr || row->transformation->expanded != 0;
                // A new transformation starts with an open section, or a section closed at the end
                // of the previous one would hide its first parameters.
                sectionOpen = true;
            }
            show = true;
            // In an animation folder the header rows are disabled except the name row; parameter
            // rows follow their own expressions.
            enabled = !structureLocked || row->rowId == FORMULA_ROW_NAME;
        } else {
            bool visible;
            Evaluate(row, &visible, &enabled);
            if (row->kind == DT_SEPARATOR) {
                // A separator ignores sectionOpen, since a closed section must still show the
                // header that opens it. Its stored value, 0 for closed, governs the rows below
                // even when the separator itself is invisible.
                show = visible && transformationOpen;
                FormulaSymbol* s = FindSlotSymbol(row);
                sectionOpen = s == nullptr || s->value[0] != 0;
            } else {
                show = visible && sectionOpen && transformationOpen;
            }
        }
        // A row hidden before and still hidden is left alone. One that has just become hidden
        // passes once more, because active still holds the previous state, and so its widgets are
        // hidden.
        if (show || row->active) {
            row->active = show;
            if (show && row->controls[0] == nullptr && row->parent != nullptr)
                row->CreateControls();
            ShowRow(row, show, enabled);
        }
        // With a character height of 8 a line is 12 high, so a one-line row adds 17, or 27 when it
        // is the pair row.
        if (show)
            height += (int)(row->LineCount() * lineHeight) + (row->rowId == FORMULA_ROW_PAIR ? 15 : 5);
    }
    if (ShowsTransformationRows(type, slot)) {
        for (FormulaSlotControls* row = *rows; row != nullptr; row = row->next)
            if (row->rowId == FORMULA_ROW_NAME && row->transformation != nullptr)
                FreeWork(row->transformation->holder);
    } else if (GetSlotContents(fractal, slot, &contents)) {
        FreeWork(contents.holder);
    }
    (void)relayout;
    (void)holder;
    Relayout();
    return height;
}

void RefreshFormulaSlotValues(Fractal* fractal, FormulaHolder* holder, int slot, int relayout)
{
    // The layout comes first because it creates the widgets of rows that have just become visible;
    // written before it, their values would be lost.
    LayoutFormulaSlot(fractal, holder, slot, relayout);
    if (fractal == nullptr)
        return;
    FormulaSlotControls** rows = FormulaSlotList(fractal->header->Type, slot);
    if (rows == nullptr)
        return;
    for (FormulaSlotControls* row = *rows; row != nullptr; row = row->next)
        WriteValues(row);
}

void RefreshWrittenBackParameters(Fractal* fractal)
{
    if (fractal == nullptr)
        return;
    // A calculation that fits the view to its drawing writes the corners.
    RefreshAreaTab(fractal);
    ParameterPage* page = PageOfType(fractal->header->Type);
    if (page == nullptr || page->TabControl() == nullptr)
        return;
    int type = fractal->header->Type, tab = page->currentTab;
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(fractal);
    if (e != nullptr && tab == 1)
        ShowNumberIn(g_EscapeTimeMapping.solidOpacity, e->SolidOpacityTransformation);
    // The shown page's slot, when it shows one.
    const SlotPages* pages = SlotPagesOf(type);
    // Turns the open tab back into a slot: quaternion tab 4 gives slot 1, while tab 0 gives -3.
    // FormulaSlotList answers null for a slot outside the type's range, so pages without a slot
    // refresh nothing here.
    int slot = pages != nullptr ? tab - pages->pageOfSlot0 : -1;
    if (FormulaSlotList(type, slot) != nullptr)
        RefreshFormulaSlotValues(fractal, nullptr, slot, 0);
}
