// The commands of spxui, one file each in this folder, listed once in
// CommandList.h. Each takes the arguments after its command word and
// returns the process exit code (2 for bad arguments).
#pragma once

#define SPXUI_COMMAND(word, function, served, usage) int function(int argc, char** argv);
#include "CommandList.h"
#undef SPXUI_COMMAND

// True while spxui serves commands one after another (--serve): a command
// then undoes what it left behind instead of leaving it to the process's
// end.
bool ServingCommands();

// The toolkit's fonts as the program makes them (Tahoma 8 pt).
void MakeFonts();

class Fractal;
// The fractal of the named entry of a parameter file; null after the
// reason was printed.
Fractal* ReadEntryFractal(const char* path, const char* name);
