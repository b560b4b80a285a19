// The colours of the quaternion parameter page (window 1200), which the
// colour chooser edits: the solid and background colours, the selected
// light's colours and the fog's. Every other control of the page is a
// bound row (toolwindows/QuaternionBindings.cpp).
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "toolwindows/EntryChanged.h"

namespace {

#define Q(member) [](Fractal* f) -> void* { return TypeParameters<QuaternionParameters>(f) ? static_cast<void*>(&TypeParameters<QuaternionParameters>(f)->member) : nullptr; }
// The selected light's entry of an array of eight.
#define QLIGHT(array) \
    [](Fractal* f) -> void* { return TypeParameters<QuaternionParameters>(f) ? static_cast<void*>(&TypeParameters<QuaternionParameters>(f)->array[g_QuaternionSelectedLight]) : nullptr; }

const EntryRow kRows[] = {
    {1290, EV_COLOUR, Q(SolidColor), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1291, EV_COLOUR, Q(BackgroundColor), "Background Color", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1316, EV_COLOUR, QLIGHT(lights.colour), "Light Color", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1319, EV_COLOUR, QLIGHT(lights.specular), "Light Specular", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1391, EV_COLOUR, Q(FogRed), "Fog Color", EC_RECOLOUR_IF_CHANGED, 0, 0},
};

#undef Q
#undef QLIGHT

}  // namespace

const EntryFamily g_QuaternionEntries = {FT_QUATERNION, kRows, sizeof kRows / sizeof kRows[0], nullptr, nullptr};
