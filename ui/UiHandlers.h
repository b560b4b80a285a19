// The application's side of the window toolkit: the window procedures route
// menu commands, control notifications, mouse and key input and the worker
// threads' messages to these handlers. The application fills the table at
// start-up; every entry may be null (the message then gets default
// handling), so tests fill only what they record.
#pragma once

#include <windows.h>

class CurveEditor;
class CurveKnot;
class Fractal;
class FractalTask;
class ListNode;
class NodeList;
class PControl;
struct ControlDescriptor;
class PFrameWindow;
class WindowDescriptor;

struct UiHandlers {
    // Input and commands.
    void (*HandleMenuCommand)(int id);
    int (*ConfirmWindowClose)(PFrameWindow* window);
    void (*ButtonClicked)(int controlId);
    // Right clicks and drop-down parts of picture buttons.
    void (*HandlePopup)(int controlId);
    // A control's entry was committed: number fields (source 1, or 0 from
    // a number slider), edit fields and rich edits (0), editable combo
    // boxes (2); unchanged 1 tells that the value stayed the same.
    void (*HandleEntryChanged)(int source, int controlId, int commit, int unchanged);
    // After the request handlers of a number field's commit: the field's
    // window (gone when the handlers deleted it), its id and the committed
    // value, with the arguments HandleEntryChanged had.
    void (*NumberFieldCommitted)(HWND field, int controlId, double value, int source, int commit, int unchanged);
    // The in-place editor of a list (the layers 1152, the presets 2611)
    // renamed the row at index to text (63 characters at most).
    void (*RenameListItem)(int listId, int index, const char* text);
    void (*ListBoxSelected)(int controlId);
    void (*ListBoxDblclk)(int controlId);
    void (*MouseClicked)(PFrameWindow* window, int x, int y, int code);
    // A right click in a tool window (screen point): true when the window
    // showed its context menu.
    bool (*ShowWindowMenu)(PFrameWindow* window, int screenX, int screenY);
    void (*MouseMoved)(PFrameWindow* window, int x, int y);
    bool (*HandleControlKey)(PFrameWindow* window, int key);
    void (*UpdateStatusOnTimer)(int timerId);
    void (*ShowControlHint)(int id, int kind);
    void (*CloseWindowById)(PFrameWindow* window, bool activated);
    void (*OnSliderStep)(PControl* trackbar, int controlId, int position);
    void (*OnSliderTrack)(PControl* trackbar, int controlId, int position, bool final);
    LRESULT (*DrawOwnerDrawButton)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Windows.
    void (*PaintFractalWindow)(HDC dc, Fractal* fractal, PFrameWindow* window, const RECT* rect);
    // Redraws the image at the scroll position; withCamera also the camera
    // widget when it is active.
    void (*RepaintFractalWindow)(PFrameWindow* window, int hScroll, int vScroll, bool withCamera);
    Fractal* (*FindFractalByWindow)(PFrameWindow* window);
    void (*ResizeWindowContents)(PFrameWindow* window, int width, int height);
    // Applies a fractal window's pending new size (the image follows the
    // window once the mouse button is up).
    void (*FinishFractalWindowResize)();
    void (*ApplyMinimumWindowSize)(PFrameWindow* window, int edge, RECT* rect);
    LRESULT (*OnQueryNewPalette)(PFrameWindow* window);
    LRESULT (*OnPaletteChanged)(PFrameWindow* window, PFrameWindow* changer);
    bool (*IsToolWindowOpen)(int windowId);
    void (*ToggleToolWindow)(int windowId);
    // The tool-window manager's open and close (the caption drag re-creates
    // a window docked or floating through them).
    int (*OpenToolWindow)(int windowId);
    int (*CloseToolWindow)(int windowId, bool save);
    // Popups: the window of a table row made (its controls built) and
    // destroyed with its controls, without the placement steps of opening.
    PFrameWindow* (*CreateToolWindowById)(int windowId);
    void (*DestroyToolWindowById)(int windowId);
    // The control table of a window id (null when it has none) and the
    // layout of a tool window's table for a new client size.
    ControlDescriptor* (*ControlTableOfWindow)(int windowId);
    void (*LayoutToolWindow)(PFrameWindow* window, int width, int height);
    // The tool-window table row by row: its open window (null when none)
    // and its control table; false past the last row.
    bool (*ToolWindowRow)(int index, PFrameWindow** window, const ControlDescriptor** table);
    // The placement of a tool window by its id (the tool-window table's
    // descriptor), null for windows without one; such windows have no
    // window definition either.
    WindowDescriptor* (*DescriptorOfWindow)(int windowId);

