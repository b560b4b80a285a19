// The dump of a fractal that spxpar and spxanim print: one "key=value"
// line per header field, parameter row (arbitrary-precision numbers with
// every digit), formula slot, gradient, alpha channel and layer.
#include "tools/common/FractalDump.h"

#include <stdio.h>
#include <string.h>

#include <map>

#include "document/FormulaInstance.h"
#include "compiler/EnumValues.h"
#include "compiler/FormulaCompiler.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "document/ParameterTables.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/Buffers.h"
#include "foundation/CrtFormat.h"
#include "document/AttractorFormula.h"
#include "document/Parameters3D.h"
#include "files/entry/EntryTypeNames.h"

// Ten significant digits: 0.1 prints as "0.1" and a third as "0.3333333333", so two doubles that
// differ only beyond the tenth digit give the same line.
std::string Number(double v)
{
    char text[64];
    CrtFormat(text, sizeof text, "%.10g", v);
    return text;
}

// The number itself says how many digits it has. The same count goes to the size query and to the
// formatting, so the buffer fits the text; change one and the other must follow.
std::string FullDecimal(const BigNumber& v)
{
    int digits = v.SignificantDigits();
    std::vector<char> text(FormatBigNumberSize(v, digits) + 2);
    FormatBigNumber(v, text.data(), digits);
    return text.data();
}

// Keeps a text of several lines on one dump line: each line feed becomes a backslash and an "n",
// and carriage returns are dropped, so CR LF and LF endings dump alike. A null text gives an empty
// string.
std::string Escaped(const char* text)
{
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\n')
            out += "\\n";
        else if (*p != '\r')
            out += *p;
    }
    return out;
}

namespace {

// A missing buffer and one without data both read as empty. The data is taken up to its first NUL,
// so it has to be NUL-terminated.
std::string BufferText(const GrowBuffer* b)
{
    return b && b->GetData() ? (const char*)b->GetData() : "";
}

// One field of a block in the dump's format; false for rows without value.
bool FieldText(const ParameterDescriptor& row, const uint8_t* field, std::string& out)
{
    switch (row.valueType) {
    // Copied with memcpy because the field is only a byte position in the block; this way nothing
    // depends on its alignment.
    case PT_DOUBLE: { double v; memcpy(&v, field, 8); out = Number(v); return true; }
    case PT_INT:
    case PT_CHOICE: { int32_t v; memcpy(&v, field, 4); out = std::to_string(v); return true; }
    case PT_BYTE: out = std::to_string(field[0]); return true;
    // Read in place, not copied: the block must hold a live BigNumber at this position.
    case PT_BIGNUMBER: out = FullDecimal(*reinterpret_cast<const BigNumber*>(field)); return true;
    case PT_RGBA:
        out = std::to_string(field[0]) + "/" + std::to_string(field[1]) + "/" + std::to_string(field[2]) + "/" +
              std::to_string(field[3]);
        return true;
    case PT_RGB:
        out = std::to_string(field[0]) + "/" + std::to_string(field[1]) + "/" + std::to_string(field[2]);
        return true;
    case PT_TEXT:
        if (row.subKind == -1)
            return false;   // the formula holder's pointer
        // A text that fills its field has no terminating NUL, so the row's size bounds the search
        // for one.
        out = std::string((const char*)field, strnlen((const char*)field, row.size));
        return true;
    default: return false;
    }
}

}  // namespace

// Walks the table and the block in step: the rows carry no offsets here, so a field's position is
// the sum of the widths of the rows before it. The table must therefore be the one that describes
// this block. A negative rowLimit means every row up to PT_END; otherwise at most that many rows
// are read.
void DumpTable(Dump& d, const ParameterDescriptor* table, const void* block, const std::string& prefix,
               int rowLimit)
{
    std::map<std::string, int> seen;
    const uint8_t* field = (const uint8_t*)block;
    for (int i = 0; table[i].valueType != PT_END && (rowLimit < 0 || i < rowLimit); ++i) {
        const ParameterDescriptor& row = table[i];
        std::string value;
        if (row.key && row.key[0] && FieldText(row, field, value)) {
            // Repeated keys stay distinguishable: three rows with the key "a" print as "a", "a#2"
            // and "a#3". Only rows that yield a value are counted, so the numbers have no gaps.
            int n = ++seen[row.key];
            std::string key = prefix + row.key + (n > 1 ? "#" + std::to_string(n) : "");
            d.Line(key, value);
        }
        // Also done for rows that print nothing; skipping it there would shift every later field.
        field += DescriptorFieldWidth(row);
    }
}

