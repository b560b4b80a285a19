// Conversions between numbers and text, int and double.
#include "foundation/bignum/ApmInternal.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Work buffer of m_apm_set_string: 256 bytes at first, grown for long texts
// and released again after a call that needed more than 1000 bytes.
char* g_parseBuffer = nullptr;
// Capacity of g_parseBuffer in bytes, 0 exactly while the pointer is null; the two must change
// together.
int g_parseBufferSize = 0;

// Digits of an unsigned decimal text into r (r's sign and exponent are set
// by the caller); count digits, all of them '0'..'9'.
void PackDigits(M_APM r, const char* digits, int count, const char* failText, int exitCode)
{
    // Two digits go into a byte, the first one high. An odd count leaves a 0 in the last low half:
    // "123" becomes the bytes 12 and 30 with datalength 3.
    M_apm_reserve(r, count + 1, failText, exitCode);
    int bytes = (count + 1) / 2;
    for (int i = 0; i < bytes; i++) {
        int hi = digits[2 * i] - '0';
        int lo = 2 * i + 1 < count ? digits[2 * i + 1] - '0' : 0;
        r->data[i] = (UCHAR)(hi * 10 + lo);
    }
    r->datalength = count;
}

// Digit i of a, counted from 0 at the most significant; even i is the high half of its byte. Past
// the stored digits it answers 0, which lets the output routines print more places than a holds.
int DigitAt(M_APM a, int i)
{
    if (i >= a->datalength)
        return 0;
    UCHAR b = a->data[i >> 1];
    return (i & 1) ? M_rem10[b] : M_div10[b];
}

} // namespace

// ---------------------------------------------------------------------------
// Small helpers

void M_long_2_ascii(char* out, long n)
{
    if (n > 2147000000L || n < -2147000000L) {
        // Also covers the one value whose magnitude has no positive int.
        sprintf(out, "%ld", n);
        return;
    }
    char tmp[16];
    int len = 0;
    bool negative = n < 0;
    long v = negative ? -n : n;
    // Digits come out lowest first and are turned round below: -120 gives "021", then "-120".
    // Testing at the end makes 0 yield one digit.
    do {
        tmp[len++] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0);
    int k = 0;
    if (negative)
        out[k++] = '-';
    while (len > 0)
        out[k++] = tmp[--len];
    out[k] = '\0';
}

void M_lowercase(char* text)
{
    for (; *text; text++)
        if (*text >= 'A' && *text <= 'Z')
            *text = (char)(*text + ('a' - 'A'));
}

int M_strposition(const char* text, const char* pattern)
{
    const char* p = strstr(text, pattern);
    return p ? (int)(p - text) : -1;
}

// ---------------------------------------------------------------------------
// Setting values

void m_apm_set_long(M_APM r, long n)
{
    if (n == 0) {
        M_set_to_zero(r);
        return;
    }
    char text[24];
    M_long_2_ascii(text, n);
    const char* digits = text[0] == '-' ? text + 1 : text;
    int len = (int)strlen(digits);
    int count = len;
    // Trailing zeros are dropped from the digits but still count in the exponent, because a value
    // is 0.d1d2... times 10^exponent: 1200 is stored as the digits 12 with exponent 4.
    while (count > 1 && digits[count - 1] == '0')
        count--;
    PackDigits(r, digits, count, "'m_apm_copy', Out of memory\n", 14);
    r->exponent = len;
    r->sign = n < 0 ? -1 : 1;
}

void m_apm_set_double(M_APM r, double x)
{
    if (x == 0.0) {
        M_set_to_zero(r);
        return;
    }
    char text[64];
    // One digit before the point and 14 after it, so 15 significant digits: 0.1 gives
    // "1.00000000000000E-01", cut below to "1E-01". An infinity or NaN gives a text that is no
    // number, so r ends as 0 with a warning.
    snprintf(text, sizeof(text), "%.14E", x);
    char* e = strchr(text, 'E');
    if (e && atoi(e + 1) == 0)
        *e = '\0';
    // Trailing zeros and a bare point before the exponent (or the end) go.
    char* end = e && *e ? e : text + strlen(text);
    char* p = end;
    if (strchr(text, '.')) {
        while (p > text && p[-1] == '0')
            p--;
        if (p > text && p[-1] == '.')
            p--;
    }
    // Closes the gap left by the removed zeros. The exponent text and its NUL move down within the
    // same array, so the ranges may overlap.
    if (p != end)
        memmove(p, end, strlen(end) + 1);
    m_apm_set_string(r, text);
}

