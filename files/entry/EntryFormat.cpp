// Items are short; the buffer holds the longest numeric item with room.
#include "files/entry/EntryFormat.h"

#include <math.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "foundation/CrtFormat.h"
#include "foundation/Messages.h"
#include "foundation/NumberSpelling.h"

namespace {

// Readers run on the loader's workers as well as on the main thread.
thread_local int t_RefusedDecimalItems = 0;

// Whether any floating-point argument of format is an infinity or NaN:
// walks the conversions as the formatter does, taking each argument by its
// type.
bool HasNonFiniteArgument(const char* format, va_list args)
{
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p && strchr("-+ #0", *p))
            ++p;
        for (int part = 0; part < 2; ++part) {   // width, then precision
            if (*p == '*') {
                va_arg(args, int);
                ++p;
            }
            while (*p >= '0' && *p <= '9')
                ++p;
            if (part == 0 && *p == '.')
                ++p;
            else
                break;
        }
        bool wide = false, longDouble = false;
        for (;; ++p) {
            if (*p == 'h' || *p == 'l') {
                wide = wide || (p[0] == 'l' && p[1] == 'l');
            } else if (*p == 'L') {
                longDouble = true;
            } else if (*p == 'I' && p[1] == '6' && p[2] == '4') {
                wide = true;
                p += 2;
            } else if (*p == 'I' && p[1] == '3' && p[2] == '2') {
                p += 2;
            } else {
                break;
            }
        }
        if (!*p)
            break;
        if (strchr("eEfFgGaA", *p)) {
            double v = longDouble ? (double)va_arg(args, long double) : va_arg(args, double);
            if (!isfinite(v))
                return true;
        } else if (strchr("diouxXc", *p)) {
            if (wide)
                va_arg(args, long long);
            else
                va_arg(args, int);
        } else {
            va_arg(args, void*);
        }
    }
    return false;
}

}  // namespace

std::string EntryFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list check;
    va_copy(check, args);
    bool nonFinite = HasNonFiniteArgument(format, check);
    va_end(check);
    if (nonFinite) {
        // 1.#INF or 1.#QNAN would read back as 1: no text at all, so that
        // the item is left out and the reader keeps the default.
        va_end(args);
        return std::string();
    }
    std::vector<char> buffer(256);
    for (;;) {
        va_list attempt;
        va_copy(attempt, args);
        int written = CrtFormatV(buffer.data(), buffer.size(), format, attempt);
        va_end(attempt);
        if (written >= 0 || buffer.size() > (1u << 20))
            break;
        buffer.resize(buffer.size() * 4);
    }
    va_end(args);
    return buffer.data();
}

std::string ExactNumber(const char* format, double value)
{
    if (!isfinite(value))
        return std::string();
    for (const char* form : {format, "%.15lg"}) {
        std::string text = EntryFormat(form, value);
        if (strtod(text.c_str(), nullptr) == value)
            return text;
    }
    return EntryFormat("%.17lg", value);
}

namespace {

const char kNotFinite[] = "is no finite number";
const char kUnderflows[] = "lies below the smallest normal double";

thread_local EntryItemScope* t_Item = nullptr;

const char* RefusalWords(NumberSpelling spelling, bool integer)
{
    if (spelling == NUMBER_NOT_WHOLE)
        return "is no whole number";
    if (spelling == NUMBER_OUT_OF_RANGE)
        return integer ? "lies beyond the whole numbers of 32 bits" : kNotFinite;
    return "is no number";
}

void SayRefusal(const std::string& place, const char* key, const char* value, const char* part, const char* words)
{
    std::string text = place + ": the value of " + key;
    if (part == nullptr || strcmp(part, value) == 0)
        text += " " + std::string(words) + " (" + std::string(value).substr(0, 40) + ")";
    else
        text += " (" + std::string(value).substr(0, 60) + ") holds \"" + std::string(part).substr(0, 40) +
                "\", which " + words;
    text += "; the item is left out.";
    RefuseEntryItem(text.c_str());
}

// Outside an item's reading (no scope) the caller says what it refuses.
bool Refused(const char* text, NumberSpelling spelling, bool integer)
{
    if (spelling == NUMBER_READ)
        return false;
    if (t_Item != nullptr)
        SayRefusal(t_Item->place, t_Item->key.c_str(), t_Item->value.c_str(), text, RefusalWords(spelling, integer));
    return true;
}

}  // namespace

EntryItemScope::EntryItemScope(const char* entry, const char* key, const char* value, bool quoted, const char* block)
    : outer(t_Item), place(block ? block : "Entry " + std::string(entry ? entry : "")), key(key ? key : ""),
      value(value ? value : "")
{
    unholdable = quoted ? nullptr : UnholdableNumber(this->value.c_str());
    // The view's numbers are held with every digit they have, however
    // close to 0.
    const bool exact = _stricmp(this->key.c_str(), "Corners") == 0 || _stricmp(this->key.c_str(), "center-mag") == 0;
    if (exact && unholdable && !HoldsNonFiniteNumber(this->value.c_str()))
        unholdable = nullptr;
    t_Item = this;
}

EntryItemScope::~EntryItemScope()
{
    t_Item = outer;
}

void SayItemRefused(const char* words, const char* part)
{
    if (t_Item != nullptr)
        SayRefusal(t_Item->place, t_Item->key.c_str(), t_Item->value.c_str(), part, words);
}

