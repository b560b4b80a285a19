// spxui placement [NAME ...]: loads the window placements (all, or those
// named) from the registry and prints them, one line each.
#include <windows.h>
#include <stdio.h>

#include "Commands.h"
#include "ui/WindowPlacement.h"

namespace {

void PrintPlacement(WindowDescriptor* d)
{
    d->Load();
    printf("%s isOpened=%d isMinimized=%d isAttached=%d X=%d Y=%d Width=%d Height=%d\n", d->name,
           d->isOpened, d->isMinimized, d->isAttached, d->X, d->Y, d->Width, d->Height);
}

}  // namespace

int RunPlacementCommand(int argc, char** argv)
{
    MakeFonts();
    if (argc == 0) {
        for (int i = 0; i < WINDOW_DESCRIPTOR_COUNT; ++i)
            PrintPlacement(WindowDescriptorAt(i));
        return 0;
    }
    for (int i = 0; i < argc; ++i) {
        WindowDescriptor* d = FindWindowDescriptor(argv[i]);
        if (d == NULL) {
            fprintf(stderr, "spxui: no window named \"%s\"\n", argv[i]);
            return 1;
        }
        PrintPlacement(d);
    }
    return 0;
}

