// Items are short; the buffer holds the longest numeric item with room.
#include "files/entry/EntryFormat.h"

#include <math.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "foundation/CrtFormat.h"
#include "foundation/Messages.h"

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

bool ReadIntValue(const char* text, int* out)
{
    char* end;
    long long v = strtoll(text, &end, 10);
    if (end == text)
        return false;
    if (v > 2147483647LL)
        v = 2147483647LL;
    if (v < -2147483647LL - 1)
        v = -2147483647LL - 1;
    *out = (int)v;
    return true;
}

namespace {

const char kNotFinite[] = "is no finite number";
const char kUnderflows[] = "lies below the smallest normal double";

}  // namespace

bool ReadRealValue(const char* text, double* out)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        p++;
    // "%lf" of the C runtime reads decimal numbers only: no "inf", "nan" or
    // hexadecimal forms.
    const char* q = p + (*p == '+' || *p == '-');
    if (!((*q >= '0' && *q <= '9') || (*q == '.' && q[1] >= '0' && q[1] <= '9')))
        return false;
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) {
        *out = 0;
        return true;
    }
    char* end;
    double v = strtod(p, &end);
    // "1.#INF" and "1.#QNAN" (how the runtime prints non-finite values) and
    // numbers beyond the range of a double are refused, never read as 1.
    if (end == p || !isfinite(v) || *end == '#')
        return false;
    *out = v;
    return true;
}

void RefuseDecimalItem(const char* entry, const char* key, const char* value, const char* part)
{
    std::string text = "Entry " + std::string(entry) + ": the value of " + key;
    if (part == nullptr || strcmp(part, value) == 0)
        text += " is no number (" + std::string(value).substr(0, 40) + ")";
    else
        text += " (" + std::string(value).substr(0, 60) + ") holds \"" + std::string(part).substr(0, 40) +
                "\", which is no number";
    text += "; the item is left out.";
    AddFileError(text.c_str());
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
