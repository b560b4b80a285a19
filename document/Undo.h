// The undo history of a fractal: each user change is recorded as a snapshot
// of the whole base fractal as parameter-entry text, walked back and forth
// by undo and redo.
#pragma once

#include "foundation/Seam.h"
#include "foundation/List.h"

class Fractal;

// One recorded state: name = the description shown in the undo menu,
// key = GetTickCount at recording, data = the snapshot text (heap, owned).
class UndoStep : public ListNode {
public:
    UndoStep();
    virtual ~UndoStep();
    char* Snapshot() const { return static_cast<char*>(data); }

    // A change that scrolled the window along (a zoom under scroll bars
    // keeps its point in place) keeps the scroll positions before and
    // after it: undo puts the bars back where they were, redo where the
    // change put them. The snapshot holds no scroll positions.
    bool scrolled = false;
    int scrollBefore[2] = {0, 0};
    int scrollAfter[2] = {0, 0};
};

// Records the state of the fractal's base fractal under the description.
// 0 when the fractal is null or no snapshot could be made, else 1 (also
// when recording is off or nothing changed). Callers recalculate only on 1.
int AddUndoStep(Fractal* fractal, const char* description);
// Gives the step recorded after before (the base fractal's cursor, when it
// moved past before) the scroll positions its change moved the window
// from and to; nothing when the change recorded no step.
void RecordStepScroll(Fractal* fractal, const UndoStep* before, const int from[2], const int to[2]);
// One step back (redo 0) or forward (redo non-zero), guarded: the
// calculation stopped, then g_RestoreUndoSnapshot.
void DoUndo(Fractal* fractal, int redo);
// The core of undo and redo on the base fractal: reads the snapshot of the
// step before (after, with redo) the cursor into the fractal and moves the
// cursor to it; at either end of the history nothing is read. The fractal
// is selected again (its tool windows show the values read) when it was
// current; the undo menu follows.
void RestoreUndoSnapshot(Fractal* fractal, int redo);
// What DoUndo runs once the calculation is stopped: RestoreUndoSnapshot
// until the program binds the version that also reopens the fractal's
// window and recalculates it.
extern Optional<decltype(RestoreUndoSnapshot), &RestoreUndoSnapshot> g_RestoreUndoSnapshot;

// Changes the image size (layers scaled along with layersToo; no
// recalculation with noRecalculation): 0, or -1 when the buffers could not
// be made. Sizes are at least 112 x 50 while the fractal has a task.
int ResizeFractal(Fractal* fractal, int width, int height, int layersToo, int noRecalculation);

// The test of the tool windows: the value changed and its check box is ticked.
bool IsCheckedAndChanged(double a, bool checked, double b);
