// The application's side of the window toolkit: the window procedures route
// menu commands, control notifications, mouse and key input and the worker
// threads' messages to these handlers. The application fills the table at
// start-up; a test or tool fills only what it records, and an entry left
// unbound does nothing and answers null, 0 or false (the message then gets
// default handling) unless its row names a fallback.
#pragma once

#include "foundation/Seam.h"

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

// What an entry control holds when it reports its edit, so that nothing
// reads it back from the window: a number field's clamped number and its
// text (an exact decimal keeps all its digits there), a combo box's text.
// A selection box reports the index chosen and its item's text, a list
// the row double-clicked as REPORTED_DOUBLE_CLICK.
// Controls that report no value (kind REPORTED_NOTHING) are read by the handler.
enum EntryValueSource {
    REPORTED_NOTHING,
    REPORTED_NUMBER,
    REPORTED_TEXT,
    REPORTED_CHOICE,
    REPORTED_COLOUR,
    REPORTED_DOUBLE_CLICK
};
struct EntryValue {
    int source = REPORTED_NOTHING;
    double number = 0;
    const char* text = nullptr;
    // The colour chooser's red, green, blue and opacity (0..255), with
    // REPORTED_COLOUR.
    const double* rgba = nullptr;
};

// Without the registry binding (a test or tool) every value reads as missing.
inline int NoRegistryValue(const char*, const char*, DWORD*)
{
    return 1;
}
// Without the binding, a change of a curve editor's knots repaints its plot.
void RedrawCurvePlot(CurveEditor* editor, int change);

