// Enumerator lists are packed records (an int32 value >= 0, then the name)
// ended by a negative value; parameters of the text types keep their text
// in the same buffer.
#include "files/entry/FormulaItems.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "compiler/EnumValues.h"
#include "compiler/FormulaSymbol.h"
#include "files/entry/TextWriter.h"
#include "foundation/Buffers.h"
#include "files/entry/EntryFormat.h"
#include "foundation/List.h"
#include "foundation/Util.h"

namespace {

// Parameters of these two types keep a string in enumList, where the others may keep enumerator
// records. Code that reads enumList has to ask HoldsText first, or it would take text for packed
// records.
enum { TEXT_TYPE_A = 6, TEXT_TYPE_B = 7 };

bool HoldsText(int dataType)
{
    return dataType == TEXT_TYPE_A || dataType == TEXT_TYPE_B;
}

// Gives the enumerator records, or NULL when there are none: no buffer, a text parameter, or a
// list that starts with its negative end mark. The first value is copied with memcpy because
// packed records promise no alignment.
const uint8_t* EnumRecords(const FormulaSymbol* symbol)
{
    if (symbol->enumList == NULL || HoldsText(symbol->dataType))
        return NULL;
    const uint8_t* list = (const uint8_t*)symbol->enumList->GetData();
    int32_t first;
    memcpy(&first, list, 4);
    return first >= 0 ? list : NULL;
}

// Builds the whole item, key included. An empty string means the parameter has no item form, and
// WriteFormulaParameters then leaves it out.
std::string ParameterItem(const FormulaSymbol* s)
{
    const char* name = s->name;
    const double* v = s->value;
    switch (s->dataType) {
    case DT_COMPLEX:
        return EntryFormat("p_%s=%.16lg/%.16lg", name, v[0], v[1]);
    case DT_REAL:
        return EntryFormat("p_%s=%.16lg", name, v[0]);
    case DT_INT:
        if (const uint8_t* list = EnumRecords(s)) {
            const char* text = EnumText(list, (int)v[0]);
            // A value that matches no enumerator is left out instead of being written as a bare
            // number.
            if (!text)
                return "";
            return std::string("p_") + name + "=\"" + text + "\"";
        }
        return EntryFormat("p_%s=%d", name, (int)v[0]);
    case DT_BOOL:
        return EntryFormat("p_%s=%d", name, (int)v[0]);
    case DT_QUATERNION:
        return EntryFormat("p_%s=%.16lg/%.16lg/%.16lg/%.16lg", name, v[0], v[1], v[2], v[3]);
    case TEXT_TYPE_A:
    case TEXT_TYPE_B:
        if (s->enumList == NULL)
            return "";
        return std::string("p_") + name + "=\"" + (const char*)s->enumList->GetData() + "\"";
    case DT_COLOR:
        // Four digits are enough to tell byte levels apart, which lie about 0.0039 from each
        // other: 128/255 is written as 0.502, and 0.502 * 255 rounds back to 128.
        return EntryFormat("p_%s=%.4lg/%.4lg/%.4lg/%.4lg", name, v[0], v[1], v[2], v[3]);
    case DT_VECTOR:
        return EntryFormat("p_%s=%.16lg/%.16lg/%.16lg", name, v[0], v[1], v[2]);
    default:
        return "";
    }
}

// Tries the exact name, then for imported items the name without case, and last the name behind
// "Parm_", without case for both forms. The exact match comes first so that names differing only
// in case stay distinct.
FormulaSymbol* FindParameter(NodeList* parameters, const char* name, bool imported)
{
    ListNode* node = parameters->Find(name);
    if (node == NULL && imported)
        node = parameters->FindNoCase(name);
    if (node == NULL) {
        std::string prefixed = std::string("Parm_") + name;
        node = parameters->FindNoCase(prefixed.c_str());
    }
    return (FormulaSymbol*)node;
}

FormulaFuncParameter* FindFunction(NodeList* functions, const char* name, bool imported)
{
    ListNode* node = functions->Find(name);
    if (node == NULL && imported)
        node = functions->FindNoCase(name);
    return (FormulaFuncParameter*)node;
}

// Gives the index in table that value names. A name the table does not have gives 0, so the
// function parameter then takes the first entry.
int FunctionIndex(const FunctionTableEntry* table, int count, const char* value, bool merge)
{
    for (int i = 0; i < count; i++) {
        const char* name = table[i].name;
        if (strcmp(value, name) == 0)
            return i;
        // Merge functions may be named without their "merge" prefix.
        if (merge && StartsWith(name, "merge") && strcmp(value, name + 5) == 0)
            return i;
    }
    return 0;
}

void SetText(FormulaSymbol* s, const char* value)
{
    // The spare bytes cover the terminator that strcpy writes, which strlen does not count.
    int needed = (int)strlen(value) + 20;
    if (s->enumList == NULL)
        s->enumList = new GrowBuffer(needed);
    else
        s->enumList->Reserve(needed);
    strcpy((char*)s->enumList->GetData(), value);
}

}  // namespace