namespace {

// Reads the exponent part after an "e" as atoi would (blanks, sign,
// digits), saturating far beyond the limit instead of overflowing.
long ReadTextExponent(const char* p)
{
    while (*p == ' ' || *p == '\t')
        p++;
    int sign = 1;
    if (*p == '-' || *p == '+')
        sign = *p++ == '-' ? -1 : 1;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        // Once value has passed ten times the limit, further digits are skipped but still
        // consumed. It stays out of range that way, and the multiplication cannot run away on a
        // long text.
        if (value <= 10L * M_APM_TEXT_EXPONENT_MAX)
            value = value * 10 + (*p - '0');
    }
    return sign * value;
}

} // namespace

// Looks at the first "e" or "E" only and does not check the rest of the text. A null text, or one
// without an exponent part, counts as in range; both limits are inclusive.
bool m_apm_text_exponent_in_range(const char* text)
{
    const char* e = text ? strpbrk(text, "eE") : nullptr;
    if (!e)
        return true;
    long exponent = ReadTextExponent(e + 1);
    return exponent <= M_APM_TEXT_EXPONENT_MAX && exponent >= -M_APM_TEXT_EXPONENT_MAX;
}

namespace {

// Lets m_apm_set_string choose its warning; r is 0 after the last two outcomes.
enum TextReading { TEXT_READ, TEXT_NO_NUMBER, TEXT_EXPONENT_OUT_OF_RANGE };

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// A sign, digits with a point among or around them (at least one digit),
// then an exponent part ("e" or "E", a sign, at least one digit).
bool m_apm_spells_decimal(const char* p, int length)
{
    // Reading is bounded by length alone, so p needs no NUL at the end of the span.
    const char* end = p + length;
    if (p < end && (*p == '+' || *p == '-'))
        p++;
    int digits = 0;
    for (; p < end && IsDigit(*p); p++)
        digits++;
    if (p < end && *p == '.')
        for (p++; p < end && IsDigit(*p); p++)
            digits++;
    // "5." and ".5" pass, while "." and an empty span end here.
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        p++;
        if (p < end && (*p == '+' || *p == '-'))
            p++;
        if (p == end || !IsDigit(*p))
            return false;
        while (p < end && IsDigit(*p))
            p++;
    }
    // Anything left over refuses the text: in "12x" p stops at the x.
    return p == end;
}

namespace {

// Reads text into r, 0 for a text that is no number.
TextReading ParseText(M_APM r, const char* text)
{
    // Set first, so that every later way out without a stored number leaves r at 0.
    M_set_to_zero(r);
    int len = 0;
    const char* begin = m_apm_number_span(text, &len);
    if (!m_apm_spells_decimal(begin, len))
        return TEXT_NO_NUMBER;
    if (!g_parseBuffer) {
        g_parseBuffer = (char*)M_apm_malloc(256);
        if (!g_parseBuffer)
            M_apm_fatal("'m_apm_set_string', Out of memory\n", 12);
        g_parseBufferSize = 256;
    }
    // The text may grow by a point and its NUL below, so len + 2 bytes must fit; the margin of 4
    // covers that.
    if (len > g_parseBufferSize - 4) {
        char* grown = (char*)M_apm_realloc(g_parseBuffer, len + 32);
        if (!grown)
            M_apm_fatal("'m_apm_set_string', Out of memory\n", 14);
        g_parseBuffer = grown;
        g_parseBufferSize = len + 32;
    }
    char* p = g_parseBuffer;
    memcpy(p, begin, len);
    p[len] = '\0';

    TextReading result = TEXT_READ;
    int sign = 1;
    if (*p == '-' || *p == '+')
        sign = *p++ == '-' ? -1 : 1;
    M_lowercase(p);
    int exponent = 0;
    char* e = strchr(p, 'e');
    if (e) {
        // An exponent out of range is never narrowed to int. Parsing goes on, but result then
        // keeps the digits from being stored.
        if (m_apm_text_exponent_in_range(p))
            exponent = (int)ReadTextExponent(e + 1);
        else
            result = TEXT_EXPONENT_OUT_OF_RANGE;
        *e = '\0';
    }
    char* point = strchr(p, '.');
    // A whole number gets its point at the end, "123" becoming "123.", so that one path serves
    // both forms.
    if (!point) {
        point = p + strlen(p);
        point[0] = '.';
        point[1] = '\0';
    }
    // The digits before the point move up over it; the mantissa then
    // starts one character later.
    int k = (int)(point - p);
    // For "12.5" k is 2: the "12" moves over the point, the mantissa reads "125" and the exponent
    // grows by 2, giving 0.125 times 10^2. For ".005e3" k is 0 and the exponent stays 3.
    memmove(p + 1, p, k);
    exponent += k;
    char* mantissa = p + 1;
    int count = (int)strlen(mantissa);
    bool anyNonZero = false;
    for (int i = 0; i < count; i++)
        anyNonZero = anyNonZero || mantissa[i] != '0';
    // A zero such as "-0.00" is read successfully but keeps the plain zero set at the start,
    // without a sign.
    if (result == TEXT_READ && anyNonZero) {
        PackDigits(r, mantissa, count, "'m_apm_set_string', Out of memory\n", 10);
        r->exponent = exponent;
        r->sign = sign;
        M_apm_normalize(r);
    }
    // p, point and mantissa point into this buffer, so nothing may use them after the release.
    if (g_parseBufferSize > 1000) {
        free(g_parseBuffer);
        g_parseBuffer = nullptr;
        g_parseBufferSize = 0;
    }
    return result;
}

} // namespace

