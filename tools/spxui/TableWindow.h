// What the table commands of spxui share: the toolkit started with the GUI
// font of a --font option, a tool window holding a built control table, and
// request handlers that print each request as one line.
#pragma once

#include "ControlTableFile.h"

class PFrameWindow;

// Starts the toolkit with its GUI font in face at points: the window
// classes (registered once a process), the tooltip window and the fonts.
// False after printing the reason.
bool StartToolkit(const char* face, int points);

// Takes a leading "--font FACE,POINTS" off the arguments and starts the
// toolkit (window classes, tooltip window, fonts: "Tahoma" 8 pt without the
// option). False after printing the reason for a bad option.
bool StartToolkitWithFont(int* argc, char*** argv);

// A tool window with the client size of the file, laid out as a docked
// window when the file says so, with the table built, its tab controls
// showing their first pages, and placed by the grid engine.
PFrameWindow* MakeTableWindow(const ControlTableFile& file, bool visible);

// Binds request handlers that print, at once:
//   entry id=ID source=S commit=C unchanged=U text="TEXT"
//   button id=ID / popup id=ID / select id=ID / dblclk id=ID
//   tab id=ID page=N and the controls of the page it built
// and the slider notifications and owner-drawn painting of the program.
// The entry text is that of the table's control with the id (null table:
// the field's own window with that id, looked up in the window).
void BindPrintingHandlers(const ControlDescriptor* table, PFrameWindow* window);

// Reads the file named by the one argument left; on a bad line prints
// "spxui: FILE:LINE: REASON" and answers 2, else 0.
int ReadTableArgument(int argc, char** argv, const char* usage, ControlTableFile* file);

// Dispatches the messages waiting for this thread's windows.
void Pump();

// Destroys every open tool window with its controls, placements left as
// they are, so that the next command of the process builds its window
// afresh (its shown page, its selected knot or point).
void CloseToolWindows();
