// The fractal types stored in FractalHeader::Type, and the list of their
// kinds (FractalKinds.h builds the rows from it). Other codes up to 25 are
// names of old types that the parameter-file reader maps onto these.
#pragma once
// Each row's parameter block, named beside its row: a new type adds its
// block's header here with its row.
#include "document/EscapetimeParameters.h"
#include "document/PlainBlocks.h"
#include "document/PlasmaParameters.h"
#include "document/QuaternionParameters.h"

enum FractalType {
    FT_PLASMA = 6,
    FT_DYNAMICSYSTEM = 8,
    FT_LSYSTEM = 9,
    FT_IFS = 10,
    FT_ESCAPETIME = 14,
    FT_LAYERED = 15,
    FT_QUATERNION = 16,
    FT_IMAGE = 17,
    FT_ATTRACTOR = 18,
};

// X(code, name of new fractals, name its defaults give, name its entries
//   store in Type= (EntryTypeNames.h), block type, help topic of its
//   window, parameter table builder (ParameterTables.cpp), the kind of
//   formula its slots hold (FormulaCompiler.h; a type without slots says
//   SK_PLANE), capabilities (KindCapability, FractalKinds.h))
#define FRACTAL_KINDS(X)                                                                                             \
    X(FT_PLASMA, "Plasma", "Plasma", "Plasma", PlasmaParameters, "Fractalwindow", PlasmaTable, SK_PLANE,             \
      KC_HEIGHT_FIELD | KC_RECOLOUR | KC_LANDSCAPE | KC_DRAWN | KC_OWN_FORMULA | KC_PIXELWISE | KC_VIEW_AREA |      \
          KC_ZOOM_BOX | KC_MOVE_BY_DRAGGING)                                                                         \
    X(FT_DYNAMICSYSTEM, "Dynamic System", "DynamicSystem", "Dynamic_System", DynamicSystemParameters,                \
      "Fractalwindow", DynamicSystemTable, SK_PLANE, KC_DRAWN | KC_VIEW_AREA | KC_ZOOM_BOX | KC_MOVE_BY_DRAGGING)    \
    X(FT_LSYSTEM, "LSystem", "LSystem", "LSystem", LSystemParameters, "Fractalwindow", LSystemTable, SK_PLANE,       \
      KC_RECOLOUR | KC_DRAWN | KC_VIEW_AREA | KC_ZOOM_BOX | KC_MOVE_BY_DRAGGING)                                     \
    X(FT_IFS, "IFS", "IFS", "IFS", IFSParameters, "Fractalwindow", IFSTable, SK_PLANE,                               \
      KC_RECOLOUR | KC_DRAWN | KC_VIEW_AREA | KC_ZOOM_BOX | KC_MOVE_BY_DRAGGING)                                     \
    X(FT_ESCAPETIME, "Escapetime", "Escapetime", "Escapetime", EscapetimeParameters, "Fractal Window - Escapetime",  \
      EscapetimeTable, SK_PLANE,                                                                                     \
      KC_ALPHA_CHANNEL | KC_FORMULA_SLOTS | KC_TRANSFORMATIONS | KC_HEIGHT_FIELD | KC_TRUE_COLOUR | KC_RECOLOUR |    \
          KC_PIXELWISE | KC_COMPLEX_PLANE | KC_REFINED_ROWS | KC_COLOURING_SECTIONS | KC_RECTANGLE_KEYS |            \
          KC_VIEW_AREA | KC_ZOOM_BOX | KC_MOVE_BY_DRAGGING | KC_IMAGE_FILTER)                                        \
    X(FT_LAYERED, "Layered", "Layered Fractal", "Layered_Fractal", LayeredParameters, "Fractalwindow", EmptyTable,   \
      SK_PLANE,                                                                                                      \
      KC_LAYERED | KC_TRUE_COLOUR | KC_RECOLOUR | KC_COLOURING_SECTIONS | KC_RECTANGLE_KEYS | KC_ZOOM_BOX |          \
          KC_MOVE_BY_DRAGGING)                                                                                       \
    X(FT_QUATERNION, "Quaternion", "Quaternion", "Quaternion", QuaternionParameters, "Fractal Window - Quaternion",  \
      QuaternionTable, SK_QUATERNION,                                                                                \
      KC_CAMERA_AND_LIGHTS | KC_OWN_RENDERER | KC_FORMULA_SLOTS | KC_TRANSFORMATIONS | KC_TRUE_COLOUR |              \
          KC_RECOLOUR | KC_COLOURING_SECTIONS | KC_WORKERS | KC_RECTANGLE_KEYS)                                      \
    X(FT_IMAGE, "Image", nullptr, "Image", ImageParameters, "Fractalwindow", EmptyTable, SK_PLANE,                   \
      KC_IMAGE | KC_RECOLOUR)                                                                                        \
    X(FT_ATTRACTOR, "Attractor", "Attractor", "Attractor", AttractorParameters, "Fractal Window - Attractor",        \
      AttractorTable, SK_ATTRACTOR,                                                                                  \
      KC_CAMERA_AND_LIGHTS | KC_OPENGL_VIEW | KC_FORMULA_SLOTS | KC_TRUE_COLOUR | KC_RECOLOUR | KC_WORKERS)
