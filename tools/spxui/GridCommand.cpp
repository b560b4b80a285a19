// spxui grid [--font FACE,POINTS] TABLEFILE: builds the table's controls in
// a tool window, lets the grid engine place them and prints each control's
// rectangle, then the grids' minimum size.
#include <stdio.h>

#include "Commands.h"
#include "TableWindow.h"
#include "ui/FrameWindow.h"

int RunGridCommand(int argc, char** argv)
{
    if (!StartToolkitWithFont(&argc, &argv))
        return 2;
    ControlTableFile file;
    if (int bad = ReadTableArgument(argc, argv, "spxui grid [--font FACE,POINTS] TABLEFILE", &file))
        return bad;
    PFrameWindow* window = MakeTableWindow(file, false);
    PrintControlTable(file.Table(), window->layoutWidth);
    DestroyControlTable(file.Table());
    delete window;
    return 0;
}
