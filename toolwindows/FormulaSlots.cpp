// The formula slots' rows: the id ranges, the row lists of the nine slots,
// what each slot of a fractal holds, building the rows from the stored
// lists in the formula's declaration order, and which parameters the
// formula's property expressions read.
#include "toolwindows/FormulaSlots.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "document/FormulaInstance.h"
#include "compiler/EnumValues.h"
#include "compiler/FormulaCompiler.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "foundation/Buffers.h"
#include "toolwindows/FormulaCommands.h"
#include "toolwindows/LayoutTables.h"
#include "toolwindows/ParameterPages.h"
#include "document/AttractorFormula.h"
#include "ui/Control.h"

namespace {

// The slots of the three formula types: base id, the slots that exist.
// The formula slots of each type that has them: their control ids, and the
// lists of rows the parameter pages' grids place below the pages' own
// controls (rows kept anywhere else are made but never placed).
struct SlotRange {
    int type;
    // Ids count up from here, with FORMULA_SLOT_ID_SPAN of them for each slot number. The ranges
    // of two types must not meet, as FormulaSlotOfId takes the first that matches.
    int base;
    // Both ends are included.
    int firstSlot, lastSlot;
    // Indexed by the slot number itself, not by its distance from firstSlot, so the array needs an
    // element 0 even where the slots begin at 1.
    FormulaSlotControls** rows;
};
const SlotRange kRanges[] = {
    {FT_ESCAPETIME, 1000000, 0, 3, EscapeTimeSlotRows},
    {FT_QUATERNION, 2000000, 0, 2, QuaternionSlotRows},
    {FT_ATTRACTOR, 3000000, 1, 2, AttractorSlotRows},
};

// Kept outside the fractals, so it can refer to a transformation of another fractal or to one that
// is gone. Read it through SelectedQuaternionTransformation, which first looks for it in the
// fractal's list.
FormulaInstance* g_QuaternionSelected = nullptr;

// Element codes whose operand is a symbol pointer.
bool CarriesSymbol(int32_t code)
{
    // A code with an operand that is missing here would make SymbolReadByElements take the operand
    // for the next code.
    return code == 268 || (code >= 271 && code <= 273);
}

// A null buffer gives a null stream, which SymbolReadByElements treats as an expression that reads
// nothing.
const int32_t* Stream(const GrowBuffer* buffer)
{
    return buffer != nullptr ? static_cast<const int32_t*>(buffer->GetData()) : nullptr;
}

// Values of a row from its stored symbol.
void TakeValues(FormulaSlotControls* row, const FormulaSymbol* s)
{
    switch (s->dataType) {
    case DT_COMPLEX:
        row->values[0] = s->value[0];
        row->values[1] = s->value[1];
        break;
    case DT_COLOR:
    case DT_QUATERNION:
        memcpy(row->values, s->value, sizeof row->values);
        break;
    case DT_VECTOR:
        memcpy(row->values, s->value, 3 * sizeof(double));
        break;
    // For a plain integer 2.5 becomes ceil(2.0) = 2 and 2.6 becomes ceil(2.1) = 3. A positive tie
    // thus differs from a later refresh, which shows 3 for 2.5. An enumerated value is an index
    // and is kept as stored.
    case DT_INT:
        // An integer field shows the nearer integer; a tie goes down.
        row->values[0] = s->enumList != nullptr ? s->value[0] : ceil(s->value[0] - 0.5);
        break;
    case DT_ARRAY:
    case DT_PREDEFINED_ARRAY:
        memcpy(row->values, s->value, sizeof row->values);
        break;
    default:
        row->values[0] = s->value[0];
        break;
    }
}

// The packed list of an enumerated integer, or the text of an image row,
// copied for the row.
void TakeListText(FormulaSlotControls* row, const FormulaSymbol* s)
{
    // The row gets its own allocation, so its text does not depend on the symbol's buffer staying
    // as it is.
    if (s->enumList == nullptr)
        return;
    const char* data = static_cast<const char*>(s->enumList->GetData());
    int size = s->enumList->GetCapacity();
    if (s->dataType == DT_INT) {
        int length = EnumListLength(data, size);
        int32_t first = -1;
        // An empty list or one with a negative leading number leaves listText null, and
        // BuildFormulaSlotControls then turns the row into a plain number field.
        if (length <= 0 || (memcpy(&first, data, 4), first < 0))
            return;
        row->listText = static_cast<char*>(malloc(length));
        memcpy(row->listText, data, length);
        row->listTextSize = length;
    } else {
        // The search for the end stops at the buffer's capacity, so text without a terminator is
        // not read beyond it. The copy adds one and counts it: three characters give a
        // listTextSize of 4.
        size_t length = strnlen(data, size);
        row->listText = static_cast<char*>(malloc(length + 1));
        memcpy(row->listText, data, length);
        row->listText[length] = 0;
        row->listTextSize = (int)length + 1;
    }
}

// Appends at the end, since list order is the order in which LayoutFormulaSlot walks sections and
// transformations. The row starts inactive and without widgets; those come when it is first shown.
FormulaSlotControls* NewRow(FormulaSlotControls** rows, int firstId, int kind, int rowId, HWND parent)
{
    FormulaSlotControls* row = new FormulaSlotControls{false, kind, rowId, {}, nullptr};
    row->firstId = firstId;
    row->parent = parent;
    BindFormulaRow(row);
    FormulaSlotControls** end = rows;
    while (*end != nullptr)
        end = &(*end)->next;
    *end = row;
    return row;
}

// The answer becomes the row's rowId. For an integer it is provisional: a list that TakeListText
// rejects changes the combo box to a number field afterwards.
int ControlKindOf(const FormulaSymbol* s)
{
    switch (s->dataType) {
    case DT_INT: return s->enumList != nullptr ? CT_COMBOBOX : CT_NUMBEREDIT;
    case DT_BOOL: return CT_CHECKBOX;
    case DT_ARRAY:
    case DT_PREDEFINED_ARRAY: return CT_TEXTFIELD;
    case DT_COLOR: return CT_COLORSELECTOR;
    case DT_SEPARATOR: return CT_SECTIONHEADER;
    default: return CT_NUMBEREDIT;
    }
}

}  // namespace

