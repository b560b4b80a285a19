// spxcalc bench --type formulas [--repeat N] [--distinct]: how the load of
// an IFS file and of an L-system file grows with its entries. Each file
// holds N entries and then 2N, all of one name (or, with --distinct, each
// of its own), written into the temporary folder and loaded as the
// program loads them, into an empty list each time. Every entry of a
// repeated name gets a number of its own, so the cost per entry must not
// grow with the entries before it.
//
//   formulas kind=ifs|lsystem names=same|distinct entries=E loaded=L cpu=S s wall=S s
//   formulas kind=ifs|lsystem ratio=R
// R is the processor time at 2N over that at N ("too short to compare"
// when either is too short to tell). Exit 1 when a load gives fewer
// formulas than the file holds.
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "document/ifs/IfsFormula.h"
#include "document/lsystem/LSystemFormula.h"
#include "files/formulafiles/IfsFile.h"
#include "files/formulafiles/LSystemFile.h"
#include "foundation/List.h"
#include "foundation/Messages.h"
#include "tools/CommandNumbers.h"
#include "tools/common/BenchClock.h"
#include "tools/spxcalc/Commands.h"

namespace {

struct FormulaKind {
    const char* name;
    const char* extension;
    const char* body;   // an entry's text between its braces: one that draws
    NodeList* list;
    int (*load)(const char* directory, const char* fileName);
};

const FormulaKind kKinds[] = {
    {"ifs", ".ifs", "\n 0.5 0 0 0.5 0 0 1\n", &g_IfsFormulas, &LoadIfsFile},
    {"lsystem", ".l", "\n Angle 6\n Axiom F\n F=F+F\n", &g_LSystemFormulas, &LoadLSystemFile},
};

struct Figures {
    double cpu, wall;
    int loaded;
};

Figures Measure(const FormulaKind& kind, int entries, bool distinct)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string path = std::string(temp) + "spxcalc-bench-" + std::to_string(GetCurrentProcessId()) + kind.extension;
    std::string text;
    for (int i = 0; i < entries; i++)
        text += (distinct ? "Curve" + std::to_string(i) : std::string("Curve")) + " {" + kind.body + "}\n";
    Figures f = {0, 0, -1};
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return f;
    bool written = fwrite(text.data(), 1, text.size(), out) == text.size();
    if (fclose(out) != 0 || !written) {
        DeleteFileA(path.c_str());
        return f;
    }
    kind.list->DeleteAllNodes();
    LARGE_INTEGER start = BenchStart();
    double cpu = ThreadSeconds();
    f.loaded = kind.load(nullptr, path.c_str());
    f.cpu = ThreadSeconds() - cpu;
    f.wall = Seconds(start);
    kind.list->DeleteAllNodes();
    DeleteAllMessages();
    DeleteFileA(path.c_str());
    return f;
}

}  // namespace

int RunFormulaFileBench(int argc, char** argv)
{
    int repeat = 2000;
    bool distinct = false;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--type") == 0 && i + 1 < argc) {
            ++i;
        } else if (strcmp(argv[i], "--repeat") == 0 && i + 1 < argc &&
                   ParseWholeInt(argv[i + 1], 1, 1000000, &repeat)) {
            ++i;
        } else if (strcmp(argv[i], "--distinct") == 0) {
            distinct = true;
        } else {
            fprintf(stderr, "usage: spxcalc bench --type formulas [--repeat N] [--distinct]\n");
            return 2;
        }
    }
    int rc = 0;
    for (const FormulaKind& kind : kKinds) {
        Figures figures[2];
        for (int k = 0; k < 2; k++) {
            int entries = repeat << k;
            figures[k] = Measure(kind, entries, distinct);
            printf("formulas kind=%s names=%s entries=%d loaded=%d cpu=%.3f s wall=%.3f s\n", kind.name,
                   distinct ? "distinct" : "same", entries, figures[k].loaded, figures[k].cpu, figures[k].wall);
            if (figures[k].loaded != entries) {
                fprintf(stderr, "spxcalc bench: %d of %d %s entries loaded\n", figures[k].loaded, entries, kind.name);
                rc = 1;
            }
            fflush(stdout);
        }
        printf("formulas kind=%s ratio=%s\n", kind.name, BenchRatio(figures[1].cpu, figures[0].cpu).c_str());
    }
    return rc;
}
