// The popup holders: the colour chooser, made through the tool-window
// manager for each request, sized in proportion, placed beside its anchor
// and closed with its size saved; the preset palette list, kept while open.
#include "ui/PopupHolders.h"

#include "document/colour/Palette.h"
#include "document/Fractal.h"
#include "document/Selection.h"
#include "ui/ChildSizing.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/OwnerDraw.h"
#include "ui/widgets/ColorChooser.h"

#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowPlacement.h"

// Opens, fills and closes two popup tool windows held by these global objects. A colour request
// creates a new window, loads the caller's colour into its chooser and only then links the chooser
// to the caller. Values typed into the fields go through FieldChanged to the chooser, and
// ShowChooserValues writes the chooser's values back to the fields. The palette list is refilled
// at each Open. Both Close methods store the size in the window's descriptor before the window is
// destroyed, and the next Open reads it from there.
PColorChoosePopup g_ColorChoosePopup;
PPresetPalettePopup g_PresetPalettePopup;

namespace {

const int kColorChooseWindow = 1600;
const int kLoneColourButton = 2015;
// The value fields H, S, L, R, G, B of the popup.
const int kFirstValueField = 1601;
// The ids must be consecutive, 1601 to 1606, because a field's distance from the first one selects
// its value. Opacity has no field here.
const int kValueFields = 6;

bool IsFormulaParameterControl(int id)
{
    return id >= 1000000 && id < 4000000;
}

// Travels by address through the LPARAM of the enumeration callbacks: id goes in, found comes out.
// It must start as null, since a search without a match leaves it alone.
struct ControlSearch {
    int id;
    HWND found;
};

// Returning FALSE ends the enumeration at the first visible match; a hidden control with the same
// id is passed over.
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
    // The inner enumeration's result is not used, so found decides whether to go on to the
    // thread's next top-level window.
    return reinterpret_cast<ControlSearch*>(data)->found == NULL;
}

// The screen rectangle of the anchor: the window given, the parameter
// window for formula-parameter controls, or control 2015 itself.
bool AnchorRect(int controlId, PFrameWindow* anchor, RECT* rect)
{
    // Replaces the anchor even when the parameter window is not open. The result is then false,
    // and Open leaves the popup where it was created.
    if (IsFormulaParameterControl(controlId))
        anchor = ParametersWindow();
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
    // Changes the control table itself, which BuildControls reads when it creates the chooser.
    // Open therefore sets the value before it makes the window and resets it straight afterwards,
    // or the next popup would inherit it.
    ControlDescriptor* table = g_UiHandlers.ControlTableOfWindow(kColorChooseWindow);
    for (ControlDescriptor* row = table; row != NULL && row->type != 0; row++)
        if (row->type == CT_COLORCHOOSER)
            row->parameter = value;
}

// Unlike FindControlChild this accepts hidden windows, because the popups' controls are looked up
// before the window is shown.
BOOL CALLBACK FindAnyControlChild(HWND hwnd, LPARAM data)
{
    ControlSearch* search = reinterpret_cast<ControlSearch*>(data);
    if (GetWindowLongA(hwnd, GWL_ID) != search->id)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// The popup's child with the id, shown or not yet; null without a window.
HWND ChildWithId(PFrameWindow* window, int id)
{
    ControlSearch search = {id, NULL};
    if (window != NULL && window->hwnd != NULL)
        EnumChildWindows(window->hwnd, FindAnyControlChild, (LPARAM)&search);
    return search.found;
}

// Refills the list with the loaded palettes (each row's data is its
// palette); the widest name in pixels.
int FillPaletteList(HWND list)
{
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    HDC dc = GetDC(list);
    // Text is measured in the font selected into the device context, so the list's own font goes
    // in first, and the old one is put back before the context is released.
    HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageA(list, WM_GETFONT, 0, 0));
    int widest = 0;
    for (ListNode* n = g_Palettes.GetHead(); n != NULL; n = n->next) {
        // The item data is set at the index the list returns, which stays right even if the list
        // box sorts its rows.
        int row = (int)SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)n->name);
        // The row holds a pointer to the palette itself, so the palette has to outlive the row.
        SendMessageA(list, LB_SETITEMDATA, row, (LPARAM)n);
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, n->name, (int)strlen(n->name), &size);
        if (size.cx > widest)
            widest = size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return widest;
}

