// The dialogs around the image save: the save dialog's "&Options" button
// (dialog template 9876 and its hook), "JPEG - Options" (dialog 117) and
// "PNG - Options" (dialog 118), which edit a working copy of the image save
// options that becomes the saved copy (g_ImageSaveOptions) on OK.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "files/image/ImageWrite.h"

class FileDialog;
class Fractal;

enum {
    IDD_SAVE_IMAGE_OPTIONS = 9876,  // template added to the save dialog
    IDC_SAVE_OPTIONS_BUTTON = 9875,
    IDD_JPEG_OPTIONS = 117,
    IDD_PNG_OPTIONS = 118,
    IDC_JPEG_QUALITY = 1002,
    IDC_JPEG_STANDARD = 1003,
    IDC_JPEG_PROGRESSIVE = 1004,
    IDC_JPEG_QUALITY_TEXT = 1007,
    IDC_JPEG_OPTIMIZE = 1008,
    IDC_JPEG_METHOD = 1010,
    IDC_JPEG_BASELINE = 1012,
    IDC_PNG_TRANSPARENCY = 1013,
};

// The fractal being saved while the save dialog is shown (the hook asks
// whether it has transparency), else null.
extern Fractal* g_ImageSaveFractal;
// The options the open options dialog edits.
extern ImageSaveOptions g_WorkingImageOptions;

// Adds the "&Options" template and its hook to the save dialog.
void AttachImageSaveOptions(FileDialog& requester);
// Whether "&Options" is enabled for the file type (filter index 1 PNG,
// 2 JPEG, 3 BMP): always for JPEG, for PNG only for the types that carry
// transparency (quaternions and attractors), never for BMP.
bool ImageOptionsAvailable(int fileType, const Fractal* fractal);
// Shows the options dialog of the file type over owner; on OK the working
// options become the saved ones. The dialog's answer (0 OK, 2 Cancel), or
// -1 for a type without options.
int ShowImageOptions(HWND owner, int fileType);

UINT_PTR CALLBACK SaveImageDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK JpegOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PngOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
