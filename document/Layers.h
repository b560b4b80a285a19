// The operations on the layers of a layered fractal: adding a layer made
// from a fractal, putting a layer taken from another layered fractal back
// in, keeping the folder order in step with their fractals, opening the
// layers' windows and stopping or restarting the layered fractals that use
// a changed fractal. RemoveLayer is declared with the layered block
// (document/EscapetimeParameters.h).
#pragma once
#include <math.h>

#include <functional>
#include <string>

#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "document/TypeParameters.h"

// The layered block of a layered fractal; null for a null fractal, other
// types and a layered fractal without its block.
inline LayeredParameters* LayersOf(const Fractal* fractal)
{
    return TypeParameters<LayeredParameters>(fractal);
}

// Calls visit(Layer*) for every layer record of a layered fractal (nothing
// for other fractals or a layered fractal without its block).
template <class F>
void ForEachLayerRecord(const Fractal* f, F&& visit)
{
    const LayeredParameters* block = LayersOf(f);
    if (!block)
        return;
    for (ListNode* n = block->layers.GetHead(); n; n = n->next)
        visit(static_cast<Layer*>(n));
}

// Calls visit(Fractal*) for the fractal of every layer that has one.
template <class F>
void ForEachLayerFractal(const Fractal* f, F&& visit)
{
    ForEachLayerRecord(f, [&](Layer* layer) {
        if (layer->fractal)
            visit(layer->fractal);
    });
}

// Calls visit(Fractal*, place) for the layer fractals at every depth in the
// order the folder holds them (a layered layer's own layers right behind
// it); place names the layer by its numbers from 1 at each depth, "2.1"
// for the first layer of the second.
template <class F>
void ForEachLayerFractalInOrder(const Fractal* f, F&& visit, const std::string& above = std::string())
{
    int number = 0;
    ForEachLayerFractal(f, [&](Fractal* layer) {
        const std::string place = above + (above.empty() ? "" : ".") + std::to_string(++number);
        visit(layer, place);
        ForEachLayerFractalInOrder(layer, visit, place);
    });
}

// Calls visit(Fractal*) for every fractal of a layered fractal's tree:
// the layer fractals at every depth, a layered layer's own layers right
// before it, and the fractal itself last (alone when it has no layers).
// A layered fractal composes the pictures of its layers, so a restart
// reaches each layer before the fractal that composes it, and a stop each
// layer before the composition that could restart it; each subtree once.
// Every path that restarts, continues or stops a layered fractal's
// calculation goes through it, so that no depth is left behind.
template <class F>
void ForEachFractalOfTree(Fractal* f, F&& visit)
{
    ForEachLayerFractal(f, [&](Fractal* layer) { ForEachFractalOfTree(layer, visit); });
    visit(f);
}

// What a change of a fractal's view reaches: the fractal and the layers
// that follow its zooms and moves (Auto Zoom on), their own followers with
// them at every depth, or every layer of its tree (a reset gives each plain
// layer its defaults, whatever it follows).
enum ViewReach { VIEW_FOLLOWERS, VIEW_WHOLE_TREE };

// Calls visit(Fractal*, left, bottom) for every fractal a change of f's
// view reaches, in the order of ForEachFractalOfTree (each layer before
// the fractal that composes it, f last). left and bottom are the whole
// pixels the fractal's picture lies right of and above f's, summed over
// the levels between. The composition lines rows up at the bottom: f's
// pixel at column c, row r from the top is the fractal's pixel at
// c - left, r - (H - h - bottom), H and h the two pictures' heights (as
// ZoomWithPicture maps them). A layer that does not follow keeps its
// view, and its own layers keep theirs.
template <class F>
void ForEachFractalOfView(Fractal* f, ViewReach reach, F&& visit, int left = 0, int bottom = 0)
{
    ForEachLayerRecord(f, [&](Layer* layer) {
        if (layer->fractal && (reach == VIEW_WHOLE_TREE || layer->autoZoom))
            ForEachFractalOfView(layer->fractal, reach, visit, left + (int)layer->leftOffset,
                                 bottom + (int)layer->bottomOffset);
    });
    visit(f, left, bottom);
}