// Recognises the chooser by the type of its toolkit object and not by a control id; child windows
// without such an object are passed over.
BOOL CALLBACK FindChooserChild(HWND hwnd, LPARAM data)
{
    PTypedObject* object = WindowObject(hwnd);
    if (object == NULL || object->typeId != CT_COLORCHOOSER)
        return TRUE;
    *reinterpret_cast<PColorChooser**>(data) = static_cast<PColorChooser*>(static_cast<PControl*>(object));
    return FALSE;
}

// The type is checked before the cast, so a missing control or one of another kind with this id
// gives null.
PNumberEdit* ValueField(PFrameWindow* window, int id)
{
    HWND found = ChildWithId(window, id);
    PTypedObject* object = found != NULL ? WindowObject(found) : NULL;
    return object != NULL && object->typeId == CT_NUMBEREDIT ? static_cast<PNumberEdit*>(static_cast<PControl*>(object))
                                                            : NULL;
}

// The chooser's colour in the popup's six fields (skipped while the popup
// has no fields yet).
void ShowChooserValues(PColorChooser* chooser)
{
    PFrameWindow* window = g_ColorChoosePopup.window;
    // The first three fields show hsl, the others the first three entries of rgba: field 1605 has
    // i = 4 and shows rgba[1].
    for (int i = 0; i < kValueFields; i++)
        if (PNumberEdit* field = ValueField(window, kFirstValueField + i))
            field->SetValue(i < 3 ? chooser->hsl[i] : chooser->rgba[i - 3]);
}


}  // namespace

PFrameWindow* ParametersWindow()
{
    WindowDescriptor* shared = FindWindowDescriptor("Parameters");
    if (shared == NULL || shared->definition == NULL || shared->definition->slot == NULL)
        return NULL;
    // The window is read from its slot at each call and not kept, because the slot holds it only
    // while it exists.
    PFrameWindow* window = *shared->definition->slot;
    return window != NULL && window->hwnd != NULL ? window : NULL;
}

// Lines up the bottom edges, then tries the right side, the left side and last the screen's right
// edge, where the popup may cover the anchor. On a screen 1000 wide with a popup of 300 and an
// anchor from 600 to 800, only 200 pixels are free on the right, so x becomes 600 - 300 = 300.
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

// The right and bottom edges are handled first and the left and top last, so a window larger than
// the screen keeps its top left corner in view. On a screen 1000 wide, x = 900 with width 300
// gives 700; width 1200 gives -200 and then 0.
POINT KeepOnScreen(int x, int y, int width, int height)
{
    const int screenWidth = VirtualScreenWidth();
    const int screenHeight = VirtualScreenHeight();
    POINT at = {x, y};
    if (at.x + width > screenWidth)
        at.x = screenWidth - width;
    if (at.y + height > screenHeight)
        at.y = screenHeight - height;
    if (at.x < 0)
        at.x = 0;
    if (at.y < 0)
        at.y = 0;
    return at;
}

PColorChoosePopup::~PColorChoosePopup()
{
    Close();
}

