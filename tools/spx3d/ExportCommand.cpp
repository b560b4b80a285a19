// spx3d export FILE --entry NAME [--path DIR] [--size WxH] --pov OUT | --obj OUT
// Calculates the entry with its 3D view (a height field, or for --pov also
// a quaternion, whose scene holds a julia_fractal), then runs the export
// worker with that path, as the program's command does after its
// requester (no dialog). Prints "error=N", the worker's code (0 done, 1 a file cannot be
// opened, 2 a write failed, 3 PNG structures). Exit 0 when N is 0, 1 for an
// entry without a height field, one read with a warning (nothing is
// exported) or a failed export, 2 for bad arguments.
#include <stdio.h>
#include <string.h>

#include "calc/task/TaskLifecycle.h"
#include "document/Fractal.h"
#include "tools/common/InputGuard.h"
#include "tools/common/RenderSupport.h"
#include "tools/spx3d/Commands.h"
#include "view3d/Export3D.h"

namespace {

const char kTool[] = "spx3d export";

struct ExportTarget {
    const char* path = nullptr;
    int filter = 0;
};

bool TakeOption(const char* name, const char* value, void* context)
{
    ExportTarget* t = static_cast<ExportTarget*>(context);
    if (t->path)
        return false;
    if (strcmp(name, "--pov") == 0)
        t->filter = EXPORT_POV;
    else if (strcmp(name, "--obj") == 0)
        t->filter = EXPORT_OBJ;
    else
        return false;
    t->path = value;
    return true;
}

}  // namespace

int RunExport3DCommand(int argc, char** argv)
{
    Entry3DOptions options;
    ExportTarget target;
    int rc = ParseEntry3DOptions(kTool, argc, argv, &options, &TakeOption, &target);
    if (rc)
        return rc;
    if (!target.path) {
        fprintf(stderr, "%s: --pov OUT or --obj OUT is needed\n", kTool);
        return 2;
    }
    if (RefusesToWriteOverInput(kTool, target.path, FK_SCENE, {options.file}))
        return 1;
    // The pictures a height field's scene brings along are named by the
    // tool, and checked as OUT is.
    char image[MAX_PATH], heights[MAX_PATH];
    PovPackagePictures(target.path, image, heights);
    if (target.filter == EXPORT_POV && (RefusesToWriteOverInput(kTool, image, FK_PNG, {options.file}) ||
                                        RefusesToWriteOverInput(kTool, heights, FK_PNG, {options.file})))
        return 1;
    Fractal* f = nullptr;
    // An entry read with a warning (a 3D setting such as the grid size out
    // of its range) would export something else than it says.
    bool warned = false;
    if ((rc = ReadHeightFieldEntry(kTool, options, &f, target.filter == EXPORT_POV, &warned)) != 0)
        return rc;
    if (warned) {
        fprintf(stderr, "%s: the entry %s was read with warnings: nothing is exported\n", kTool, options.entry);
        return 1;
    }
    int result = -1;
    if (!Calculate3D(kTool, f, &result))
        return 1;
    // The calculation thread rests meanwhile: the worker only reads.
    const int code = RunExport(f, target.path, target.filter);
    PrintMessageLines();
    DeleteFractalTask(f, 1, 0, 0);
    printf("error=%d\n", code);
    fflush(stdout);
    return code == 0 ? 0 : 1;
}
