// spxcalc ifs-eval and spxcalc formulas: the IFS expression language and the
// IFS and L-system formula files on the command line.
//
//   spxcalc ifs-eval [--p1 V ... --p4 V] EXPR...
//       parses and runs each expression in order in one context, as an IFS
//       calculation builds it for a default 640x480 IFS fractal ("rand"
//       goes on from one expression to the next); one line each:
//       "(RE,IM)" with %.10g, or "error=N" with the parse result code
//   spxcalc formulas FILE... [--save-all ifs|lsystem OUT]
//       loads only these .ifs / .l files; prints the readers' warnings
//       ("message TEXT"), then "ifs NAME" per IFS formula, then "lsystem
//       NAME" per L-system formula, each in list order; with --save-all
//       writes every formula of the kind into OUT. An input that gives no
//       formula (another extension, nothing readable) is named on stderr
//       and gives exit code 1; OUT is then not written, nor when the kind
//       has no formula (an empty list never replaces a file), nor when it
//       is an input whose reading refused a statement or passed an entry
//       by ("spxcalc formulas: FILE read with errors: not written over").
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "compiler/FormulaSymbol.h"
#include "document/Fractal.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "files/formulafiles/FormulaFiles.h"
#include "foundation/FileUtil.h"
#include "foundation/List.h"
#include "document/ifs/IfsFormula.h"
#include "fractals/ifs/CalculateIfs.h"
#include "document/ifs/IfsMachine.h"
#include "document/ifs/IfsParser.h"
#include "tools/common/InputGuard.h"
#include "tools/common/RenderSupport.h"
#include "tools/spxcalc/Commands.h"

namespace {

bool ParameterOption(const char* arg, int* index)
{
    static const char* const kOptions[] = {"--p1", "--p2", "--p3", "--p4"};
    for (int i = 0; i < 4; i++)
        if (strcmp(arg, kOptions[i]) == 0) {
            *index = i;
            return true;
        }
    return false;
}

}  // namespace

int RunIfsEvalCommand(int argc, char** argv)
{
    Fractal fractal(FT_IFS, 0);
    fractal.header->Width = 640;
    fractal.header->Height = 480;
    auto* p = TypeParameters<IFSParameters>(&fractal);
    double* parms[] = {&p->Parm1, &p->Parm2, &p->Parm3, &p->Parm4};
    int first = 0;
    for (int index; first < argc && ParameterOption(argv[first], &index); first += 2) {
        if (first + 1 >= argc) {
            fprintf(stderr, "spxcalc ifs-eval: %s needs a value\n", argv[first]);
            return 2;
        }
        *parms[index] = atof(argv[first + 1]);
    }
    if (first >= argc) {
        fprintf(stderr, "usage: spxcalc ifs-eval [--p1 V ... --p4 V] EXPR...\n");
        return 2;
    }
    EvalContext context = BuildIfsContext(&fractal);
    static uint32_t stream[IFS_SCRATCH_BYTES / 4];
    double stack[500];
    context.stackEnd = stack + 500;
    for (int i = first; i < argc; i++) {
        NodeList symbols;
        int size = ParseFormula(argv[i], stream, &symbols, IFS_SCRATCH_BYTES);
        symbols.DeleteAllNodes();
        if (size <= 0) {
            printf("error=%d\n", -size);
            continue;
        }
        Complex acc = {0, 0};
        context.stackTop = stack;
        context.ip = stream;
        RunFormula(&context, &acc);
        printf("(%.10g,%.10g)\n", acc.re, acc.im);
    }
    return 0;
}

int RunFormulasCommand(int argc, char** argv)
{
    const char* saveKind = nullptr;
    const char* saveFile = nullptr;
    std::vector<const char*> files, notLoaded;
    for (int i = 0; i < argc; i++) {
        if (strcmp(argv[i], "--save-all") == 0) {
            if (i + 2 >= argc || (strcmp(argv[i + 1], "ifs") != 0 && strcmp(argv[i + 1], "lsystem") != 0)) {
                fprintf(stderr, "spxcalc formulas: --save-all ifs|lsystem OUT\n");
                return 2;
            }
            saveKind = argv[i + 1];
            saveFile = argv[i + 2];
            i += 2;
            continue;
        }
        files.push_back(argv[i]);
    }
    if (files.empty()) {
        fprintf(stderr, "usage: spxcalc formulas FILE... [--save-all ifs|lsystem OUT]\n");
        return 2;
    }
    const ToolFileKind writes = saveKind && strcmp(saveKind, "ifs") == 0 ? FK_IFS : FK_LSYSTEM;
    for (const char* file : files)
        if (RefusesToWriteOverInput("spxcalc formulas", saveFile, writes, {file}))
            return 1;
    for (const char* file : files)
        if (!LoadFormulaFileByExtension(file))
            notLoaded.push_back(file);
    PrintMessageLines();
    for (ListNode* n = g_IfsFormulas.GetHead(); n; n = n->next)
        printf("ifs %s\n", n->name);
    for (ListNode* n = g_LSystemFormulas.GetHead(); n; n = n->next)
        printf("lsystem %s\n", n->name);
    // Each input that gave nothing is named: a file of another extension is
    // not read at all.
    for (const char* file : notLoaded) {
        if (EndsWithNoCase(file, ".ifs") || EndsWithNoCase(file, ".l"))
            fprintf(stderr, "spxcalc formulas: %s is not loaded: it yields no formula\n", file);
        else
            fprintf(stderr, "spxcalc formulas: %s is not loaded: its name ends neither in .ifs nor in .l\n", file);
    }
    if (saveKind && !notLoaded.empty()) {
        // The list lacks what those inputs were to give.
        fprintf(stderr, "spxcalc formulas: %s is not written: not every input was loaded\n", saveFile);
        return 1;
    }
    // What a reading refused or left unread is not in the list: written
    // over itself, the file would lose it.
    for (const char* file : files)
        if (saveKind && RefusesToWriteOverPartlyRead("spxcalc formulas", saveFile, file, WasReadInPart(file)))
            return 1;
    if (saveKind) {
        int kind = strcmp(saveKind, "ifs") == 0 ? FORMULA_KIND_IFS : FORMULA_KIND_LSYSTEM;
        if (!SaveAllFormulasToFile(kind, saveFile)) {
            FlushRenderMessages();
            fprintf(stderr, "spxcalc formulas: cannot write %s\n", saveFile);
            return 1;
        }
    }
    return notLoaded.empty() ? 0 : 1;
}
