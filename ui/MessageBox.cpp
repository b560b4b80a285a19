// The toolkit's modal prompts: dialog resources and the file requester run
// through replaceable runners, so that tests and headless runs answer them.
#include "ui/MessageBox.h"

namespace {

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

volatile DialogRunner s_dialogRunner = nullptr;
volatile FileRequesterRunner s_fileRequesterRunner = nullptr;
volatile PrinterDialogRunner s_printerDialogRunner = nullptr;
volatile FontDialogRunner s_fontDialogRunner = nullptr;

}  // namespace

DialogRunner SetDialogRunner(DialogRunner runner)
{
    DialogRunner old = s_dialogRunner;
    s_dialogRunner = runner;
    return old;
}

FileRequesterRunner SetFileRequesterRunner(FileRequesterRunner runner)
{
    FileRequesterRunner old = s_fileRequesterRunner;
    s_fileRequesterRunner = runner;
    return old;
}

PrinterDialogRunner SetPrinterDialogRunner(PrinterDialogRunner runner)
{
    PrinterDialogRunner old = s_printerDialogRunner;
    s_printerDialogRunner = runner;
    return old;
}

INT_PTR RunModalDialog(int resourceId, HWND owner, DLGPROC procedure, LPARAM param)
{
    DialogRunner runner = s_dialogRunner;
    return (runner ? runner : SystemDialog)(resourceId, owner, procedure, param);
}

BOOL RunFileRequester(OPENFILENAMEA* request, bool save)
{
    FileRequesterRunner runner = s_fileRequesterRunner;
    return (runner ? runner : SystemFileRequester)(request, save);
}

BOOL RunPrinterDialog(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error)
{
    PrinterDialogRunner runner = s_printerDialogRunner;
    *error = 0;
    return (runner ? runner : SystemPrinterDialog)(print, setup, error);
}

FontDialogRunner SetFontDialogRunner(FontDialogRunner runner)
{
    FontDialogRunner old = s_fontDialogRunner;
    s_fontDialogRunner = runner;
    return old;
}

BOOL RunFontDialog(CHOOSEFONTA* request)
{
    FontDialogRunner runner = s_fontDialogRunner;
    return (runner ? runner : SystemFontDialog)(request);
}