namespace {

// All four values are always passed and a format with fewer conversions ignores the rest, so v
// must point to at least four doubles even for a single real.
std::string Format16(const char* format, const double* v)
{
    char text[200];
    CrtFormat(text, sizeof text, format, v[0], v[1], v[2], v[3]);
    return text;
}

// The p_ and f_ items of a slot's stored values as the entry writer makes them.
void DumpParameters(Dump& d, const std::string& slot, const NodeList& parameters, const NodeList& functions)
{
    for (ListNode* n = parameters.GetHead(); n; n = n->next) {
        const FormulaSymbol* s = static_cast<const FormulaSymbol*>(n);
        // The list also holds symbols that are not parameters, and separators carry no value;
        // neither gets a line.
        if (s->symbolClass != SYM_PARAMETER || s->dataType == DT_SEPARATOR)
            continue;
        std::string key = slot + ".p_" + s->name;
        const double* v = s->value;
        switch (s->dataType) {
        case DT_COMPLEX: d.Line(key, Format16("%.16lg/%.16lg", v)); break;
        case DT_REAL: d.Line(key, Format16("%.16lg", v)); break;
        case DT_INT:
        case DT_BOOL: {
            char name[200];
            // An integer with a list longer than 4 is written as the quoted text of its choice,
            // any other integer or bool as a plain number. If no text is found for the value, the
            // parameter gets no line at all.
            if (s->dataType == DT_INT && s->enumList &&
                EnumListLength(s->enumList->GetData(), s->enumList->GetCapacity()) > 4) {
                if (GetEnumText(s->enumList->GetData(), (int)v[0], name, sizeof name))
                    d.Line(key, std::string("\"") + name + "\"");
            } else {
                d.Int(key, (int)v[0]);
            }
            break;
        }
        case DT_QUATERNION: d.Line(key, Format16("%.16lg/%.16lg/%.16lg/%.16lg", v)); break;
        case DT_ARRAY:
        case DT_PREDEFINED_ARRAY:
            // For arrays the value is the text in enumList, not the doubles in value; an empty one
            // is left out.
            if (s->enumList && s->enumList->GetData() && *(const char*)s->enumList->GetData())
                d.Line(key, std::string("\"") + (const char*)s->enumList->GetData() + "\"");
            break;
        case DT_COLOR: d.Line(key, Format16("%.4lg/%.4lg/%.4lg/%.4lg", v)); break;
        case DT_VECTOR: d.Line(key, Format16("%.16lg/%.16lg/%.16lg", v)); break;
        default: break;
        }
    }
    for (ListNode* n = functions.GetHead(); n; n = n->next) {
        const FormulaFuncParameter* f = static_cast<const FormulaFuncParameter*>(n);
        bool merge = f->functionTable == 1;
        int count = merge ? MERGE_FUNCTION_COUNT : MATH_FUNCTION_COUNT;
        const FunctionTableEntry* table = merge ? g_MergeFunctions : g_MathFunctions;
        // The index is checked against the size of the table chosen above, as the two tables have
        // different counts. A selection outside it prints no line.
        if (f->selected >= 0 && f->selected < count)
            d.Line(slot + ".f_" + f->name, table[f->selected].name);
    }
}

// Takes the fields one by one because slots, transformations and attractor transformations are
// different types that share this output. "compiled" is 1 only when there is a holder and its word
// is set.
void DumpFormula(Dump& d, const std::string& slot, const char* file, const char* entry, const char* found,
                 const FormulaHolder* holder, const NodeList& parameters, const NodeList& functions)
{
    d.Line(slot, std::string(file) + ":" + entry);
    d.Line(slot + ".found", found);
    d.Int(slot + ".compiled", holder && holder->word ? 1 : 0);
    DumpParameters(d, slot, parameters, functions);
}

void DumpSlot(Dump& d, const std::string& slot, const FormulaSlot& s)
{
    DumpFormula(d, slot, s.fileName, s.entryName, s.foundName, s.holder, s.parameters, s.functions);
}

// Keys are numbered by position in the list from 0, so inserting a transformation renames the keys
// of all that follow.
void DumpTransformations(Dump& d, const NodeList& list)
{
    int index = 0;
    for (ListNode* n = list.GetHead(); n; n = n->next, ++index) {
        const FormulaInstance* t = static_cast<const FormulaInstance*>(n);
        std::string slot = "transform" + std::to_string(index);
        DumpFormula(d, slot, t->fileName, t->entryName, t->name, t->holder, t->parameters, t->functions);
        d.Int(slot + ".enabled", t->active);
    }
}

// Two nested lists: the second transformation of the first map prints under "map0.transform1". The
// inner count starts again at 0 for each map.
void DumpAttractorFormulas(Dump& d, const NodeList& formulas)
{
    int index = 0;
    for (ListNode* n = formulas.GetHead(); n; n = n->next, ++index) {
        const AttractorFormula* f = static_cast<const AttractorFormula*>(n);
        std::string map = "map" + std::to_string(index);
        d.Double(map + ".weight", f->weight);
        d.Double(map + ".color", f->colour);
        d.Int(map + ".hide", f->flags);
        int k = 0;
        for (ListNode* tn = f->transformations.GetHead(); tn; tn = tn->next, ++k) {
            const AttractorTransformation* t = static_cast<const AttractorTransformation*>(tn);
            std::string slot = map + ".transform" + std::to_string(k);
            DumpFormula(d, slot, t->fileName, t->entryName, t->foundName, t->holder, t->parameters, t->functions);
            d.Int(slot + ".post", t->final);
            d.Int(slot + ".hide", t->hidden);
        }
    }
}

// Knots as "x:y" pairs with single spaces between them, such as "0:1 0.5:2"; an empty list gives
// an empty string.
std::string Knots(const NodeList& knots)
{
    std::string out;
    for (ListNode* n = knots.GetHead(); n; n = n->next) {
        const CurveKnot* k = static_cast<const CurveKnot*>(n);
        out += (out.empty() ? "" : " ") + Number(k->x) + ":" + Number(k->y);
    }
    return out;
}

// Each layer's own fractal goes through DumpFractal again, which comes back here if that fractal
// is layered too. The recursion ends only because the nesting does: a layer must never contain a
// fractal that contains it.
void DumpLayers(Dump& d, const LayeredParameters* block)
{
    int index = 0;
    for (ListNode* n = block->layers.GetHead(); n; n = n->next, ++index) {
        const Layer* layer = static_cast<const Layer*>(n);
        std::string p = "layer" + std::to_string(index);
        d.Line(p + ".caption", layer->Name());
        d.Int(p + ".mergemode", layer->mergeMode);
        d.Double(p + ".opacity", layer->opacity);
        d.Int(p + ".visible", layer->visible);
        d.Int(p + ".mask", layer->mask);
        d.Int(p + ".usesAlpha", layer->usesAlpha);
        d.Double(p + ".leftoffset", layer->leftOffset);
        d.Double(p + ".bottomoffset", layer->bottomOffset);
        if (layer->fractal)
            d.Add(DumpFractal(layer->fractal), p + ".");
    }
}

}  // namespace

