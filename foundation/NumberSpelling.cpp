// Whole texts only: a reader that took the digits before a stray character
// would change the value without a word, and a rewrite would keep the
// change. The spelling is the arbitrary-precision reader's, so a corner and
// an iteration count refuse the same texts.
#include "foundation/NumberSpelling.h"

#include <math.h>
#include <stdlib.h>

#include <string>

#include "foundation/bignum/Apm.h"

NumberSpelling ReadRealText(const char* text, double* out)
{
    int length = 0;
    const char* begin = m_apm_number_span(text, &length);
    if (!m_apm_spells_decimal(begin, length))
        return NUMBER_NONE;
    const std::string number(begin, length);
    const double v = strtod(number.c_str(), nullptr);
    if (!isfinite(v))
        return NUMBER_OUT_OF_RANGE;
    *out = v;
    return NUMBER_READ;
}

NumberSpelling ReadIntText(const char* text, int* out)
{
    double v = 0;
    const NumberSpelling read = ReadRealText(text, &v);
    if (read != NUMBER_READ)
        return read;
    if (v != trunc(v))
        return NUMBER_NOT_WHOLE;
    if (v < -2147483648.0 || v > 2147483647.0)
        return NUMBER_OUT_OF_RANGE;
    *out = (int)v;
    return NUMBER_READ;
}
