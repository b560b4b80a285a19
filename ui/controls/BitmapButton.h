// PBitmapButton: a button whose face is a bitmap or an icon resource of the
// program. A mouse click is reported by the button's own procedure (which
// takes the focus away first, so the button sends no BN_CLICKED of its
// own); a button made with noClick leaves the report to the holder's
// BN_CLICKED handling, as does a press of Space.
#pragma once

#include "ui/Control.h"

// What a colour picking reports: each new colour under the pointer, and
// its end (cancelled by the right button, else accepted).
class ColourPickSink {
public:
    virtual ~ColourPickSink() {}
    virtual void Picked(COLORREF colour) = 0;
    virtual void Ended(bool cancelled) = 0;
};

class PBitmapButton : public PControl {
public:
    // flags are or-ed into WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
    // without BS_ICON the bitmap resource resourceId is shown (BS_BITMAP),
    // with it the icon resource, 16 x 16 up to a width of 20, else w x w.
    PBitmapButton(PFrameWindow* owner, HWND parent, int id, int resourceId, int x, int y, int w,
                  int h, DWORD flags, bool noClick);
    ~PBitmapButton() override;

    // Shows the bitmap of resourceId, or its icon when there is no bitmap.
    void SetImage(int resourceId);

    // Colour picking: the button takes the mouse; every move reports the
    // screen pixel under the pointer when it changed, a left press ends
    // the picking (its release reports no click), a right press cancels
    // it. A lost capture is taken back while it runs.
    void StartPicking(ColourPickSink* sink);
    void EndPicking(bool cancelled);
    void PickUnderPointer();

    HBITMAP bitmap;
    HICON icon;
    int resourceId;
    bool noClick;
    bool hover;
    int pickState = 0;              // 1 while the colour picking runs
    HDC screenDc = NULL;            // the screen, read by the picking
    COLORREF lastPicked = CLR_INVALID;
    bool swallowRelease = false;    // the release of the press that ended a picking
    ColourPickSink* pickSink = nullptr;

private:
    void FreeImage();
};

LRESULT CALLBACK BitmapButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Hover tracking of the picture buttons: inside the client area the button
// captures the mouse and is hovered, outside it lets go; the button is
// repainted either way. Answers the new hover state.
bool TrackButtonHover(HWND hwnd, LPARAM point, bool hover);
