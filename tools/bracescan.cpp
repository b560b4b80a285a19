// bracescan <file>: lists the entries of a parameter file, one line per
// entry with its name and the length of its braced text. When the scan
// stops short (a NUL byte, an entry that does not close) the reason follows
// on stderr and the exit code is 1.
#include <stdio.h>

#include <string>

#include "app/ServiceBindings.h"
#include "foundation/BraceScanner.h"
#include "tools/ToolGuard.h"

static void PrintEntry(const char* name, const char* text, int length)
{
    printf("%s %d\n", name, length);
}

int main(int argc, char** argv)
{
    auto usage = [] { fprintf(stderr, "usage: bracescan <file>\n"); };
    if (HelpRequested(argc, argv))
        return ShowToolHelp("bracescan", usage);
    BindApplicationServices();
    if (argc != 2) {
        usage();
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (f == NULL) {
        fprintf(stderr, "bracescan: can't open %s\n", argv[1]);
        return 1;
    }
    fclose(f);
    std::string problem;
    ScanBraceFile(argv[1], PrintEntry, &problem);
    if (!problem.empty()) {
        fprintf(stderr, "bracescan: %s: %s\n", argv[1], problem.c_str());
        return 1;
    }
    return 0;
}
