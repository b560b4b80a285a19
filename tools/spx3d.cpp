// spx3d: the 3D views and the 3D export on the command line, headless,
// through the program's own calculation thread and Draw3D.
//
//   spx3d render FILE --entry NAME [options]   draws an entry's 3D view
//   spx3d export FILE --entry NAME --pov OUT | --obj OUT
//   spx3d bench [FILE --entry NAME]            frames per second at 640 x 480
//
// Each command's file in tools/spx3d/ describes its arguments and output.
#include <stdio.h>
#include <string.h>

#include "app/EngineBindings.h"
#include "tools/spx3d/Commands.h"
#include "foundation/MessageBox.h"
#include "tools/ToolGuard.h"
#include "tools/common/RenderSupport.h"
#include "tools/common/ToolServe.h"

namespace {

int Usage()
{
    fprintf(stderr, "usage: spx3d render|export|bench ...\n");
    return 2;
}

}  // namespace

static int Main(int argc, char** argv)
{
    if (argc >= 2) {
        const char* command = argv[1];
        if (strcmp(command, "render") == 0)
            return RunRender3DCommand(argc - 2, argv + 2);
        if (strcmp(command, "export") == 0)
            return RunExport3DCommand(argc - 2, argv + 2);
        if (strcmp(command, "bench") == 0)
            return RunBench3DCommand(argc - 2, argv + 2);
    }
    return Usage();
}

int main(int argc, char** argv)
{
    if (HelpRequested(argc, argv))
        return ShowToolHelp("spx3d", Usage);
    // The calculation reaches its calculators, its renderer and the entry
    // reader as it does in the program.
    BindCalculationEngine();
    g_MessageBoxAnswerer = &AnswerBox;
    if (ServeRequested(argc, argv))
        return ServeToolCommands("spx3d", Main);
    return Main(argc, argv);
}
