// The one reading of a number's text for every reader of numbers (entries,
// the animation settings, the number fields): the spelling the view's
// decimals take, blanks around the number passed by and anything else
// making the text no number, so that "12,5" never reads as 12.
#pragma once

enum NumberSpelling {
    NUMBER_READ,
    NUMBER_NONE,            // the text spells no number whole
    NUMBER_NOT_WHOLE,       // a number, but an integer was asked for
    NUMBER_OUT_OF_RANGE     // beyond a double, or beyond 32 bits for an integer
};

// A decimal number (a sign, digits with a point, an exponent part) that a
// double holds; *out is left alone unless the result is NUMBER_READ.
NumberSpelling ReadRealText(const char* text, double* out);
// The same spelling whose value is exactly an integer of 32 bits: "1e3" and
// "2000.0" are integers, "2500.7" is not.
NumberSpelling ReadIntText(const char* text, int* out);
