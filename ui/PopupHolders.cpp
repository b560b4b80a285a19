// The colour chooser popup's holder: made through the tool-window manager
// for each request, sized in proportion, placed beside its anchor and
// closed with its size saved.
#include "ui/PopupHolders.h"

#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowPlacement.h"

PColorChoosePopup g_ColorChoosePopup;

namespace {

const int kColorChooseWindow = 1600;
const int kLoneColourButton = 2015;

bool IsFormulaParameterControl(int id)
{
    return id >= 1000000 && id < 4000000;
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindControlChild(HWND hwnd, LPARAM data)
{
    ControlSearch* search = reinterpret_cast<ControlSearch*>(data);
    if (GetWindowLongA(hwnd, GWL_ID) == search->id && IsWindowVisible(hwnd)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindControlIn(HWND top, LPARAM data)
{
    EnumChildWindows(top, FindControlChild, data);
    return reinterpret_cast<ControlSearch*>(data)->found == NULL;
}

// The screen rectangle of the anchor: the window given, the parameter
// window for formula-parameter controls, or control 2015 itself.
bool AnchorRect(int controlId, PFrameWindow* anchor, RECT* rect)
{
    if (IsFormulaParameterControl(controlId)) {
        WindowDescriptor* shared = FindWindowDescriptor("Parameters");
        anchor = shared != NULL && shared->definition != NULL && shared->definition->slot != NULL
                     ? *shared->definition->slot
                     : NULL;
    }
    if (anchor != NULL && anchor->hwnd != NULL) {
        int x = 0, y = 0, w = 0, h = 0;
        anchor->GetPosition(&x, &y, true);
        anchor->GetSize(&w, &h, false);
        SetRect(rect, x, y, x + w, y + h);
        return true;
    }
    if (controlId != kLoneColourButton)
        return false;
    ControlSearch search = {controlId, NULL};
    EnumThreadWindows(GetCurrentThreadId(), FindControlIn, (LPARAM)&search);
    if (search.found == NULL)
        return false;
    GetWindowRect(search.found, rect);
    return true;
}

// Marks the chooser row of the popup's table to show its opacity bar.
void SetOpacityBar(int value)
{
    ControlDescriptor* table =
        g_UiHandlers.ControlTableOfWindow != NULL ? g_UiHandlers.ControlTableOfWindow(kColorChooseWindow) : NULL;
    for (ControlDescriptor* row = table; row != NULL && row->type != 0; row++)
        if (row->type == CT_COLORCHOOSER)
            row->parameter = value;
}

}  // namespace

POINT PlaceBesideAnchor(const RECT& anchor, int popupWidth, int popupHeight, int screenWidth)
{
    const int anchorWidth = anchor.right - anchor.left;
    POINT at;
    at.y = anchor.bottom - popupHeight;
    if (at.y < 0)
        at.y = 0;
    if (screenWidth - anchor.left - anchorWidth > popupWidth)
        at.x = anchor.left + anchorWidth;
    else if (anchor.left > popupWidth)
        at.x = anchor.left - popupWidth;
    else
        at.x = screenWidth - popupWidth;
    return at;
}

PColorChoosePopup::~PColorChoosePopup()
{
    Close();
}

void PColorChoosePopup::Open(void* callerData, const char* title, int id, const double rgba[4], PFrameWindow* anchor)
{
    Close();
    if (g_UiHandlers.CreateToolWindowById == NULL)
        return;
    const bool withOpacity = id >= 1000000 && id < 3000000;
    if (withOpacity)
        SetOpacityBar(1);
    window = g_UiHandlers.CreateToolWindowById(kColorChooseWindow);
    if (withOpacity)
        SetOpacityBar(0);
    if (window == NULL)
        return;
    WindowDescriptor* descriptor =
        g_UiHandlers.DescriptorOfWindow != NULL ? g_UiHandlers.DescriptorOfWindow(kColorChooseWindow) : NULL;
    if (descriptor != NULL && descriptor->GetWidth() > 50)
        window->Resize(descriptor->GetWidth(), descriptor->GetHeight());
    int w = 0, h = 0;
    window->GetSize(&w, &h, false);
    RECT size = {0, 0, w, h};
    UI_CALL(ApplyMinimumWindowSize, window, WMSZ_BOTTOMRIGHT, &size);
    window->Resize(size.right - size.left, size.bottom - size.top);

    window->SetTitle(title);
    for (int i = 0; i < 4; i++)
        colour[i] = rgba[i];
    data = callerData;
    controlId = id;

    RECT box;
    if (AnchorRect(id, anchor, &box)) {
        RECT own;
        GetWindowPlacementRect(window->hwnd, &own);
        const int screenWidth =
            g_Toolkit.virtualScreenWidth > 0 ? g_Toolkit.virtualScreenWidth : GetSystemMetrics(SM_CXVIRTUALSCREEN);
        POINT at = PlaceBesideAnchor(box, own.right - own.left, own.bottom - own.top, screenWidth);
        SetWindowPos(window->hwnd, NULL, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    window->Show(true);
}

void PColorChoosePopup::OpenRgb(void* callerData, const char* title, int id, const BYTE rgb[3], PFrameWindow* anchor)
{
    const double rgba[4] = {(double)rgb[0], (double)rgb[1], (double)rgb[2], 1.0};
    Open(callerData, title, id, rgba, anchor);
}

void PColorChoosePopup::Close()
{
    if (window == NULL)
        return;
    WindowDescriptor* descriptor =
        g_UiHandlers.DescriptorOfWindow != NULL ? g_UiHandlers.DescriptorOfWindow(kColorChooseWindow) : NULL;
    int w = 0, h = 0;
    window->GetSize(&w, &h, false);
    if (descriptor != NULL) {
        descriptor->SetWidth(w);
        descriptor->SetHeight(h);
    }
    window = NULL;
    UI_CALL(DestroyToolWindowById, kColorChooseWindow);
}
