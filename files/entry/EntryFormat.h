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

// The widest or highest image an entry or an animation's frames may ask
// for: a window of billions of pixels is no size.
enum { LARGEST_IMAGE_SIDE = 16384 };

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

// Every number of an entry is read by one rule (foundation/NumberSpelling.h):
// blanks around the number are passed by, any other text makes it no
// number. An integer item takes a number that is exactly an integer in any
// spelling ("1e3", "2000.0") within 32 bits. A text refused is said as the
// item being read (EntryItemScope) names it, the item is left out (the
// field keeps its value) and the reading is read with errors; the result
// is then false.
bool ReadIntValue(const char* text, int* out);
bool ReadRealValue(const char* text, double* out);
// The same readings without a word, for values that may also be a word
// ("yes", "show") or whose refusal the caller says in its own words.
bool SpellsIntValue(const char* text, int* out);
bool SpellsRealValue(const char* text, double* out);
// The '/'-separated numbers of one item ("-0.8/0/0"), at most max of them
// (text after a further '/' is not read); false, said, when a part is no
// number: the item is then left out whole, out untouched. *count: the
// parts read (none for an empty text).
bool ReadRealParts(const char* text, double* out, int max, int* count);
bool ReadIntParts(const char* text, int* out, int max, int* count);

// A colour packed into 32 bits (0xAARRGGBB), which the other programs'
// files write signed or unsigned: a whole number from -2^31 to 2^32 - 1,
// refused as ReadIntValue refuses.
bool ReadPackedColour(const char* text, unsigned int* out);

// The item the entry reader reads on this thread, for what a refusal of
// one of its numbers says (its entry, key and value are copied: readers
// split values in place and a caption renames the entry; block names a
// block of settings said in place of an entry). An unquoted
// value that spells a number no double holds (UnholdableNumber; for the
// view's decimals, held with every digit, only one that is not finite)
// is refused by the first number read of it, so that a text item keeps
// such a text ("Creator=inf").
class EntryItemScope {
public:
    EntryItemScope(const char* entry, const char* key, const char* value, bool quoted, const char* block = nullptr);
    ~EntryItemScope();
    EntryItemScope(const EntryItemScope&) = delete;
    EntryItemScope& operator=(const EntryItemScope&) = delete;

    EntryItemScope* outer;
    std::string place, key, value;
    const char* unholdable = nullptr;
};
// The item being read left out, said with its entry, key and value and
// the words why ("lies outside 0 to 1"); with part, the words are said of
// that part of the value.
void SayItemRefused(const char* words, const char* part = nullptr);
// A value that is one of a row's names (a null-ended list, compared
// without case): *out gets its index. Any other text, a number or an
// empty one among them, is refused as a number is ("is none of its
// names") and the result is false.
bool ReadNameValue(const char* text, const char* const* names, int* out);
// A switch written "yes" or "no" (without case); refused as above.
bool ReadYesNoValue(const char* text, bool* out);
// False, and the item's refusal said once, when the item being read holds
// a number no double holds: each reader of an item's numbers asks first.
bool ItemNumbersHoldable();

// The text of an item that is no number, said as an error that names the
// entry, the item and the text (part: the number of a '/'-separated value
// that is none, or null when the whole value is meant); the item is left
// out (said in the words of the item being read when there is one). The
// reading that meets one is read with errors: it compares
// RefusedDecimalItems before and after, and a file read with errors is not
// written over.
void RefuseDecimalItem(const char* entry, const char* key, const char* value, const char* part);
// An item left out for a reason the reader says in its own words: said as
// an error and counted as the refusals above.
void RefuseEntryItem(const char* message);
// How many items were refused on the calling thread so far.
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
