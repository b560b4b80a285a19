// The commands of spx3d, one file each in this folder. Each takes the
// arguments after its command word and returns the process exit code.
#pragma once

class Fractal;

int RunRender3DCommand(int argc, char** argv);
int RunExport3DCommand(int argc, char** argv);
int RunBench3DCommand(int argc, char** argv);

// What render and export share (Support.cpp).
struct Entry3DOptions {
    const char* file = nullptr;
    const char* entry = nullptr;
    const char* path = nullptr;
    int width = 0, height = 0;
};
// Takes --entry, --path and --size and the file name; other arguments go
// to extra (true: taken, false: unknown). 0 when good, else 2 (reason on
// stderr).
int ParseEntry3DOptions(const char* tool, int argc, char** argv, Entry3DOptions* o,
                        bool (*extra)(const char* name, const char* value, void* context), void* context);
// Reads the entry, gives it the size, requires a height field (escape-time
// or plasma with the 3D flag), or with quaternionToo also takes a
// quaternion: 0, 1 (nothing 3D, message on stderr) or 2 (unreadable).
// What the reader said about the file (the program's message window) is
// printed as "message TEXT" lines; *warned (when given) tells whether one
// was a warning.
int ReadHeightFieldEntry(const char* tool, const Entry3DOptions& o, Fractal** fractal, bool quaternionToo = false,
                         bool* warned = nullptr);
// Calculates the fractal on a windowless task and waits until its 3D view
// is drawn (a quaternion's calculation is its view). False (message on
// stderr) when no task or no view came.
bool Calculate3D(const char* tool, Fractal* fractal, int* result);
// Draws the 3D view once more and waits for it; milliseconds taken, or -1.
long Redraw3DOnce(Fractal* fractal);
