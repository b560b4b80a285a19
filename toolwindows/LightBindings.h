// The lights of the quaternion and attractor pages, bound once for both:
// every light control edits the selected light of the fractal's own light
// block, so the BIND lines of both pages name the same field words and
// hooks and differ only in their labels and commits.
#pragma once

#include "toolwindows/ControlBinding.h"

struct LightBlock;

// The light block of a quaternion or attractor (null for other types) and
// the index of the light its page has selected.
LightBlock* BoundLights(Fractal* fractal);
int* SelectedLight(Fractal* fractal);

// The selected light's entry of one of the block's arrays of eight.
#define LIGHT(array)                                                                               \
    [](Fractal* f) -> void* {                                                                      \
        LightBlock* l = BoundLights(f);                                                            \
        return l != nullptr ? static_cast<void*>(&l->array[*SelectedLight(f)]) : nullptr;          \
    }
// One coordinate of the selected light's position.
#define LIGHT_AXIS(axis)                                                                           \
    [](Fractal* f) -> void* {                                                                      \
        LightBlock* l = BoundLights(f);                                                            \
        return l != nullptr ? static_cast<void*>(&l->position[*SelectedLight(f)][axis]) : nullptr; \
    }

// A light button (the binding's choice is its light): selects the light
// and shows the page again; it shows whether its light is on and selected.
extern const BindingHook kLightButtonHook;
// A plain store and commit, then the page is shown again (a light switched
// on or off changes its button).
extern const BindingHook kShowPageAgainHook;
// A position coordinate: the direction sliders follow.
extern const BindingHook kLightPositionHook;
// A direction slider (choice 0: horizontal, 1: vertical) turns the light
// about the origin at its distance; the position fields follow.
extern const BindingHook kLightAngleHook;
// The relative switch: the light's position turns into camera or world
// coordinates, so the light keeps its place.
extern const BindingHook kRelativeLightHook;
// What the light pages show beside their bound fields: the distance slider
// at its neutral place.
void ShowLightExtras(Fractal* fractal);
