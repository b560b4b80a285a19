// The print commands: the dialogs and the printer's device context around
// the one-page print job.
#include "app/Printing.h"

#include <stdio.h>

#include "document/Fractal.h"
#include "files/print/PrintPage.h"
#include "ui/FrameWindow.h"
#include "ui/MessageBox.h"
#include "ui/Toolkit.h"

// The margins survive between calls because ShowPageSetup refills the size, owner, handles and
// flags but leaves rtMargin alone.
PAGESETUPDLGA g_PageSetup = {};

namespace {

const char kPrintingTitle[] = "Printing";
const char kNothingToPrint[] = "Nothing to print.\n\nSelected fractal is not calculated...";

HWND MainFrameWindow()
{
    return g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
}

// A failing dialog (no printer, no memory ...) is no cancel: say so.
void ReportDialogError(DWORD error)
{
    // Zero means the dialog succeeded or was cancelled, so nothing is shown.
    if (error == 0)
        return;
    char text[160];
    snprintf(text, sizeof text, "The printer dialog failed (error 0x%04lX).\nPrinting not possible...",
             (unsigned long)error);
    g_ErrorBox.Show("Printing image", text);
}

// Frees both handles but leaves the fields set, so call it once per request and after the DEVMODE
// is unlocked.
void FreeSettings(PRINTDLGA& request)
{
    if (request.hDevMode != NULL)
        GlobalFree(request.hDevMode);
    if (request.hDevNames != NULL)
        GlobalFree(request.hDevNames);
}

}  // namespace

BOOL ShowPageSetup()
{
    g_PageSetup.lStructSize = sizeof g_PageSetup;
    g_PageSetup.hwndOwner = MainFrameWindow();
    g_PageSetup.hDevMode = NULL;
    g_PageSetup.hDevNames = NULL;
    // PSD_MARGINS makes the dialog start from rtMargin, here in hundredths of millimetres: 2000 is
    // 20 mm.
    g_PageSetup.Flags = PSD_MINMARGINS | PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_DISABLEORIENTATION |
                        PSD_DISABLEPAPER;
    DWORD error = 0;
    BOOL chosen = RunPrinterDialog(NULL, &g_PageSetup, &error);
    // The dialog hands back handles that the caller owns. They are freed and cleared here, since
    // only the margins are kept.
    if (g_PageSetup.hDevMode != NULL)
        GlobalFree(g_PageSetup.hDevMode);
    if (g_PageSetup.hDevNames != NULL)
        GlobalFree(g_PageSetup.hDevNames);
    g_PageSetup.hDevMode = g_PageSetup.hDevNames = NULL;
    ReportDialogError(error);
    return chosen;
}

int PrintFractal(Fractal* fractal)
{
    if (fractal == NULL || fractal->task == NULL)
        return g_InfoBox.Show(kPrintingTitle, kNothingToPrint);
    PRINTDLGA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = MainFrameWindow();
    request.Flags = PD_PRINTSETUP | PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
    request.nCopies = 1;
    request.nFromPage = request.nToPage = request.nMinPage = request.nMaxPage = 0xFFFF;
    DWORD error = 0;
    // A confirmed dialog without a device context counts as a failure too. With error 0 this path
    // stays quiet.
    if (!RunPrinterDialog(&request, NULL, &error) || request.hDC == NULL) {
        if (request.hDC != NULL)
            DeleteDC(request.hDC);
        FreeSettings(request);
        ReportDialogError(error);
        return 0;
    }
    // Checked again because the dialog dispatches messages while it is open, and the task may have
    // gone meanwhile.
    if (fractal->task == NULL) {
        g_InfoBox.Show(kPrintingTitle, kNothingToPrint);
    } else {
        // The settings are a global memory handle, so they stay locked while the page uses them
        // and are unlocked before FreeSettings.
        const DEVMODEA* mode = request.hDevMode != NULL ? (const DEVMODEA*)GlobalLock(request.hDevMode) : NULL;
        PrintFractalPage(fractal, request.hDC, mode, g_PageSetup.rtMargin, NULL);
        if (mode != NULL)
            GlobalUnlock(request.hDevMode);
    }
    FreeSettings(request);
    return DeleteDC(request.hDC);
}
