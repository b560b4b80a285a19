// spxanim: animations on the command line, headless, through the
// program's own code (animation-data file, frame building, key checks, the
// run with its AVI and PNG output, the conversion).
//
//   spxanim frame FILE --frame K [--dump] [--entry-out OUT] [--path DIR]
//   spxanim run FILE --avi OUT | --png-series DIR [--size WxH] [--codec dib|cancel] [--path DIR]
//   spxanim verify FILE [--answer yes|no]... [--path DIR]
//   spxanim convert FILE OUT [--path DIR]
//   spxanim rewrite FILE OUT [--path DIR]
//   spxanim bench
//
// Each command's file in tools/spxanim/ describes its output. Errors go to
// standard error with exit code 2 (1 where the command says so).
#include <stdio.h>
#include <string.h>

#include "app/ServiceBindings.h"
#include "document/DocumentSettings.h"
#include "tools/ToolGuard.h"
#include "tools/common/ToolServe.h"
#include "tools/spxanim/Commands.h"

namespace {

int Usage()
{
    fprintf(stderr, "usage: spxanim frame|run|verify|convert|rewrite|bench ...\n");
    return 2;
}

int Run(int argc, char** argv)
{
    const char* command = argv[1];
    if (strcmp(command, "frame") == 0)
        return RunFrameCommand(argc - 2, argv + 2);
    if (strcmp(command, "run") == 0)
        return RunRunCommand(argc - 2, argv + 2);
    if (strcmp(command, "verify") == 0)
        return RunVerifyCommand(argc - 2, argv + 2);
    if (strcmp(command, "convert") == 0)
        return RunConvertCommand(argc - 2, argv + 2);
    if (strcmp(command, "rewrite") == 0)
        return RunRewriteCommand(argc - 2, argv + 2);
    if (strcmp(command, "bench") == 0)
        return RunBenchCommand(argc - 2, argv + 2);
    return Usage();
}

}  // namespace

int main(int argc, char** argv)
{
    if (HelpRequested(argc, argv))
        return ShowToolHelp("spxanim", Usage);
    if (argc < 2)
        return Usage();
    BindApplicationServices();
    PrepareDocumentEngine();
    if (ServeRequested(argc, argv))
        return ServeToolCommands("spxanim", Run);
    return RunToolCommand("spxanim", [&] { return Run(argc, argv); });
}
