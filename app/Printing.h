// The print commands of the File menu: "Page Setup..." asks only for the
// margins, which stay for the program's run; "Print..." asks for the
// printer and prints the current fractal's picture on one page
// (files/print/PrintPage.h). Both dialogs go through the printer-dialog
// runner, so that headless runs answer them.
#pragma once

#include <windows.h>
#include <commdlg.h>

class Fractal;

// The page-setup record: the margins in hundredths of millimetres, 0 at
// start.
extern PAGESETUPDLGA g_PageSetup;

// The page-setup dialog (no printer preset, margins only); its result.
BOOL ShowPageSetup();
// Prints the fractal: "Nothing to print." when it has no task, the print
// dialog (a failing dialog is reported, a cancel is quiet), then the page.
// The result of deleting the printer's device context, or of the box.
int PrintFractal(Fractal* fractal);
