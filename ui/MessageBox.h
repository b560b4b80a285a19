// The program's message boxes (the class and its scripted answerer live in
// the foundation, which reports through them).
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "foundation/MessageBox.h"
#include "foundation/Seam.h"

// The toolkit's modal prompts go through these runners, so that a headless
// run can answer them. Unbound, the system's serve: DialogBoxParamA of a
// dialog resource of the program, GetOpenFileNameA / GetSaveFileNameA,
// PrintDlgA / PageSetupDlgA, ChooseFontA.
typedef INT_PTR (*DialogRunner)(int resourceId, HWND owner, DLGPROC procedure, LPARAM param);
typedef BOOL (*FileRequesterRunner)(OPENFILENAMEA* request, bool save);
// The printer dialogs: exactly one of the two requests is given
// (PrintDlgA or PageSetupDlgA); error receives the dialog's error code
// (CommDlgExtendedError) when it returns FALSE, 0 for a plain cancel.
typedef BOOL (*PrinterDialogRunner)(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error);
// The font dialog (ChooseFontA): TRUE when a font was chosen into the
// request's LOGFONT.
typedef BOOL (*FontDialogRunner)(CHOOSEFONTA* request);

// Moves window so that it lies centred over the window over, kept inside
// the work area of the monitor over lies on.
void CentreWindowOver(HWND window, HWND over);
// While it lives, the dialog box (class #32770, not a child) this thread
// opens first is centred over the main frame (over, when there is none)
// as soon as it is laid out: the system's file requesters open at the
// screen's corner otherwise, over the toolbar or the frame's title.
class FirstDialogCentred {
public:
    explicit FirstDialogCentred(HWND over);
    ~FirstDialogCentred();
    FirstDialogCentred(const FirstDialogCentred&) = delete;
    FirstDialogCentred& operator=(const FirstDialogCentred&) = delete;

private:
    HHOOK hook;
};

INT_PTR SystemDialog(int resourceId, HWND owner, DLGPROC procedure, LPARAM param);
BOOL SystemFileRequester(OPENFILENAMEA* request, bool save);
BOOL SystemPrinterDialog(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error);
BOOL SystemFontDialog(CHOOSEFONTA* request);

// Tests and tools bind a runner for a while (null brings the system's
// back) and put the earlier one back (Get).
extern Optional<INT_PTR(int resourceId, HWND owner, DLGPROC procedure, LPARAM param), &SystemDialog> g_DialogRunner;
extern Optional<BOOL(OPENFILENAMEA* request, bool save), &SystemFileRequester> g_FileRequesterRunner;
extern Optional<BOOL(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error), &SystemPrinterDialog>
    g_PrinterDialogRunner;
extern Optional<BOOL(CHOOSEFONTA* request), &SystemFontDialog> g_FontDialogRunner;

INT_PTR RunModalDialog(int resourceId, HWND owner, DLGPROC procedure, LPARAM param);
BOOL RunFileRequester(OPENFILENAMEA* request, bool save);
BOOL RunPrinterDialog(PRINTDLGA* print, PAGESETUPDLGA* setup, DWORD* error);
BOOL RunFontDialog(CHOOSEFONTA* request);