bool ReadNameValue(const char* text, const char* const* names, int* out)
{
    for (int i = 0; names[i]; i++)
        if (_stricmp(names[i], text) == 0) {
            *out = i;
            return true;
        }
    SayItemRefused("is none of its names");
    return false;
}

bool ReadYesNoValue(const char* text, bool* out)
{
    const bool yes = _stricmp(text, "yes") == 0;
    if (!yes && _stricmp(text, "no") != 0) {
        SayItemRefused("is neither yes nor no");
        return false;
    }
    *out = yes;
    return true;
}

bool ItemNumbersHoldable()
{
    if (t_Item == nullptr || t_Item->unholdable == nullptr)
        return true;
    // "1.#INF" would read as 1 and "1e-400" as 0: the item is left out
    // whole, said once however many numbers its reader reads.
    if (t_Item->unholdable[0]) {
        SayRefusal(t_Item->place, t_Item->key.c_str(), t_Item->value.c_str(), nullptr, t_Item->unholdable);
        t_Item->unholdable = "";
    }
    return false;
}

bool SpellsIntValue(const char* text, int* out)
{
    return ReadIntText(text, out) == NUMBER_READ;
}

bool SpellsRealValue(const char* text, double* out)
{
    return ReadRealText(text, out) == NUMBER_READ;
}

// The item's numbers are asked after first: "1e-400" spells a number,
// which a double holds as 0.
bool ReadIntValue(const char* text, int* out)
{
    return ItemNumbersHoldable() && !Refused(text, ReadIntText(text, out), true);
}

bool ReadRealValue(const char* text, double* out)
{
    return ItemNumbersHoldable() && !Refused(text, ReadRealText(text, out), false);
}

bool ReadPackedColour(const char* text, unsigned int* out)
{
    if (!ItemNumbersHoldable())
        return false;
    double v = 0;
    NumberSpelling read = ReadRealText(text, &v);
    if (read == NUMBER_READ && v != trunc(v))
        read = NUMBER_NOT_WHOLE;
    else if (read == NUMBER_READ && (v < -2147483648.0 || v > 4294967295.0))
        read = NUMBER_OUT_OF_RANGE;
    if (Refused(text, read, true))
        return false;
    *out = (unsigned int)(long long)v;
    return true;
}

namespace {

// Splits text at '/' and reads at most max parts with read; nothing is
// stored unless every part reads. Empty text holds no part.
template <typename Number, typename Reader>
bool ReadParts(const char* text, Number* out, int max, int* count, Reader read)
{
    std::vector<Number> numbers;
    for (const char* p = *text ? text : nullptr; p && (int)numbers.size() < max;) {
        const char* slash = strchr(p, '/');
        const std::string part = slash ? std::string(p, slash - p) : std::string(p);
        Number v = 0;
        if (!read(part.c_str(), &v))
            return false;
        numbers.push_back(v);
        p = slash ? slash + 1 : nullptr;
    }
    for (size_t i = 0; i < numbers.size(); i++)
        out[i] = numbers[i];
    *count = (int)numbers.size();
    return true;
}

}  // namespace

bool ReadRealParts(const char* text, double* out, int max, int* count)
{
    return ItemNumbersHoldable() && ReadParts(text, out, max, count, ReadRealValue);
}

bool ReadIntParts(const char* text, int* out, int max, int* count)
{
    return ItemNumbersHoldable() && ReadParts(text, out, max, count, ReadIntValue);
}

void RefuseDecimalItem(const char* entry, const char* key, const char* value, const char* part)
{
    // Within an item's reading its place is said: a layer's fractal bears
    // the layer's caption, which names no entry.
    SayRefusal(t_Item != nullptr ? t_Item->place : "Entry " + std::string(entry), key, value, part, "is no number");
}

void RefuseEntryItem(const char* message)
{
    AddFileError(message);
    t_RefusedDecimalItems++;
}

int RefusedDecimalItems()
{
    return t_RefusedDecimalItems;
}

bool HoldsNonFiniteNumber(const char* value)
{
    const char* problem = UnholdableNumber(value);
    return problem != nullptr && strcmp(problem, kNotFinite) == 0;
}

const char* UnholdableNumber(const char* value)
{
    std::string part;
    bool underflows = false;
    for (const char* p = value;; ++p) {
        if (*p && !strchr("/,() \t", *p)) {
            part += *p;
            continue;
        }
        const char* q = part.c_str();
        if (*q == '+' || *q == '-')
            ++q;
        if (_stricmp(q, "inf") == 0 || _stricmp(q, "infinity") == 0 || _stricmp(q, "nan") == 0)
            return kNotFinite;
        if ((*q >= '0' && *q <= '9') || (*q == '.' && q[1] >= '0' && q[1] <= '9')) {
            // A number beyond the range of a double reads as an infinity,
            // one too close to 0 as 0 or a subnormal of few digits.
            char* end;
            double v = strtod(q, &end);
            if (*end == '#' || (*end == 0 && isinf(v)))
                return kNotFinite;
            bool digits = strcspn(q, "123456789") < strcspn(q, "eE");
            underflows = underflows || (*end == 0 && digits && (v == 0 || fpclassify(v) == FP_SUBNORMAL));
        }
        part.clear();
        if (!*p)
            return underflows ? kUnderflows : nullptr;
    }
}
