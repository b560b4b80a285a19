// What the document model tells the windows, through hooks that the
// application sets at start-up (unbound in tools and tests, where there
// is nothing to show, they do nothing and answer false, 0 or null).
#pragma once

#include "foundation/Seam.h"
#include <windows.h>

class Fractal;
class PFrameWindow;

// After a palette change: when the palette editor shows this fractal it
// applies the change itself and answers true.
extern Required<bool(Fractal* fractal)> g_PaletteChanged;
// What the calculation does for the document: a fractal's colour table
// made from its palette (Fractal::ApplyPalette, with the colouring), and
// the first undo step of a fractal made current, its starting point (the
// history's snapshots are written by the entry writer).
extern Required<void(Fractal* fractal)> g_ApplyPalette;
extern Required<void(Fractal* fractal)> g_RecordStartingPoint;
// After the current fractal's palette was applied: the palette editor
// makes its preview strips from the colour table.
extern Required<void(const RGBQUAD* table)> g_PaletteApplied;
// After the comment text was expanded: the comment window shows it when it
// shows this fractal.
extern Required<void(Fractal* fractal)> g_CommentExpanded;
// The client size of a fractal window.
extern Required<void(PFrameWindow* window, int* width, int* height)> g_WindowClientSize;

// The window side of the calculation commands (Recalculate of a quaternion
// clears the window's position markers, releases the camera widget and
// closes the Zoom window).
extern Required<void(Fractal* fractal)> g_QuaternionViewReset;

// The millisecond clock of the calculation times (GetTickCount; tests
// set their own).
DWORD SystemTickCount();
extern Optional<DWORD(), &SystemTickCount> g_TickCount;

// ----- Folders, selection and listings (FractalFolder.cpp, Selection.cpp, Layers.cpp)
class ListNode;
class FractalFolder;

// The two lists of the toolbar: the current folder's fractals and the
// folders.
enum ListingBox { FRACTAL_LISTING, FOLDER_LISTING };

// The places that show folders and fractals: the two combo boxes, the
// Fractal Tree (absent while treeExists answers false, as it does unbound
// in tests and tools), window captions and the tool windows a selection
// refreshes.

#define LISTING_HOOKS_SLOTS(REQUIRED, OPTIONAL)                                                                   \
    /* box: a ListingBox */                                                                                       \
    REQUIRED(comboReset, void(int box))                                                                           \
    REQUIRED(comboAdd, void(int box, const char* text))                                                           \
    /* -1 clears the selection */                                                                                 \
    REQUIRED(comboSelect, void(int box, int index))                                                               \
    REQUIRED(comboRedraw, void(int box))                                                                          \
    REQUIRED(treeExists, bool())                                                                                  \
    /* Level 1 folder, 2 fractal, 3 layer fractal; image -1 = by the node's kind or type. */                      \
    REQUIRED(treeInsert, void(ListNode* node, ListNode* parent, ListNode* after, int level, int kind, int image)) \
    REQUIRED(treeUpdate, void(ListNode* node))                                                                    \
    REQUIRED(treeDelete, void(ListNode* node))                                                                    \
    REQUIRED(treeSelect, void(ListNode* node))                                                                    \
    REQUIRED(treeSetTypeImage, void(ListNode* node, int fractalType))                                             \
    REQUIRED(setWindowTitle, void(PFrameWindow* window, const char* text))                                        \
    REQUIRED(showWindow, void(PFrameWindow* window, bool visible))                                                \
    REQUIRED(redrawTimeline, void())                                                                              \
    /* Refreshes the tool window with this id (2000 palette editor, 2030 */                                       \
    /* alpha channel, 400, 730, 680, 1150 layers, 198 parameters). */                                             \
    REQUIRED(updateToolWindow, void(int id))                                                                      \
    /* Stores the positions of the tool windows (other than the parameter */                                      \
    /* windows) into their descriptors: only the visible ones, or all. */                                         \
    REQUIRED(storeToolWindowPositions, void(bool visibleOnly))                                                    \
    /* Closes the 3D position view when it is open. */                                                            \
    REQUIRED(closePositionView, void())                                                                           \
    /* The palette editor's offset slider follows the fractal's colour-cycling offset. */                         \
    REQUIRED(showColourCycleOffset, void(Fractal* fractal))                                                       \
    REQUIRED(refreshLayerList, void())                                                                            \
    /* Keyboard focus taken away while a selection runs, then given back. */                                      \
    REQUIRED(takeFocus, HWND())                                                                                   \
    REQUIRED(restoreFocus, void(HWND window))
SEAM_TABLE(ListingHooks, LISTING_HOOKS_SLOTS);
extern ListingHooks g_Listings;

// Called by every fractal's destructor, so that whoever keeps a pointer to
// one can forget it; unbound in tests and tools it does nothing.
extern Required<void(Fractal* fractal)> g_FractalDestroyed;

// Called by every folder's destructor, so that whoever keeps a pointer to
// one can forget it; unbound in tests and tools it does nothing.
extern Required<void(FractalFolder* folder)> g_FolderDestroyed;

