// spxcalc load IMAGE [--path DIR] [--entry-out OUT]: loads a PNG or JPEG
// as the program's load command does (kind by extension, PNG signature
// sniffed for other names) into the image-fractal pair, prints
// "image=WxH linked=NAME" and writes the linked fractal's entry to OUT
// through the entry writer.
//
//   --path DIR       formula folders (";"-separated) searched before the
//                    program's own formula folder
//   --entry-out OUT  the linked fractal's entry (nothing when none is linked)
// Exit 0 loaded, 1 the image could not be loaded ("error=CODE" and the
// library's text on stderr), its embedded text gave no fractal or OUT
// could not be saved (a write-protected file is kept; the message on
// stderr), 2 bad arguments or not a PNG named .png.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <string>

#include "document/Fractal.h"
#include "files/entry/EntryWriter.h"
#include "files/image/ImageKind.h"
#include "files/image/ImageLoad.h"
#include "files/image/ImageWrite.h"
#include "tools/spxcalc/Commands.h"
#include "tools/common/InputGuard.h"
#include "tools/common/RenderSupport.h"

int RunLoadCommand(int argc, char** argv)
{
    const char* image = nullptr;
    const char* formulaPath = nullptr;
    const char* entryOut = nullptr;
    for (int i = 0; i < argc; i++) {
        if (strcmp(argv[i], "--path") == 0 && i + 1 < argc)
            formulaPath = argv[++i];
        else if (strcmp(argv[i], "--entry-out") == 0 && i + 1 < argc)
            entryOut = argv[++i];
        else if (!image && argv[i][0] != '-')
            image = argv[i];
        else {
            fprintf(stderr, "usage: spxcalc load IMAGE [--path DIR] [--entry-out OUT]\n");
            return 2;
        }
    }
    if (!image) {
        fprintf(stderr, "usage: spxcalc load IMAGE [--path DIR] [--entry-out OUT]\n");
        return 2;
    }
    if (RefusesToWriteOverInput("spxcalc load", entryOut, FK_PARAMETERS, {image}))
        return 1;
    LoadRenderFormulaFolders(formulaPath);
    ImageKind kind = ImageKindOfFile(image);
    if (kind == IMAGE_KIND_UNKNOWN) {
        fprintf(stderr, "The file %s is not a valid PNG file.\nPNG signature not correct...\n", image);
        return 2;
    }
    ImageFractalPair pair;
    MakeImageFractalPair("Image", &pair);
    Fractal* both[2] = {pair.normal, pair.fixedSize};
    WorkerErrorCode = 0;
    bool loaded = kind == IMAGE_KIND_PNG ? LoadPngWithParameters(image, &pair) : LoadJpegWithParameters(image, &pair);
    Fractal* kept = pair.normal ? pair.normal : pair.fixedSize;
    if (!loaded || !kept) {
        fprintf(stderr, "error=%d %s\n", (int)WorkerErrorCode, WorkerErrorCode == 5 ? WorkerText : "");
        FlushRenderMessages();
        return 1;
    }
    for (Fractal* f : both)
        if (f != kept)
            delete f;
    Fractal* linked = kept->linkedFractal;
    printf("image=%dx%d linked=%s\n", kept->header->Width, kept->header->Height, linked ? linked->name : "");
    // A save that fails has said why in the message list.
    const bool saved =
        !entryOut || !linked || WriteParameterEntry(nullptr, linked, nullptr, entryOut, false, false, -1, 0, true);
    // An embedded text that gave no fractal was named by a warning.
    const bool warned = FlushRenderMessages();
    return (warned && !linked) || !saved ? 1 : 0;
}
