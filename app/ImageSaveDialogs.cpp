// The save dialog's options: its hook keeps "&Options" enabled only where
// the chosen file type has options, and the two options dialogs bind their
// controls to the working copy of the image save options.
#include "app/ImageSaveDialogs.h"

#include <commctrl.h>
#include <stdio.h>

#include "app/Application.h"
#include "document/Fractal.h"
#include "files/image/ImageWorkers.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

// The save dialog gets a child template and a hook; the hook remembers the chosen file type in
// that child window's user data and passes it to ShowImageOptions when the button is pressed. The
// options dialog copies g_ImageSaveOptions into g_WorkingImageOptions as it opens, and OK writes
// the controls back into that copy. Only an answer of 0 then carries the copy over to
// g_ImageSaveOptions. g_ImageSaveFractal has to be set before the save dialog is shown, since the
// hook reads it to decide whether PNG has options.
Fractal* g_ImageSaveFractal = NULL;
ImageSaveOptions g_WorkingImageOptions;

namespace {

// Added to the combo box in this order, and the box's index is stored as jpegDctMethod without any
// mapping: reordering the texts changes what a stored value selects.
const char* const kJpegMethods[] = {"Slow accurate integer", "Faster, less accurate integer",
                                    "Floating point method"};

void EnableOptions(HWND hook, int fileType)
{
    EnableWindow(GetDlgItem(hook, IDC_SAVE_OPTIONS_BUTTON), ImageOptionsAvailable(fileType, g_ImageSaveFractal));
}

void ShowQuality(HWND dialog, int quality)
{
    char text[16];
    snprintf(text, sizeof text, "%d", quality);
    SetDlgItemTextA(dialog, IDC_JPEG_QUALITY_TEXT, text);
}

// OK (answer 0, after keep has taken the controls' values), Cancel and
// the close box (answer 2) end an options dialog.
INT_PTR EndOptionsDialog(HWND dialog, UINT message, WPARAM wParam, void (*keep)(HWND dialog))
{
    // The close box is turned into IDCANCEL so both take one path. Other messages give 0, which is
    // neither IDOK nor IDCANCEL, and so fall through to FALSE, the dialog's default handling.
    int id = message == WM_CLOSE ? IDCANCEL : message == WM_COMMAND ? LOWORD(wParam) : 0;
    if (id == IDOK) {
        keep(dialog);
        EndDialog(dialog, 0);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, 2);
        return TRUE;
    }
    return FALSE;
}

int Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
}

}  // namespace

void AttachImageSaveOptions(FileDialog& requester)
{
    requester.SetHookFlags(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
    requester.request.hInstance = GetModuleHandleA(NULL);
    requester.request.lpTemplateName = MAKEINTRESOURCEA(IDD_SAVE_IMAGE_OPTIONS);
    requester.request.lpfnHook = &SaveImageDialogHook;
}

// A null fractal is allowed: JPEG still has options, PNG then has none. Other types, such as BMP,
// have none either.
bool ImageOptionsAvailable(int fileType, const Fractal* fractal)
{
    if (fileType == IMAGE_TYPE_JPEG)
        return true;
    return fileType == IMAGE_TYPE_PNG && fractal != NULL && fractal->Is3DType();
}

// Answers -1 without opening a dialog when the type has no options, 0 after OK and 2 after Cancel.
int ShowImageOptions(HWND owner, int fileType)
{
    int id = fileType == IMAGE_TYPE_JPEG ? IDD_JPEG_OPTIONS : fileType == IMAGE_TYPE_PNG ? IDD_PNG_OPTIONS : 0;
    if (id == 0)
        return -1;
    DLGPROC procedure = id == IDD_JPEG_OPTIONS ? &JpegOptionsDialogProc : &PngOptionsDialogProc;
    int answer = (int)RunModalDialog(id, owner, procedure, 0);
    if (answer == 0)
        g_ImageSaveOptions = g_WorkingImageOptions;
    return answer;
}

UINT_PTR CALLBACK SaveImageDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const OPENFILENAMEA* request = reinterpret_cast<const OPENFILENAMEA*>(lParam);
        // The filter index doubles as the image type, so the filter order set in
        // PrepareImageRequesters must agree with the IMAGE_TYPE values. It is stored because the
        // later WM_COMMAND carries no request to read it from.
        SetWindowLongA(dialog, GWL_USERDATA, (LONG)request->nFilterIndex);
        EnableOptions(dialog, (int)request->nFilterIndex);
        return TRUE;
    }
    case WM_NOTIFY: {
        const OFNOTIFYA* note = reinterpret_cast<const OFNOTIFYA*>(lParam);
        if (note->hdr.code == CDN_TYPECHANGE) {
            SetWindowLongA(dialog, GWL_USERDATA, (LONG)note->lpOFN->nFilterIndex);
            EnableOptions(dialog, (int)note->lpOFN->nFilterIndex);
        }
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_SAVE_OPTIONS_BUTTON) {
            // The hook's window is a child inside the save dialog, so its parent is passed as the
            // owner.
            ShowImageOptions(GetParent(dialog), (int)GetWindowLongA(dialog, GWL_USERDATA));
            return TRUE;
        }
        return 0;
    }
    return 0;
}

