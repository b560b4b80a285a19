// Number-field texts: formatting by the field's decimals, the typing
// filter, digit place values for the drag, and decimal texts for the
// fields whose values carry more digits than a double.
#include "ui/controls/NumberText.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "foundation/NumberSpelling.h"
#include "foundation/bignum/BigNumber.h"

namespace {

std::string Printf(const char* format, double x)
{
    // The longest double with eight decimals takes 319 characters and fits. A longer text would be
    // cut at 511.
    char buffer[512];
    snprintf(buffer, sizeof(buffer), format, x);
    return buffer;
}

// The automatic form: eight decimals, trailing zeros and a lone ".0" gone.
std::string AutomaticText(double x)
{
    // 2.5 becomes "2.50000000" and then "2.5". 3 becomes "3.0" after stripping, which keeps one
    // digit behind the point, and the last step makes it "3".
    std::string text = Printf("%.8lf", x);
    StripTrailingZeros(text);
    const size_t n = text.size();
    if (n >= 2 && text[n - 2] == '.' && text[n - 1] == '0')
        text.resize(n - 2);
    return text;
}

// x must not be 0, which has no logarithm; FormatNumberFieldText sends only values of at least
// 10^-decimals here. The sign is put back after the magnitude is split: -2500 gives exponent 3 and
// mantissa -2.5, so "-2.5E3". A whole mantissa keeps its ".0", as in "2.0E3".
std::string ExponentText(double x, int decimals)
{
    const int exponent = (int)log10(fabs(x));
    double mantissa = fabs(x) / pow(10.0, exponent);
    if (x < 0)
        mantissa = -mantissa;
    char format[16];
    snprintf(format, sizeof(format), "%%.%dlf", -decimals > 6 ? -decimals : 6);
    std::string text = Printf(format, mantissa);
    StripTrailingZeros(text);
    char tail[16];
    snprintf(tail, sizeof(tail), "E%d", exponent);
    return text + tail;
}

// Every significant digit of an exact value in fixed point.
std::string FixedText(const BigNumber& value)
{
    const int digits = value.SignificantDigits() + 2;
    // The size is computed for the same digit count that is passed to the formatting; the two must
    // stay equal.
    std::vector<char> buffer(FormatBigNumberSize(value, digits) + 8);
    FormatBigNumber(value, buffer.data(), digits, (int)buffer.size());
    return buffer.data();
}

}  // namespace

void StripTrailingZeros(std::string& text)
{
    // Without a point the zeros are part of the value, so "100" stays as it is.
    if (text.find('.') == std::string::npos)
        return;
    while (text.size() >= 2 && text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
}

int SaturatedInteger(double x)
{
    // Written as a negated comparison so that NaN lands here too and gives 0. Both bounds are
    // tested before the cast, because converting a double outside the int range is undefined. -2.7
    // gives -2.
    if (!(x > INT_MIN))
        return x != x ? 0 : INT_MIN;
    return x >= INT_MAX ? INT_MAX : (int)x;
}

std::string FormatNumberFieldText(int kind, int decimals, double minimum, double x)
{
    if (kind == NK_INTEGER) {
        char buffer[32];
        snprintf(buffer, sizeof(buffer), minimum < 0 ? "%+d" : "%d", SaturatedInteger(x));
        return buffer;
    }
    if (decimals >= 0) {
        char format[16];
        snprintf(format, sizeof(format), "%%.%dlf", decimals);
        return Printf(format, x);
    }
    // With decimals = -3 the limit is 1000: 999 is shown as "999", while 12345 becomes "1.2345E4".
    if (decimals == -1 || fabs(x) < pow(10.0, -decimals))
        return AutomaticText(x);
    return ExponentText(x, decimals);
}

bool ScanNumber(const char* text, double* value)
{
    return ReadRealText(text, value) == NUMBER_READ;
}

bool ReadFieldNumber(const char* text, std::string* number, double* value)
{
    // BigNumber alone decides whether the text is accepted. On failure number and value stay
    // untouched. On success number keeps each digit, while value is only the nearest double.
    BigNumber read;
    if (text == NULL || !read.Read(text))
        return false;
    int length = 0;
    const char* begin = m_apm_number_span(text, &length);
    number->assign(begin, length);
    *value = strtod(number->c_str(), NULL);
    return true;
}

bool IsAllowedInNumberField(int kind, unsigned char c)
{
    // Codes below 32 must pass, or backspace and other control keys would stop working in the
    // field.
    if (kind == NK_TEXT || c < 32 || (c >= '0' && c <= '9'))
        return true;
    if (c == '+' || c == '-' || c == 'e' || c == 'E')
        return true;
    return c == '.' && kind == NK_REAL;
}

bool DigitPlaceValue(const char* text, int index, double* step)
{
    double before, after;
    if (index < 0 || index >= (int)strlen(text) || text[index] < '0' || text[index] > '9' ||
        !ScanNumber(text, &before))
        return false;
    std::string copy = text;
    // A 9 is lowered because raising it would need a carry. In "12.39" the last digit becomes 8
    // and the difference is 0.01; fabs removes the sign that lowering or a negative number brings.
    copy[index] = copy[index] == '9' ? '8' : (char)(copy[index] + 1);
    if (!ScanNumber(copy.c_str(), &after))
        return false;
    *step = fabs(after - before);
    return true;
}

int DigitUnderPointer(const char* text, const float* charWidths, int x)
{
    const int length = (int)strlen(text);
    if (length == 0)
        return -1;
    int index = length - 1;
    int sum = 0;
    for (int i = 0; i < length; i++) {
        const float w = charWidths[(unsigned char)text[i]];
        if (sum + w >= x) {
            index = i;
            break;
        }
        sum += (int)w;
    }
    // For "-1.5" with widths 4, 7, 4 and 7, x = 13 hits the point and moves left to the 1, while x
    // = 2 hits the minus and moves right to it. A text without digits ends at its last index,
    // which DigitPlaceValue refuses.
    auto isDigit = [text](int i) { return text[i] >= '0' && text[i] <= '9'; };
    while (!isDigit(index) && index > 0)
        index--;
    while (!isDigit(index) && index < length - 1)
        index++;
    return index;
}

int CompareDecimalTexts(const char* a, const char* b)
{
    // Compared as decimals, because two long texts that differ only in late digits can round to
    // the same double.
    BigNumber x(a), y(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Unlike DigitPlaceValue this checks nothing: index must point at a digit of a valid number text.
std::string DigitPlaceText(const char* text, int index)
{
    std::string copy = text;
    copy[index] = copy[index] == '9' ? '8' : (char)(copy[index] + 1);
    BigNumber step = (BigNumber(copy.c_str()) - BigNumber(text)).Abs();
    return FixedText(step);
}

std::string DragDecimalText(const char* pressText, const char* stepText, int dy)
{
    // dy x step / 20 = dy x step x 0.05: two places more than the step.
    BigNumber value = BigNumber(pressText) + BigNumber(dy) * BigNumber(stepText) * BigNumber("0.05");
    // Twenty pixels make one step: "1.25" with step "0.01" gives 1.26 for dy = 20 and 1.2535 for
    // dy = 7.
    std::string text = FixedText(value);
    StripTrailingZeros(text);
    const size_t n = text.size();
    if (n >= 2 && text[n - 2] == '.' && text[n - 1] == '0')
        text.resize(n - 2);
    return text;
}
