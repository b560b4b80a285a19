// The timeline's mouse and keys. A press on a key's text selects it and
// starts a drag that changes its distance from the key before (never
// below one frame); a press on its palette icon flips the palette flag.
// The arrows, Home and End walk the key list (layer keys included), Space
// flips the selected key's palette flag, Delete asks the Animation window
// to delete the key.
#include "ui/widgets/Timeline.h"

#include "document/Fractal.h"
#include "document/Layers.h"
#include "ui/KeyCodes.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"

namespace {

enum { ANIMATION_TIMELINE = 503, DELETE_KEY_BUTTON = 509 };

bool Inside(const RECT& r, int x, int y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

void PTimeline::TogglePalette(Fractal* key)
{
    const int paletteKey = !key->paletteKey;
    ForEachFractalOfTree(key, [paletteKey](Fractal* f) { f->paletteKey = paletteKey; });
}

void PTimeline::Select(Fractal* key)
{
    selected = key;
    g_UiHandlers.TimelineKeySelected(controlId, keys, key);
}

void PTimeline::ScrollIntoView()
{
    if (selected == NULL)
        return;
    const RECT band = GetKeyRow(selected).band;
    int position = GetScrollPos();
    if (band.top < 0)
        position += band.top - 20;
    else if (band.bottom > clientHeight)
        position += band.bottom - clientHeight + 20;
    else
        return;
    ScrollTo(position);
}

void PTimeline::OnMouse(int x, int y, int action)
{
    if (x >= 0 && y >= 0 && x < clientWidth && y < clientHeight)
        g_Toolkit.currentCursor = LoadCursorA(NULL, IDC_ARROW);
    if (action == MA_LEFT_UP) {
        ReleaseCapture();
        if (dragging) {
            dragging = 0;
            UpdateScrollRange(-1);
            Invalidate();
        }
        return;
    }
    if (action == MA_MOVE && dragging) {
        if (selected == NULL)
            return;
        const float fontHeight = RowFontHeight();
        const int p = GetScrollPos();
        // The frame under the pointer as the label was pressed: a label
        // drawn below its frame moves its key from where it is.
        const int under =
            (int)((y - dragDrop - innerTop + 4 - fontHeight / 2 + pixelsPerFrame / 2 + p) / (float)pixelsPerFrame);
        const int position = GetKeyframeOffset(selected);
        double frames = selected->key + (under - position);
        if (under <= position && frames < 1)
            frames = 1;
        selected->key = frames;
        // Scrolled to the end, the range keeps its end so the view does not
        // jump while the last key is dragged.
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(hwnd, SB_VERT, &info);
        UpdateScrollRange(info.nPos >= info.nMax - (int)info.nPage ? info.nMax : -1);
        Invalidate();
        return;
    }
    if (dragging || x < innerLeft - 2 || x > innerRight + 2 || y < innerTop - 2 || y > innerBottom + 2)
        return;
    Fractal* under = NULL;
    int underDrop = 0;
    for (const auto& keyRow : KeyRows()) {
        Fractal* key = keyRow.first;
        const TimelineRow& row = keyRow.second;
        if ((action == MA_LEFT_DOWN || action == MA_LEFT_DOUBLE) && Inside(row.toggle, x, y)) {
            TogglePalette(key);
            InvalidateRow(row.toggle);
        }
        if (under == NULL && Inside(row.text, x, y)) {
            under = key;
            underDrop = row.drop;
        }
    }
    if (under != NULL && action == MA_LEFT_DOWN) {
        if (selected != NULL)
            InvalidateRow(GetKeyRow(selected).band);
        Select(under);
        InvalidateRow(GetKeyRow(under).band);
        SetCapture(hwnd);
        dragging = 1;
        dragDrop = underDrop;
    }
    if (under != hover) {
        if (hover != NULL)
            InvalidateRow(GetKeyRow(hover).text);
        if (under != NULL)
            InvalidateRow(GetKeyRow(under).text);
        hover = under;
    }
}

void PTimeline::OnKey(int code)
{
    switch (code) {
    case KEY_DELETE:
    case KEY_BACK:
        if (controlId == ANIMATION_TIMELINE)
            PressControl(deleteButton, DELETE_KEY_BUTTON);
        return;
    case KEY_SPACE:
        if (selected != NULL) {
            TogglePalette(selected);
            InvalidateRow(GetKeyRow(selected).toggle);
        }
        return;
    case KEY_PRIOR:
    case KEY_NEXT:
        SendMessageA(hwnd, WM_VSCROLL, code == KEY_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return;
    case KEY_UP:
    case KEY_DOWN:
    case KEY_HOME:
    case KEY_END: {
        if (keys == NULL || keys->IsEmpty())
            return;
        ListNode* next;
        if (code == KEY_HOME || code == KEY_END)
            next = code == KEY_HOME ? keys->GetHead() : keys->GetTail();
        else if (selected == NULL)
            next = code == KEY_UP ? keys->GetHead() : keys->GetTail();
        else
            next = code == KEY_UP ? selected->prev : selected->next;
        if (next == NULL)
            return;
        if (selected != NULL)
            InvalidateRow(GetKeyRow(selected).band);
        Select(static_cast<Fractal*>(next));
        InvalidateRow(GetKeyRow(selected).band);
        ScrollIntoView();
        return;
    }
    }
}
