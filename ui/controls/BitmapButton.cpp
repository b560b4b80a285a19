// The bitmap button: its picture and the procedure that reports clicks.
#include "ui/controls/BitmapButton.h"

#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"
#include "ui/controls/Button.h"
#include "ui/controls/ControlProcs.h"

namespace {
// The BUTTON class procedure that subclassing replaced, shared by all bitmap buttons;
// BitmapButtonProc hands on to it what it does not consume.
WNDPROC g_BitmapButtonClassProc = NULL;
}

bool TrackButtonHover(HWND hwnd, LPARAM point, bool hover)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // With the capture held the pointer can be left of or above the client area, so the words are
    // read as signed: 0xFFFD is -3, not 65533.
    POINT p = {(short)LOWORD(point), (short)HIWORD(point)};
    const bool inside = PtInRect(&client, p) != 0;
    // Without the capture no move would arrive once the pointer is outside, and the button would
    // stay hovered.
    if (inside && GetCapture() != hwnd)
        SetCapture(hwnd);
    else if (!inside && GetCapture() == hwnd)
        ReleaseCapture();
    if (inside != hover)
        InvalidateRect(hwnd, NULL, FALSE);
    return inside;
}

PBitmapButton::PBitmapButton(PFrameWindow* ownerWindow, HWND parent, int id, int resource,
                             int left, int top, int w, int h, DWORD flags, bool withoutClick)
    : bitmap(NULL), icon(NULL), resourceId(resource), noClick(withoutClick), hover(false)
{
    DWORD style = 0x50030000 | flags;
    if (!(flags & BS_ICON))
        style |= BS_BITMAP;
    CreateButtonWindow(this, CT_BITMAPBUTTON, ownerWindow, parent, "", id, left, top, w, h, style,
                       false, BitmapButtonProc, &g_BitmapButtonClassProc);
    if (flags & BS_ICON) {
        // A width of 20 loads a 16 x 16 icon, a width of 32 one of 32 x 32.
        const int size = w <= 20 ? 16 : w;
        icon = (HICON)LoadImageA(g_Toolkit.instance, MAKEINTRESOURCEA(resource), IMAGE_ICON, size, size, 0);
        SendMessageA(hwnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)icon);
    } else {
        bitmap = LoadBitmapA(g_Toolkit.instance, MAKEINTRESOURCEA(resource));
        SendMessageA(hwnd, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap);
    }
}

// A picking still running ends silently: the sink gets no Ended call. Clearing pickState first
// keeps later messages out of the picking branch of the procedure.
PBitmapButton::~PBitmapButton()
{
    pickState = 0;
    pickSink = nullptr;
    if (screenDc != NULL)
        ReleaseDC(NULL, screenDc);
    DropChildRecord();
    FreeImage();
}

// The sink is not owned and must live until Ended is called. Resetting lastPicked makes the first
// readable pixel count as new, and a screen DC still held is reused.
void PBitmapButton::StartPicking(ColourPickSink* sink)
{
    pickSink = sink;
    pickState = 1;
    lastPicked = CLR_INVALID;
    if (screenDc == NULL)
        screenDc = GetDC(NULL);
    SetCapture(hwnd);
}

void PBitmapButton::EndPicking(bool cancelled)
{
    if (pickState != 1)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: with the state still 1
    // the procedure would take the capture straight back.
    pickState = 0;
    SendMessageA(hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (screenDc != NULL) {
        ReleaseDC(NULL, screenDc);
        screenDc = NULL;
    }
    // The member is cleared before the call, so a sink that starts a new picking from Ended does
    // not lose its registration.
    ColourPickSink* sink = pickSink;
    pickSink = nullptr;
    if (sink != nullptr)
        sink->Ended(cancelled);
}

void PBitmapButton::PickUnderPointer()
{
    POINT at;
    if (pickState != 1 || screenDc == NULL || !GetCursorPos(&at))
        return;
    // GetPixel answers CLR_INVALID for a point it cannot read; such a point is skipped and
    // lastPicked stays, so returning to the same colour reports nothing.
    const COLORREF colour = GetPixel(screenDc, at.x, at.y);
    if (colour == CLR_INVALID || colour == lastPicked)
        return;
    lastPicked = colour;
    if (pickSink != nullptr)
        pickSink->Picked(colour);
}

void PBitmapButton::FreeImage()
{
    if (bitmap != NULL)
        DeleteObject(bitmap);
    if (icon != NULL)
        DestroyIcon(icon);
    // The handles are nulled so that a further call, such as the destructor's, does not free them
    // twice.
    bitmap = NULL;
    icon = NULL;
}

void PBitmapButton::SetImage(int resource)
{
    FreeImage();
    resourceId = resource;
    bitmap = LoadBitmapA(g_Toolkit.instance, MAKEINTRESOURCEA(resource));
    if (bitmap != NULL) {
        SendMessageA(hwnd, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap);
        return;
    }
    icon = LoadIconA(g_Toolkit.instance, MAKEINTRESOURCEA(resource));
    SendMessageA(hwnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)icon);
}

LRESULT CALLBACK BitmapButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PBitmapButton* button = static_cast<PBitmapButton*>(ControlOfWindow(hwnd));
    if (button == NULL)
        return PassOn(g_BitmapButtonClassProc, hwnd, message, wParam, lParam);
    if (UseControlKey(button, message, wParam))
        return 0;
    EscapeToOwnerWindow(button, message, wParam);
    HandleFocusKeys(button->owner, hwnd, message, wParam, false);
    // While picking, these mouse messages stop here, so the class procedure neither presses the
    // button nor drops the capture; others, such as painting, go on below.
    if (button->pickState == 1) {
        switch (message) {
        case WM_MOUSEMOVE:
            button->PickUnderPointer();
            return 0;
        case WM_LBUTTONDOWN:
            // The release arrives when pickState is already 0 and would count as a click below, so
            // it is marked here to be dropped.
            button->swallowRelease = true;
            button->EndPicking(false);
            return 0;
        case WM_RBUTTONDOWN:
            button->EndPicking(true);
            return 0;
        case WM_LBUTTONUP:
            return 0;
        case WM_CAPTURECHANGED:
            // lParam is the window gaining the capture. The root window is brought forward first
            // because a background window with the capture gets mouse messages only over its own
            // visible parts.
            if ((HWND)lParam != hwnd) {
                SetForegroundWindow(GetAncestor(hwnd, GA_ROOT));
                SetCapture(hwnd);
            }
            return 0;
        }
    }
    if (message == WM_LBUTTONUP && button->swallowRelease) {
        button->swallowRelease = false;
        return 0;
    }
    switch (message) {
    case WM_MOUSEMOVE:
        // While a button is held the button class keeps the capture.
        if (!(wParam & (MK_LBUTTON | MK_RBUTTON)))
            button->hover = TrackButtonHover(hwnd, lParam, button->hover);
        ShowHintOnMove(hwnd, message);
        break;
    case WM_CAPTURECHANGED:
        // With the capture gone no move may tell that the pointer left, so the hover state is
        // dropped here.
        if ((HWND)lParam != hwnd)
            button->hover = false;
        break;
    case WM_LBUTTONUP:
        if (!button->noClick) {
            const int id = button->controlId;
            // The button loses its pressed state with the focus, so that
            // its own BN_CLICKED does not report the click a second time.
            SetFocus(NULL);
            // After the report only hwnd is used, not button, in case the click's handling removes
            // the control.
            PressControl(button, id);
        }
        break;
    }
    return PassOn(g_BitmapButtonClassProc, hwnd, message, wParam, lParam);
}
