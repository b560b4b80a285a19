// The entry rows of the 3D Parameters window (window 400) that the colour
// chooser reports: the colours of its swatches, stored in the fractal's
// Parameters3D under their undo labels. Every other control of the window
// is bound in its table file (View3DBindings.cpp).
#include "document/Fractal.h"
#include "toolwindows/EntryChanged.h"
#include "document/Parameters3D.h"

namespace {

Parameters3D* Dims(Fractal* f)
{
    return f->params3D;
}

// The n-th of eight consecutive fields starting at first (the selected
// light's entry); stride is the size of one light's entry in bytes.
void* SelectedLight(void* first, int stride)
{
    return static_cast<char*>(first) + stride * g_DimsSelectedLight;
}

#define D3(member) [](Fractal* f) -> void* { return Dims(f) ? static_cast<void*>(&Dims(f)->member) : nullptr; }
#define D3LIGHT(member, stride) \
    [](Fractal* f) -> void* { return Dims(f) ? SelectedLight(&Dims(f)->member, stride) : nullptr; }

const EntryRow kRows[] = {
    {434, EV_COLOUR, D3(Backgroundred), "3D: Background Color", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {435, EV_COLOUR, D3(ColorRed), "3D: Object Color", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1480, EV_COLOUR, D3(MatSpecularR), "Material Specular", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1483, EV_COLOUR, D3(MatEmissionR), "Material Emission", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1499, EV_COLOUR, D3(WaterNearColorR), "3D: Water Near Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, 0},
    {1500, EV_COLOUR, D3(WaterFarColorR), "3D: Water Far Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, 0},
    {1510, EV_COLOUR, D3(SkyZenitColorR), "3D: Sky Zenit Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, 0},
    {1511, EV_COLOUR, D3(SkyHorizonColorR), "3D: Sky Horizon Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, 0},
    {1517, EV_COLOUR, D3(FogColorR), "3D: Fog Color", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1532, EV_COLOUR, D3LIGHT(Light1DiffuseR, 3), "Light Diffuse", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1533, EV_COLOUR, D3LIGHT(Light1AmbientR, 3), "Light Ambient", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1534, EV_COLOUR, D3LIGHT(Light1SpecularR, 3), "Light Specular", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1539, EV_COLOUR, D3(LightAmbientGenR), "Light Ambient General", EC_REDRAW_3D_IF_CHANGED, 0, 0},
};

#undef D3
#undef D3LIGHT

}  // namespace

const EntryFamily g_DimsEntries = {-1, kRows, sizeof kRows / sizeof kRows[0], nullptr, nullptr};
