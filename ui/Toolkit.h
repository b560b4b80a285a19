// What the window toolkit shares with the application object: the main
// frame, the fonts, the application-wide small objects, pens, bitmaps and
// screen measures. The application fills it at start-up; the toolkit reads
// it (the toolkit stands below the application and cannot reach it itself).
#pragma once

#include <windows.h>
#include <commctrl.h>

class PFrameWindow;
class PFont;
class PTimerTable;
class PKeyboard;
class LogFile;
class PPopupMenu;

// The three mouse-button flags, the modifier keys and the last pointer position over a fractal
// window, written by the window procedures on every mouse message.
struct PMouse {
    bool left = false;
    bool middle = false;
    bool right = false;
    bool shift = false;    // MK_SHIFT and MK_CONTROL of the last mouse message
    bool control = false;
    int x = 0;
    int y = 0;

    // Whether the button is held now (GetKeyState, any of its top four
    // bits), whatever the last mouse message said.
    static bool IsLeftButtonDown() { return (GetKeyState(VK_LBUTTON) & 0xF000) != 0; }
    static bool IsRightButtonDown() { return (GetKeyState(VK_RBUTTON) & 0xF000) != 0; }
};

// The pictures of the fractal types (one per FractalType) that the lists
// and the tree views show beside names: bitmaps TYPE_PICTURE_FIRST + type.
enum { TYPE_PICTURE_COUNT = 30, TYPE_PICTURE_FIRST = 28100 };

// Font numbers of ToolkitState::fonts.
enum { FONT_SMALL = 0, FONT_GUI = 1, FONT_SANS9 = 2, FONT_BOLD_GUI = 3 };

struct ToolkitState {
    HINSTANCE instance = NULL;
    LogFile* log = NULL;                  // the debug log, null when none
    PFrameWindow* mainFrame = NULL;       // null before it exists
    PFont* fonts[4] = {};                 // small, GUI, "MS Sans Serif" 9 pt, bold GUI
    PTimerTable* timerTable = NULL;
    PKeyboard* keyboard = NULL;
    PMouse mouse;
    int iCaptionHeight = 0;               // SM_CYSMCAPTION + 4
    HPEN greyPen = NULL;                  // solid 1 pixel RGB(128, 128, 128)
    HPEN lightGreyPen = NULL;             // solid 1 pixel RGB(192, 192, 192)
    HBITMAP logoBitmap = NULL;            // 154 x 48, resource 28082
    HBITMAP linkBitmap = NULL;            // 85 x 26, resource 28083
    HBITMAP typeBitmaps[TYPE_PICTURE_COUNT] = {};
    HPALETTE displayPalette = NULL;
    HMENU contextMenu = NULL;             // menu resource 29500, or null
    const char* startFolder = NULL;       // its "UserInterface" holds the pictures
    PPopupMenu* popupMenu = NULL;         // the context menu as a popup menu object, or null
    HIMAGELIST tabImages = NULL;          // 16 x 16 pictures of tab items, or null
    // The cursor the curve editor and the timeline show on WM_SETCURSOR;
    // null shows the arrow.
    HCURSOR currentCursor = NULL;
    int virtualScreenWidth = 0;           // measured once at start-up
    int virtualScreenHeight = 0;
};

extern ToolkitState g_Toolkit;

// The one tooltip window shared by all controls; made at start-up.
extern HWND g_ToolTipWindow;

// 8 on a display of at most 8 bits per pixel, else 24.
extern int DisplayMode;

// The GUI font (null before the fonts exist).
inline PFont* GuiFont() { return g_Toolkit.fonts[FONT_GUI]; }

// Measures the screen, the caption height and the display mode, and makes
// the pens and the shared tooltip window: the toolkit's part of start-up.
void InitToolkit(HINSTANCE instance);

// The virtual screen's size as measured at start-up, or the system's
// where the toolkit has not been started (tools, tests).
int VirtualScreenWidth();
int VirtualScreenHeight();

// Writes a line to the debug log when there is one.
void ToolkitLog(const char* text);