// Answers -1 for a slot the type lacks, such as slot 0 of an attractor. Otherwise slot 2 of an
// escape-time fractal starts at 1000000 plus two spans.
int FormulaSlotFirstId(int fractalType, int slot)
{
    for (const SlotRange& r : kRanges)
        if (r.type == fractalType && slot >= r.firstSlot && slot <= r.lastSlot)
            return r.base + FORMULA_SLOT_ID_SPAN * slot;
    return -1;
}

// The reverse of FormulaSlotFirstId for any id within a slot's span. The outputs are written only
// when the answer is true.
bool FormulaSlotOfId(int controlId, int* fractalType, int* slot)
{
    for (const SlotRange& r : kRanges) {
        // The range starts at the first existing slot, so attractor ids in the span of slot 0
        // match nothing. The division below drops the offset within the span: base plus two spans
        // plus 7 gives slot 2.
        int first = r.base + FORMULA_SLOT_ID_SPAN * r.firstSlot;
        int last = r.base + FORMULA_SLOT_ID_SPAN * (r.lastSlot + 1) - 1;
        if (controlId >= first && controlId <= last) {
            *fractalType = r.type;
            *slot = (controlId - r.base) / FORMULA_SLOT_ID_SPAN;
            return true;
        }
    }
    return false;
}

// Returns the address of the list's head, so that callers can append to an empty list or clear it
// in place.
FormulaSlotControls** FormulaSlotList(int fractalType, int slot)
{
    for (const SlotRange& r : kRanges)
        if (r.type == fractalType && slot >= r.firstSlot && slot <= r.lastSlot)
            return &r.rows[slot];
    return nullptr;
}

// A selection that is not in the fractal's transformation list counts as none.
FormulaInstance* SelectedEscapeTimeTransformation(Fractal* fractal)
{
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(fractal);
    if (e == nullptr)
        return nullptr;
    return e->transformations.IndexOf(e->selectedTransformation) >= 0 ? e->selectedTransformation : nullptr;
}

FormulaInstance* SelectedQuaternionTransformation(Fractal* fractal)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(fractal);
    if (q == nullptr || g_QuaternionSelected == nullptr)
        return nullptr;
    return q->transformations.IndexOf(g_QuaternionSelected) >= 0 ? g_QuaternionSelected : nullptr;
}

// Stores the pointer without a check; membership is tested at each reading, so null or a foreign
// transformation simply reads as no selection.
void SelectQuaternionTransformation(FormulaInstance* transformation)
{
    g_QuaternionSelected = transformation;
}

