// What the spx3d commands share: the entry options, reading a height-field
// entry and a calculation whose calculation thread also draws the 3D view.
#include "tools/spx3d/Commands.h"

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

#include "app/EngineBindings.h"
#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "tools/common/RenderSupport.h"
#include "tools/CommandNumbers.h"
#include "view3d/Draw3D.h"
#include "view3d/OpenGLRenderer.h"
#include "document/Parameters3D.h"
#include "document/FractalKinds.h"

namespace {

const DWORD kDrawTimeoutMs = 180000;

bool ViewReady(const Fractal* f)
{
    const FractalTask* t = f->task;
    return f->params3D->Mode3D == 0 ? t->image3D != nullptr : t->renderer && t->renderer->data;
}

}  // namespace

int ParseEntry3DOptions(const char* tool, int argc, char** argv, Entry3DOptions* o,
                        bool (*extra)(const char* name, const char* value, void* context), void* context)
{
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] != '-') {
            if (o->file) {
                fprintf(stderr, "%s: more than one file: %s\n", tool, a);
                return 2;
            }
            o->file = a;
            continue;
        }
        if (i + 1 >= argc) {
            fprintf(stderr, "%s: %s wants a value\n", tool, a);
            return 2;
        }
        const char* v = argv[++i];
        if (strcmp(a, "--entry") == 0) {
            o->entry = v;
        } else if (strcmp(a, "--path") == 0) {
            o->path = v;
        } else if (strcmp(a, "--size") == 0) {
            // A height field needs two samples each way.
            if (!ParseWholeSize(v, 8192, &o->width, &o->height) || o->width < 2 || o->height < 2) {
                fprintf(stderr, "%s: bad size %s\n", tool, v);
                return 2;
            }
        } else if (!extra || !extra(a, v, context)) {
            fprintf(stderr, "%s: bad argument %s %s\n", tool, a, v);
            return 2;
        }
    }
    if (!o->file || !o->entry) {
        fprintf(stderr, "%s: a file and --entry NAME are needed\n", tool);
        return 2;
    }
    return 0;
}

int ReadHeightFieldEntry(const char* tool, const Entry3DOptions& o, Fractal** fractal, bool quaternionToo,
                         bool* warned)
{
    LoadRenderFormulaFolders(o.path);
    Fractal* f = nullptr;
    std::string error;
    const int read = ReadRenderEntry(o.file, o.entry, &f, error);
    const bool warnings = PrintMessageLines();
    if (warned)
        *warned = warnings;
    if (read != 0) {
        fprintf(stderr, "%s: %s\n", tool, error.c_str());
        return 2;
    }
    const int type = f->header->Type;
    const bool shape = quaternionToo && KindOf(type).ownRenderer;
    if (!shape && (!KindOf(type).heightField || f->header->Dims != 1 || !f->params3D)) {
        fprintf(stderr, "%s: the entry %s has no height field (an escape-time or plasma fractal with the 3D view on)\n",
                tool, o.entry);
        return 1;
    }
    if (o.width > 0) {
        f->header->Width = o.width;
        f->header->Height = o.height;
    }
    *fractal = f;
    return 0;
}

bool Calculate3D(const char* tool, Fractal* f, int* result)
{
    BindDraw3D();
    BindAttractorDisplayDeletion();
    ThreadRun run;
    if (!RunThreadCalculation(f, -1, &run) || !f->task) {
        PrintMessageLines();
        fprintf(stderr, "%s: no task for the fractal (no 3D buffers or no OpenGL context)\n", tool);
        return false;
    }
    *result = run.result;
    FractalTask* t = f->task;
    // A quaternion is its own 3D view.
    if (HasOwnRenderer(f))
        return true;
    DWORD start = GetTickCount();
    // The calculation thread draws the 3D view right after the image.
    while (t->calculationState != CS_3D_DONE) {
        if (t->command == 0 && t->calculationState == CS_IMAGE_DONE && !ViewReady(f))
            break;
        if (GetTickCount() - start > kDrawTimeoutMs)
            break;
        Sleep(2);
    }
    if (t->calculationState != CS_3D_DONE) {
        PrintMessageLines();
        fprintf(stderr, "%s: the 3D view was not drawn\n", tool);
        return false;
    }
    return true;
}

long Redraw3DOnce(Fractal* f)
{
    FractalTask* t = f->task;
    t->calculationState = CS_IMAGE_DONE;
    DWORD start = GetTickCount();
    f->SendThreadCommand(FTC_REDRAW3D, 0);
    while (t->calculationState != CS_3D_DONE) {
        if (GetTickCount() - start > kDrawTimeoutMs)
            return -1;
        Sleep(0);
    }
    return (long)(GetTickCount() - start);
}
