// spxcalc colour map | othermap | merge: one pixel through the colour
// mapping of an escape-time fractal, the colour mode of a plasma fractal,
// or the merge of two layers of a 1 x 1 layered fractal. Settings not given
// keep a new fractal's defaults; numbers print with %.10g.
//
//   map V [--inside] [--density D] [--accel A] [--smooth S] [--offset O]
//         [--transfer NAME] [--repeat yes|no] [--refactor N] [--knots SPEC]
//       -> position=P colour=R,G,B
//   othermap V --mode Linear|Log|Arctan|Sinus [--speed S] [--accel A]
//         [--smoothing X] [--bits 8|24]      -> scale=K colour=R,G,B | index=N
//   merge MODE TOP BOTTOM [--opacity P]      -> R,G,B
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "document/FractalTask.h"
#include "calc/colour/ColourMapping.h"
#include "calc/colour/OtherColouring.h"
#include "document/TypeParameters.h"
#include "document/colour/Palette.h"
#include "calc/layers/Compositing.h"
#include "calc/task/BareTask.h"
#include "compiler/CodeTemplate.h"
#include "compiler/FormulaCompiler.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FormulaSlot.h"
#include "document/Layer.h"
#include "foundation/bignum/Apm.h"
#include "tools/spxcalc/Commands.h"
#include "tools/CommandNumbers.h"

namespace {

int Fail(const char* command, const char* text, const char* detail = "")
{
    // text and detail are joined without a separator, so a text followed by a detail ends in its
    // own blank. The return value is 2, which callers pass on as the exit code.
    fprintf(stderr, "spxcalc colour %s: %s%s\n", command, text, detail);
    return 2;
}

bool ReadNumber(const char* text, double* out)
{
    char* end = nullptr;
    *out = strtod(text, &end);
    // An empty text fails the first test. When no number is found, end stays at the start of the
    // text, so the second test fails.
    return *text && !*end;
}

// Index of name in a null-ended list, case ignored; -1 when absent.
int FindName(const char* const* names, const char* name)
{
    // The index found is stored directly as the setting's value by the callers, so the order of a
    // name list must match the numbering of its constants.
    for (int k = 0; names[k]; ++k)
        if (_stricmp(names[k], name) == 0) return k;
    return -1;
}

bool ReadColour(const char* text, int rgb[3])
{
    char extra;
    // The %c catches trailing text: "1,2,3" yields 3 conversions, "1,2,3x" yields 4 and is
    // refused. rgb may be partly written when this returns false.
    return sscanf(text, "%d,%d,%d%c", &rgb[0], &rgb[1], &rgb[2], &extra) == 3 && rgb[0] >= 0 && rgb[0] <= 255 &&
           rgb[1] >= 0 && rgb[1] <= 255 && rgb[2] >= 0 && rgb[2] <= 255;
}

// A 1 x 1 fractal of the type with a bare task and image of the given depth.
Fractal* MakePixelFractal(int type, int bits)
{
    Fractal* f = new Fractal(type, 0);
    // The size and depth are set before the task is attached, so the task is made for a fractal
    // that already has them.
    f->header->Width = 1;
    f->header->Height = 1;
    f->header->DisplayDepth = bits;
    f->header->Dims = 0;
    f->dither = 0;
    // Callers must check for null: it means that no task could be attached.
    if (!AttachBareTask(f)) return nullptr;
    return f;
}

// The fractal's palette from a SPEC (one channel for all three, or three),
// or the default palette; its gradient goes into the task's colour table.
bool SetGradient(Fractal* f, const char* spec)
{
    if (spec) {
        std::vector<SpecKnot> channels[3];
        int count = 0;
        if (!ParseKnotSpec(spec, channels, 3, &count)) return false;
        // Two channels cannot be spread over three, so they are refused before the palette is
        // touched.
        if (count == 2) {
            fprintf(stderr, "spxcalc colour map: --knots needs one or three channels\n");
            return false;
        }
        // Cleared before inserting, so that leftover knots cannot occupy a position the SPEC uses.
        f->palette.ClearKnots(-1);
        for (int c = 0; c < 3; ++c)
            for (const SpecKnot& k : channels[count == 1 ? 0 : c])
                if (!f->palette.InsertKnot(c, k.x, k.y)) {
                    fprintf(stderr, "spxcalc colour map: knot %g:%g refused\n", k.x, k.y);
                    return false;
                }
        // Inserting knots leaves the colour table to be recomputed; without this the copy below
        // would take the old gradient. The default palette is copied with its table and needs no
        // rebuild.
        f->palette.Rebuild();
    } else {
        f->palette.CopyFrom(*DefaultPalette);
    }
    // The task has its own colour table, so a later change to the palette would not reach it
    // without another copy.
    memcpy(f->task->dib.colors, f->palette.colorTable, sizeof f->palette.colorTable);
    return true;
}

}  // namespace

