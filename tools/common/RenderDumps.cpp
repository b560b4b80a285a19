// Dump files shared by the rendering tools.
#include "tools/common/RenderDumps.h"

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "tools/common/RenderSupport.h"

#include <stdlib.h>
#include <string>

namespace {

// The message window's lines the save left (its reason) go to stderr.
void ReportSaveMessages(const char* tool, const char* path)
{
    // MSG_NOTE makes any line count as a reason, so the general sentence is printed only when the
    // save left no line at all.
    if (!PrintMessageLines(stderr, (std::string(tool) + ": ").c_str(), MSG_NOTE))
        fprintf(stderr, "%s: cannot write %s\n", tool, path);
}

}  // namespace

void TakeRefusedSaveSetting()
{
    const char* refused = getenv("SPIRALIX_REFUSED_SAVE_BUFFER");
    // Unset or empty means -1, the value CloseDumpFile also puts back.
    g_RefusedSaveBuffer = refused && *refused ? atoi(refused) : -1;
}

FILE* OpenDumpFile(const char* tool, const char* path, const char* mode)
{
    // Set before the file is opened, so that the hook covers the whole save up to CloseDumpFile.
    TakeRefusedSaveSetting();
    FILE* file = OpenReplacement(path, mode);
    if (!file)
        ReportSaveMessages(tool, path);
    return file;
}

bool CloseDumpFile(const char* tool, FILE* file, const char* path, bool ok)
{
    bool saved = FinishReplacement(file, path, ok);
    g_RefusedSaveBuffer = -1;
    // With ok false the caller has given the file up itself, so an unsaved file is expected and is
    // not reported as a failed write.
    if (!saved && ok)
        ReportSaveMessages(tool, path);
    return saved;
}

bool WriteValueRows(const char* tool, const Fractal* f, const char* path)
{
    const FractalTask* t = f->task;
    const int stride = f->GetBufferWidth();
    return WriteRows(tool, f, f->header->Width, f->header->Height, path, [&](FILE* file, int x, int y) {
        // Nine significant digits are enough to read a float back exactly. The buffer's rows are
        // stride apart, not Width: with a stride of 102, x 3 and y 2 read element 207.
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
    return CloseDumpFile(tool, file, path);
}
