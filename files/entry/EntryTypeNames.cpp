// The tables come from the lists, so each name stands once.
#include "files/entry/EntryTypeNames.h"

#include <ctype.h>
#include <strings.h>

#include <array>
#include <utility>

#include "document/FractalType.h"

namespace {

// How many of the lists name a type number: exactly one for each number
// the table holds.
constexpr int NamesOf(int number)
{
    int count = 0;
// Each list row expands to one statement that adds 1 on a match, so a number missing from both
// lists gives 0 and one named twice gives 2.
#define OLD_NAME(n, name) count += n == number;
    OLD_ENTRY_TYPE_NAMES(OLD_NAME)
#undef OLD_NAME
#define KIND_NAME(code, name, defaultName, storedName, ...) count += code == number;
    FRACTAL_KINDS(KIND_NAME)
#undef KIND_NAME
    return count;
}

// Looks through the older numbers first, then the kinds, whose storedName is returned rather than
// name.
constexpr const char* NameOfNumber(int number)
{
#define OLD_NAME(n, name) \
    if (n == number)      \
        return name;
    OLD_ENTRY_TYPE_NAMES(OLD_NAME)
#undef OLD_NAME
#define KIND_NAME(code, name, defaultName, storedName, ...) \
    if (code == number)                                     \
        return storedName;
    FRACTAL_KINDS(KIND_NAME)
#undef KIND_NAME
    return nullptr;
}

template <int... Number>
constexpr std::array<const char*, sizeof...(Number) + 1> EntryTypeNameList(std::integer_sequence<int, Number...>)
{
    // A gap would put a null inside the table, ending the null-ended list early and reaching
    // strcasecmp in FindEntryType.
    static_assert(((NamesOf(Number) == 1) && ...), "each type number needs exactly one Type= name");
    // The pack expands in ascending order from 0, which makes each index equal its type number.
    return {NameOfNumber(Number)..., nullptr};
}

constexpr std::array<const char*, ENTRY_TYPE_COUNT + 1> kEntryTypeNames =
    EntryTypeNameList(std::make_integer_sequence<int, ENTRY_TYPE_COUNT>());

}  // namespace

const char* const* const g_EntryTypeNames = kEntryTypeNames.data();

#define FRACTINT_NAME(name) name,
const char* const g_FractintTypeNames[FRACTINT_TYPE_COUNT + 1] = {FRACTINT_TYPE_NAMES(FRACTINT_NAME) nullptr};
#undef FRACTINT_NAME

const char* EntryTypeName(int number)
{
    // Number may come from outside the table, so both ends are checked before indexing.
    return number >= 0 && number < ENTRY_TYPE_COUNT ? g_EntryTypeNames[number] : nullptr;
}

int FindEntryType(const char* name)
{
    for (int i = 0; i < ENTRY_TYPE_COUNT; i++)
        if (strcasecmp(name, g_EntryTypeNames[i]) == 0)
            return i;
    return -1;
}

bool IsFractintType(const char* name)
{
    // The name that stands twice does no harm here, since only membership is asked.
    for (int i = 0; i < FRACTINT_TYPE_COUNT; i++)
        if (strcasecmp(name, g_FractintTypeNames[i]) == 0)
            return true;
    return false;
}

void FormulaNameOfType(const char* typeName, char* out, int size)
{
    int n = 0;
    // n counts characters written, so a dropped ')' uses no room: "SQR(1/fn)" with size 6 gives
    // "SQR_1".
    for (const char* p = typeName; *p != 0 && n < size - 1; p++) {
        if (*p == ')')
            continue;
        // toupper is undefined for negative values other than EOF, hence the cast.
        out[n++] = *p == '(' ? '_' : (char)toupper((unsigned char)*p);
    }
    if (size > 0)
        out[n] = 0;
}
