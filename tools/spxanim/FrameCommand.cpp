// spxanim frame FILE --frame K [--dump] [--entry-out OUT] [--path DIR]
//
// Builds frame K of the animation as a run builds it (the frame with its
// palette and alpha channel, the animation's size and 3D setting) without
// calculating it. With --dump the fractal is printed as spxpar dump prints
// it (arbitrary-precision numbers with every digit); the last line is
// mask=N, the frame's change mask. --entry-out writes the frame's
// parameter entry into OUT. A frame the animation does not have prints
// error=no frame K and ends with exit code 1.
#include <stdio.h>
#include <stdlib.h>

#include "document/Animation.h"
#include "animation/AnimationRun.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/entry/EntryWriter.h"
#include "tools/common/FractalDump.h"
#include "tools/common/InputGuard.h"
#include "tools/spxanim/Commands.h"
#include "document/FractalKinds.h"

int RunFrameCommand(int argc, char** argv)
{
    Arguments a;
    if (!ParseArguments(argc, argv, {"--frame", "--entry-out", "--path"}, {"--dump"}, &a))
        return 2;
    if (a.files.size() != 1 || !a.Option("--frame"))
        return Fail("usage: spxanim frame FILE --frame K [--dump] [--entry-out OUT] [--path DIR]");
    if (RefusesToWriteOverInput("spxanim", a.Option("--entry-out"), FK_PARAMETERS, {a.files[0].c_str()}))
        return 1;
    PrintBoxes({});
    FractalFolder* folder = LoadAnimation(a.files[0].c_str(), a.Option("--path"));
    if (!folder)
        return 2;
    int frame = atoi(a.Option("--frame"));
    int mask = 0;
    Fractal* f = BuildAnimationFrame(folder, nullptr, frame, "(running anim)", &mask);
    if (!f) {
        printf("error=no frame %d\n", frame);
        return 1;
    }
    f->header->Width = f->header->WinWidth = (folder->Width + 3) & ~3;
    f->header->Height = f->header->WinHeight = folder->Height;
    if (!HasOwnRenderer(f))
        f->header->Dims = folder->Dimension;
    if (a.Flag("--dump"))
        Print(DumpFractal(f));
    printf("mask=%d\n", mask);
    if (const char* out = a.Option("--entry-out"))
        WriteParameterEntry(nullptr, f, out, nullptr, false, true, -1, 0, true);
    delete f;
    return 0;
}
