// The entry changes of the current fractal: a typed, dragged or chosen value
// of a parameter page, the 3D window or another tool window is read from its
// control, stored in the fractal and committed under its undo label. Each
// window family lists its rows in a table of its own (EntryRows*.cpp): the
// control id, how the value is stored, the field, the label and the commit.
#pragma once

#include "foundation/Seam.h"
#include "ui/UiHandlers.h"

#include <stdint.h>

class Fractal;
class PaletteEditorView;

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

// How the control's value reaches the field.
enum EntryValueKind {
    EV_DOUBLE,      // the number as it is
    EV_INT,         // truncated, clamped to the 32-bit range first
    EV_BYTE,        // truncated, clamped to 0..255
    EV_NAME,        // text, at most 63 characters
    EV_COLOUR,      // the colour chooser's colour into three bytes
    EV_CORNER,      // the text as an arbitrary-precision corner
    EV_COLOURTEXT,  // an editable combo's text read with "%lf"
    EV_VECTOR,      // a component of a vector with a perpendicular top
};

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
};

// One row: the control, how its value is stored, where, and the commit.
struct EntryRow {
    int id;
    int kind;                      // EntryValueKind
    void* (*field)(Fractal* f);   // the field; for EV_VECTOR the vector's first component
    const char* label;
    int commit;                    // EntryCommit
    int flags;                     // EntryFlags
    int part;                      // component index of EV_VECTOR rows
};

// A window family's rows for fractals of one type (-1: any type), and the
// rows its own code handles (true when the id was one of them).
struct EntryFamily {
    int fractalType;
    const EntryRow* rows;
    int count;
    bool (*special)(Fractal* f, int id, int record, int recordOnly, const EntryValue* value);
    // After a row's value was stored: the family's follow-up (the camera's
    // top vector, the other form of a light's direction); may be null.
    void (*afterStore)(Fractal* f, const EntryRow& row);
};

// The families (EntryRows*.cpp).
extern const EntryFamily g_OtherWindowEntries;

// The body of UR_FractPic_EntryChanged for plain control ids.
// value: what the control reported it holds; null (the colour chooser, a
// tab switch committing its page's text) reads the control.
void FractPic_EntryChanged(Fractal* fractal, int id, int record, int recordOnly,
                           const EntryValue* value = nullptr);
// The row of an id in the families that serve a fractal of that type
// (null when none): what tests and tools read the label and commit from.
const EntryRow* FindEntryRow(int id, int fractalType);

// Stores a row's value and commits it (the common patterns); false when the
// control (or the chooser's colour) is missing and nothing was stored.
bool ApplyEntryRow(Fractal* fractal, const EntryRow& row, int record, int recordOnly,
                   const EntryValue* value = nullptr);
// The 3D view reloads what the EF_RELOAD_ flags name (others ignored).
void MarkReloads(Fractal* fractal, int flags);
// The commit of a row's kind.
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

// What the entry handlers need of windows built elsewhere; the application
// binds them (unbound in tests and tools they do nothing and answer 0,
// null, false).
#define ENTRY_WINDOW_HOOKS_SLOTS(REQUIRED, OPTIONAL)                           \
    /* A colour swatch of the tool windows shows the colour. */                \
    REQUIRED(showSwatch, void(int id, const uint8_t rgb[3]))                   \
    /* The observer and light position view follows the 3D camera. */          \
    REQUIRED(positionViewChanged, void(Fractal* f))                            \
    /* The renderer of the 3D view is told what to reload (EntryFlags). */     \
    REQUIRED(reloadRenderer, void(Fractal* f, int flags))                      \
    /* The palette editor: its view (null while closed), the channel whose */  \
    /* knot is edited, and its fields showing the selected knot. */            \
    REQUIRED(paletteView, PaletteEditorView*())                                \
    REQUIRED(paletteChannel, int())                                            \
    REQUIRED(showPaletteSelection, void())                                     \
    /* A field of the colour chooser (1601-1606) was typed into. */            \
    REQUIRED(chooserField, void(int id))
SEAM_TABLE(EntryWindowHooks, ENTRY_WINDOW_HOOKS_SLOTS);
extern EntryWindowHooks g_EntryWindowHooks;
