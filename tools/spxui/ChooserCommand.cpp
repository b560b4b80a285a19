// spxui chooser W H: the colour chooser of W x H pixels in a hidden tool
// window (shown until closed with --show), opened on a colour as the
// colour chooser popup opens it, driven by ACTION words. Prints its layout
// first and its colour, markers and reports last; --wheel writes the wheel
// as it is shown as a binary PPM.
#include <stdio.h>
#include <string.h>

#include <string>

#include "Commands.h"
#include "WidgetHost.h"
#include "ui/FrameWindow.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/ColorChooser.h"
#include "tools/common/RenderDumps.h"

namespace {

PColorChooser* g_Chooser = NULL;
int g_Reports = 0, g_LastCommit = -1;

std::string StateLine()
{
    const PColorChooser& c = *g_Chooser;
    return "hsl=" + Number(c.hsl[0]) + "," + Number(c.hsl[1]) + "," + Number(c.hsl[2]) + " rgba=" + Number(c.rgba[0]) +
           "," + Number(c.rgba[1]) + "," + Number(c.rgba[2]) + "," + Number(c.rgba[3]) + " marker=" +
           Number(c.wheelMarkerX) + "," + Number(c.wheelMarkerY) + " light=" + Number(c.lightMarkerY) +
           " opacity=" + Number(c.alphaMarkerY) + " notify=" + Number(g_Reports) + "," + Number(g_LastCommit);
}

bool WriteWheel(const char* path)
{
    FILE* file = OpenDumpFile("spxui", path, "wb");
    if (file == NULL)
        return false;
    const int size = g_Chooser->size;
    fprintf(file, "P6\n%d %d\n255\n", size, size);
    for (int row = size - 1; row >= 0; row--)
        for (int column = 0; column < size; column++) {
            const unsigned char* p = &g_Chooser->shownWheel[3 * (row * size + column)];
            const unsigned char rgb[3] = {p[2], p[1], p[0]};
            fwrite(rgb, 1, 3, file);
        }
    return CloseDumpFile("spxui", file, path);
}

}  // namespace

int RunChooserCommand(int argc, char** argv)
{
    int width = 0, height = 0;
    char end;
    if (argc < 2 || sscanf(argv[0], "%d%c", &width, &end) != 1 || sscanf(argv[1], "%d%c", &height, &end) != 1 ||
        width <= 0 || height <= 0)
        return WidgetFail("chooser needs a width and a height");
    bool opacity = false, show = false, hasColour = false;
    double rgba[4] = {0, 0, 0, 0};
    const char* wheelPath = NULL;
    int i = 2;
    for (; i < argc && !IsActionWord(argv[i]); i++) {
        if (strcmp(argv[i], "--opacity") == 0)
            opacity = true;
        else if (strcmp(argv[i], "--show") == 0)
            show = true;
        else if (strcmp(argv[i], "--wheel") == 0 && i + 1 < argc)
            wheelPath = argv[++i];
        else if (strcmp(argv[i], "--rgba") == 0 && i + 1 < argc) {
            hasColour = sscanf(argv[++i], "%lf,%lf,%lf,%lf%c", &rgba[0], &rgba[1], &rgba[2], &rgba[3], &end) == 4;
            if (!hasColour)
                return WidgetFail("bad value \"%s\" for --rgba", argv[i]);
        } else
            return WidgetFail("unknown option %s", argv[i]);
    }

    WidgetHost host;
    if (!host.Start("spxui chooser", width + 20, height + 20, show))
        return 1;
    g_UiHandlers.ColorChosen = [](void*, PControl*, int, const double*, int commit) {
        g_Reports++;
        g_LastCommit = commit;
    };
    g_Chooser = new PColorChooser(host.window, host.window->hwnd, 1601, 10, 10, width, height, opacity);
    // As the popup opens it: the colour, no drag, no cursor, and a target.
    if (hasColour)
        memcpy(g_Chooser->rgba, rgba, sizeof rgba);
    g_Chooser->dragState = 0;
    g_Chooser->cursor = NULL;
    g_Chooser->Update(0);
    static int target;
    g_Chooser->target = &target;
    g_Chooser->targetId = 1601;

    const PColorChooser& c = *g_Chooser;
    printf("wheel x=%d y=%d size=%d centre=%d,%d radius=%d light=%d,%d opacity=%d,%d\n", c.wheelLeft, c.wheelTop,
           c.size, c.centreX, c.centreY, c.radius, c.lightLeft, c.lightTop, c.opacityLeft, c.opacityTop);
    if (!host.RunActions(g_Chooser->hwnd, argc, argv, i))
        return 2;
    host.RunUntilClosed(StateLine);
    if (wheelPath != NULL && !WriteWheel(wheelPath))
        return WidgetFail("cannot write %s", wheelPath);
    printf("%s\n", StateLine().c_str());
    fflush(stdout);
    return 0;
}
