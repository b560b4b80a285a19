// The texts of number fields: how a value is shown (fixed decimals, the
// automatic form without trailing zeros, the exponent form of large
// values, the sign of integers that may be negative), what may be typed,
// and the decimal arithmetic that keeps every digit of a long value when
// it is clamped or dragged.
#pragma once

#include <string>

// The kind of a number field's content.
enum NumberKind { NK_TEXT = 0, NK_REAL = 1, NK_INTEGER = 2 };

// What GetValue and GetInteger answer for a text that is not a number.
const double NOT_A_NUMBER_VALUE = -1.23456789;
const int NOT_A_NUMBER_INTEGER = -918273671;

// The text a field of kind with these decimals (0 or more fixed, -1
// automatic, -2 or less automatic up to 10^-decimals and the exponent form
// from there on) shows for x; integers carry a sign when minimum < 0.
std::string FormatNumberFieldText(int kind, int decimals, double minimum, double x);

// An integer field's value as its int record can hold it: saturated at
// the int range, the fraction cut off.
int SaturatedInteger(double x);

// Removes trailing zeros of a fixed-point text while the character before
// them is not the decimal point (one digit stays after the point).
void StripTrailingZeros(std::string& text);

// The number text spells whole, blanks around it passed by (ReadRealText):
// false for "-0,8" or "1e", which a drag or a slider does not start from.
bool ScanNumber(const char* text, double* value);

// The number a field's whole text spells, read as the view's decimals are
// read (BigNumber::Read): blanks around it are passed by, and number
// receives the text without them; false for a text that is no number ("",
// "-", "-0,8", "-0.5xyz"), which a commit refuses.
bool ReadFieldNumber(const char* text, std::string* number, double* value);

// Whether the typing filter lets the character c into a field of kind.
bool IsAllowedInNumberField(int kind, unsigned char c);

// The place value of the digit at index of text: the difference the text's
// value makes when that digit is raised by one (a 9 lowered to 8). False
// when the character is no digit or the text no number.
bool DigitPlaceValue(const char* text, int index, double* step);

// The digit a press at pixel x of a text lands on: characters are laid out
// from 0 with their widths (each truncated), the first whose right end
// reaches x is taken (the last when none does); then the index moves left
// over non-digits (not below 0), then right (not past the end). -1 for an
// empty text.
int DigitUnderPointer(const char* text, const float* charWidths, int x);

// Decimal arithmetic for long values. Both texts must be numbers.
// Compares two number texts: -1, 0, 1.
int CompareDecimalTexts(const char* a, const char* b);
// pressText + dy x step / 20 in decimals, every digit of pressText kept and
// trailing zeros removed as the automatic form does; step is the place
// value of the pressed digit (a power of ten).
std::string DragDecimalText(const char* pressText, const char* stepText, int dy);
// The place value of the digit at index of text as a decimal text ("0.01").
std::string DigitPlaceText(const char* text, int index);
