// The entry rows of the escape-time parameter page (window 1000): maximum
// iterations, the view's corners and rotation, the colourings' values typed
// into their combo boxes, solid colours and opacities. A corner field lies
// under its caption's field: 1050 top-left real, 1051 bottom-right real,
// 1052 top-left imaginary, 1053 bottom-right imaginary, as the page shows
// them.
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/TypeParameters.h"
#include "toolwindows/EntryChanged.h"

namespace {

#define ET(member) [](Fractal* f) -> void* { return TypeParameters<EscapetimeParameters>(f) ? static_cast<void*>(&TypeParameters<EscapetimeParameters>(f)->member) : nullptr; }

const EntryRow kRows[] = {
    {1003, EV_INT, ET(MaxIter), "Max Iterations", EC_LIVE_RECALCULATE, 0, 0},
    {1050, EV_CORNER, ET(TopLeftR), "Area: Top-Left Real", EC_AREA_IF_CHANGED, 0, 0},
    {1051, EV_CORNER, ET(BottomRightR), "Area: Bottom-Right Real", EC_AREA_IF_CHANGED, 0, 0},
    {1052, EV_CORNER, ET(TopLeftI), "Area: Top-Left Imag", EC_AREA_IF_CHANGED, 0, 0},
    {1053, EV_CORNER, ET(BottomRightI), "Area: Bottom-Right Imag", EC_AREA_IF_CHANGED, 0, 0},
    {1054, EV_DOUBLE, ET(RotateX), "RotateX", EC_AREA_IF_CHANGED, 0, 0},
    {1055, EV_DOUBLE, ET(RotateY), "RotateY", EC_AREA_IF_CHANGED, 0, 0},
    {1056, EV_DOUBLE, ET(Angle), "Rotation angle", EC_AREA_IF_CHANGED, 0, 0},
    {1066, EV_COLOURTEXT, ET(insideColouring.Density), "Density", EC_INSIDE_COLOURING, 0, 0},
    {1067, EV_COLOURTEXT, ET(insideColouring.Accel), "Acceleration", EC_INSIDE_COLOURING, 0, 0},
    {1068, EV_COLOURTEXT, ET(insideColouring.Smooth), "Smooth", EC_INSIDE_COLOURING, 0, 0},
    {1069, EV_COLOURTEXT, ET(insideColouring.Offset), "Gradient Offset", EC_INSIDE_COLOURING, 0, 0},
    {1073, EV_COLOURTEXT, ET(outsideColouring.Density), "Density", EC_OUTSIDE_COLOURING, 0, 0},
    {1074, EV_COLOURTEXT, ET(outsideColouring.Accel), "Acceleration", EC_OUTSIDE_COLOURING, 0, 0},
    {1075, EV_COLOURTEXT, ET(outsideColouring.Smooth), "Smooth", EC_OUTSIDE_COLOURING, 0, 0},
    {1076, EV_COLOURTEXT, ET(outsideColouring.Offset), "Gradient Offset", EC_OUTSIDE_COLOURING, 0, 0},
    {1072, EV_COLOUR, ET(insideColouring.SolidColor), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1079, EV_COLOUR, ET(outsideColouring.SolidColor), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1100, EV_COLOUR, ET(SolidColorTransformation), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1082, EV_INT, ET(insideColouring.SolidOpacity), "Solid Opacity", EC_RECORD_THEN_RECALCULATE, 0, 0},
    {1083, EV_INT, ET(outsideColouring.SolidOpacity), "Solid Opacity", EC_RECORD_THEN_RECALCULATE, 0, 0},
    {1101, EV_INT, ET(SolidOpacityTransformation), "Solid Opacity", EC_RECORD_THEN_RECALCULATE, 0, 0},
};

#undef ET

}  // namespace

const EntryFamily g_EscapeTimeEntries = {FT_ESCAPETIME, kRows, sizeof kRows / sizeof kRows[0], nullptr, nullptr};
