// The fractal types, one row each: what a type is called, its parameter
// block, and the questions code outside the type's own folder asks of it.
// Code that does something because of what a fractal can do asks the
// question (IsLayered(f), KindOf(type).ownRenderer) instead of naming the
// types that happen to do it today, so a new type is a new row here plus
// its own folder.
#pragma once
#include "document/Fractal.h"
#include "document/FractalType.h"
#include "compiler/FormulaCompiler.h"
#include "formulas/FormulaNode.h"

class FormulaInstance;

// What a type can do. A row ors the ones that hold for it.
enum KindCapability : unsigned {
    // Its picture is a stack of layers, each a fractal of its own.
    KC_LAYERED = 1u << 0,
    // The alpha channel shapes its picture.
    KC_ALPHA_CHANNEL = 1u << 1,
    // It is seen through a camera with lights: its picture is 3D always.
    KC_CAMERA_AND_LIGHTS = 1u << 2,
    // OpenGL draws its picture, the fractal's image itself, from the points
    // it calculates: there is no height field to export or separate 3D
    // image, the view stays with the task while its buffers change, and a
    // changed formula rebuilds it. The points accumulate: a continued
    // calculation adds to them, a cleared buffer or new settings void them,
    // a search looks for a new set, and its view has a menu and lights of
    // its own.
    KC_OPENGL_VIEW = 1u << 3,
    // It ray-traces its 3D picture itself, whatever the 3D setting says:
    // the mouse and a zoom move its camera, a new calculation resets its
    // view, and its 3D export is a POV-Ray scene of its own.
    KC_OWN_RENDERER = 1u << 4,
    // Its calculation runs formulas from the library, in slots.
    KC_FORMULA_SLOTS = 1u << 5,
    // It keeps a list of transformations of its formulas' plane.
    KC_TRANSFORMATIONS = 1u << 6,
    // A picture read from a file: it is not calculated, resized or rendered,
    // and a copy of the fractal starts without a block.
    KC_IMAGE = 1u << 7,
    // A new colouring is drawn from the values the calculation kept, without
    // calculating again.
    KC_RECOLOUR = 1u << 8,
    // Its values make a height field: a 3D view of its plane, written in
    // the entry's dims: section and exported as a mesh.
    KC_HEIGHT_FIELD = 1u << 9,
    // It always draws 24-bit pictures.
    KC_TRUE_COLOUR = 1u << 10,
    // Its values are a landscape: every value is a height (none marks a
    // place the calculation never reached), and its 3D settings start from
    // the landscape view and height curve.
    KC_LANDSCAPE = 1u << 11,
    // It draws its picture itself, without formulas from the library or
    // layers: a render job leaves the supersampling to its task.
    KC_DRAWN = 1u << 12,
    // Its calculation compiles a formula of its own, not one from the
    // library: its task gets a formula compiler all the same.
    KC_OWN_FORMULA = 1u << 13,
    // Each pixel's value follows from its place in the plane alone: a
    // moved view keeps the values it shifted and calculates only the
    // pixels it uncovered, where others calculate their picture again.
    KC_PIXELWISE = 1u << 14,
    // Its values are iteration counts over the complex plane, its points
    // escaping or staying inside: older entries' and Fractint's plane types
    // are read as it (their subtype, display depth, inversion and skew
    // become its formulas and transformations), the points that escape have
    // a colouring of their own, and its heights spread over the 252 colours
    // of a count.
    KC_COMPLEX_PLANE = 1u << 15,
    // A render job calculates its flat picture row by row into the job's
    // image store, refining where neighbours differ: the job neither
    // enlarges the fractal to supersample it nor takes its task's picture.
    KC_REFINED_ROWS = 1u << 16,
    // Its entry carries colouring sections beyond the gradient (layers, an
    // imported mapping and layers, alpha), which the entry reader takes;
    // other types' entries give only their gradient.
    KC_COLOURING_SECTIONS = 1u << 17,
    // Its task calculates on worker threads, each with a block of its own
    // that the task allocates before the calculation starts.
    KC_WORKERS = 1u << 18,
    // An animation keeps its view a rectangle between keys: the third
    // corner of a stretched view is not carried from key to key.
    KC_RECTANGLE_KEYS = 1u << 19,
    // Its view is an area of the plane in arbitrary precision: a changed
    // area records its undo step and calculates again, the entry writes
    // its corners, and an animation keeps the orientation between keys.
    KC_VIEW_AREA = 1u << 20,
    // A box drawn on its picture zooms in and out.
    KC_ZOOM_BOX = 1u << 21,
    // Its view moves when the picture is dragged or the arrow keys pressed.
    KC_MOVE_BY_DRAGGING = 1u << 22,
    // A 24-bit picture of it may go through an image filter.
    KC_IMAGE_FILTER = 1u << 23,
};

