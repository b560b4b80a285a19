// Storage of the document model's window hooks.
#include "document/DocumentHooks.h"
#include <string.h>

SEAM_SLOT(g_PaletteChanged);
SEAM_SLOT(g_ApplyPalette);
SEAM_SLOT(g_RecordStartingPoint);
SEAM_SLOT(g_PaletteApplied);
SEAM_SLOT(g_CommentExpanded);
SEAM_SLOT(g_WindowClientSize);
SEAM_SLOT(g_QuaternionViewReset);
DWORD SystemTickCount()
{
    return GetTickCount();
}
SEAM_SLOT(g_TickCount);

// ----- Folders, selection and listings
SEAM_GLOBAL(ListingHooks, g_Listings);
SEAM_SLOT(g_OpenTask);
SEAM_SLOT(g_CloseTask);
SEAM_SLOT(g_DeleteAnimationKey);
SEAM_SLOT(g_AnimationPaused);
SEAM_SLOT(g_RunningAnimationFractal);

const char* OpenTaskFailureText(int result)
{
    return result == OPEN_TASK_NO_MEMORY ? "Not enough memory available"
                                         : "Fractal cannot be calculated due to missing or invalid data.";
}

// On true the caller holds the clipboard and must call CloseClipboard; on false there is nothing
// to close.
bool OpenClipboardWhenFree(HWND owner)
{
    const DWORD begin = GetTickCount();
    while (!OpenClipboard(owner)) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
        // it gives 512 ms. The test follows a failed attempt, so the clipboard is tried at least
        // once.
        if (GetTickCount() - begin >= CLIPBOARD_PATIENCE_MS)
            return false;
        Sleep(10);
    }
    return true;
}

char* SystemClipboardText()
{
    if (!OpenClipboardWhenFree(NULL))
        return nullptr;
    char* copy = nullptr;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* text = static_cast<const char*>(GlobalLock(data))) {
            // Copied while locked, because the handle belongs to the clipboard and its memory may
            // not be used after closing.
            copy = _strdup(text);
            GlobalUnlock(data);
        }
    }
    // Reached with or without text, so a successful opening is always paired with a close.
    CloseClipboard();
    return copy;
}
SEAM_SLOT(g_ClipboardText);
SEAM_SLOT(g_ReadEntryText);
SEAM_SLOT(g_FractalDestroyed);
SEAM_SLOT(g_FolderDestroyed);

// ----- Zoom, move and undo
SEAM_GLOBAL(ZoomDisplay, g_ZoomDisplay);
