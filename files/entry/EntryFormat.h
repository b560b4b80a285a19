// Item text of parameter entries, printed by the Windows C runtime's
// formatter (CrtFormat) so that numbers read as the program's files always
// did ("%g" exponents with three digits).
#pragma once

#include <string>

// A number that is infinite or not a number makes the result empty: entries
// never hold such values (the writer leaves the item out).
std::string EntryFormat(const char* format, ...) __attribute__((format(ms_printf, 1, 2)));

// The value in format when that text reads back as the same value ("%.0lf"
// of 12 gives "12"), else with 15 significant digits ("%.15lg") when those
// do, else with 17, so that formats with few digits lose nothing; empty
// for a non-finite value.
std::string ExactNumber(const char* format, double value);

// Values read into bytes and colour components, clamped into 0..255 (256
// becomes 255, not 0).
inline int ClampByte(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}
inline double ClampComponent(double value)
{
    return value < 0.0 ? 0.0 : value > 255.0 ? 255.0 : value;
}

// A decimal integer (leading blanks and a sign allowed, the rest of the text
// ignored), clamped to the 32-bit range. False when no digit starts it.
bool ReadIntValue(const char* text, int* out);
// A real number as "%lf" reads it; false when none starts the text or it is
// not finite ("1.#INF", "1e999").
bool ReadRealValue(const char* text, double* out);

// The text of an item of the view's decimals (a corner, a centre) that is
// no number, said as an error that names the entry, the item and the text
// (part: the number of a '/'-separated value that is none, or null when
// the whole value is meant); the item is left out. The reading that meets
// one is read with errors: it compares RefusedDecimalItems before and
// after, and a file read with errors is not written over.
void RefuseDecimalItem(const char* entry, const char* key, const char* value, const char* part);
// How many items RefuseDecimalItem refused on the calling thread so far.
int RefusedDecimalItems();

// Whether an item's value spells a number that is not finite: the
// runtime's "1.#INF", "-1.#IND", "1.#QNAN" (which "%lf" would read as 1),
// the words inf, infinity and nan, or a number beyond the range of a double
// ("-1e309"), alone or among '/'-, ','- or parenthesis-separated numbers.
bool HoldsNonFiniteNumber(const char* value);
// Why such a value cannot be held as a double: "is no finite number" (as
// above), or "lies below the smallest normal double" for a number that
// is not 0 but reads as 0 or as a subnormal whose digits are lost
// ("1e-400", "3e-320"). Null when every number in it can be held.
const char* UnholdableNumber(const char* value);

// "yes" or "no", as entries write switches.
inline const char* YesNo(int flag)
{
    return flag ? "yes" : "no";
}
