// The toolkit's modal prompts: dialog resources and the file requester run
// through replaceable runners, so that tests and headless runs answer them.
#include "ui/MessageBox.h"

INT_PTR SystemDialog(int resourceId, HWND owner, DLGPROC procedure, LPARAM param)
{
    return DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(resourceId), owner, procedure,
                           param);
}

BOOL SystemFileRequester(OPENFILENAMEA* request, bool save)
{
    return save ? GetSaveFileNameA(request) : GetOpenFileNameA(request);
}

BOOL SystemPrinterDialog(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error)
{
    BOOL chosen = print != nullptr ? PrintDlgA(print) : PageSetupDlgA(setup);
    *error = chosen ? 0 : CommDlgExtendedError();
    return chosen;
}

BOOL SystemFontDialog(CHOOSEFONTA* request)
{
    return ChooseFontA(request);
}

SEAM_SLOT(g_DialogRunner);
SEAM_SLOT(g_FileRequesterRunner);
SEAM_SLOT(g_PrinterDialogRunner);
SEAM_SLOT(g_FontDialogRunner);

INT_PTR RunModalDialog(int resourceId, HWND owner, DLGPROC procedure, LPARAM param)
{
    return g_DialogRunner(resourceId, owner, procedure, param);
}

BOOL RunFileRequester(OPENFILENAMEA* request, bool save)
{
    return g_FileRequesterRunner(request, save);
}

BOOL RunPrinterDialog(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error)
{
    *error = 0;
    return g_PrinterDialogRunner(print, setup, error);
}

BOOL RunFontDialog(CHOOSEFONTA* request)
{
    return g_FontDialogRunner(request);
}