void PColorChoosePopup::Open(void* callerData, const char* title, int id, const double rgba[4], PFrameWindow* anchor,
                             PControl* swatch)
{
    // Closing first stores the old popup's size, which the descriptor then supplies for the new
    // window below.
    Close();
    // This range is narrower than the one in IsFormulaParameterControl: id 3500000 is placed
    // beside the parameter window but gets no opacity bar.
    const bool withOpacity = id >= 1000000 && id < 3000000;
    if (withOpacity)
        SetOpacityBar(1);
    window = g_UiHandlers.CreateToolWindowById(kColorChooseWindow);
    if (withOpacity)
        SetOpacityBar(0);
    if (window == NULL)
        return;
    WindowDescriptor* descriptor = g_UiHandlers.DescriptorOfWindow(kColorChooseWindow);
    // A stored width of 50 or less is not used, and the window keeps the size it was created with.
    if (descriptor != NULL && descriptor->GetWidth() > 50)
        window->Resize(descriptor->GetWidth(), descriptor->GetHeight());
    int w = 0, h = 0;
    window->GetSize(&w, &h, false);
    RECT size = {0, 0, w, h};
    ApplyMinimumWindowSize(window, WMSZ_BOTTOMRIGHT, &size);
    window->Resize(size.right - size.left, size.bottom - size.top);

    window->SetTitle(title);
    // The bare handle is kept beside the window object so that LiveChooser can still test it when
    // the object may be gone.
    shownWindow = window->hwnd;
    for (int i = 0; i < 4; i++)
        colour[i] = rgba[i];
    data = callerData;
    controlId = id;
    if (PColorChooser* chooser = Chooser()) {
        for (int i = 0; i < 4; i++)
            chooser->rgba[i] = rgba[i];
        chooser->dragState = 0;
        chooser->cursor = NULL;
        chooser->showValues = &ShowChooserValues;
        chooser->Update(0);
        // Reports go out only once the chooser shows the caller's colour.
        chooser->target = callerData;
        chooser->targetSwatch = swatch;
        chooser->targetId = id;
    }

    RECT box;
    if (AnchorRect(id, anchor, &box)) {
        RECT own;
        // Measured only after the last resize, because the place beside the anchor depends on the
        // final size. The window is shown after the move, so it does not jump.
        GetWindowPlacementRect(window->hwnd, &own);
        const int screenWidth = VirtualScreenWidth();
        POINT at = PlaceBesideAnchor(box, own.right - own.left, own.bottom - own.top, screenWidth);
        SetWindowPos(window->hwnd, NULL, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    window->Show(true);
}

void PColorChoosePopup::OpenRgb(void* callerData, const char* title, int id, const BYTE rgb[3], PFrameWindow* anchor,
                                PControl* swatch)
{
    // Colour channels stay on the 0 to 255 scale while opacity is 1.0 for opaque: the bytes 255,
    // 128, 0 become 255.0, 128.0, 0.0, 1.0.
    const double rgba[4] = {(double)rgb[0], (double)rgb[1], (double)rgb[2], 1.0};
    Open(callerData, title, id, rgba, anchor, swatch);
}

// The chooser while its popup's window lives: the windows of a program
// that ends go before their holders let go of them.
PColorChooser* PColorChoosePopup::LiveChooser() const
{
    PColorChooser* chooser = NULL;
    // Only the value of the window pointer is tested and nothing is read through it; the search
    // runs on the stored handle.
    if (window != NULL && IsWindow(shownWindow))
        EnumChildWindows(shownWindow, FindChooserChild, (LPARAM)&chooser);
    return chooser;
}

// Clears the chooser's link only if it points to this very swatch, so that the chooser does not
// keep a pointer to a control that goes away.
void PColorChoosePopup::ForgetSwatch(PControl* swatch)
{
    PColorChooser* chooser = swatch != NULL ? LiveChooser() : NULL;
    if (chooser != NULL && chooser->targetSwatch == swatch)
        chooser->targetSwatch = NULL;
}

// The counterpart of ForgetSwatch: a swatch with the same control id takes the place of one that
// was forgotten. A link that is still set is not replaced. The swatch must not be null.
void PColorChoosePopup::TakeSwatch(PControl* swatch)
{
    PColorChooser* chooser = LiveChooser();
    if (chooser != NULL && chooser->targetSwatch == NULL && chooser->targetId == swatch->controlId)
        chooser->targetSwatch = swatch;
}

// Reads the handle from the window object, so unlike LiveChooser it needs that object to be alive.
PColorChooser* PColorChoosePopup::Chooser() const
{
    PColorChooser* chooser = NULL;
    if (window != NULL && window->hwnd != NULL)
        EnumChildWindows(window->hwnd, FindChooserChild, (LPARAM)&chooser);
    return chooser;
}

// On false the caller's array is left as it was.
bool PColorChoosePopup::GetColour(double rgba[4]) const
{
    PColorChooser* chooser = Chooser();
    if (chooser == NULL)
        return false;
    for (int i = 0; i < 4; i++)
        rgba[i] = chooser->rgba[i];
    return true;
}

// The field is an index from 0 to 5 and not a control id: 1 is hsl[1], 4 is rgba[1]. Update is
// told which set was written, 2 for hsl and 3 for rgba.
void PColorChoosePopup::FieldChanged(int field, double value)
{
    PColorChooser* chooser = Chooser();
    if (chooser == NULL || field < 0 || field >= kValueFields || value == NOT_A_NUMBER_VALUE)
        return;
    if (field < 3) {
        chooser->hsl[field] = value;
        chooser->Update(2);
    } else {
        chooser->rgba[field - 3] = value;
        chooser->Update(3);
    }
}

void PColorChoosePopup::Close()
{
    if (window == NULL)
        return;
    WindowDescriptor* descriptor = g_UiHandlers.DescriptorOfWindow(kColorChooseWindow);
    int w = 0, h = 0;
    window->GetSize(&w, &h, false);
    if (descriptor != NULL) {
        descriptor->SetWidth(w);
        descriptor->SetHeight(h);
    }
    // Cleared before the window is destroyed, so that a call back into this holder during the
    // destruction finds no window and a nested Close returns at once.
    window = NULL;
    g_UiHandlers.DestroyToolWindowById(kColorChooseWindow);
}

PPresetPalettePopup::~PPresetPalettePopup()
{
    window = NULL;   // the toolkit's windows go with the program
}

bool PPresetPalettePopup::Open(int x, int y)
{
    // A list that is already open is reused; it is still refilled, resized and moved below.
    if (window == NULL) {
        window = g_UiHandlers.CreateToolWindowById(WID_PRESETPALETTES);
        if (window == NULL)
            return false;
    }
    HWND list = ChildWithId(window, LIST_PALETTES);
    if (list != NULL) {
        widestItem = FillPaletteList(list);
        // The palette index serves directly as the row number, so the rows must stand in the order
        // that the index counts. A negative index selects nothing.
        Fractal* fractal = CurrentFractal();
        if (fractal != NULL && fractal->presetPaletteIndex >= 0)
            SendMessageA(list, LB_SETCURSEL, fractal->presetPaletteIndex, 0);
    }
    WindowDescriptor* descriptor = g_UiHandlers.DescriptorOfWindow(WID_PRESETPALETTES);
    RECT own;
    GetWindowRect(window->hwnd, &own);
    const int w = descriptor != NULL ? descriptor->GetWidth() : own.right - own.left;
    const int h = descriptor != NULL ? descriptor->GetHeight() : own.bottom - own.top;
    // Opened at the pointer or beside an editor at the screen's edge, the
    // list would lie partly off the screen, out of reach.
    const POINT at = KeepOnScreen(x, y, w, h);
    SetWindowPos(window->hwnd, NULL, at.x, at.y, w, h, SWP_NOZORDER);
    window->Show(true);
    // The focus moves last, once the window is shown, so that the keyboard works in the list at
    // once.
    if (list != NULL)
        SetFocus(list);
    return true;
}

void PPresetPalettePopup::Close()
{
    if (window == NULL)
        return;
    WindowDescriptor* descriptor = g_UiHandlers.DescriptorOfWindow(WID_PRESETPALETTES);
    RECT outer;
    // The outer rectangle is stored because Open passes the size to SetWindowPos, which expects
    // outer sizes; the client size would shrink the window a little each time.
    if (descriptor != NULL && GetWindowRect(window->hwnd, &outer)) {
        descriptor->SetWidth(outer.right - outer.left);
        descriptor->SetHeight(outer.bottom - outer.top);
    }
    window = NULL;
    g_UiHandlers.DestroyToolWindowById(WID_PRESETPALETTES);
}
