// What the calculators that run compiled formulas report and release: the
// warning about invalid results, the lack-of-memory error, the arrays the
// formulas allocated, and the task's per-pixel opacity cells.
#pragma once

class Fractal;
class FractalTask;

// Warns (message list, not shown; then UM_NEW_MESSAGE) that count pixels
// had invalid results. Nothing for count 0.
void CheckInvalidOp(Fractal* fractal, int count);
// Reports from the calculation thread that the fractal cannot be
// calculated for lack of memory.
void ReportNotEnoughMemory(Fractal* fractal);
// Reports from the calculation thread that the fractal cannot be
// calculated because its formula (of the kind named, e.g. "L-system") is
// not among the loaded ones.
void ReportMissingFormula(Fractal* fractal, const char* kind, const char* formulaName);
// Reports from the calculation thread (a warning in the message list,
// then UM_NEW_MESSAGE) that an image of the fractal's formula whose holder
// is key could not be read: the file name as the parameter holds it, the
// parameter, the formula (by its role and name) and why (an
// ImageReadError). With blackPixel the calculation goes on with a black
// pixel in its place, else with what could be read of it.
void ReportUnreadableImage(Fractal* fractal, const void* key, const char* parameter, const char* fileName,
                           int error, bool blackPixel);
// Frees every array recorded in the array table ({kind, offset} pairs
// ended by a kind <= 0; kind 1 = a slot in firstBlock, 2 = in secondBlock)
// and zeroes its slot, so a second call frees nothing twice.
void FreeArrays_Normal(const void* arrayTable, void* firstBlock, void* secondBlock);
// Makes (on != 0) or frees (on == 0) the task's opacity cells. A layer
// holds its layered parent while it replaces them: the parent's thread
// leaves them alone, and a composition that met the hold is restarted
// after it (calc/task/LayerCellHold.h). False only when the layer's own
// thread got a command (its stop) while it waited for the parent's thread
// to leave the cells: the calculation ends as stopped, and the cells stay
// as they were.
bool SetupOldzBuffer(Fractal* fractal, FractalTask* task, int on);
