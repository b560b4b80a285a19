// spxcalc: the calculation engine on the command line, headless.
//
//   spxcalc task [--type NAME] CMD...     commands to a windowless task
//   spxcalc dither --lookup | --size WxH FILE
//   spxcalc colour model|palette|map|othermap|alpha|merge ...
//   spxcalc render FILE --entry NAME [options]   calculates an entry
//   spxcalc bench [--path DIR]                    escape-time speed
//   spxcalc bench --type quaternion [FILE --entry NAME]   quaternion rays per second
//   spxcalc bench --type lsystem [--rules N] [--depth D]    L-system segments per second
//   spxcalc bench --add-layer N [--size WxH]     what one Add Layer costs N layers
//   spxcalc ifs-eval [--p1 V ... --p4 V] EXPR...
//   spxcalc formulas FILE... [--save-all ifs|lsystem OUT]
//   spxcalc load IMAGE [--path DIR] [--entry-out OUT]   an image with its entry
//   spxcalc job FILE --entry NAME --size WxH --temp DIR --dest DIR ...   a render job
//   spxcalc openings FILE [--path DIR]   each entry's opening against its estimate
//
// Each command's file in tools/spxcalc/ describes its arguments and output.
// Errors go to standard error with a non-zero exit code.
#include <stdio.h>
#include <string.h>

#include "app/EngineBindings.h"
#include "tools/spxcalc/Commands.h"
#include "foundation/MessageBox.h"
#include "tools/ToolGuard.h"
#include "tools/common/RenderSupport.h"
#include "tools/common/ToolServe.h"

namespace {

int Usage() {
    fprintf(stderr, "usage: spxcalc task|dither|colour ...\n");
    return 2;
}

// A served process runs every command but `openings`: what that measures
// is the process's own address space, and a process that ran other
// commands has grown its heap, whose next segment is larger each time it
// grows (an attractor's opening after the tests' other commands took
// 32 MB more than alone), which no command can give back. It runs in a
// process of its own, as it would started alone.
bool Servable(int argc, char** argv)
{
    return !(argc >= 2 && strcmp(argv[1], "openings") == 0);
}

}  // namespace

int Main(int argc, char** argv) {
    if (argc < 2) return Usage();
    // The calculation reaches its calculators, its renderer and the entry
    // reader as it does in the program.
    BindCalculationEngine();
    const char* command = argv[1];
    if (strcmp(command, "task") == 0) return RunTaskCommand(argc - 2, argv + 2);
    if (strcmp(command, "dither") == 0) return RunDitherCommand(argc - 2, argv + 2);
    if (strcmp(command, "colour") == 0) return RunColourCommand(argc - 2, argv + 2);
    if (strcmp(command, "render") == 0) return RunRenderCommand(argc - 2, argv + 2);
    if (strcmp(command, "bench") == 0) return RunBenchCommand(argc - 2, argv + 2);
    if (strcmp(command, "ifs-eval") == 0) return RunIfsEvalCommand(argc - 2, argv + 2);
    if (strcmp(command, "formulas") == 0) return RunFormulasCommand(argc - 2, argv + 2);
    if (strcmp(command, "load") == 0) return RunLoadCommand(argc - 2, argv + 2);
    if (strcmp(command, "print") == 0) return RunPrintCommand(argc - 2, argv + 2);
    if (strcmp(command, "job") == 0) return RunJobCommand(argc - 2, argv + 2);
    if (strcmp(command, "openings") == 0) return RunOpeningsCommand(argc - 2, argv + 2);
    return Usage();
}

int main(int argc, char** argv) {
    if (HelpRequested(argc, argv))
        return ShowToolHelp("spxcalc", Usage);
    // Each command binds what it needs; a box nobody answers never waits.
    g_MessageBoxAnswerer = &AnswerBox;
    if (ServeRequested(argc, argv))
        return ServeToolCommands("spxcalc", Main, &Servable);
    return RunToolCommand("spxcalc", [&] { return Main(argc, argv); });
}