struct FractalKind {
    int code;                 // as stored in FractalHeader::Type; 0 for no type
    const char* name;         // the name new fractals of the type get
    const char* defaultName;  // the name its defaults give; null: the name stays
    const char* helpTopic;    // the help page of its fractal window
    int formulaSubKind;       // the kind its formulas compile as (SK_...)
    int formulaEntryFlag;     // the mark of its formulas' library entries (ENTRY_...)
    bool layered, alphaChannel, cameraAndLights, openGLView, ownRenderer, formulaSlots, transformations, image,
        recolourWithoutRecalculation, heightField, trueColour, landscape, drawn, ownFormula, pixelwise, complexPlane,
        refinedRows, colouringSections, workers, rectangleKeys, viewArea, zoomBox, moveByDragging, imageFilter;
    // The type's parameter block with its defaults, made for its fractal; a
    // copy of another's block for the copy of its fractal (null: none); the
    // formulas (or layers) the block holds released; the block released;
    // what the block keeps drawn for its task's picture (shadow maps) freed
    // with the task's buffers.
    ViewParameters* (*makeBlock)(Fractal* owner);
    ViewParameters* (*copyBlock)(Fractal* owner, const ViewParameters* source);
    void (*releaseFormulas)(ViewParameters* block);
    void (*freeBlock)(ViewParameters* block);
    void (*freeWorkArrays)(ViewParameters* block);
};

// The row of a type code; a code of no type gives a row that can do nothing
// and makes no block.
const FractalKind& KindOf(int type);
const FractalKind& KindOf(const Fractal* f);
// The type whose formula slots compile as subKind (SK_...); 0 when none
// does.
int TypeOfFormulaKind(int subKind);

// The questions asked most, of a fractal that may be null.
inline bool IsLayered(const Fractal* f) { return KindOf(f).layered; }
inline bool IsImage(const Fractal* f) { return KindOf(f).image; }
inline bool HasAlphaChannel(const Fractal* f) { return KindOf(f).alphaChannel; }
inline bool HasOwnRenderer(const Fractal* f) { return KindOf(f).ownRenderer; }
inline bool HasCameraAndLights(const Fractal* f) { return KindOf(f).cameraAndLights; }
inline bool HasOpenGLView(const Fractal* f) { return KindOf(f).openGLView; }

// The row for a type in a table of the types' own handlers, each row with
// a member `type` (its type code); null when the table has none for it.
template <class Row, unsigned N>
const Row* TypeRowOf(const Row (&rows)[N], int type)
{
    for (const Row& row : rows)
        if (row.type == type)
            return &row;
    return nullptr;
}
// The same for a fractal's type; null also for a fractal without its block
// (a handler may take the block as given).
template <class Row, unsigned N>
const Row* TypeRowOf(const Row (&rows)[N], const Fractal* f)
{
    if (f == nullptr || f->header == nullptr || f->typeParameters == nullptr)
        return nullptr;
    return TypeRowOf(rows, f->header->Type);
}

// The transformations of a fractal whose type keeps them; null for others
// and for a fractal without its block.
NodeList* TransformationList(const Fractal* f);
// The maps of a fractal whose type runs several formulas, each with
// transformations of its own (AttractorFormula); null for others and for a
// fractal without its block.
NodeList* FormulaMapList(const Fractal* f);
// The name of the definition (an entry of a definition file) a fractal
// whose type draws one keeps; null for others and for a fractal without
// its block.
char* DefinitionName(const Fractal* f);
// Where a fractal whose type selects one of its transformations keeps the
// selection; null for others and for a fractal without its block.
FormulaInstance** SelectedTransformation(const Fractal* f);

// The places of a fractal's formula slots. A type with one colouring
// formula keeps it in FS_INSIDE.
enum FormulaSlotPlace { FS_ITERATION = 0, FS_INSIDE = 1, FS_OUTSIDE = 2 };
// The slot at a place; null where the fractal's type has none there, and
// for a fractal without its block.
FormulaSlot* FormulaSlotAt(const Fractal* f, int place);

// The fractal type whose block T is.
template <class T>
struct BlockTypeOf;
#define FRACTAL_KIND_BLOCK(code, name, defaultName, storedName, Block, help, table, subKind, capabilities) \
    template <>                                                                       \
    struct BlockTypeOf<Block> {                                                       \
        static constexpr int type = code;                                             \
    };
FRACTAL_KINDS(FRACTAL_KIND_BLOCK)
#undef FRACTAL_KIND_BLOCK
