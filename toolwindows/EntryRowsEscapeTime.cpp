// The entry rows of the escape-time parameter page (window 1000) that the
// colour chooser reports: the solid colours. Every other control of the
// page is bound in its table file (EscapeTimeBindings.cpp).
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/TypeParameters.h"
#include "toolwindows/EntryChanged.h"

namespace {

#define ET(member) [](Fractal* f) -> void* { return TypeParameters<EscapetimeParameters>(f) ? static_cast<void*>(&TypeParameters<EscapetimeParameters>(f)->member) : nullptr; }

const EntryRow kRows[] = {
    {1072, EV_COLOUR, ET(insideColouring.SolidColor), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1079, EV_COLOUR, ET(outsideColouring.SolidColor), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1100, EV_COLOUR, ET(SolidColorTransformation), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, 0},
};

#undef ET

}  // namespace

const EntryFamily g_EscapeTimeEntries = {FT_ESCAPETIME, kRows, sizeof kRows / sizeof kRows[0], nullptr, nullptr};
