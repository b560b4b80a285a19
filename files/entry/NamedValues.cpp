// The walk keeps the row and the field offset in step over every row, also
// the ones it skips, because the blocks are packed in table order. Numbers
// are printed by the Windows runtime's formatter so files match the
// program's own; an integer, a byte or a colour component beyond its row's
// range is left out aloud (the 3D settings clamp it and keep a note), never
// wrapped.
#include "files/entry/NamedValues.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "document/ParameterDescriptor.h"
#include "files/entry/TextWriter.h"
#include "files/entry/EntryFormat.h"
#include "foundation/bignum/BigNumber.h"
#include "document/Fractal.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "document/Parameters3D.h"

namespace {

enum { BIG_DIGITS = 50 };

int NameCount(const char* const* names)
{
    int n = 0;
    while (names != NULL && names[n] != NULL)
        n++;
    return n;
}

std::string BigText(const BigNumber& value)
{
    int size = FormatBigNumberSize(value, BIG_DIGITS) + 8;
    std::string text(size, '\0');
    FormatBigNumber(value, &text[0], BIG_DIGITS, size);
    text.resize(strlen(text.c_str()));
    return text;
}

bool Differs(const ParameterDescriptor& row, const unsigned char* a, const unsigned char* b)
{
    switch (row.valueType) {
    case PT_DOUBLE: {
        double x, y;
        memcpy(&x, a, 8);
        memcpy(&y, b, 8);
        return !(fabs(x - y) < 1e-13);
    }
    case PT_BIGNUMBER:
        return *(const BigNumber*)a != *(const BigNumber*)b;
    case PT_TEXT:
        return strncmp((const char*)a, (const char*)b, row.size) != 0;
    default:
        return memcmp(a, b, DescriptorFieldWidth(row)) != 0;
    }
}

// The value of one field as the item's text after '='; named lets int rows
// print the name of their value.
std::string ValueText(const ParameterDescriptor& row, const unsigned char* field, bool named)
{
    switch (row.valueType) {
    case PT_DOUBLE: {
        double v;
        memcpy(&v, field, 8);
        return EntryFormat("%+.15lg", v);
    }
    case PT_INT:
    case PT_CHOICE: {
        int32_t v;
        memcpy(&v, field, 4);
        if (named && v >= 0 && v < NameCount(row.valueNames))
            return row.valueNames[v];
        return EntryFormat("%+ld", (long)v);
    }
    case PT_BYTE:
        return EntryFormat("%d", field[0]);
    case PT_BIGNUMBER:
        return BigText(*(const BigNumber*)field);
    case PT_RGBA:
        return EntryFormat("%d/%d/%d/%d", field[0], field[1], field[2], field[3]);
    case PT_RGB:
        return EntryFormat("%d/%d/%d", field[0], field[1], field[2]);
    case PT_TEXT:
        return "\"" + std::string((const char*)field, strnlen((const char*)field, row.size)) + "\"";
    default:
        return "";
    }
}

bool Writable(const ParameterDescriptor& row)
{
    switch (row.valueType) {
    case PT_DOUBLE: case PT_INT: case PT_CHOICE: case PT_BYTE: case PT_BIGNUMBER:
    case PT_RGBA: case PT_RGB: case PT_TEXT:
        return true;
    default:
        return false;
    }
}

double Limit(double value, double low, double high)
{
    return value < low ? low : value > high ? high : value;
}

// A whole number beyond low..high: the 3D settings clamp it to the
// nearer limit and note it (outOfRange); elsewhere it is left out aloud.
// False when the value is not to be stored.
bool WithinRow(int* v, double low, double high, bool* outOfRange)
{
    if (*v >= low && *v <= high)
        return true;
    if (!outOfRange) {
        SayItemRefused(EntryFormat("lies outside %.0f to %.0f", low, high).c_str());
        return false;
    }
    *outOfRange = true;
    *v = (int)Limit(*v, low, high);
    return true;
}

// The colour components "r/g/b[/a]", each a whole number of 0 to 255. A
// component that is missing keeps its byte; one that is no whole number,
// or lies beyond a byte, leaves the item out whole.
void ReadComponents(const char* text, unsigned char* field, int count, bool* outOfRange)
{
    int read[4];
    int n = 0;
    for (const char* p = text; p && n < count; n++) {
        const char* slash = strchr(p, '/');
        const std::string part = slash ? std::string(p, slash - p) : std::string(p);
        if (!ReadIntValue(part.c_str(), &read[n]))
            return;
        p = slash ? slash + 1 : nullptr;
    }
    for (int i = 0; i < n; i++)
        if (!WithinRow(&read[i], 0, 255, outOfRange))
            return;
    for (int i = 0; i < n; i++)
        field[i] = (unsigned char)read[i];
}

// False for a decimal whose text is no number (the field keeps its value).
bool ReadField(const ParameterDescriptor& row, unsigned char* field, const char* text, bool* outOfRange)
{
    switch (row.valueType) {
    case PT_DOUBLE: {
        double v;
        if (ReadRealValue(text, &v))
            memcpy(field, &v, 8);
        break;
    }
    case PT_INT:
    case PT_CHOICE: {
        for (int i = 0; i < NameCount(row.valueNames); i++) {
            if (strcasecmp(text, row.valueNames[i]) == 0) {
                int32_t v = i;
                memcpy(field, &v, 4);
                return true;
            }
        }
        double low = -2147483648.0, high = 2147483647.0;
        if (row.valueType == PT_INT) {
            low = Limit(ceil(row.minimum), low, high);
            high = Limit(floor(row.maximum), low, high);
        }
        int v;
        if (!ReadIntValue(text, &v) || !WithinRow(&v, low, high, outOfRange))
            break;
        int32_t stored = v;
        memcpy(field, &stored, 4);
        break;
    }
    case PT_BYTE: {
        double low = Limit(ceil(row.minimum), 0, 255);
        double high = Limit(floor(row.maximum), low, 255);
        int v;
        if (ReadIntValue(text, &v) && WithinRow(&v, low, high, outOfRange))
            field[0] = (unsigned char)v;
        break;
    }
    case PT_BIGNUMBER:
        return !ItemNumbersHoldable() || ((BigNumber*)field)->Read(text);
    case PT_RGBA:
        ReadComponents(text, field, 4, outOfRange);
        break;
    case PT_RGB:
        ReadComponents(text, field, 3, outOfRange);
        break;
    case PT_TEXT:
        if (row.size > 0) {
            strncpy((char*)field, text, row.size - 1);
            field[row.size - 1] = 0;
        }
        break;
    default:
        break;
    }
    return true;
}

}  // namespace