int RunColourMapCommand(int argc, char** argv)
{
    double value;
    if (argc < 1 || !ReadNumber(argv[0], &value)) return Fail("map", "usage: map V [options]");
    bool inside = false;
    // These values are written to the settings further down whether or not an option was given, so
    // they are the command's real defaults.
    double density = 1, accel = 1, smooth = 0, offset = 0, refactor = 0;
    int transfer = TRANSFER_LINEAR, repeat = 1;
    const char* knots = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        // Handled before the check for a following argument because it is the one option here
        // without a value.
        if (strcmp(option, "--inside") == 0) {
            inside = true;
            continue;
        }
        if (i + 1 >= argc) return Fail("map", "missing value after ", option);
        const char* arg = argv[++i];
        // Points at the variable that a numeric option sets, so one parse and one error message
        // serve five options. Null means the option is not numeric and falls to the chain below.
        double* number = strcmp(option, "--density") == 0    ? &density
                         : strcmp(option, "--accel") == 0    ? &accel
                         : strcmp(option, "--smooth") == 0   ? &smooth
                         : strcmp(option, "--offset") == 0   ? &offset
                         : strcmp(option, "--refactor") == 0 ? &refactor
                                                              : nullptr;
        if (number) {
            if (!ReadNumber(arg, number)) return Fail("map", "not a number: ", arg);
        } else if (strcmp(option, "--transfer") == 0) {
            transfer = FindName(g_TransferNames, arg);
            if (transfer < 0) return Fail("map", "unknown transfer ", arg);
        } else if (strcmp(option, "--repeat") == 0) {
            // Compared with case, unlike the transfer names, which FindName matches in either
            // case.
            if (strcmp(arg, "yes") != 0 && strcmp(arg, "no") != 0) return Fail("map", "--repeat takes yes or no");
            repeat = strcmp(arg, "yes") == 0;
        } else if (strcmp(option, "--knots") == 0) {
            knots = arg;
        } else {
            return Fail("map", "unknown option ", option);
        }
    }
    // The options are checked before this, so a mistake in them ends the command without starting
    // the engine. The knots are the exception: SetGradient parses them later.
    PrepareDocumentEngine();
    Fractal* f = MakePixelFractal(FT_ESCAPETIME, 24);
    if (!f) return Fail("map", "no task for the fractal");
    if (!SetGradient(f, knots)) return 2;
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
    // The options go to one of the two sets, and the pixel's flag below must name the same one;
    // otherwise the pixel would be coloured by the set left untouched.
    ColouringSettings& set = inside ? e->insideColouring : e->outsideColouring;
    set.Density = density, set.Accel = accel, set.Smooth = smooth, set.Offset = offset;
    // Mapping takes the index FindName gave. The refactor value is read as a double and loses its
    // fraction when stored: 2.9 becomes 2.
    set.Mapping = transfer, set.WrapAround = repeat;
    (inside ? e->refactorInside : e->refactorOutside) = (int)refactor;
    FractalTask* task = f->task;
    // Values are held as float, so the mapping sees the rounded number: 0.1 goes in as about
    // 0.1000000015.
    task->values[0] = (float)value;
    task->flags[0] = inside ? PF_INSIDE : 0;
    float positions[2] = {0, 0};
    // Maps a single pixel: the position comes back in positions[0] and the colour in the task's
    // image.
    MapEscapeTimeValues(f, 0, task->values, task->flags, task->imageBits, nullptr, 0, 1, 1, positions, nullptr, 1, 0);
    const uint8_t* p = task->imageBits;
    // The image stores blue, green, red, so the bytes are printed in reverse.
    printf("position=%.10g colour=%d,%d,%d\n", positions[0], p[2], p[1], p[0]);
    return 0;
}

