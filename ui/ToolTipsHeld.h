// Tooltips kept out of the way of a popup menu.
#pragma once

// Keeps every tooltip hidden while it lives (a popup menu is open): the
// tip of the button that opened a menu would lie over its first entries.
class ToolTipsHeld {
public:
    ToolTipsHeld();
    ~ToolTipsHeld();
    ToolTipsHeld(const ToolTipsHeld&) = delete;
    ToolTipsHeld& operator=(const ToolTipsHeld&) = delete;
};

// The mouse message the tooltip is handed (the message hook relays each):
// once a control is pressed, its tip stays hidden until the pointer has
// left it.
void NoteToolTipMouse(HWND window, UINT message);
