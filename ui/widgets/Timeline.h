// The animation timeline (window class "vuzaz_timeline"): the key frames
// of an animation on a vertical time axis, a frame ruler on the left and
// one row per key at its frame position (icon, palette toggle, marker and
// "name (frames since the previous key / frame position)"). A key is
// selected by its text and dragged to change its distance from the key
// before; the palette toggle says whether a key brings its palette; a
// "Scale" combo box below the timeline sets the pixels per frame. Layer
// keys (node kind 8) are not shown. Painting in TimelinePaint.cpp, mouse
// and keys in TimelineInput.cpp.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "foundation/List.h"
#include "ui/Control.h"
#include "ui/widgets/WidgetInput.h"

class Fractal;
class PComboBox;

// The rectangles of one key row (right and bottom inclusive, as the hit
// tests take them) and the origin of its text. The marker square stands at
// the key's frame on the ruler; the rest is its label, which may lie lower
// (drop pixels) where keys a few frames apart would draw over each other.
struct TimelineRow {
    RECT icon, toggle, marker, band, text;
    POINT origin;
    int frame;  // the frame position
    int drop;
};

class PTimeline : public PControl, public ListNode, public WidgetInput {
public:
    // The height of a key's band: labels closer than this would overlap.
    enum { LABEL_PITCH = 25 };
    // caption: the tooltip text (not shown); comboId: the descriptor's id
    // (unused); secondId: the scale combo box's id.
    PTimeline(PFrameWindow* owner, HWND parent, const char* caption, int controlId, int comboId, int secondId, int x,
              int y, int width, int height);
    virtual ~PTimeline();

    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Show(int visible) override;

    void SetAnimation(NodeList* keyList);
    // Range -20 .. total frames x pixels per frame + 50 (at least
    // minimumMax when that is 0 or more), the page the window's height.
    void UpdateScrollRange(int minimumMax);
    // The frame position of a shown key; 0 when it is not one.
    int GetKeyframeOffset(const Fractal* key) const;
    void SetScrollPos(int position);
    int GetScrollPos() const;
    void SetDotPenColor(int r, int g, int b);
    void SetFillColor1(int r, int g, int b);
    void SetFillColor2(int r, int g, int b);
    void SetFillColor3(int r, int g, int b);
    void Invalidate();
    // The rectangles of a row at a frame position, its label drop pixels
    // below the marker.
    TimelineRow GetRowGeometry(int framePosition, int drop = 0) const;
    // The row of a shown key: each label at least a band's height below the
    // label of the key before, so that no two overlap.
    TimelineRow GetKeyRow(const Fractal* key) const;
    // Places the combo box below a timeline of width x height at (x, y).
    void Layout(int x, int y, int width, int height);
    // The scale combo box chose an entry: pixels per frame and scroll range.
    void OnScaleChanged();
    // A scroll-bar code (SB_*) of WM_VSCROLL or WM_HSCROLL.
    void Scroll(int code);
    // Moves to position and repaints (the thumb's end of a scroll).
    void ScrollTo(int position);

    // The client area's size: the inner rectangle and the backing bitmap.
    void OnClientSize(int w, int h);
    void Paint(HDC dc);
    void OnMouse(int x, int y, int action) override;
    void OnKey(int code) override;

    // The keys shown (not layer keys), in list order.
    static bool IsShown(const ListNode* node) { return node->kind != NODE_KIND_LAYER; }
    // The rows of the shown keys in list order (GetKeyRow of each, in one
    // walk).
    std::vector<std::pair<Fractal*, TimelineRow>> KeyRows() const;
    // Flips the palette flag of a key and of its layers' fractals.
    void TogglePalette(Fractal* key);
    // The selected key's row scrolled into the window.
    void ScrollIntoView();
    void Select(Fractal* key);

    NodeList* keys;
    Fractal* selected;
    Fractal* hover;
    int dragging;
    int dragDrop;  // the dragged key's label drop when it was pressed
    int pixelsPerFrame;
    PComboBox* combo;  // "Scale": pixels per frame
    // The window's Delete button, which the Delete key presses (null: the
    // press is reported by the button's id).
    PControl* deleteButton = nullptr;
    int comboId;
    int comboHeight;
    int clientWidth, clientHeight;  // the window less its scroll bar
    int innerLeft, innerTop, innerRight, innerBottom, innerWidth, innerHeight;
    int lastScrollPos;
    COLORREF dotColour, fillColours[3];
    HPEN dotPen;
    HBRUSH fillBrushes[3];
    HDC dc;
    HBITMAP backing;

private:
    void InvalidateRow(const RECT& r);
    float RowFontHeight() const;
};

LRESULT CALLBACK TimelineProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The timeline whose scale combo box has this id among the window's
// timelines, null when none.
PTimeline* TimelineOfScaleCombo(PFrameWindow* window, int comboId);