void WriteNamedValues(TextWriter& writer, const ParameterDescriptor* table, const void* defaultBlock,
                      const void* block)
{
    int offset = 0;
    for (const ParameterDescriptor* row = table; row->valueType != PT_END; row++) {
        const unsigned char* field = (const unsigned char*)block + offset;
        const unsigned char* standard = (const unsigned char*)defaultBlock + offset;
        offset += DescriptorFieldWidth(*row);
        if (row->written != 1 || row->key == NULL || !Writable(*row) || !Differs(*row, field, standard))
            continue;
        std::string item = std::string(row->key) + "=" + ValueText(*row, field, true);
        writer.WriteItem(item.c_str());
    }
}

void WriteParamsKey(TextWriter& writer, const ParameterDescriptor* table, const void* defaultBlock,
                    const void* block)
{
    std::string item;
    int offset = 0;
    for (const ParameterDescriptor* row = table; row->valueType != PT_END; row++) {
        const unsigned char* field = (const unsigned char*)block + offset;
        offset += DescriptorFieldWidth(*row);
        if (row->written != 2 || !Writable(*row) || row->valueType == PT_TEXT)
            continue;
        item += item.empty() ? "params=" : "/";
        item += ValueText(*row, field, false);
    }
    if (!item.empty())
        writer.WriteItem(item.c_str());
}

