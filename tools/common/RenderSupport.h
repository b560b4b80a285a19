// What the tools share: the formula folders, the reading of one
// entry, a calculation on a windowless task through the calculation
// thread's own protocol (start, recalculate, optional stop), and the
// printing of the message list.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "calc/task/CalculationJudge.h"
#include "foundation/Messages.h"

class Fractal;

// The program's own formula folder: SPIRALIX_FORMULAS, else the first
// "Formulas" folder holding Spiralix.sfm beside the program or above it;
// empty when none is found.
std::string OwnFormulaFolder();

// Scans the folders of a ";"-separated list (may be null) and then the
// program's own formula folder (SPIRALIX_FORMULAS, else the first
// "Formulas" folder holding Spiralix.sfm beside the program or above it)
// into the formula trees, in that order, and makes them the search path.
void LoadRenderFormulaFolders(const char* pathList);

// Reads the entry named entry (without case) of the parameter file at path
// into a new fractal. 0 read; 2 the file cannot be read or has no such
// entry, or the reader refused it or read it with errors (the reason in
// error, the reader's own words in the message list).
int ReadRenderEntry(const char* path, const char* entry, Fractal** fractal, std::string& error);

// Reads an entry's text (name, braces and body) into a new fractal of a
// new folder, as a load reads it. Null, the folder gone again, when the
// reader refuses it.
Fractal* ReadEntryIntoNewFolder(const std::string& text);

// What a threaded calculation answered.
struct ThreadRun {
    // How it ended with its layers at every depth (JudgeCalculation), and
    // the result that decided (the calculator's own, for a fractal
    // without layers).
    CalculationVerdict verdict = {CO_FAILED, -1, std::string()};
    int result = -1;
    unsigned long ms = 0;      // from the recalculate command to its end
    int criticalBoxes = 0;     // "Critical Error" boxes shown meanwhile
    int opened = 0;            // PictureToTask's answer (not 0: no task was made)
};

// The answerer of a tool that has no one to ask: every box goes to
// standard error ("box: TITLE: TEXT") and is answered OK, so a question
// (a write-protected file to be replaced) gets no Yes and the file stays.
int AnswerBox(UINT style, const char* title, const char* text);

// Gives the fractal a windowless task, starts its thread and sends
// FTC_RECALCULATE; with stopAfterMs >= 0 FTC_STOP follows after that many
// milliseconds unless the calculation ended before. The task stays (the
// caller reads its buffers and ends it with DeleteFractalTask). False when
// no task could be made (run->opened tells why).
bool RunThreadCalculation(Fractal* fractal, int stopAfterMs, ThreadRun* run);

// What is left of stopAfterMs milliseconds counted from start (a tick
// count): 0 once they have passed; -1 (no stop) for a negative stopAfterMs.
int StopTimeLeft(int stopAfterMs, DWORD start);

// Calculates every layer of a layered fractal on a windowless task of its
// own, one after the other, each to its end; a layered layer's own layers
// calculate before it, at every depth. The tasks stay. With stopAfterMs >=
// 0 the time counts from the first layer's start: the layer calculating
// when it has passed gets FTC_STOP, and every later one gets it at once;
// *stopped (when given) is then set. False when a layer got no task, its
// opening's answer then in *opened (when given).
bool RunLayerCalculations(Fractal* layered, int stopAfterMs = -1, bool* stopped = nullptr, int* opened = nullptr);

// Reports on standard error, as "TOOL: REASON", why a calculation got no
// task (opened: the opening's answer), in the words of the program's
// render job ("Not enough memory available"...). Answers 1, the exit code.
int NoTaskFailure(const char* tool, int opened);

// The end of a render: "result=N" on standard output and the exit code,
// 0 for a picture (also one that shows only why it is empty) and, where
// stopsKeep, for a stopped calculation, 2 for either when an output could
// not be written (!written), else 1, with why on standard error.
int EndOfRender(const ThreadRun& run, bool stopsKeep, bool written);

// Has what the calculations post to the main frame go to the calling
// thread's queue, as the program's main frame gets it.
void PostToThisThread();
// Takes from the calling thread's queue what layered fractals' layers ask
// for (TakeLayeredRequest): the fractal composes again, as the program's
// main frame has it do. Everything else queued is dropped.
void TakeLayeredRequests();

// Moves the message list's lines to standard error, bare. True when one of
// them was a warning or an error.
bool FlushRenderMessages();
// Moves the message list's lines (a reader's warning about a file it could
// not read whole, as the program's message window shows it) to out
// (standard output unless the tool's product goes there), each as prefix
// and TEXT. True when one of them was of type least or above (by default a
// warning or an error, not a note; MSG_NOTE: any line).
bool PrintMessageLines(FILE* out = stdout, const char* prefix = "message ", int least = MSG_WARNING);
// Runs read and prints the lines it added to the message list as
// PrintMessageLines does; the lines the list held before (an entry's
// formula lookups, say) are no reader's word about the file and stay as
// they were. Returns what read returned.
bool PrintReaderMessages(const std::function<bool()>& read);

// The save dialog's file type of "png", "jpeg" or "bmp" (1, 2, 3); 0 for
// another word. (RenderSave.cpp)
int SaveTypeNumber(const char* word);
// Saves the fractal's 2D image as the image command does: the save worker
// on a thread of its own, writing by type with the saved options. False
// when the worker set an error code or wrote nothing.
bool SaveThroughWorker(Fractal* fractal, int type, const char* path);
