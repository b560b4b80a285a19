// The entry rows of the attractor parameter page (window 2400): camera,
// iterations, colouring, render values, the selected light and the current
// attractor formula's weight and colour. Camera changes continue the
// calculation (the points stay, only the view moves); render values are
// recorded and shown by the next composition.
#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "document/AttractorFormula.h"
#include "toolwindows/EntryChanged.h"

namespace {

#define AT(member) [](Fractal* f) -> void* { return TypeParameters<AttractorParameters>(f) ? static_cast<void*>(&TypeParameters<AttractorParameters>(f)->member) : nullptr; }
#define ATLIGHT(array) \
    [](Fractal* f) -> void* { return TypeParameters<AttractorParameters>(f) ? static_cast<void*>(&TypeParameters<AttractorParameters>(f)->array[g_AttractorSelectedLight]) : nullptr; }
// A field of the attractor formula the page shows.
#define ATFORMULA(member)                                                                            \
    [](Fractal* f) -> void* {                                                                        \
        return TypeParameters<AttractorParameters>(f) && TypeParameters<AttractorParameters>(f)->currentFormula ? static_cast<void*>(&TypeParameters<AttractorParameters>(f)->currentFormula->member) \
                                                    : nullptr;                                       \
    }

enum { LIGHT_X = 2459, LIGHT_HORIZONTAL = 2474, LIGHT_VERTICAL = 2476, PREVIEW_PIXELS = 2440 };

const EntryRow kRows[] = {
    {2410, EV_VECTOR, AT(Viewpoint_x), "View Point", EC_CALCULATE_IF_CHANGED, 0, 0},
    {2411, EV_VECTOR, AT(Viewpoint_x), "View Point", EC_CALCULATE_IF_CHANGED, 0, 1},
    {2412, EV_VECTOR, AT(Viewpoint_x), "View Point", EC_CALCULATE_IF_CHANGED, 0, 2},
    {2414, EV_VECTOR, AT(Obs_x), "Observer", EC_CALCULATE_IF_CHANGED, 0, 0},
    {2415, EV_VECTOR, AT(Obs_x), "Observer", EC_CALCULATE_IF_CHANGED, 0, 1},
    {2416, EV_VECTOR, AT(Obs_x), "Observer", EC_CALCULATE_IF_CHANGED, 0, 2},
    {2417, EV_VECTOR, AT(top_x), "Top vector", EC_CALCULATE_IF_CHANGED, 0, 0},
    {2418, EV_VECTOR, AT(top_x), "Top vector", EC_CALCULATE_IF_CHANGED, 0, 1},
    {2419, EV_VECTOR, AT(top_x), "Top vector", EC_CALCULATE_IF_CHANGED, 0, 2},
    {2413, EV_DOUBLE, AT(FieldOfView), "Field of View", EC_CALCULATE_IF_CHANGED, 0, 0},
    {2423, EV_DOUBLE, AT(Maxiter), "Max. Iterations", EC_LIVE_RECALCULATE, 0, 0},
    {2427, EV_COLOURTEXT, AT(Density), "Density", EC_INSIDE_COLOURING, 0, 0},
    {2428, EV_COLOURTEXT, AT(Accel), "Acceleration", EC_INSIDE_COLOURING, 0, 0},
    {2429, EV_COLOURTEXT, AT(Smooth), "Smooth", EC_INSIDE_COLOURING, 0, 0},
    {2430, EV_COLOURTEXT, AT(Offset), "Gradient Offset", EC_RECORD_THEN_CALCULATE, 0, 0},
    {2433, EV_COLOUR, AT(SolidColor), "Solid Color", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2434, EV_COLOUR, AT(BackgroundColor), "Background Color", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2455, EV_COLOUR, ATLIGHT(lights.colour), "Light Color", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2458, EV_COLOUR, ATLIGHT(lights.specular), "Light Specular", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {2439, EV_DOUBLE, AT(weightThreshold), "Weight Threshold", EC_RECORD_ONLY, 0, 0},
    {2466, EV_DOUBLE, AT(Roughness), "Roughness", EC_RECORD_ONLY, 0, 0},
    {2467, EV_DOUBLE, AT(opacity), "Opacity", EC_RECORD_ONLY, 0, 0},
    {2468, EV_DOUBLE, AT(Gamma), "Gamma", EC_RECORD_ONLY, 0, 0},
    {2469, EV_DOUBLE, AT(Contrast), "Contrast", EC_RECORD_ONLY, 0, 0},
    {2470, EV_DOUBLE, AT(Brightness), "Brightness", EC_RECORD_ONLY, 0, 0},
    {2471, EV_DOUBLE, AT(WhiteLevel), "White Level", EC_RECORD_ONLY, 0, 0},
    {2473, EV_DOUBLE, AT(FilterRadius), "Filter radius", EC_RECORD_THEN_RECOLOUR, 0, 0},
    {PREVIEW_PIXELS, EV_INT, AT(PreviewPixels), "Preview Pixels", EC_RECORD_THEN_RECOLOUR, EF_STOP, 0},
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
    {2482, EV_DOUBLE, ATFORMULA(weight), "Iteration Weight", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {2483, EV_DOUBLE, ATFORMULA(colour), "Iteration Color", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {2487, EV_DOUBLE, AT(Randomness), "", EC_STORE_ONLY, 0, 0},
};

#undef AT
#undef ATLIGHT
#undef ATFORMULA

void AfterStore(Fractal* f, const EntryRow& row)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    if (row.kind == EV_VECTOR) {
        StraightenTopVector(&a->Obs_x, &a->Viewpoint_x, &a->top_x);
        RefreshViewTab(f);
    } else if (row.kind == EV_LIGHT) {
        ShowLightDirection(a->lights.position[g_AttractorSelectedLight], LIGHT_X, LIGHT_HORIZONTAL, LIGHT_VERTICAL,
                           row.part >= 3);
    } else if (row.id == PREVIEW_PIXELS) {
        // The preview gathers its points again for the new count.
        a->rebuildPoints = 1;
        if (f->task != nullptr && f->task->renderer != nullptr)
            f->task->renderer->rebuild[1] = 1;
    }
}

}  // namespace

const EntryFamily g_AttractorEntries = {FT_ATTRACTOR, kRows, sizeof kRows / sizeof kRows[0], nullptr, &AfterStore};
