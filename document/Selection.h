// The current fractal and what follows it: selecting a fractal (parsing an
// entry read but not yet interpreted, turning from a layered fractal to its
// current layer, combo boxes, tree, tool windows, thread priorities),
// deleting a fractal with its questions.
#pragma once
#include <windows.h>

class Fractal;
class FractalFolder;
class PFrameWindow;

// Set by the formula-slot panels while the user picks a complex value with
// the mouse in ParameterPickFractal's window: no other fractal can become
// current meanwhile.
extern int ParameterPickActive;
extern Fractal* ParameterPickFractal;

// The program's current fractal: the current folder's current fractal, or
// null when there is no folder or the folder has none.
Fractal* CurrentFractal();

// The layered fractal whose own layers the Layer Properties window lists,
// selects, shows and edits, and the layer commands change: the one whose
// layer list holds the current fractal, or the current fractal itself when
// it is layered and no layer; null otherwise. Asked of the current fractal
// every time, never of a layered fractal it answered: a layered fractal
// that is a layer itself is a row of its own layered fractal's list there.
Fractal* LayerListOwner();

// Makes the fractal current (null: none). False only when a never-parsed
// fractal failed to parse and was deleted.
bool SelectFractal(Fractal* fractal, bool force);
// The lighter selection of the layer list: no parsing, no turn to a layer,
// no thread priorities, no refresh of the layer window.
void SetCurrentFractal(Fractal* fractal, bool force);
// A folder the user chose with none of its fractals (a folder clicked in
// the Fractal Tree, an empty folder picked in the toolbar's box): it is
// current with no current fractal, and the tool windows turn to none
// (SelectFractal with none) rather than stay on a fractal that is no
// longer current.
void SelectFolderAlone(FractalFolder* folder);
// The one way the tool windows learn of a current fractal that no
// selection made (a folder made current, or deleted, with another current
// fractal): when it is not the one they show, it is selected. A folder the
// program makes current without a fractal (File > New Folder) leaves them
// on the one they show while it is there: no fractal is current then, and
// a value typed there is refused with an error line. Nothing inside a
// selection, which brings them along itself.
void FollowCurrentFractal();
// A fractal that goes is no longer the one the tool windows show.
void ForgetShownFractal(const Fractal* fractal);
// Reads a fractal whose entry a load kept unread (pendingEntryText): true
// when it reads, its text then kept for Revert All; false when it does not,
// the fractal then deleted (refresh as DeleteFractal) with a message that
// names it and the file that still holds its entry, which becomes the
// folder's partly read file. Without pending text, true.
bool ParsePendingEntry(Fractal* fractal, bool refresh);
// Deletes the fractal after the questions (with ask). Returns the declined
// answer (IDNO, IDCANCEL), else 0.
int DeleteFractal(Fractal* fractal, bool ask, bool refresh);

Fractal* FindFractalByWindow(const PFrameWindow* window);
// Taskpriority = level (0..4); every calculation thread gets it.
void SetTaskPriority(int level);
