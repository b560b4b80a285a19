// The dump files of the rendering tools (spxcalc render, spx3d render):
// text rows of per-pixel values, top row first, and 24-bit rows bottom-up.
#pragma once

#include <stdio.h>

class Fractal;

// Opens an output file; a failure is named on stderr with the tool's name.
FILE* OpenDumpFile(const char* tool, const char* path, const char* mode);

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
    fclose(file);
    return true;
}

// Width x height pixels of a 24-bit bottom-up image whose rows lie
// rowBytes apart, written unpadded (blue, green, red), bottom row first.
bool WriteBgrRows(const char* tool, const unsigned char* image, int width, int height, int rowBytes,
                  const char* path);
