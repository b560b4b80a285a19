// spx3d bench [FILE --entry NAME] [--path DIR]
// Frames per second of the 3D views of a calculated height field at
// 640 x 480: the default escape-time fractal with its 3D view on (or the
// entry), calculated once, then its view drawn again and again by the
// calculation thread, the software height field and OpenGL offscreen:
//   soft size=640x480 frames=N ms=T fps=X
//   gl size=640x480 frames=N ms=T fps=X
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "calc/task/TaskLifecycle.h"
#include "document/Fractal.h"
#include "tools/common/RenderSupport.h"
#include "tools/spx3d/Commands.h"
#include "document/Parameters3D.h"

namespace {

const char kTool[] = "spx3d bench";
const int kWidth = 640, kHeight = 480;
// Frames are drawn until both counts are reached.
const int kMinFrames = 5;
const double kMinSeconds = 2.0;

double Seconds()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return (double)now.QuadPart / frequency.QuadPart;
}

// A new fractal of the bench: the entry, or the default escape-time one.
Fractal* MakeFractal(const Entry3DOptions& o)
{
    Fractal* f = nullptr;
    if (o.file) {
        if (ReadHeightFieldEntry(kTool, o, &f) != 0)
            return nullptr;
    } else {
        LoadRenderFormulaFolders(o.path);
        f = new Fractal(FT_ESCAPETIME, 0);
        f->header->Dims = 1;
    }
    f->header->Width = kWidth;
    f->header->Height = kHeight;
    return f;
}

bool Bench(const Entry3DOptions& o, int mode, const char* name)
{
    Fractal* f = MakeFractal(o);
    if (!f)
        return false;
    f->params3D->Mode3D = mode;
    int result;
    if (!Calculate3D(kTool, f, &result))
        return false;
    int frames = 0;
    const double start = Seconds();
    double elapsed = 0;
    while (frames < kMinFrames || elapsed < kMinSeconds) {
        if (Redraw3DOnce(f) < 0) {
            fprintf(stderr, "%s: a %s frame was not drawn\n", kTool, name);
            return false;
        }
        ++frames;
        elapsed = Seconds() - start;
    }
    printf("%s size=%dx%d frames=%d ms=%.0f fps=%.2f\n", name, kWidth, kHeight, frames, elapsed * 1000,
           frames / elapsed);
    fflush(stdout);
    DeleteFractalTask(f, 1, 0, 0);
    return true;
}

}  // namespace

int RunBench3DCommand(int argc, char** argv)
{
    Entry3DOptions options;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--path") == 0 && i + 1 < argc)
            options.path = argv[++i];
        else if (strcmp(argv[i], "--entry") == 0 && i + 1 < argc)
            options.entry = argv[++i];
        else if (argv[i][0] != '-' && !options.file)
            options.file = argv[i];
        else {
            fprintf(stderr, "%s: bad argument %s\n", kTool, argv[i]);
            return 2;
        }
    }
    if (!options.file != !options.entry) {
        fprintf(stderr, "%s: FILE and --entry NAME go together\n", kTool);
        return 2;
    }
    bool ok = Bench(options, 0, "soft") && Bench(options, 1, "gl");
    PrintMessageLines();
    return ok ? 0 : 1;
}