// How the fractals a change of the view reached calculate again.
enum ViewRestart {
    VIEW_RECALCULATE,     // each calculates its picture afresh
    VIEW_CONTINUE_KEPT,   // a picture the change shifted continues; the others start afresh
    VIEW_NO_RESTART,      // none: the window shows the wheel's stretched picture until asked
};
// The change itself, for one fractal reached (left, bottom as above).
typedef std::function<void(Fractal*, int left, int bottom)> ViewChange;

// Every change of the view that a user makes from a fractal's window (a
// click or double click, Enter, a box, a drag, the wheel) and Reset Fractal
// is one edit of the fractal and of what it reaches: the calculations
// reached stop, each layer before the fractal that composes it; change
// runs for each of them, the fractal last; one undo step undoText is
// recorded (none for null); and each restarts as restart says, each layer
// before its composer. A layered fractal composes only what its layers
// give it: a layer restarted under a composer that stayed stopped, or a
// composer restarted from layers that did not, leaves a picture that never
// comes. (Lives with the zoom, calc/Zoom.cpp.)
void ChangeView(Fractal* f, ViewReach reach, ViewRestart restart, const char* undoText, const ViewChange& change);

// A zoom of a whole picture as a map of its pixels (columns, rows from the
// top, the edges at 0 and the size): the old picture's point (column, row)
// comes to the centre, magnified factorX times across and factorY times
// down (< 1 shows more). A camera aims at the picture's pixel aimColumn,
// aimRow instead.
struct PictureZoom {
    double column, row, factorX, factorY;
    int aimColumn, aimRow;
};

// Zooms target, a fractal of whole's picture reached at left, bottom
// (ForEachFractalOfView), with the zoom of whole's picture. Only the same
// map of whole's pixels keeps every layer in register at every depth,
// whatever its size: a layer zoomed about its own pixel under the point,
// or its own centre, lands a share of its offsets off, which later zooms
// magnify. For whole itself it is the plain zoom about the point.
// (calc/Zoom.cpp)
void ZoomWithPicture(Fractal* target, const Fractal* whole, const PictureZoom& zoom, int left, int bottom);

// Under scroll bars the window shows a part of f's picture: after f's
// zoom it scrolls by as far as the zoom moved the picture's point (column,
// row), the point zoomed about, so that the point stays under the place
// it was (as far as the bars allow); the step the zoom recorded after
// before keeps both positions for undo and redo. (calc/Zoom.cpp)
void KeepZoomPointInPlace(Fractal* f, const PictureZoom& zoom, double column, double row, const UndoStep* before);

// The size a fractal is opened at: its own, or the default image size
// (g_DefaultImageWidth x g_DefaultImageHeight) where it has none.
void SizeOrDefault(const Fractal* f, int* width, int* height);

// A picture's width or height scaled by ratio, to the nearest pixel.
inline int ScaledLength(int length, double ratio)
{
    return (int)floor(length * ratio + 0.5);
}

// The ratio of a new width or height to a picture's: 1 for a picture of
// no size.
inline double ScaleRatio(int newLength, int length)
{
    return length > 0 ? (double)newLength / length : 1.0;
}

// Calls visit(Layer*, width, height) for every layer that has a fractal,
// at every depth (a layer before its own layers), with the size its
// fractal takes when the outermost layered fractal's picture is scaled by
// rx, ry (a layer of no size yet counted at the default size it would be
// opened at): every layer keeps its share of the picture, so that layers
// as large as their layered fractal stay as large as it at any depth.
template <class F>
void ForEachScaledLayer(const Fractal* layered, double rx, double ry, F&& visit)
{
    ForEachLayerRecord(layered, [&](Layer* layer) {
        Fractal* lf = layer->fractal;
        if (!lf)
            return;
        int width, height;
        SizeOrDefault(lf, &width, &height);
        visit(layer, ScaledLength(width, rx), ScaledLength(height, ry));
        ForEachScaledLayer(lf, rx, ry, visit);
    });
}