int ReadNamedValue(void* block, const ParameterDescriptor* table, const char* key, const char* valueText,
                   bool* outOfRange, int* fieldOffset)
{
    if (outOfRange)
        *outOfRange = false;
    int offset = 0;
    for (const ParameterDescriptor* row = table; row->valueType != PT_END; row++) {
        unsigned char* field = (unsigned char*)block + offset;
        if (fieldOffset)
            *fieldOffset = offset;
        offset += DescriptorFieldWidth(*row);
        if (row->written == 0 || row->valueType == PT_BLOB || row->valueType == PT_BLOB2)
            continue;
        if (row->key == NULL || strcasecmp(row->key, key) != 0)
            continue;
        return ReadField(*row, field, valueText, outOfRange) ? 1 : -1;
    }
    return 0;
}

namespace {

// A texture name without a drive is taken in the texture folder (see
// ReadImageFile): one from a file may not lead out of it. It is reduced to
// its last part, or emptied when that names no file, and said.
void KeepTextureInFolder(Fractal* fractal, const char* key)
{
    Parameters3D* p = fractal->params3D;
    char* name = strcasecmp(key, "Texturename") == 0    ? p->Texturename
                 : strcasecmp(key, "WaterTexName") == 0 ? p->WaterTexName
                 : strcasecmp(key, "SkyTexName") == 0   ? p->SkyTexName
                                                        : nullptr;
    bool drive = name && strlen(name) > 2 && isalpha((unsigned char)name[0]) && name[1] == ':';
    if (!name || !name[0] || drive || NameStaysInFolder(name))
        return;
    std::string inside = FileNameInFolder(name);
    std::string message = EntryFormat("Entry %s: the texture name %s ", fractal->name, name) +
                          (inside.empty() ? "names no file in the texture folder: it is left empty"
                                          : "leads out of the texture folder: it is read as " + inside);
    AddFileWarning(message.c_str());
    strcpy(name, inside.c_str());
}

// Whether the row of key holds a 32-bit whole number.
bool IsCountRow(const ParameterDescriptor* table, const char* key)
{
    for (const ParameterDescriptor* row = table; row->valueType != PT_END; row++)
        if (row->key != NULL && strcasecmp(row->key, key) == 0)
            return row->valueType == PT_INT || row->valueType == PT_CHOICE;
    return false;
}

}  // namespace

int ReadDimsValue(Fractal* fractal, const char* key, const char* valueText)
{
    if (!fractal->params3D)
        return 0;
    bool outOfRange = false;
    int offset = 0;
    const int read = ReadNamedValue(fractal->params3D, GetDimsTable(), key, valueText, &outOfRange, &offset);
    if (read == 0)
        return 0;
    if (read < 0) {
        RefuseDecimalItem(fractal->name, key, valueText, nullptr);
        return 1;
    }
    if (outOfRange && !fractal->outOfRange3D.item[0] && IsCountRow(GetDimsTable(), key)) {
        // Only counts are noted out of range (the export's grid): the
        // field holds an int32. A colour byte at its limit is a colour.
        OutOfRange3D& note = fractal->outOfRange3D;
        snprintf(note.item, sizeof note.item, "%s=%s", key, valueText);
        note.offset = offset;
        memcpy(&note.stored, (const unsigned char*)fractal->params3D + offset, sizeof note.stored);
    }
    if (outOfRange) {
        std::string message = EntryFormat("Entry %s: %s=%s is outside the range of its 3D setting", fractal->name, key,
                                          valueText) +
                              ": the nearest value allowed is used";
        AddFileWarning(message.c_str());
    }
    KeepTextureInFolder(fractal, key);
    return 1;
}