int RunColourOtherMapCommand(int argc, char** argv)
{
    double value;
    if (argc < 1 || !ReadNumber(argv[0], &value)) return Fail("othermap", "usage: othermap V --mode M [options]");
    // There is no default mode; -1 survives the loop when --mode is missing and is refused after
    // it.
    int mode = -1, bits = 24;
    double speed = 1, accel = 1, smoothing = 0;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        // Every option of this command takes a value, so the check can come before the option is
        // known.
        if (i + 1 >= argc) return Fail("othermap", "missing value after ", option);
        const char* arg = argv[++i];
        double* number = strcmp(option, "--speed") == 0       ? &speed
                         : strcmp(option, "--accel") == 0     ? &accel
                         : strcmp(option, "--smoothing") == 0 ? &smoothing
                                                               : nullptr;
        if (number) {
            if (!ReadNumber(arg, number)) return Fail("othermap", "not a number: ", arg);
        } else if (strcmp(option, "--mode") == 0) {
            mode = FindName(g_ColourModeNames, arg);
            if (mode < 0) return Fail("othermap", "unknown mode ", arg);
        } else if (strcmp(option, "--bits") == 0) {
            // The range check alone would let 9 to 23 through, so the two accepted depths are also
            // tested exactly.
            if (!ParseWholeInt(arg, 8, 24, &bits) || (bits != 8 && bits != 24))
                return Fail("othermap", "--bits takes 8 or 24");
        } else {
            return Fail("othermap", "unknown option ", option);
        }
    }
    if (mode < 0) return Fail("othermap", "--mode is required");
    PrepareDocumentEngine();
    Fractal* f = MakePixelFractal(BlockTypeOf<PlasmaParameters>::type, bits);
    if (!f || !f->typeParameters) return Fail("othermap", "no task for the fractal");
    // The result can be ignored: without a SPEC there is nothing to parse or refuse, and
    // SetGradient returns true.
    SetGradient(f, nullptr);
    ViewParameters* v = f->typeParameters;
    // The mode is the name's index in g_ColourModeNames, stored unchanged.
    v->ColormodeType = mode;
    v->ColormodeSpeed = speed;
    v->ColormodeAccel = accel;
    v->ColorSmoothing = smoothing;
    f->task->values[0] = (float)value;
    ColorizeLine(f, 0, 0, 1, bits == 24, 1);
    double s, scale;
    // Only scale is printed; s is there because the function returns two values.
    GetTransferScale(v, &s, &scale);
    const uint8_t* p = f->task->imageBits;
    // A 24-bit pixel is three bytes, blue first. An 8-bit pixel is one byte, the colour index, so
    // only p[0] is read.
    if (bits == 24)
        printf("scale=%.10g colour=%d,%d,%d\n", scale, p[2], p[1], p[0]);
    else
        printf("scale=%.10g index=%d\n", scale, p[0]);
    return 0;
}

int RunColourMergeCommand(int argc, char** argv)
{
    if (argc < 3) return Fail("merge", "usage: merge MODE TOP BOTTOM [--opacity P]");
    // Matched against the names used in files, with case ignored.
    int mode = FindName(g_MergeModeFileNames, argv[0]);
    if (mode < 0) return Fail("merge", "unknown merge mode ", argv[0]);
    int top[3], bottom[3];
    if (!ReadColour(argv[1], top)) return Fail("merge", "TOP is not R,G,B: ", argv[1]);
    if (!ReadColour(argv[2], bottom)) return Fail("merge", "BOTTOM is not R,G,B: ", argv[2]);
    double opacity = 100;
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "--opacity") == 0 && i + 1 < argc) {
            if (!ReadNumber(argv[++i], &opacity)) return Fail("merge", "not a number: ", argv[i]);
        } else {
            return Fail("merge", "unknown option ", argv[i]);
        }
    }
    // Reached only with valid colours and options, so a bad argument is reported before any engine
    // setup.
    PrepareDocumentEngine();
    BuildMultiplyTable();
    Fractal* layered = MakePixelFractal(FT_LAYERED, 24);
    if (!layered || !layered->typeParameters) return Fail("merge", "no task for the layered fractal");
    LayeredParameters* params = TypeParameters<LayeredParameters>(layered);
    const int* colours[2] = {top, bottom};   // the list's head is the top of the stack
    for (int k = 0; k < 2; ++k) {
        Fractal* f = MakePixelFractal(FT_IMAGE, 24);
        if (!f) return Fail("merge", "no task for a layer");
        uint8_t* p = f->task->imageBits;
        // Image bytes run blue, green, red, so the R,G,B input is stored back to front. The cast
        // loses nothing, as ReadColour accepts only 0 to 255.
        p[0] = (uint8_t)colours[k][2], p[1] = (uint8_t)colours[k][1], p[2] = (uint8_t)colours[k][0];
        Layer* layer = new Layer();
        layer->fractal = f;
        // The mode and opacity under test belong to the top layer. The bottom one is a plain,
        // fully opaque base for it to merge with.
        layer->mergeMode = k == 0 ? mode : MERGE_NORMAL;
        layer->opacity = k == 0 ? opacity : 100;
        // The same opacity on a 0 to 255 scale, fraction dropped: 100 gives 255, 50 gives 127
        // (from 127.5). Both fields must be set together to stay in agreement.
        layer->opacityLevel = (int)(layer->opacity * 255 / 100);
        // Appending in the order top, bottom makes the top layer the head of the list.
        params->layers.Append(layer);
    }
    std::vector<LayerMergeRecord> records(4);
    // The merged pixel is written to the layered fractal's own image, which is read below; the
    // layers' images serve as input.
    MergeLayerLine(layered, params, 0, 0, records.data(), nullptr);
    const uint8_t* p = layered->task->imageBits;
    printf("%d,%d,%d\n", p[2], p[1], p[0]);
    return 0;
}