// Reads a parameter entry's text over the fractal as a loaded entry is
// read (type and block renewed; the text may be changed in place): false
// when it does not read, the fractal then as it was. Bound to the entry
// reader.
extern Required<bool(Fractal* fractal, char* text)> g_ReadEntryText;

// Opens the clipboard for the owner window (may be null). Another program
// that reads or writes the clipboard holds it open for a moment: the
// opening is tried again for CLIPBOARD_PATIENCE_MS before it counts as
// failed.
enum { CLIPBOARD_PATIENCE_MS = 1000 };
bool OpenClipboardWhenFree(HWND owner);
// A heap copy (free()) of the clipboard's text, or null when the clipboard
// cannot be opened or holds none. Bound to the system clipboard.
char* SystemClipboardText();
extern Optional<char*(), &SystemClipboardText> g_ClipboardText;

// Opens a fractal's calculation and window and closes them, with the
// arguments and answers of the calculation's PictureToTask and
// DeleteFractalTask, to which the program binds them. OPEN_TASK_NO_MEMORY
// is the answer of an opening that found too little memory, or that its
// cost kept from starting.
enum { OPEN_TASK_NO_MEMORY = 2 };
// Why an opening that answered result (not 0) made no task, as a render
// says it: "Not enough memory available" for OPEN_TASK_NO_MEMORY.
const char* OpenTaskFailureText(int result);
extern Required<int(Fractal* fractal, int stayIdle, int start, int show, int openParent, int withWindow,
                    int showMessages)>
    g_OpenTask;
extern Required<int(Fractal* fractal, int deleteWindow, int confirm, int keepParents)> g_CloseTask;

// The animation side of folders: deleting a key from an animation folder
// (answer as a question box's), and whether the running animation is paused.
extern Required<int(FractalFolder* folder, Fractal* key, bool ask)> g_DeleteAnimationKey;
extern Required<bool()> g_AnimationPaused;
// The fractal whose window shows the running animation (null: none).
extern Required<Fractal*()> g_RunningAnimationFractal;

// ----- Zoom, move and undo (Zoom.cpp, files/Undo.cpp)
// The fractal window's side of zooming, moving and undo, bound by the
// application. Unbound each does nothing (beginFrames answers false), so
// the view operations run on a task without window in tests and tools.

#define ZOOM_DISPLAY_SLOTS(REQUIRED, OPTIONAL)                                                                                                                       \
    /* Window pixels to image pixels (the scroll positions added) in place. */                                                                                       \
    REQUIRED(windowToImage, void(Fractal* fractal, int* x, int* y))                                                                                                  \
    /* The window's horizontal and vertical scroll positions (scroll-bar mode). */                                                                                   \
    REQUIRED(scrollPosition, void(Fractal* fractal, int* x, int* y))                                                                                                 \
    /* Scrolls the window (scroll-bar mode) to those positions, as far as */                                                                                         \
    /* its bars allow, and shows the picture's part there. */                                                                                                        \
    REQUIRED(scrollTo, void(Fractal* fractal, int x, int y))                                                                                                         \
    /* Frames of the zoom animation: begin gets the window's device context */                                                                                       \
    /* (display palette selected, COLORONCOLOR), end releases it; false from */                                                                                      \
    /* begin skips the animation. */                                                                                                                                 \
    REQUIRED(beginFrames, bool(Fractal* fractal))                                                                                                                    \
    REQUIRED(endFrames, void(Fractal* fractal))                                                                                                                      \
    /* Paints the inclusive window rectangle x0..x1, y0..y1 black. */                                                                                                \
    REQUIRED(paintBlack, void(Fractal* fractal, int x0, int y0, int x1, int y1))                                                                                     \
    /* StretchDIBits of the task's image (the 8-bit shadow when dithered): */                                                                                        \
    /* source rows counted bottom-up, destination in window pixels. */                                                                                               \
    REQUIRED(stretchImage, void(Fractal* fractal, int destX, int destY, int destWidth, int destHeight, int sourceX, int sourceY, int sourceWidth, int sourceHeight)) \
    /* ScrollWindowEx by (dx, dy) with invalidation (clipped to the shown */                                                                                         \
    /* image and erasing in scroll-bar mode), then UpdateWindow. */                                                                                                  \
    REQUIRED(scrollWindow, void(Fractal* fractal, int dx, int dy, bool scrollbarMode))                                                                               \
    /* The tool windows that show the view area or the quaternion camera. */                                                                                         \
    REQUIRED(refreshAreaTab, void(Fractal* fractal))                                                                                                                 \
    REQUIRED(refreshQuaternionViewTab, void(Fractal* fractal))                                                                                                       \
    /* The comment window, after a credit entry was added. */                                                                                                        \
    REQUIRED(refreshCommentWindow, void(Fractal* fractal))                                                                                                           \
    /* The frame change of the scroll-bar mode: adds or removes the scroll */                                                                                        \
    /* bars and sets the scroll ranges or the client size for a w x h image. */                                                                                      \
    REQUIRED(applyScrollbarMode, void(Fractal* fractal, bool on, int width, int height))
SEAM_TABLE(ZoomDisplay, ZOOM_DISPLAY_SLOTS);
extern ZoomDisplay g_ZoomDisplay;
