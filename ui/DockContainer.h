// The dock container: one column at the right of the main frame (or a
// floating window with a sizing frame) in which docked tool windows are
// stacked top to bottom inside a scrolling pane, each with a gripper bar
// below it to change its height. The order is remembered in the windows'
// placements (Y holds the stack position); the container's own placement
// lives under "Windows\Container".
#pragma once

#include <windows.h>

#include "foundation/List.h"
#include "ui/Control.h"

class PFrameWindow;
class PGripper;
class PScrollPane;
class WindowDescriptor;
struct WindowDefinition;

// The registry sub-key of the container's placement.
extern const char* const kContainerKey;

// A docked window's entry in the stack: its placement, and the slot that
// holds its window (the shared parameter window keeps its slot while the
// placement's definition changes with the fractal's type).
class DockNode : public ListNode {
public:
    WindowDescriptor* descriptor = nullptr;
    PFrameWindow** slot = nullptr;
    PFrameWindow* Window() const;
};

class PContainer : public PControl {
public:
    PContainer(PFrameWindow* owner, HWND mainFrameWindow, int id, int x, int y, int w, int h);
    ~PContainer() override;

    // Remembers the width when it is at least 300.
    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    // Part of the main frame (true) or floating with a caption and sizing
    // frame; written as "isAttached".
    void SetAttached(bool attached);
    // A window just made docked: inserted at its placement's Y (appended
    // when the stack is shorter), given a gripper, marked attached.
    void AttachWindow(const WindowDefinition* definition);
    // Takes the window out of the stack and deletes its gripper.
    void DetachWindow(PFrameWindow* window);
    // The window's position in the stack, 10000 when it is not docked.
    int IndexOf(PFrameWindow* window);
    PFrameWindow* FindWindowByGripper(PGripper* gripper);
    // Moves a docked window's entry before the entry at index (to the end
    // when index is past it).
    void MoveTo(PFrameWindow* window, int index);
    void Relayout();
    void UpdateScrollRange();
    // Scrolls the pane so that a docked window the user just opened shows
    // its caption and as much of itself as the pane holds (nothing when it
    // is in view already or not docked here).
    void ScrollIntoView(PFrameWindow* window);
    // Opens a docked window the user chose from a menu and scrolls it into
    // view: one rolled up by the user or by the first run's fitting comes
    // down, one rolled up for having nothing to show for the fractal stays
    // so.
    void OpenInView(PFrameWindow* window);
    // On the program's first run the default stack may be taller than the
    // pane: from its end upwards, the open windows that do not fit are
    // rolled up to their titles (the first stays open), so that every
    // docked window's title is in sight. Later runs keep the user's stack.
    void FitFirstStack();
    // Scrolls the pane to position (clamped to the range) and moves the
    // stack there.
    void ScrollStackTo(int position);
    // The room a docked entry takes in the stack: nothing without a
    // window, its caption when rolled up (by the user, or hidden for a
    // fractal it has nothing for), else its placement's height and a
    // gripper; the shared parameter window without contents keeps its
    // room.
    int StackHeightOf(const DockNode* dock) const;
    bool ShowsCaptionOnly(const DockNode* dock) const;
    void Redraw();
    // Between FreezeStack and ThawStack (nested: the outermost pair counts)
    // the stack moves and resizes unseen; the thaw blanks the pane and
    // paints it anew. Moved windows would otherwise carry the pixels of
    // their old place along (or show what a neighbour left there) until
    // each is repainted in turn: another window's caption or controls
    // showed twice for as long as the paint took.
    void FreezeStack();
    void ThawStack();
    // The height of a rolled-up docked window: small caption height + 4.
    int GetCaptionHeight() const;
    // The width the main frame gives the container: its width when open,
    // the collapse strip when collapsed.
    int BandWidth() const;

    PScrollPane* pane;
    NodeList docked;
    HBRUSH faceBrush;
    HPEN facePen, whitePen, workspacePen, bluePen, brownPen;
    COLORREF faceColour, whiteColour, workspaceColour, blueColour, brownColour;
    bool attached;
    bool active;
    int dragState;    // 0 none, 1 resizing by the left edge, 2 over the button
    int buttonState;  // 0 normal, 1 hot, 2 pressed
    bool redrawPending;
    POINT dragStart;
    int dragStartWidth;
    int gripperHeight;
    int width;
    RECT button;
    bool firstStack = false;  // no placement stored: FitFirstStack has work
    bool open;
    int frozen = 0;            // nesting of FreezeStack .. ThawStack
    bool frozenShown = false;  // the pane was shown when frozen
};

// The one container (also g_DockContainer of the frame windows).
PContainer* DockContainer();

// Start-up: creates the container on the main frame (350 x 100) and lays
// the main frame out for it. Nothing without a main frame.
void CreateDockContainer();

// The scroll position of a pane page pixels high, now at position, that
// shows the part top .. top + height of its content: the top when the part
// is longer than the page, the nearest position that shows it whole
// otherwise, position when it is whole in view already.
int ScrollPositionShowing(int top, int height, int position, int page);

// Inclusive test of all four edges.
bool PointInRect(const RECT& rect, int x, int y);

LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
