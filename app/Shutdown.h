// What closing a window means (the exit question of the main frame, the
// animation question of a fractal window, the popups and tool windows) and
// the orderly, logged shutdown after the message loop has ended.
#pragma once

#include "foundation/Seam.h"

class PFrameWindow;

// True when a folder other than "RenderJobs.par" holds at least one
// fractal and it or one of its fractals is marked modified.
bool HasUnsavedChanges();

// The exit question of closing the main frame and of the Exit command:
// asked only for unsaved changes with the confirmation option on; Yes (or
// no question) posts the quit. A close that comes while the question is
// open asks nothing; one after the quit asks nothing and posts the quit
// again while the main loop still runs.
void ConfirmExit();

// The WM_CLOSE answer of every frame, child and tool window (by its id).
// Returns 0.
int ConfirmWindowClose(PFrameWindow* window);

// The formula files still loaded at the end (the Fractal Formulas window's
// close writes back what it loaded; a file an earlier write left loaded
// gets its last try) are written back. When one still cannot be written
// its edits end with the program: a box says so, with the files and the
// reasons in the Messages window. Returns the number of such files.
int WriteBackFormulaFilesAtExit();

// The 15 logged shutdown steps; the last two record "Successfully
// terminated" as RunState and log "Termination finished, returning to
// Windows:".
void TerminateProgram();
// TerminateProgram under a guard that ends the sequence silently.
void TerminateProgramGuarded();
