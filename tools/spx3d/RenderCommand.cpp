// spx3d render FILE --entry NAME [--path DIR] [--size WxH] [--renderer soft|gl]
//                [--png OUT] [--dump-bgr OUT] [--dump-values OUT]
// Calculates the entry on a windowless task (as spxcalc render does); the
// calculation thread then draws its 3D view through Draw3D: soft is the
// software height field (3DMode 0), gl OpenGL offscreen (3DMode 1), the
// default the entry's own. --png writes the 3D picture with the entry,
// --dump-bgr its rows bottom-up (blue, green, red, unpadded), --dump-values
// the value buffer the heights came from ("%.9g", a line per row, top
// first). Last line "result=N" (the calculation's result). Exit 0, 1 for
// an entry without a height field or a view that was not drawn, 2 for bad
// arguments, an unreadable file or a failed output.
#include <stdio.h>
#include <string.h>

#include "document/FractalTask.h"
#include "calc/task/TaskLifecycle.h"
#include "document/Fractal.h"
#include "files/image/ImageWrite.h"
#include "tools/common/InputGuard.h"
#include "tools/common/RenderDumps.h"
#include "tools/common/RenderSupport.h"
#include "tools/spx3d/Commands.h"
#include "view3d/OpenGLRenderer.h"
#include "document/Parameters3D.h"

namespace {

const char kTool[] = "spx3d render";

struct RenderOutputs {
    int mode = -1;   // -1: the entry's own
    const char* png = nullptr;
    const char* dumpBgr = nullptr;
    const char* dumpValues = nullptr;
};

bool TakeOption(const char* name, const char* value, void* context)
{
    RenderOutputs* o = static_cast<RenderOutputs*>(context);
    if (strcmp(name, "--renderer") == 0) {
        if (strcmp(value, "soft") == 0)
            o->mode = 0;
        else if (strcmp(value, "gl") == 0)
            o->mode = 1;
        else
            return false;
    } else if (strcmp(name, "--png") == 0) {
        o->png = value;
    } else if (strcmp(name, "--dump-bgr") == 0) {
        o->dumpBgr = value;
    } else if (strcmp(name, "--dump-values") == 0) {
        o->dumpValues = value;
    } else {
        return false;
    }
    return true;
}

bool Write3DRows(Fractal* f, const char* path)
{
    const FractalTask* t = f->task;
    const int w = f->header->Width, h = f->header->Height;
    if (f->params3D->Mode3D == 0)
        return WriteBgrRows(kTool, t->image3D, w, h, f->GetImageStride() * 3, path);
    const OpenGLRenderer* r = static_cast<const OpenGLRenderer*>(t->renderer);
    return WriteBgrRows(kTool, r->readBack, r->width, r->height, r->readBackHeader.biWidth * 3, path);
}

}  // namespace

int RunRender3DCommand(int argc, char** argv)
{
    Entry3DOptions options;
    RenderOutputs outputs;
    int rc = ParseEntry3DOptions(kTool, argc, argv, &options, &TakeOption, &outputs);
    if (rc)
        return rc;
    if (RefusesToWriteOverInput(kTool, outputs.png, FK_PNG, {options.file}) ||
        RefusesToWriteOverInput(kTool, outputs.dumpBgr, FK_DUMP, {options.file}) ||
        RefusesToWriteOverInput(kTool, outputs.dumpValues, FK_DUMP, {options.file}))
        return 1;
    Fractal* f = nullptr;
    if ((rc = ReadHeightFieldEntry(kTool, options, &f)) != 0)
        return rc;
    if (outputs.mode >= 0)
        f->params3D->Mode3D = outputs.mode;
    int result = -1;
    if (!Calculate3D(kTool, f, &result))
        return 1;
    bool written = true;
    if (outputs.dumpValues)
        written &= WriteValueRows(kTool, f, outputs.dumpValues);
    if (outputs.dumpBgr)
        written &= Write3DRows(f, outputs.dumpBgr);
    if (outputs.png && !SaveFractalPng(f, outputs.png, true, nullptr)) {
        fprintf(stderr, "%s: cannot write %s (error %d)\n", kTool, outputs.png, (int)WorkerErrorCode);
        written = false;
    }
    PrintMessageLines();
    DeleteFractalTask(f, 1, 0, 0);
    printf("result=%d\n", result);
    fflush(stdout);
    return written ? 0 : 2;
}
