// The entry rows of the attractor parameter page (window 2400) that the
// light tab edits: the selected light's values (its colours from the
// colour chooser). The page's other controls are bound
// rows (AttractorBindings.cpp).
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "toolwindows/EntryChanged.h"

namespace {

// Describes, as a table, how edits of the selected attractor light reach the fractal. Each row
// ties a control id to a function that finds the field, an undo label and a commit kind;
// g_AttractorEntries publishes the table together with AfterStore, which brings the direction
// controls up to date after a position edit. The light concerned is whichever
// g_AttractorSelectedLight names at that moment.
#define AT(member) [](Fractal* f) -> void* { return TypeParameters<AttractorParameters>(f) ? static_cast<void*>(&TypeParameters<AttractorParameters>(f)->member) : nullptr; }
// The index is read when the function is called, not when the table is built, so one row serves
// all lights. The answer is null for a fractal without attractor parameters.
#define ATLIGHT(array) \
    [](Fractal* f) -> void* { return TypeParameters<AttractorParameters>(f) ? static_cast<void*>(&TypeParameters<AttractorParameters>(f)->array[g_AttractorSelectedLight]) : nullptr; }

// LIGHT_X starts three consecutive ids, 2459 to 2461, for x, y and z.
enum { LIGHT_X = 2459, LIGHT_HORIZONTAL = 2474, LIGHT_VERTICAL = 2476 };

const EntryRow kRows[] = {
    {2455, EV_COLOUR, ATLIGHT(lights.colour), "Light Color", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2458, EV_COLOUR, ATLIGHT(lights.specular), "Light Specular", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2453, EV_DOUBLE, ATLIGHT(lights.intensity), "Light Intensity", EC_LIVE_RECOLOUR, 0, 0},
    {2456, EV_DOUBLE, ATLIGHT(lights.specularStrength), "Light Specular Intensity", EC_LIVE_RECOLOUR, 0, 0},
    {LIGHT_X, EV_LIGHT, ATLIGHT(lights.position), "Light Position", EC_LIVE_RECALCULATE, 0, 0},
    {LIGHT_X + 1, EV_LIGHT, ATLIGHT(lights.position), "Light Position", EC_LIVE_RECALCULATE, 0, 1},
    {LIGHT_X + 2, EV_LIGHT, ATLIGHT(lights.position), "Light Position", EC_LIVE_RECALCULATE, 0, 2},
    {LIGHT_HORIZONTAL, EV_LIGHT, ATLIGHT(lights.position), "Light Position", EC_LIVE_RECALCULATE, 0, 3},
    {LIGHT_VERTICAL, EV_LIGHT, ATLIGHT(lights.position), "Light Position", EC_LIVE_RECALCULATE, 0, 4},
    {2462, EV_DOUBLE, ATLIGHT(lights.ambient), "Light Ambient", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2463, EV_DOUBLE, ATLIGHT(lights.diffuse), "Light Diffuse", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2464, EV_DOUBLE, ATLIGHT(lights.shiny), "Light Shiny", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2465, EV_DOUBLE, ATLIGHT(lights.reflection), "Light Reflection", EC_RECOLOUR_IF_CHANGED, 0, 0},
};

#undef AT
#undef ATLIGHT

// Parts 0 to 2 are coordinates, 3 and 4 the angles. The last argument tells them apart: id 2460
// has part 1 and passes false, id 2474 has part 3 and passes true.
void AfterStore(Fractal* f, const EntryRow& row)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    if (row.kind == EV_LIGHT)
        ShowLightDirection(a->lights.position[g_AttractorSelectedLight], LIGHT_X, LIGHT_HORIZONTAL, LIGHT_VERTICAL,
                           row.part >= 3);
}

}  // namespace

const EntryFamily g_AttractorEntries = {FT_ATTRACTOR, kRows, sizeof kRows / sizeof kRows[0], nullptr, &AfterStore};