// A type outside the name table prints as its number instead of indexing past the table.
std::string TypeName(int type)
{
    return type >= 0 && type < ENTRY_TYPE_COUNT ? g_EntryTypeNames[type] : std::to_string(type);
}

// Collects the lines instead of printing them, so that DumpLayers can add a layer's dump to its
// parent's under a prefix. The header must be present; the type parameters and the 3D parameters
// may be missing, and their lines are then left out.
Dump DumpFractal(const Fractal* f)
{
    Dump d;
    const FractalHeader& h = *f->header;
    d.Line("entry", f->name);
    d.Line("Type", TypeName(h.Type));
    d.Int("Subtype", h.Subtype);
    d.Int("Width", h.Width);
    d.Int("Height", h.Height);
    d.Int("Dims", h.Dims);
    d.Int("ColCyc", h.ColCyc);
    d.Int("ColCycUp", h.ColCycUp);
    d.Double("ColCycSpeed", h.ColCycSpeed);
    d.Double("ColCycStep", h.ColCycStep);
    d.Double("NumFrames", f->key);
    d.Double("PalOffset", f->palette.offset);
    d.Int("WinWidth", h.WinWidth);
    d.Int("WinHeight", h.WinHeight);
    d.Int("Scrollbar", h.Scrollbar);
    d.Int("DisplayDepth", h.DisplayDepth);
    d.Line("Creator", BufferText(h.Author));
    std::string credits;
    for (ListNode* n = f->credits.GetHead(); n; n = n->next) {
        const CreditEntry* c = static_cast<const CreditEntry*>(n);
        char text[300];
        snprintf(text, sizeof text, "%s;%d/%d/%d/%d/%d;", c->author, c->month, c->day, c->year, c->hour,
                 c->minute);
        credits += text;
    }
    // Every entry ends with a semicolon, and the last one is cut off here: "a;1/2/3/4/5;" is
    // written as "a;1/2/3/4/5" in quotes. Without credits there is no line, and the size is never
    // reduced below zero.
    if (!credits.empty())
        d.Line("credits", "\"" + credits.substr(0, credits.size() - 1) + "\"");
    d.Line("commentTemplate", Escaped(BufferText(f->commentTemplate).c_str()));
    d.Line("comment", Escaped(BufferText(f->commentText).c_str()));

    // The header's type selects the table that gives the raw block its layout, so the two must
    // belong together.
    if (f->typeParameters)
        DumpTable(d, GetParameterTable(h.Type), f->typeParameters, "");
    if (f->params3D) {
        DumpTable(d, GetDimsTable(), f->params3D, "dims.");
        d.Line("dims.knots", f->params3D->ControlPointList ? Knots(*f->params3D->ControlPointList) : "");
    }

    // The one colouring of a type without an outside slot is "coloring".
    const bool outside = FormulaSlotAt(f, FS_OUTSIDE) != nullptr;
    // Indexed by the slot's place, so FS_ITERATION to FS_OUTSIDE must stay 0 to 2 in this order.
    const char* const slotNames[] = {"iteration", outside ? "inside" : "coloring", "outside"};
    for (int place = FS_ITERATION; place <= FS_OUTSIDE; ++place)
        if (const FormulaSlot* s = FormulaSlotAt(f, place))
            DumpSlot(d, slotNames[place], *s);
    if (const NodeList* transformations = TransformationList(f))
        DumpTransformations(d, *transformations);
    if (const NodeList* maps = FormulaMapList(f))
        DumpAttractorFormulas(d, *maps);

    const Palette& p = f->palette;
    d.Int("gradient.smooth", p.smooth);
    d.Int("gradient.colormodel", p.colormodel);
    d.Int("gradient.knotmode", p.knotmode);
    d.Int("gradient.dragknotmode", p.dragknotmode);
    d.Double("gradient.offset", p.offset);
    for (int c = 0; c < 3; ++c)
        d.Line("gradient.knots" + std::to_string(c), Knots(p.knots[c]));
    const AlphaChannel& a = f->alphaChannel;
    d.Int("alpha.smooth", a.smooth);
    d.Int("alpha.dragknotmode", a.dragknotmode);
    d.Double("alpha.offset", a.offset);
    d.Line("alpha.points", Knots(a.points));

    // Only a layered type's parameter block may be read as LayeredParameters, hence the test of
    // the type before the cast.
    if (KindOf(h.Type).layered && f->typeParameters)
        DumpLayers(d, TypeParameters<LayeredParameters>(f));
    return d;
}

// Lines come out in the order they were added, each with its newline appended here, so they are
// stored without one.
void Print(const Dump& d, FILE* out)
{
    // One write for the whole dump: a standard output the runtime does not
    // buffer (a console, or NUL) would otherwise take one system call per
    // line, far more than reading the entry costs.
    std::string text;
    for (const std::string& l : d.lines)
        text += l + "\n";
    fwrite(text.data(), 1, text.size(), out);
}
