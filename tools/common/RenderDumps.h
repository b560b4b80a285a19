// The output files of the tools, and the dump files of the rendering tools
// (spxcalc render, spx3d render):
// text rows of per-pixel values, top row first, and 24-bit rows bottom-up.
#pragma once

#include <stdio.h>

class Fractal;

// The output files of every tool are saved as the program saves its files
// (foundation/FileUtil.h): OpenDumpFile opens the new file, CloseDumpFile
// puts it in the place of the old one when ok holds and every write
// succeeded; otherwise the old file stays. A failure is named on stderr with
// the tool's name. SPIRALIX_REFUSED_SAVE_BUFFER in the environment sets the
// program's test hook of a disk that refuses the data (g_RefusedSaveBuffer).
FILE* OpenDumpFile(const char* tool, const char* path, const char* mode);
// Sets that hook from the environment for a save that does not go through
// OpenDumpFile (an image, an AVI file); the caller sets it back to -1.
void TakeRefusedSaveSetting();
bool CloseDumpFile(const char* tool, FILE* file, const char* path, bool ok = true);

// The task's float of every pixel ("%.9g"), a line per image row, top
// first, blank-separated.
bool WriteValueRows(const char* tool, const Fractal* fractal, const char* path);

// A text dump: one line per image row, top first, of what cell(x, y)
// prints for stored row y.
template <class Cell>
bool WriteRows(const char* tool, const Fractal* f, int width, int height, const char* path, Cell cell)
{
    FILE* file = OpenDumpFile(tool, path, "w");
    if (!file)
        return false;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            if (x)
                fputc(' ', file);
            cell(file, x, y);
        }
        fputc('\n', file);
    }
    return CloseDumpFile(tool, file, path);
}

// Width x height pixels of a 24-bit bottom-up image whose rows lie
// rowBytes apart, written unpadded (blue, green, red), bottom row first.
bool WriteBgrRows(const char* tool, const unsigned char* image, int width, int height, int rowBytes,
                  const char* path);
