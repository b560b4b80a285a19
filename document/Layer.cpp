// The layer record: its defaults, its name and the copy a layered
// fractal's copy makes of each of its layers.
#include "document/Layer.h"

#include <string.h>

#include "document/Fractal.h"

// The position in this table is the value of mergeMode, SoftLight being 4 and HardLight 5, so a
// name put anywhere but just before the closing null shifts the modes behind it.
const char* const g_MergeModeFileNames[] = {
    "Normal", "Multiply", "Screen",     "Overlay", "SoftLight", "HardLight", "Darken",      "Lighten", "Difference", "Hue",
    "Saturation", "Color", "Luminance", "Addition", "Subtraction", "hsladd", "Red", "Green", "Blue", nullptr};

Layer::Layer()
    : mergeMode(0), leftOffset(0), bottomOffset(0), opacity(100.0), opacityLevel(255),
      visible(1), autoUpdate(1), windowShown(1), autoZoom(1), usesAlpha(1), mask(0),
      fractal(nullptr)
{
}

Layer::Layer(const Layer& other) : Layer()
{
    CopyFieldsFrom(other);
    // Taken from the record's own buffer, not through Name(), so the name of the other's fractal
    // is not carried over.
    memcpy(name, other.name, sizeof name);
}

const char* Layer::Name() const
{
    return fractal != nullptr ? fractal->name : name;
}

// The copy constructor relies on this list: a setting left out keeps the default from Layer() in
// every copy.
void Layer::CopyFieldsFrom(const Layer& other)
{
    mergeMode = other.mergeMode;
    leftOffset = other.leftOffset;
    bottomOffset = other.bottomOffset;
    opacity = other.opacity;
    opacityLevel = other.opacityLevel;
    visible = other.visible;
    autoUpdate = other.autoUpdate;
    windowShown = other.windowShown;
    autoZoom = other.autoZoom;
    usesAlpha = other.usesAlpha;
    mask = other.mask;
}