INT_PTR CALLBACK JpegOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    ImageSaveOptions& o = g_WorkingImageOptions;
    switch (message) {
    case WM_INITDIALOG: {
        // Starting afresh from the saved options drops whatever a cancelled dialog left in the
        // copy.
        o = g_ImageSaveOptions;
        HWND quality = GetDlgItem(dialog, IDC_JPEG_QUALITY);
        SendMessageA(quality, TBM_SETRANGE, TRUE, MAKELONG(0, 100));
        SendMessageA(quality, TBM_SETTICFREQ, 10, 0);
        SendMessageA(quality, TBM_SETPOS, TRUE, o.jpegQuality);
        ShowQuality(dialog, o.jpegQuality);
        HWND method = GetDlgItem(dialog, IDC_JPEG_METHOD);
        for (const char* text : kJpegMethods)
            SendMessageA(method, CB_ADDSTRING, 0, (LPARAM)text);
        SendMessageA(method, CB_SETCURSEL, o.jpegDctMethod, 0);
        CheckRadioButton(dialog, IDC_JPEG_STANDARD, IDC_JPEG_PROGRESSIVE,
                         o.jpegProgressive > 0 ? IDC_JPEG_PROGRESSIVE : IDC_JPEG_STANDARD);
        CheckDlgButton(dialog, IDC_JPEG_OPTIMIZE, o.jpegOptimize ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_JPEG_BASELINE, (o.jpegForceBaseline & 0xFF) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    case WM_HSCROLL: {
        HWND quality = GetDlgItem(dialog, IDC_JPEG_QUALITY);
        if ((HWND)lParam != quality)
            return FALSE;
        int code = LOWORD(wParam);
        // Only the two thumb codes carry the position in the high word: a drag to 75 arrives as 75
        // there. For keys and clicks on the track the control itself is asked.
        int position = code == TB_THUMBTRACK || code == TB_THUMBPOSITION
                           ? (int)HIWORD(wParam)
                           : (int)SendMessageA(quality, TBM_GETPOS, 0, 0);
        ShowQuality(dialog, position);
        return TRUE;
    }
    }
    // The lambda is passed as a plain function pointer, so it can capture nothing and reaches the
    // working copy through the global.
    return EndOptionsDialog(dialog, message, wParam, [](HWND d) {
        ImageSaveOptions& kept = g_WorkingImageOptions;
        kept.jpegQuality = (int)SendMessageA(GetDlgItem(d, IDC_JPEG_QUALITY), TBM_GETPOS, 0, 0);
        kept.jpegDctMethod = (int)SendMessageA(GetDlgItem(d, IDC_JPEG_METHOD), CB_GETCURSEL, 0, 0);
        kept.jpegProgressive = Checked(d, IDC_JPEG_STANDARD) ? 0 : 1;
        kept.jpegOptimize = Checked(d, IDC_JPEG_OPTIMIZE);
        kept.jpegForceBaseline = Checked(d, IDC_JPEG_BASELINE);
    });
}

INT_PTR CALLBACK PngOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    ImageSaveOptions& o = g_WorkingImageOptions;
    switch (message) {
    case WM_INITDIALOG:
        o = g_ImageSaveOptions;
        CheckDlgButton(dialog, IDC_PNG_TRANSPARENCY, (o.pngTransparency & 0xFF) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    return EndOptionsDialog(dialog, message, wParam, [](HWND d) {
        ImageSaveOptions& kept = g_WorkingImageOptions;
        // Only the low byte holds the switch; the higher bits are carried through. Unchecking
        // turns 0x1201 into 0x1200.
        kept.pngTransparency = (kept.pngTransparency & ~0xFF) | Checked(d, IDC_PNG_TRANSPARENCY);
    });
}
