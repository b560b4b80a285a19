// spxcalc bench --type lsystem [--rules N] [--depth D]: how fast the
// L-system calculator expands and draws, on a windowless 640 x 480 8-bit
// task. The formula joins N rules "F=F" (200 by default) into one rule of
// N F's, so the axiom F at depth D (3) draws N^D segments: the string
// multiplies without any turn, which leaves the per-character work alone
// to measure.
//
//   lsystem rules=N depth=D segments=S ms=T segments_per_s=X result=R
// Exit 1 when the calculation does not finish (R not 0).
#include <windows.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

#include "document/FractalTask.h"
#include "calc/task/BareTask.h"
#include "document/Fractal.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "fractals/lsystem/LSystemCalculator.h"
#include "document/lsystem/LSystemFormula.h"
#include "tools/common/RenderSupport.h"
#include "tools/spxcalc/Commands.h"
#include "tools/CommandNumbers.h"

int RunLSystemBench(int argc, char** argv)
{
    int rules = 200, depth = 3;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--type") == 0 && i + 1 < argc) {
            ++i;
        } else if (strcmp(argv[i], "--rules") == 0 && i + 1 < argc && ParseWholeInt(argv[i + 1], 1, 100000, &rules)) {
            ++i;
        } else if (strcmp(argv[i], "--depth") == 0 && i + 1 < argc && ParseWholeInt(argv[i + 1], 0, 1000, &depth)) {
            ++i;
        } else {
            fprintf(stderr, "usage: spxcalc bench --type lsystem [--rules N] [--depth D]\n");
            return 2;
        }
    }
    std::string ruleText;
    for (int i = 0; i < rules; ++i)
        ruleText += "F=F ";
    LSystemFormula* formula = new LSystemFormula("BenchCurve");
    formula->SetAxiom("F");
    formula->SetRules(ruleText.c_str());
    g_LSystemFormulas.InsertSorted(formula, false);

    Fractal* f = new Fractal(FT_LSYSTEM, 0);
    f->header->Width = 640;
    f->header->Height = 480;
    f->header->DisplayDepth = 8;
    LSystemParameters* block = TypeParameters<LSystemParameters>(f);
    block->SetCorners(-0.25, 1.0, 1.25, -0.125);
    block->MaxIter = depth;
    strcpy(block->Formula, "BenchCurve");
    if (!AttachBareTask(f)) {
        fprintf(stderr, "spxcalc bench: no task of 640 x 480\n");
        return 1;
    }
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    int result = CalculateLSystem(f);
    QueryPerformanceCounter(&end);
    double segments = pow((double)rules, (double)depth);
    double seconds = (double)(end.QuadPart - start.QuadPart) / frequency.QuadPart;
    printf("lsystem rules=%d depth=%d segments=%.0f ms=%.0f segments_per_s=%.0f result=%d\n", rules, depth,
           segments, seconds * 1000, seconds > 0 ? segments / seconds : 0.0, result);
    fflush(stdout);
    FlushRenderMessages();
    FreeBareTask(f);
    delete f;
    g_LSystemFormulas.Remove(formula);
    delete formula;
    return result == 0 ? 0 : 1;
}