#define UI_HANDLERS_SLOTS(REQUIRED, OPTIONAL)                                                                            \
    /* Input and commands. */                                                                                            \
    REQUIRED(HandleMenuCommand, void(int id))                                                                            \
    REQUIRED(ConfirmWindowClose, int(PFrameWindow* window))                                                              \
    REQUIRED(ButtonClicked, void(int controlId))                                                                         \
    /* Right clicks and drop-down parts of picture buttons (the button's */                                              \
    /* window, which the menu opens beside). */                                                                          \
    REQUIRED(HandlePopup, void(int controlId, HWND button))                                                              \
    /* A control's entry was committed: number fields (source 1, or 0 from */                                            \
    /* a number slider), edit fields and rich edits (0), editable combo */                                               \
    /* boxes (2), with the value they hold; unchanged 1 tells that the */                                              \
    /* value stayed the same. A check box or a selection box whose table */                                            \
    /* row is bound to a field reports here too (source 3, the check or */                                             \
    /* the selected index as its number). control: the reporting control */                                          \
    /* (null for one made outside the tables). */                                                                      \
    REQUIRED(HandleEntryChanged, void(PControl* control, int source, int controlId, const EntryValue& value, int commit, int unchanged)) \
    /* The same report of a control whose table row is bound to what it */                                              \
    /* edits: the binder stores the value, records the undo step and */                                                 \
    /* commits; false for a control no row binds. */                                                                     \
    REQUIRED(EditBoundControl, bool(PControl* control, const EntryValue& value, int commit, int unchanged))              \
    /* After the request handlers of a number field's commit: the field's */                                             \
    /* window (gone when the handlers deleted it), its id and the committed */                                           \
    /* value, with the arguments HandleEntryChanged had. */                                                              \
    REQUIRED(NumberFieldCommitted, void(HWND field, int controlId, double value, int source, int commit, int unchanged)) \
    /* The in-place editor of a list (the layers 1152, the presets 2611) */                                              \
    /* renamed the row at index to text (63 characters at most). */                                                      \
    REQUIRED(RenameListItem, void(int listId, int index, const char* text))                                              \
    /* A list or selection box no row binds chose row index (-1: none), */                                               \
    /* as the box reports it. */                                                                                         \
    REQUIRED(ListBoxSelected, void(int controlId, int index))                                                            \
    /* A click (doubleClick: a double click) on line `row` of the message */                                             \
    /* list: a compiler message's place is selected in its formula. */                                                   \
    REQUIRED(MessageLineClicked, void(int row, bool doubleClick))                                                        \
    REQUIRED(MouseClicked, void(PFrameWindow* window, int x, int y, int code))                                           \
    /* A right click in a tool window (screen point): true when the window */                                            \
    /* showed its context menu. */                                                                                       \
    REQUIRED(ShowWindowMenu, bool(PFrameWindow* window, int screenX, int screenY))                                       \
    REQUIRED(MouseMoved, void(PFrameWindow* window, int x, int y))                                                       \
    REQUIRED(HandleControlKey, bool(PFrameWindow* window, int key))                                                      \
    REQUIRED(UpdateStatusOnTimer, void(int timerId))                                                                     \
    REQUIRED(ShowControlHint, void(int id, int kind))                                                                    \
    /* A menu opens (the menu bar's, a submenu or a context menu): its items */                                         \
    /* take the states of their commands. */                                                                             \
    REQUIRED(InitMenuPopup, void(HMENU menu))                                                                            \
    REQUIRED(CloseWindowById, void(PFrameWindow* window, bool activated))                                                \
    REQUIRED(OnSliderStep, void(PControl* trackbar, int controlId, int position))                                        \
    REQUIRED(OnSliderTrack, void(PControl* trackbar, int controlId, int position, bool final))                           \
                                                                                                                         \
    /* Windows. */                                                                                                       \
    REQUIRED(PaintFractalWindow, void(HDC dc, Fractal* fractal, PFrameWindow* window, const RECT* rect))                 \
    /* Redraws the image at the scroll position; withCamera also the camera */                                           \
    /* widget when it is active. */                                                                                      \
    REQUIRED(RepaintFractalWindow, void(PFrameWindow* window, int hScroll, int vScroll, bool withCamera))                \
    /* Applies a fractal window's pending new size (the image follows the */                                             \
    /* window once the mouse button is up). */                                                                           \
    REQUIRED(FinishFractalWindowResize, void())                                                                          \
    REQUIRED(OnQueryNewPalette, LRESULT(PFrameWindow* window))                                                           \
    REQUIRED(OnPaletteChanged, LRESULT(PFrameWindow* window, PFrameWindow* changer))                                     \
    REQUIRED(IsToolWindowOpen, bool(int windowId))                                                                       \
    REQUIRED(ToggleToolWindow, void(int windowId))                                                                       \
    /* The tool-window manager's open and close (the caption drag re-creates */                                          \
    /* a window docked or floating through them). */                                                                     \
    REQUIRED(OpenToolWindow, int(int windowId))                                                                          \
    REQUIRED(CloseToolWindow, int(int windowId, bool save))                                                              \
    /* Popups: the window of a table row made (its controls built) and */                                                \
    /* destroyed with its controls, without the placement steps of opening. */                                           \
    REQUIRED(CreateToolWindowById, PFrameWindow*(int windowId))                                                          \
    REQUIRED(DestroyToolWindowById, void(int windowId))                                                                  \
    /* The control table of a window id (null when it has none) and the */                                               \
    /* layout of a tool window's table for a new client size. */                                                         \
    REQUIRED(ControlTableOfWindow, ControlDescriptor*(int windowId))                                                     \
    REQUIRED(LayoutToolWindow, void(PFrameWindow* window, int width, int height))                                        \
    /* The tool-window table row by row: its open window (null when none) */                                             \
    /* and its control table; false past the last row. */                                                                \
    REQUIRED(ToolWindowRow, bool(int index, PFrameWindow** window, const ControlDescriptor** table))                     \
    /* The placement of a tool window by its id (the tool-window table's */                                              \
    /* descriptor), null for windows without one; such windows have no */                                                \
    /* window definition either. */                                                                                      \
    REQUIRED(DescriptorOfWindow, WindowDescriptor*(int windowId))                                                        \
                                                                                                                         \
    /* Help. */                                                                                                          \
    /* F1 on a window or control (window not null) or a menu item (null). */                                             \
    REQUIRED(ShowWindowHelp, void(HWND window, int contextId))                                                           \
    REQUIRED(ShowHelpALink, void(const char* keywords))                                                                  \
    REQUIRED(ShowHelpPage, void(const char* path))                                                                       \
    /* The word at the caret when control is the formula editor of the */                                                \
    /* formula shown (false otherwise). */                                                                               \
    REQUIRED(FormulaWordAtCaret, bool(PControl* control, char* word, int size))                                          \
    /* The help popup of a control from its window's control tables (true */                                             \
    /* when one was shown). */                                                                                           \
    REQUIRED(ShowControlHelp, bool(PFrameWindow* owner, PControl* control, const HELPINFO* info))                        \
                                                                                                                         \
    /* Settings: registry values below the program's key (0 done, 1 missing */                                           \
    /* or failed), as PApplication::GetRegistryDword / SetRegistryDword. */                                              \
    REQUIRED(GetRegistryDword, int(const char* subKey, const char* valueName, DWORD* value), &NoRegistryValue)           \
    REQUIRED(SetRegistryDword, int(const char* subKey, const char* valueName, DWORD value))                              \
                                                                                                                         \
    /* What the worker threads' messages lead to. The window procedure has */                                            \
    /* already checked that a fractal is alive (and listed or current where */                                           \
    /* the message asks for it). */                                                                                      \
    REQUIRED(RefreshMessageList, void(bool scrollToEnd))                                                                 \
    REQUIRED(RefreshWrittenBackParameters, void(Fractal* fractal))                                                       \
    /* The status bar's progress and times follow a progress report at */                                                \
    /* once, as the window's title does. */                                                                              \
    REQUIRED(ShowStatusProgress, void())                                                                                 \
    /* The attractor page's View tab shows the viewpoint and top vector, */                                              \
    /* with withObserver the observer too. */                                                                            \
    REQUIRED(RefreshAttractorView, void(Fractal* fractal, bool withObserver))                                            \
    REQUIRED(NewRandomParameters, void(Fractal* fractal))                                                                \
    REQUIRED(ShowQuaternionAutoValues, void(Fractal* fractal))                                                           \
    REQUIRED(ShowQuaternionFogRange, void(Fractal* fractal))                                                             \
    /* Render jobs: whether the job is in the window's list; the job list */                                             \
    /* is read and changed only under its lock. */                                                                       \
    REQUIRED(IsRenderJobListed, bool(void* job))                                                                         \
    /* Takes in a finished, listed job's end: its runner stops, its files */                                             \
    /* go, and it stays listed showing how it ended. */                                                                  \
    REQUIRED(EndRenderJob, void(void* job))                                                                              \
    REQUIRED(RefreshRenderJobList, void())                                                                               \
    REQUIRED(RepaintRenderJobList, void())                                                                               \
    /* Shuts the computer down after the last job when that option is set. */                                            \
    REQUIRED(AfterLastRenderJob, void())                                                                                 \
                                                                                                                         \
    /* The widgets' callbacks (ui/widgets), dispatched by control id. */                                                 \
    /* Curve editors: a new knot (null when none was made), the position */                                              \
    /* under the pointer, the current knot in the owner's fields, the drag */                                            \
    /* of the selected knots by the offset since the press, and what follows */                                          \
    /* a change of the knots (CurveChange of app/CurveEvents.h). */                                                      \
    REQUIRED(CreateCurvePoint, CurveKnot*(CurveEditor* editor, double x, double y))                                      \
    REQUIRED(ShowCurvePosition, void(CurveEditor* editor, double x, double y))                                           \
    REQUIRED(ShowCurveSelection, void(CurveEditor* editor))                                                              \
    REQUIRED(MoveSelectedKnots, void(CurveEditor* editor, int dx, int dy))                                               \
    REQUIRED(CurveKnotsChanged, void(CurveEditor* editor, int change), &RedrawCurvePlot)                                 \
    /* A timeline selected a key (null: none) of the key list it shows. */                                               \
    REQUIRED(TimelineKeySelected, void(int controlId, NodeList* keys, Fractal* key))                                     \
    /* A tab control shows another page (the tab control object, its id). */                                             \
    REQUIRED(TabChanged, void(PControl* tabControl, int controlId, int index))                                           \
    /* The colour chooser changed its colour to rgba: the report to the */                                               \
    /* target the chooser popup stored, with the swatch it was opened for */                                             \
    /* (null: none) and its id (commit 0 live, 1 final). */                                                              \
    REQUIRED(ColorChosen, void(void* target, PControl* swatch, int controlId, const double rgba[4], int commit))         \
    /* Tree views: an item activated (Enter, double click), the selection */                                             \
    /* changed to item (userAction: the user did it), a label edited, a */                                               \
    /* formula file expanded or collapsed. */                                                                            \
    REQUIRED(ItemActivated, int(int controlId))                                                                          \
    REQUIRED(TreeSelectionChanged, void(int controlId, ListNode* item, bool userAction))                                 \
    REQUIRED(TreeItemRenamed, void(ListNode* item, const char* text))                                                    \
    /* A dragged item of a tree: the node that would receive it dropped on */                                           \
    /* target (null: no drop there), and its drop (target null and */                                                    \
    /* layerDrop: onto the Layer Properties window's layer list). */                                                     \
    REQUIRED(CanDropOnTree, ListNode*(int controlId, ListNode* dragged, ListNode* target))                               \
    REQUIRED(TreeItemDropped, void(int controlId, ListNode* target, bool layerDrop, ListNode* dragged))                  \
    /* The window that takes a drag from tree controlId (the parameter */                                                \
    /* window for the Fractal Formulas' formula tree), null: none now. */                                                \
    REQUIRED(TreeDropWindow, HWND(int controlId))                                                                        \
    REQUIRED(TreeItemExpanded, void(PControl* tree, ListNode* item, int action, bool expanding))                         \
    /* The parameter controls of formula slot `slot` of panel panelId are */                                             \
    /* deleted (a tab page of a formula parameter window goes). */                                                       \
    REQUIRED(ClearFormulaSlotControls, void(int panelId, int slot))
SEAM_TABLE(UiHandlers, UI_HANDLERS_SLOTS);

extern UiHandlers g_UiHandlers;

// A control reports its committed entry (the arguments as HandleEntryChanged
// takes them): the binder takes a bound row's, HandleEntryChanged the rest.
inline void ReportEntryChanged(PControl* control, int source, int controlId, const EntryValue& value, int commit,
                               int unchanged)
{
    if (!g_UiHandlers.EditBoundControl(control, value, commit, unchanged))
        g_UiHandlers.HandleEntryChanged(control, source, controlId, value, commit, unchanged);
}
