// The entry rows of the L-system's parameter page (905); the other pages of
// the types without formulas are bound in their table files
// (DynamicSystemBindings.cpp, PlainTypeBindings.cpp). Corner fields lie as on the escape-time page
// (first id top-left real, +1 bottom-right real, +2 top-left imaginary, +3
// bottom-right imaginary).
#include "document/Fractal.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"

namespace {

#define FIELD(T, member) \
    [](Fractal* f) -> void* { return TypeParameters<T>(f) ? static_cast<void*>(&TypeParameters<T>(f)->member) : nullptr; }
#define CORNERS(T, first)                                                              \
    {first, EV_CORNER, FIELD(T, TopLeftR), "Area: Top-Left Real", EC_AREA_IF_CHANGED, 0, 0},         \
    {first + 1, EV_CORNER, FIELD(T, BottomRightR), "Area: Bottom-Right Real", EC_AREA_IF_CHANGED, 0, 0}, \
    {first + 2, EV_CORNER, FIELD(T, TopLeftI), "Area: Top-Left Imag", EC_AREA_IF_CHANGED, 0, 0},     \
    {first + 3, EV_CORNER, FIELD(T, BottomRightI), "Area: Bottom-Right Imag", EC_AREA_IF_CHANGED, 0, 0}

const EntryRow kLSystemRows[] = {
    CORNERS(LSystemParameters, 910),
    {907, EV_INT, FIELD(LSystemParameters, MaxIter), "Max Iter", EC_LIVE_RECALCULATE, 0, 0},
};

#undef FIELD
#undef CORNERS

template <size_t N>
constexpr int Count(const EntryRow (&)[N])
{
    return (int)N;
}

}  // namespace

const EntryFamily g_LSystemEntries = {FT_LSYSTEM, kLSystemRows, Count(kLSystemRows), nullptr, nullptr};