    // Help.
    // F1 on a window or control (window not null) or a menu item (null).
    void (*ShowWindowHelp)(HWND window, int contextId);
    void (*ShowHelpALink)(const char* keywords);
    void (*ShowHelpPage)(const char* path);
    // The word at the caret when control is the formula editor of the
    // formula shown (false otherwise).
    bool (*FormulaWordAtCaret)(PControl* control, char* word, int size);
    // The help popup of a control from its window's control tables (true
    // when one was shown).
    bool (*ShowControlHelp)(PFrameWindow* owner, PControl* control, const HELPINFO* info);

    // Settings: registry values below the program's key (0 done, 1 missing
    // or failed), as PApplication::GetRegistryDword / SetRegistryDword.
    int (*GetRegistryDword)(const char* subKey, const char* valueName, DWORD* value);
    int (*SetRegistryDword)(const char* subKey, const char* valueName, DWORD value);

    // What the worker threads' messages lead to. The window procedure has
    // already checked that a fractal is alive (and listed or current where
    // the message asks for it).
    void (*RefreshMessageList)(bool scrollToEnd);
    Fractal* (*CurrentFractal)();  // of the current folder, null when none
    void (*RefreshWrittenBackParameters)(Fractal* fractal);
    // Takes one layer notification off the fractal's in-flight count and
    // answers the task's merge counter when the layers may be merged now
    // (no render job, not stopping its layers, has a task), else null.
    int* (*TakeLayerNotification)(Fractal* fractal);
    void (*Recolour)(Fractal* fractal);
    void (*UpdateWindowTitle)(Fractal* fractal);
    void (*ExpandCommentTemplate)(Fractal* fractal);
    void (*NextAnimationFrame)();
    int (*FractalType)(Fractal* fractal);
    void (*RefreshAttractorView)(Fractal* fractal);
    void (*NewRandomParameters)(Fractal* fractal);
    void (*ShowQuaternionAutoValues)(Fractal* fractal);
    void (*ShowQuaternionFogRange)(Fractal* fractal);
    // Render jobs: starts the next job after job (null at start-up) and
    // answers it; the job list is read and changed only under its lock.
    void* (*StartNextRenderJob)(void* job);
    bool (*IsRenderJobListed)(void* job);
    bool (*IsRenderJobFinished)(void* job);
    // Takes a finished, listed job out of the list, deletes its files and
    // the job, and makes next the selection when job was selected.
    void (*RemoveFinishedRenderJob)(void* job, void* next);
    void (*RefreshRenderJobList)();
    void (*RepaintRenderJobList)();
    // Shuts the computer down after the last job when that option is set.
    void (*AfterLastRenderJob)();

    // The widgets' callbacks (ui/widgets), dispatched by control id.
    // Curve editors: a new knot (null when none was made), the position
    // under the pointer, the current knot in the owner's fields, the drag
    // of the selected knots by the offset since the press, and what follows
    // a change of the knots (CurveChange of app/CurveEvents.h).
    CurveKnot* (*CreateCurvePoint)(CurveEditor* editor, double x, double y);
    void (*ShowCurvePosition)(CurveEditor* editor, double x, double y);
    void (*ShowCurveSelection)(CurveEditor* editor);
    void (*MoveSelectedKnots)(CurveEditor* editor, int dx, int dy);
    void (*CurveKnotsChanged)(CurveEditor* editor, int change);
    // A timeline selected a key (null: none) of the key list it shows.
    void (*TimelineKeySelected)(int controlId, NodeList* keys, Fractal* key);
    // A tab control shows another page (the tab control object, its id).
    void (*TabChanged)(PControl* tabControl, int controlId, int index);
    // The colour chooser changed its colour: the entry-changed report to
    // the target the chooser popup stored (commit 0 live, 1 final).
    void (*ColorChosen)(void* target, int controlId, int commit);
    // A text control lost the focus with its edit (HandleEntryChanged).
    void (*EntryChanged)(int controlId);
    // Tree views: an item activated (Enter, double click), the selection
    // changed to item (userAction: the user did it), a label edited, a
    // formula file expanded or collapsed.
    int (*ItemActivated)(int controlId);
    void (*TreeSelectionChanged)(int controlId, ListNode* item, bool userAction);
    void (*TreeItemRenamed)(ListNode* item, const char* text);
    void (*TreeItemExpanded)(PControl* tree, ListNode* item, int action, bool expanding);
    // The parameter controls of formula slot `slot` of panel panelId are
    // deleted (a tab page of a formula parameter window goes).
    void (*ClearFormulaSlotControls)(int panelId, int slot);
};

extern UiHandlers g_UiHandlers;

// Calls a handler of g_UiHandlers when it is set.
#define UI_CALL(name, ...) \
    do { if (g_UiHandlers.name) g_UiHandlers.name(__VA_ARGS__); } while (0)