// The answer points into text itself and is not cut off there: the span ends by *length, with
// trailing blanks still behind it. A null text gives an empty span.
const char* m_apm_number_span(const char* text, int* length)
{
    const char* begin = text ? text : "";
    while (IsBlank(*begin))
        begin++;
    const char* end = begin + strlen(begin);
    while (end > begin && IsBlank(end[-1]))
        end--;
    *length = (int)(end - begin);
    return begin;
}

// The silent counterpart of m_apm_set_string: false means r is 0. Blanks alone answer false here.
bool m_apm_read_string(M_APM r, const char* text)
{
    return ParseText(r, text) == TEXT_READ;
}

void m_apm_set_string(M_APM r, const char* text)
{
    switch (ParseText(r, text)) {
    case TEXT_NO_NUMBER: {
        // Blanks alone read as 0, as they always did.
        int length = 0;
        m_apm_number_span(text, &length);
        // A null text has length 0 as well, so it leaves here and never reaches the fprintf.
        if (length == 0)
            break;
        fputs("Warning! 'm_apm_set_string' : Non-digit char found in parse \n", stderr);
        fprintf(stderr, "Text = [%s]\n", text);
        break;
    }
    case TEXT_EXPONENT_OUT_OF_RANGE:
        fputs("Warning! 'm_apm_set_string' : Exponent out of range in parse \n", stderr);
        fprintf(stderr, "Text = [%s]\n", text);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Output

int m_apm_to_string_size(int places, M_APM a)
{
    int digits = places < 0 ? a->datalength : places + 1;
    // The 20 extra bytes cover the sign, point, "E", exponent sign, up to ten exponent digits and
    // the NUL.
    return digits + 20;
}

int m_apm_to_fixpt_string_size(int places, M_APM a)
{
    // Sign, point, a carry digit of the rounding and the NUL besides the
    // integer digits and the decimals.
    long long integerDigits = a->exponent > 0 ? a->exponent : 1;
    // Without a number of places, all stored digits count: 0.00125 has datalength 3 and exponent
    // -2, hence 5 decimals.
    long long decimals = places >= 0 ? places : (long long)a->datalength - a->exponent;
    if (decimals < 1)
        decimals = 1;
    long long total = integerDigits + decimals + 8;
    return total > 0x7FFFFFF0 ? 0x7FFFFFF0 : (int)total;
}

void m_apm_to_string(char* out, int places, M_APM a)
{
    if (a->sign == 0) {
        if (places < 0) {
            strcpy(out, "0.0E+0");
        } else {
            char* p = out;
            *p++ = '0';
            if (places > 0) {
                *p++ = '.';
                memset(p, '0', places);
                p += places;
            }
            strcpy(p, "E+0");
        }
        return;
    }
    M_APM v = a;
    int digits = a->datalength;
    // Rounding goes into a temporary, so a stays unchanged. places counts digits after the first,
    // and DigitAt fills up with zeros: 1.5 with 3 places prints "1.500E+0".
    if (places >= 0) {
        v = M_get_stack_var();
        m_apm_round(v, places, a);
        digits = places + 1;
    }
    char* p = out;
    if (v->sign < 0)
        *p++ = '-';
    *p++ = (char)('0' + DigitAt(v, 0));
    if (digits > 1) {
        *p++ = '.';
        for (int i = 1; i < digits; i++)
            *p++ = (char)('0' + DigitAt(v, i));
    }
    // The stored point stands before the first digit, the printed one after it, hence one less:
    // 123 has exponent 3 and prints as 1.23E+2.
    int e = v->exponent - 1;
    if (e < 0)
        sprintf(p, "E%d", e);
    else
        sprintf(p, "E+%d", e);
    if (places >= 0)
        M_restore_stack(1);
}

void m_apm_to_integer_string(char* out, M_APM a)
{
    // The fraction is cut off, not rounded, so -0.7 gives "0" without a sign.
    if (a->sign == 0 || a->exponent < 1) {
        strcpy(out, "0");
        return;
    }
    int needed = a->exponent + 2;
    char local[128];
    char* work = local;
    if (needed >= 113) {
        work = (char*)M_apm_malloc(needed + 16);
        if (!work)
            M_apm_fatal("'m_apm_to_integer_string', Out of memory\n", 16);
    }
    char* p = work;
    if (a->sign < 0)
        *p++ = '-';
    // Digits past datalength read as 0, which restores the zeros of 1200. out must have room for
    // the exponent's count of digits, a sign and the NUL.
    for (int i = 0; i < a->exponent; i++)
        *p++ = (char)('0' + DigitAt(a, i));
    *p = '\0';
    strcpy(out, work);
    if (work != local)
        free(work);
}

void m_apm_to_fixpt_string(char* out, int places, M_APM a)
{
    // Half is added away from zero and the fraction then cut: 2.5 becomes 3.0 and prints "3", -2.5
    // prints "-3". No point is written.
    if (places == 0) {
        M_APM t = M_get_stack_var();
        if (a->sign >= 0)
            m_apm_add(t, a, MM_0_5);
        else
            m_apm_subtract(t, a, MM_0_5);
        m_apm_to_integer_string(out, t);
        M_restore_stack(1);
        return;
    }
    M_APM v = a;
    int taken = 0;
    long long decimals;
    if (places > 0) {
        v = M_get_stack_var();
        // Number of temporaries to give back; both ways out below must pass it to M_restore_stack.
        taken = 1;
        M_apm_round_fixpt(v, places, a);
        decimals = places;
    } else {
        decimals = (long long)a->datalength - a->exponent;
        if (decimals < 1)
            decimals = 1;
    }
    // Tests the rounded value, since a small a can round to zero: 0.001 to 2 places prints "0.00",
    // and no sign is written.
    if (v->sign == 0) {
        char* p = out;
        *p++ = '0';
        *p++ = '.';
        if (places > 0) {
            memset(p, '0', places);
            p += places;
        } else {
            *p++ = '0';
        }
        *p = '\0';
        M_restore_stack(taken);
        return;
    }
    long long integerDigits = v->exponent > 0 ? v->exponent : 1;
    // Added up in 64 bits, so that a huge exponent or places is caught by the limit below instead
    // of wrapping.
    long long needed = integerDigits + decimals + 4;
    char local[128];
    char* work = local;
    if (needed >= 113) {
        if (needed > 0x7FFFFFF0)
            M_apm_fatal("'m_apm_to_fixpt_string', Out of memory\n", 16);
        work = (char*)M_apm_malloc((size_t)needed + 16);
        if (!work)
            M_apm_fatal("'m_apm_to_fixpt_string', Out of memory\n", 16);
    }
    char* p = work;
    if (v->sign < 0)
        *p++ = '-';
    if (v->exponent < 1) {
        *p++ = '0';
        *p++ = '.';
        // Zeros between the point and the first stored digit: 0.00125 has exponent -2, so two
        // zeros come before 1, 2, 5.
        int zeros = -v->exponent;
        for (long long i = 0; i < decimals; i++)
            *p++ = (char)('0' + (i < zeros ? 0 : DigitAt(v, (int)(i - zeros))));
    } else {
        for (int i = 0; i < v->exponent; i++)
            *p++ = (char)('0' + DigitAt(v, i));
        *p++ = '.';
        // The decimals go on where the integer digits ended: 12.5 has exponent 2, so the first
        // decimal is digit 2, the 5.
        for (long long i = 0; i < decimals; i++)
            *p++ = (char)('0' + DigitAt(v, (int)(v->exponent + i)));
    }
    *p = '\0';
    strcpy(out, work);
    if (work != local)
        free(work);
    M_restore_stack(taken);
}
