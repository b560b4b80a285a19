// The colours of the attractor parameter page (window 2400), which the
// colour chooser edits: the solid and background colours and the selected
// light's colours. Every other control of the page is a bound row
// (toolwindows/AttractorBindings.cpp).
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "toolwindows/EntryChanged.h"

namespace {

#define AT(member) [](Fractal* f) -> void* { return TypeParameters<AttractorParameters>(f) ? static_cast<void*>(&TypeParameters<AttractorParameters>(f)->member) : nullptr; }
#define ATLIGHT(array) \
    [](Fractal* f) -> void* { return TypeParameters<AttractorParameters>(f) ? static_cast<void*>(&TypeParameters<AttractorParameters>(f)->array[g_AttractorSelectedLight]) : nullptr; }

const EntryRow kRows[] = {
    {2433, EV_COLOUR, AT(SolidColor), "Solid Color", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2434, EV_COLOUR, AT(BackgroundColor), "Background Color", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2455, EV_COLOUR, ATLIGHT(lights.colour), "Light Color", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2458, EV_COLOUR, ATLIGHT(lights.specular), "Light Specular", EC_RECOLOUR_IF_CHANGED, 0, 0},
};

#undef AT
#undef ATLIGHT

}  // namespace

const EntryFamily g_AttractorEntries = {FT_ATTRACTOR, kRows, sizeof kRows / sizeof kRows[0], nullptr, nullptr};