// Fills contents with pointers into the fractal's own lists, not copies, so they last only as long
// as those lists. On false, contents is not filled and must not be read.
bool GetSlotContents(Fractal* fractal, int slot, SlotContents* contents)
{
    if (fractal == nullptr || fractal->typeParameters == nullptr)
        return false;
    auto fromSlot = [contents](FormulaSlot& s) {
        *contents = {&s.parameters, &s.functions, s.holder};
        return true;
    };
    auto fromInstance = [contents](FormulaInstance* t) {
        if (t == nullptr)
            return false;
        *contents = {&t->parameters, &t->functions, t->holder};
        return true;
    };
    // Slot 0 is the selected transformation, the others the formula slots
    // from the iteration on.
    if (slot == 0) {
        // Each lookup answers null for a fractal without parameters of its type, so at most the
        // matching one finds a selection. With none the slot has no contents.
        FormulaInstance* selected = SelectedEscapeTimeTransformation(fractal);
        return fromInstance(selected != nullptr ? selected : SelectedQuaternionTransformation(fractal));
    }
    // FormulaSlotAt counts from the iteration formula, so slot 1 here is its index 0.
    FormulaSlot* s = FormulaSlotAt(fractal, slot - 1);
    return s != nullptr && fromSlot(*s);
}

// Appends the rows of one formula and returns the first id after them, which lets calls be chained
// over several transformations. A null holder adds no rows and uses no ids.
int BuildFormulaSlotControls(bool withHeader, FormulaHolder* holder, NodeList* symbols, NodeList* functions,
                             HWND parent, FormulaSlotControls** rows, int firstId,
                             AttractorTransformation* transformation)
{
    if (holder == nullptr)
        return firstId;
    int id = firstId;
    if (withHeader && transformation != nullptr) {
        // The three header rows take fixed places in a block of 10 ids: from id 100 they start at
        // 100, 101 and 105, and the parameters follow from 110.
        FormulaSlotControls* header = NewRow(rows, id, FORMULA_ROW_LIST, FORMULA_ROW_NAME, parent);
        header->transformation = transformation;
        header->holder = holder;
        header->minimum = -1e30;
        header->maximum = 1e30;
        header->values[0] = transformation->expanded;
        const char* shown = ShownFormulaName(transformation->foundName, transformation->entryName);
        lstrcpynA(header->caption, shown, sizeof header->caption);
        FormulaSlotControls* formula = NewRow(rows, id + 1, FORMULA_ROW_LIST, FORMULA_ROW_BUTTONS, parent);
        formula->transformation = transformation;
        formula->holder = holder;
        snprintf(formula->caption, sizeof formula->caption, "%s (in %s)", shown,
                 transformation->fileName);
        FormulaSlotControls* buttons = NewRow(rows, id + 5, FORMULA_ROW_LIST, FORMULA_ROW_PAIR, parent);
        buttons->transformation = transformation;
        buttons->holder = holder;
        buttons->minimum = -10;
        buttons->maximum = 10;
        buttons->values[0] = transformation->final;
        buttons->values[1] = transformation->hidden;
        id += 10;
    }
    ListNode* s = symbols != nullptr ? symbols->GetHead() : nullptr;
    ListNode* f = functions != nullptr ? functions->GetHead() : nullptr;
    // Merges two lists, each expected in declaration order, by comparing a function's order with a
    // symbol's serial. Symbols 1 and 4 with a function 2 give rows 1, 2, 4; on equal numbers the
    // symbol goes first.
    while (s != nullptr || f != nullptr) {
        FormulaSymbol* symbol = static_cast<FormulaSymbol*>(s);
        FormulaFuncParameter* function = static_cast<FormulaFuncParameter*>(f);
        bool functionFirst = function != nullptr && (symbol == nullptr || function->order < symbol->serial);
        FormulaSlotControls* row;
        if (functionFirst) {
            f = f->next;
            int kind = function->functionTable == 1 ? FORMULA_ROW_MERGE_FUNCTION : FORMULA_ROW_FUNCTION;
            row = NewRow(rows, id, kind, CT_COMBOBOX, parent);
            const char* caption = function->caption != nullptr ? static_cast<const char*>(function->caption->GetData()) : "";
            lstrcpynA(row->caption, caption[0] != 0 ? caption : function->name, sizeof row->caption);
            row->values[0] = function->selected;
            // This pointer also marks the row as a function row: Evaluate chooses between symbols
            // and functions by it.
            row->function = function;
            if (function->hint != nullptr)
                row->SetHint(static_cast<const char*>(function->hint->GetData()));
        } else {
            s = s->next;
            // Other symbols take part in the merge, but get no row and no id.
            if (symbol->symbolClass != SYM_PARAMETER)
                continue;
            row = NewRow(rows, id, symbol->dataType, ControlKindOf(symbol), parent);
            const char* caption = symbol->captionText();
            snprintf(row->caption, sizeof row->caption, "%s", caption[0] != 0 ? caption : symbol->name);
            int t = symbol->dataType;
            if (t == DT_COMPLEX || t == DT_QUATERNION || t == DT_VECTOR || t == DT_ARRAY || t == DT_PREDEFINED_ARRAY) {
                size_t n = strlen(row->caption);
                // The space needs room for itself and the terminator; a caption that already fills
                // the field stays as it is.
                if (n + 1 < sizeof row->caption) {
                    row->caption[n] = ' ';
                    row->caption[n + 1] = 0;
                }
            }
            row->minimum = symbol->minimum;
            row->maximum = symbol->maximum;
            TakeValues(row, symbol);
            // Has to run before the test below, which relies on listText to tell whether the names
            // were usable.
            TakeListText(row, symbol);
            // An integer without a list of names is a plain number field.
            if (t == DT_INT && row->listText == nullptr)
                row->rowId = CT_NUMBEREDIT;
            row->symbol = symbol;
            const char* hint = symbol->hintText();
            if (hint[0] != 0)
                row->SetHint(hint);
        }
        // The name is the key by which Evaluate and the Find functions meet the parameter again
        // after the build.
        lstrcpynA(row->name, functionFirst ? function->name : symbol->name, sizeof row->name);
        row->holder = holder;
        row->transformation = transformation;
        // A row can take several ids, so the next one starts after all of them.
        id += row->IdCount();
    }
    return id;
}

