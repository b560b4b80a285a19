// The holders of the colour chooser and preset palette popups. The colour
// chooser's: it creates the popup through the
// tool-window manager when a control asks for a colour, sizes it from its
// placement (in proportion), puts it beside the control's window and saves
// its size when it closes. The popup is made anew for every request.
#pragma once

#include <windows.h>

class PFrameWindow;

// The top-left of a popup of the given size beside an anchor rectangle
// (screen): bottom edges aligned (never above 0); right of the anchor when
// the room there is larger than the popup, else left of it when that room
// is larger, else against the screen's right edge.
POINT PlaceBesideAnchor(const RECT& anchor, int popupWidth, int popupHeight, int screenWidth);

class PColorChoosePopup {
public:
    ~PColorChoosePopup();
    // Opens the popup for controlId with the colour (four values, 0-255 and
    // the opacity 0-1) beside the anchor window (formula-parameter controls:
    // beside the parameter window; 2015 without anchor: beside the control).
    void Open(void* data, const char* title, int controlId, const double colour[4], PFrameWindow* anchor);
    void OpenRgb(void* data, const char* title, int controlId, const BYTE rgb[3], PFrameWindow* anchor);
    void Close();
    bool IsOpen() const { return window != nullptr; }

    PFrameWindow* window = nullptr;
    void* data = nullptr;
    int controlId = 0;
    double colour[4] = {0, 0, 0, 1};
};

extern PColorChoosePopup g_ColorChoosePopup;

// The holder of the preset palette popup: a list of the loaded palettes
// (window 1910, list 1911) opened at a point; picking a row applies that
// palette to the current fractal (the list's selection request). Closing
// it saves its outer size for the next opening.
class PPresetPalettePopup {
public:
    ~PPresetPalettePopup();
    // Makes the window when missing (false when it cannot be made), fills
    // the list with the palettes' names, selects the fractal's preset
    // palette, sizes it from its placement, puts it at (x, y), shows it
    // and gives the list the focus.
    bool Open(int x, int y);
    void Close();
    bool IsOpen() const { return window != nullptr; }
    // The list's selected row; -1 while closed or without a selection.
    int SelectedRow() const;

    PFrameWindow* window = nullptr;
    int widestItem = 0;   // pixels of the widest name
};

extern PPresetPalettePopup g_PresetPalettePopup;
