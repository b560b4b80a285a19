// Dump files shared by the rendering tools.
#include "tools/common/RenderDumps.h"

#include "document/FractalTask.h"
#include "document/Fractal.h"

FILE* OpenDumpFile(const char* tool, const char* path, const char* mode)
{
    FILE* file = fopen(path, mode);
    if (!file)
        fprintf(stderr, "%s: cannot write %s\n", tool, path);
    return file;
}

bool WriteValueRows(const char* tool, const Fractal* f, const char* path)
{
    const FractalTask* t = f->task;
    const int stride = f->GetBufferWidth();
    return WriteRows(tool, f, f->header->Width, f->header->Height, path, [&](FILE* file, int x, int y) {
        fprintf(file, "%.9g", (double)t->values[(size_t)y * stride + x]);
    });
}

bool WriteBgrRows(const char* tool, const unsigned char* image, int width, int height, int rowBytes,
                  const char* path)
{
    FILE* file = OpenDumpFile(tool, path, "wb");
    if (!file)
        return false;
    for (int y = 0; y < height; ++y)
        fwrite(image + (size_t)y * rowBytes, 1, (size_t)width * 3, file);
    fclose(file);
    return true;
}