// Scales a layered fractal's layers at every depth with its picture by
// rx, ry: each layer's offsets (kept exact; the composition cuts them to
// whole pixels), and its fractal's size through resize(Layer*, width,
// height), which answers false when that size could not be given; the
// walk stops then, and so answers false. Every path that gives a layered
// fractal another size takes its layers along through it: the program's
// Fractal Size, a render job, an animation's frames and spxcalc render.
template <class F>
bool ScaleLayers(Fractal* layered, double rx, double ry, F&& resize)
{
    bool resized = true;
    ForEachScaledLayer(layered, rx, ry, [&](Layer* layer, int width, int height) {
        if (!resized)
            return;
        layer->leftOffset *= rx;
        layer->bottomOffset *= ry;
        resized = resize(layer, width, height);
    });
    return resized;
}

// Gives a fractal that has no calculation the size width x height (the
// header's image and window size), its layers at every depth scaled along
// from the size it would be opened at.
void ScaleToSize(Fractal* fractal, int width, int height);

// Limits no real entry reaches: more layers in one entry (its layers'
// own layers counted), or layer fractals nested deeper, and the entry
// reader refuses the entry. AddLayer keeps to them too, so that nothing is
// saved that cannot be read back.
enum { MAX_LAYERS = 1000, MAX_ENTRY_NESTING = 8 };
// The layer records of a fractal at any depth: as many as its entry's
// "layer:" sections (0 for a fractal that is not layered).
int LayersAtAnyDepth(const Fractal* fractal);
// How deep its entry nests layer fractals: 0 without layers, 1 with layers
// of no layers of their own, and so on.
int LayerNestingBelow(const Fractal* fractal);

// The fractal that owns the window and stands in the folder as an entry of
// its own: a layer's layered fractal, followed up through every layered
// fractal that is a layer itself (GetBaseFractal). The fractal itself when
// it is no layer; null for null. With depth, the number of levels climbed.
Fractal* OutermostFractal(Fractal* fractal, int* depth = nullptr);
// One level up only: the layered fractal whose layer list holds the
// fractal (LayerListOwner, document/Selection.h, asks it of the current
// fractal for the Layer Properties window and the layer edits); the
// fractal itself when it is no layer, null for null.
Fractal* DirectLayeredParent(Fractal* fractal);

// Places the fractals of a layered fractal's layers at every depth in its
// folder: behind it, each followed by its own, as adding them one by one
// places them; a fractal still in another folder leaves that one. Every
// path that puts a layered fractal into a folder (the reader, Revert,
// duplicates, moves, pastes, keys) places its layers through it, so that
// nested layers get their tree items and are found among the folder's
// fractals. The last fractal placed; the layered fractal itself when it
// has no layers or no folder.
Fractal* PlaceLayerFractals(Fractal* layered);
// The fractal that ends a fractal's run in the folder as placed above: its
// last layer's own last, at any depth; the fractal itself without layers.
Fractal* LastOfLayerRun(Fractal* fractal);
// The fractal before a layer fractal in its folder that is a layer of the
// same layered fractal (the runs of an earlier layer's own layers lie
// between); null when the layer comes first under layered. The Fractal
// Tree puts the layer's item behind that one's, under layered's item.
Fractal* PreviousSiblingLayer(const Fractal* layer, const Fractal* layered);

// Adding, reinserting and the layered fractals' calculations live with the
// calculation (calc/task/LayerEditing.cpp).
// Makes a layer of fractal (itself with takeOver, else a copy) behind the
// current layer, or at the head when there is none; it becomes current.
// With fitSize the layer gets the layered fractal's size. A layer that
// would take the entry of the outermost layered fractal past MAX_LAYERS
// or MAX_ENTRY_NESTING, or its opening past the budget of one opening
// (document/MemoryBudget.h), is refused with a box: null then, and nothing
// has changed (with takeOver the fractal stays the caller's).
Layer* AddLayer(Fractal* layered, Fractal* fractal, bool takeOver, bool fitSize);
// Puts a record (with its fractal) taken out of another layered fractal
// into this one, placed as AddLayer places, then recalculates.
void ReinsertLayer(Fractal* layered, Layer* layer);
// Opens every layer's calculation, with a hidden window when withWindow is
// set; shows those whose record says so. A layer that finds too little
// memory has said so in its one box: no further layer is opened then, and
// the answer is false.
bool OpenLayerWindows(Fractal* layered, bool withWindow);
// For every layered fractal of the fractal's folder that holds it as a
// layer: action 0 stops it, 1 recalculates it.
void UpdateLayeredParents(Fractal* fractal, int action);
