// The program's message boxes (the class and its scripted answerer live in
// the foundation, which reports through them).
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "foundation/MessageBox.h"

// The toolkit's modal prompts go through these runners, so that a headless
// run can answer them. The defaults are the system's: DialogBoxParamA of a
// dialog resource of the program, GetOpenFileNameA / GetSaveFileNameA, PrintDlgA / PageSetupDlgA.
typedef INT_PTR (*DialogRunner)(int resourceId, HWND owner, DLGPROC procedure, LPARAM param);
typedef BOOL (*FileRequesterRunner)(OPENFILENAMEA* request, bool save);
// The printer dialogs: exactly one of the two requests is given
// (PrintDlgA or PageSetupDlgA); error receives the dialog's error code
// (CommDlgExtendedError) when it returns FALSE, 0 for a plain cancel.
typedef BOOL (*PrinterDialogRunner)(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error);
// The font dialog (ChooseFontA): TRUE when a font was chosen into the
// request's LOGFONT.
typedef BOOL (*FontDialogRunner)(CHOOSEFONTA* request);

// Install a runner (null restores the system's); answer the previous one.
DialogRunner SetDialogRunner(DialogRunner runner);
FileRequesterRunner SetFileRequesterRunner(FileRequesterRunner runner);
PrinterDialogRunner SetPrinterDialogRunner(PrinterDialogRunner runner);
FontDialogRunner SetFontDialogRunner(FontDialogRunner runner);

INT_PTR RunModalDialog(int resourceId, HWND owner, DLGPROC procedure, LPARAM param);
BOOL RunFileRequester(OPENFILENAMEA* request, bool save);
BOOL RunPrinterDialog(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error);
BOOL RunFontDialog(CHOOSEFONTA* request);
