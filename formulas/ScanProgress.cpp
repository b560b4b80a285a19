// The scan progress dialog and the library window as the formula loaders
// and importers see them: through the progress seam, so that the
// library never names a window class.
#include "formulas/ScanProgress.h"

#include <windows.h>

#include "formulas/FormulaNode.h"
#include "foundation/Progress.h"

void ProgressName(const char* text, int line)
{
    g_Progress.scanName(text, line);
}

void ProgressMessage(const char* text, int line)
{
    g_Progress.scanMessage(text, line);
}

bool ProgressOpen()
{
    return g_Progress.isOpen();
}

void ProgressClose()
{
    g_Progress.end();
}

void ShowLibraryWindow(bool visible)
{
    if (g_FormulaLibraryWindow != NULL)
        ShowWindow(g_FormulaLibraryWindow, visible ? SW_SHOW : SW_HIDE);
}