namespace {

// The stored lists of the current fractal's slot that owns the row.
bool RowContents(const FormulaSlotControls* row, SlotContents* contents)
{
    int type, slot;
    // The id yields the slot, but the lists are those of the fractal that is current at the time
    // of the call.
    return FormulaSlotOfId(row->firstId, &type, &slot) && GetSlotContents(CurrentFractal(), slot, contents);
}

}  // namespace

// Rows of a transformation use the pointer kept at the build, since the slot's shared lists are
// not theirs. Other rows are looked up by name each time, so the answer comes from the present
// list; null means no such symbol.
FormulaSymbol* FindSlotSymbol(FormulaSlotControls* row)
{
    if (row == nullptr || row->transformation != nullptr)
        return row != nullptr ? row->symbol : nullptr;
    SlotContents contents;
    return RowContents(row, &contents) ? static_cast<FormulaSymbol*>(contents.symbols->Find(row->name)) : nullptr;
}

FormulaFuncParameter* FindSlotFuncParameter(FormulaSlotControls* row)
{
    if (row == nullptr || row->transformation != nullptr)
        return row != nullptr ? row->function : nullptr;
    SlotContents contents;
    return RowContents(row, &contents) ? static_cast<FormulaFuncParameter*>(contents.functions->Find(row->name))
                                       : nullptr;
}

// Walks a stream that ends in 0 and compares pointers, not names: the symbol must be the very
// object the expression refers to.
bool SymbolReadByElements(const int32_t* elements, const FormulaSymbol* symbol)
{
    if (elements == nullptr)
        return false;
    for (const int32_t* e = elements; *e != 0; ++e) {
        if (!CarriesSymbol(*e))
            continue;
        // Moves on to the operand so that it is compared as a pointer and not tested as a code.
        ++e;
        FormulaSymbol* operand;
        memcpy(&operand, e, sizeof operand);
        if (operand == symbol)
            return true;
    }
    return false;
}

// True means that a new value of the symbol can change which rows are shown or enabled, so the
// slot may need a new layout. Either list may be null, and the symbol's own expressions count too.
bool IsReadByProperties(const NodeList* symbolList, const NodeList* funcList, const FormulaSymbol* symbol)
{
    if (symbolList != nullptr)
        for (ListNode* n = symbolList->GetHead(); n != nullptr; n = n->next) {
            const FormulaSymbol* s = static_cast<const FormulaSymbol*>(n);
            if (SymbolReadByElements(Stream(s->visibleExpr), symbol) || SymbolReadByElements(Stream(s->enabledExpr), symbol))
                return true;
        }
    if (funcList != nullptr)
        for (ListNode* n = funcList->GetHead(); n != nullptr; n = n->next) {
            const FormulaFuncParameter* f = static_cast<const FormulaFuncParameter*>(n);
            if (SymbolReadByElements(Stream(f->visibleExpr), symbol) || SymbolReadByElements(Stream(f->enabledExpr), symbol))
                return true;
        }
    return false;
}