void WriteFormulaParameters(TextWriter& writer, const NodeList* parameters)
{
    for (ListNode* node = parameters ? parameters->GetHead() : NULL; node != NULL; node = node->next) {
        const FormulaSymbol* s = (const FormulaSymbol*)node;
        if (s->symbolClass != SYM_PARAMETER || s->dataType == DT_SEPARATOR)
            continue;
        std::string item = ParameterItem(s);
        if (!item.empty())
            writer.WriteItem(item.c_str());
    }
}

void WriteFormulaFunctions(TextWriter& writer, const NodeList* functions)
{
    for (ListNode* node = functions ? functions->GetHead() : NULL; node != NULL; node = node->next) {
        const FormulaFuncParameter* f = (const FormulaFuncParameter*)node;
        const FunctionTableEntry* table = f->functionTable == 1 ? g_MergeFunctions : g_MathFunctions;
        int count = f->functionTable == 1 ? MERGE_FUNCTION_COUNT : MATH_FUNCTION_COUNT;
        // The index is checked against the table it belongs to before it picks a name; a selection
        // outside that table gets no item.
        if (f->selected < 0 || f->selected >= count)
            continue;
        std::string item = std::string("f_") + f->name + "=" + table[f->selected].name;
        writer.WriteItem(item.c_str());
    }
}

// An f_ key selects a function; any other key is taken as a parameter name, with or without p_.
// The value is then tried as an enumerator, as yes/no or true/false, as text or a packed colour
// where the type calls for it, and last as numbers.
void ReadParmValue(NodeList* parameters, NodeList* functions, const char* key, const char* value, bool imported)
{
    if (StartsWith(key, "f_")) {
        FormulaFuncParameter* f = functions ? FindFunction(functions, key + 2, imported) : NULL;
        if (f == NULL)
            return;
        bool merge = f->functionTable == 1;
        f->selected = merge ? FunctionIndex(g_MergeFunctions, MERGE_FUNCTION_COUNT, value, true)
                            : FunctionIndex(g_MathFunctions, MATH_FUNCTION_COUNT, value, false);
        return;
    }
    if (parameters == NULL)
        return;
    const char* name = StartsWith(key, "p_") ? key + 2 : key;
    FormulaSymbol* s = FindParameter(parameters, name, imported);
    if (s == NULL)
        return;

    double w[4] = {0, 0, 0, 0};
    int n = 0;
    int enumValue = -1;
    if (const uint8_t* list = EnumRecords(s)) {
        enumValue = FindEnumValue(list, value);
        if (enumValue < 0) {
            // Names written with their line-break escapes ("a\nb").
            std::string bare;
            for (const char* p = value; *p != 0 && bare.size() < 200; p++)
                if (*p != '\\')
                    bare += *p;
            enumValue = FindEnumValue(list, bare.c_str());
        }
    }
    // Enumerator names are tried before the yes/no words, so a list that has an entry called "Yes"
    // gets that entry's own value and not a plain 1.
    if (enumValue >= 0) {
        w[0] = enumValue;
        n = 1;
    } else if (strcasecmp(value, "yes") == 0 || strcasecmp(value, "true") == 0) {
        w[0] = 1;
        n = 1;
    } else if (strcasecmp(value, "no") == 0 || strcasecmp(value, "false") == 0) {
        w[0] = 0;
        n = 1;
    } else if (HoldsText(s->dataType)) {
        SetText(s, value);
        return;
    } else if (s->dataType == DT_COLOR && imported) {
        unsigned int c;
        if (!ReadPackedColour(value, &c))
            return;
        // Colours are kept as fractions in the order red, green, blue, alpha, while the packed
        // number has alpha on top: 0x80FF0000 gives 1, 0, 0 and about 0.502.
        s->value[0] = ((c >> 16) & 255) / 255.0;
        s->value[1] = ((c >> 8) & 255) / 255.0;
        s->value[2] = (c & 255) / 255.0;
        s->value[3] = (c >> 24) / 255.0;
        return;
    } else if (!ReadRealParts(value, w, 4, &n)) {
        return;
    }
    if (HoldsText(s->dataType))
        return;
    // A value that holds no number leaves the parameter as it was.
    if (n < 1)
        return;
    // Only the components that were given are stored, and the others keep their values: one number
    // sets value[0], two set the first two, three the first three and four all of them.
    s->value[0] = w[0];
    if (n != 1)
        s->value[1] = w[1];
    if (n >= 3)
        s->value[2] = w[2];
    if (n == 4)
        s->value[3] = w[3];
}
