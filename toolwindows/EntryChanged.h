// What the binder (ControlBinding.h) does with an edit once its value is
// stored: the commit kinds and the extra work a row names (a stop, the 3D
// view's reloads), the colouring commit, and the helpers the families'
// hooks share (integer and name stores, the camera's top vector, a light
// turned by its angles).
#pragma once

#include "ui/UiHandlers.h"

#include <stdint.h>

class Fractal;

// How a change is committed. The live kinds take record and recordOnly:
// a dragged slider shows its value at once and records one undo step on
// release. The "if changed" kinds record an undo step and act only when
// the fractal differs from its last recorded state; the "record then"
// kinds act in any case.
enum EntryCommit {
    EC_STORE_ONLY,               // stored; recorded with the next change
    EC_LIVE_RECALCULATE,         // Fractal::ApplyRecalculate
    EC_LIVE_REDRAW_3D,           // Fractal::ApplyRedraw3D
    EC_LIVE_RECOLOUR,            // Fractal::ApplyRecolour
    EC_RECALCULATE_IF_CHANGED,   // Fractal::CommitAndRecalculate, force 0
    EC_CALCULATE_IF_CHANGED,     // Fractal::CommitAndCalculate
    EC_RECOLOUR_IF_CHANGED,      // Fractal::CommitAndRecolour
    EC_REDRAW_3D_IF_CHANGED,     // Fractal::Commit3DChange
    EC_AREA_IF_CHANGED,          // Fractal::CommitAreaChange
    EC_RECORD_ONLY,              // AddUndoStep only
    EC_RECORD_THEN_RECOLOUR,     // AddUndoStep, then Fractal::Recolour
    EC_RECORD_THEN_RECALCULATE,  // AddUndoStep, then Fractal::Recalculate
    EC_RECORD_THEN_CALCULATE,    // AddUndoStep, then Fractal::Calculate
    EC_INSIDE_COLOURING,         // recolour-or-recalculate of the inside (or only) colouring
    EC_OUTSIDE_COLOURING,        // ... of the outside colouring
};

// The colourings CommitColouring tells apart: the inside colouring stands
// for the only colouring of quaternions and attractors.
enum ColouringSide { COLOURING_INSIDE = 0, COLOURING_OUTSIDE = 1 };
// Recolour-or-recalculate: an undo step under label, then a new
// calculation when the task computes that colouring during the calculation
// (or always with alwaysRecalculate), else a recolour when a step was
// recorded. Attractors calculate on instead of recalculating.
void CommitColouring(Fractal* fractal, const char* label, int side, bool alwaysRecalculate);

// Extra work of a row before its commit.
enum EntryFlags {
    EF_STOP = 0x01,           // stop the calculation first
    EF_RELOAD_MESH = 0x02,    // the 3D view rebuilds its mesh
    EF_RELOAD_TEXTURE = 0x04, // ... reloads the object texture
    EF_RELOAD_WATER = 0x08,
    EF_RELOAD_SKY = 0x10,
    EF_CURVE_RANGE = 0x20,    // the height curve display takes the new range
    // The control changes the fractal's structure (a formula's mapping, its
    // passes): disabled for the fractals of an animation folder, whose keys
    // must keep their formulas.
    EF_FIXED_IN_ANIMATION = 0x40,
    // The drawing changes its size: the next calculation fits the view to it.
    EF_FIT_VIEW = 0x80,
};

// The 3D view reloads what the EF_RELOAD_ flags name (others ignored); an
// OpenGL renderer also builds its water and sky anew.
void MarkReloads(Fractal* fractal, int flags);
// The commit of a row's kind (EntryCommit).
void CommitEntry(Fractal* fractal, int commit, const char* label, int record, int recordOnly);
// The camera after one of its vector fields changed: the top vector made
// perpendicular to the viewing direction (all three are three doubles).
void StraightenTopVector(const double* observer, const double* viewpoint, double* top);
// After the straightening: the View tab of the quaternion or attractor
// page shows the camera as stored (the current parameter window is shown
// again).
void RefreshViewTab(Fractal* fractal);
// A light turned about the origin at its distance: angle 0 sets the
// horizontal direction, 1 the vertical one, in degrees.
void TurnLight(double* position, int angle, double degrees);
// A number as an integer field stores it: truncated toward zero after the
// value was clamped to the 32-bit range.
int32_t TruncateToInt(double value);
// Copies text into a 64-byte name field: at most 63 characters.
void StoreName(char* field, const char* text);

// The selected light of the 3D window, the quaternion and the attractor
// light tabs (0..7).
extern int g_DimsSelectedLight;
extern int g_QuaternionSelectedLight;
extern int g_AttractorSelectedLight;
