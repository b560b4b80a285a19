// Binds the window toolkit's handler table (ui/UiHandlers.h) to the
// application: menu commands, window closing, the registry, fractal lookups,
// the menu states, the tool windows and the fractal windows. RunApplication
// calls it before the first window is made.
#include "app/HandlerBindings.h"

#include "app/Application.h"
#include "app/ControlEvents.h"
#include "app/ControlHints.h"
#include "app/CurveEvents.h"
#include "app/FractalImage.h"
#include "app/FractalWindows.h"
#include "app/Help.h"
#include "app/ImageCommands.h"
#include "app/LoadCommands.h"
#include "app/MenuCommands.h"
#include "app/NumberFieldEvents.h"
#include "app/PaletteCommands.h"
#include "app/PositionViewDialog.h"
#include "app/Shutdown.h"
#include "calc/DisplayPalette.h"
#include "calc/FractalTask.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "files/image/ImageWorkers.h"
#include "files/settings/Settings.h"
#include "toolwindows/ListRenames.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/MenuBar.h"
#include "ui/ProgressDialog.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/OwnerDraw.h"
#include "formulas/FormulaNode.h"
#include "ui/TreeView.h"
#include "ui/widgets/DisplayField.h"

namespace {

HWND MainFrameWindow()
{
    return g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
}

BOOL CALLBACK ClosePopupWithId(HWND hwnd, LPARAM windowId)
{
    PFrameWindow* frame = FrameObjectOf(hwnd);
    if (frame != NULL && frame->windowId == (int)windowId)
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

// The control-event glue's window side.
void BindControlEventWindows()
{
    g_ControlEventWindows.mainToForeground = [] {
        if (HWND main = MainFrameWindow())
            SetForegroundWindow(main);
    };
    g_ControlEventWindows.raiseMainFrame = [] {
        if (HWND main = MainFrameWindow())
            SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    };
    g_ControlEventWindows.activateFractalWindow = [](Fractal* fractal) {
        PFrameWindow* window = fractal->task != NULL ? fractal->task->window : NULL;
        if (window != NULL && window->hwnd != NULL)
            SendMessageA(GetParent(window->hwnd), WM_MDIACTIVATE, (WPARAM)window->hwnd, 0);
    };
    g_ControlEventWindows.closePopup = [](int windowId) {
        EnumThreadWindows(GetCurrentThreadId(), &ClosePopupWithId, (LPARAM)windowId);
    };
    // Scrolling repaints at the window's own scroll position.
    g_UiHandlers.RepaintFractalWindow = [](PFrameWindow* window, int, int, bool withCamera) {
        if (withCamera)
            RepaintFractalWindowWithCamera(window);
        else
            RepaintFractalWindow(window);
    };
}

// Check marks, grey states and texts of the commands follow the current
// fractal in the main menu and the context menus alike.
void BindMenuStates()
{
    g_Menu.check = [](int id, bool checked) {
        if (g_Toolkit.menuBar != NULL)
            g_Toolkit.menuBar->CheckItem(id, checked);
    };
    g_Menu.gray = [](int id, bool grayed) {
        if (g_Toolkit.menuBar != NULL)
            g_Toolkit.menuBar->GrayItem(id, grayed);
    };
    g_Menu.checkRadio = [](int id, int first, int last) {
        if (g_Toolkit.menuBar != NULL)
            g_Toolkit.menuBar->CheckRadioItem(id, first, last);
    };
    g_Menu.setText = [](int id, const char* text) {
        if (g_Toolkit.menuBar != NULL)
            g_Toolkit.menuBar->SetItemText(id, text);
    };
    g_Listings.isAutoSaveOn = [] { return AutoSave != 0; };
}

}  // namespace

void BindWidgetCallbacks()
{
    g_UiHandlers.CreateCurvePoint = &CreateCurvePoint;
    g_UiHandlers.ShowCurvePosition = &ShowCurvePosition;
    g_UiHandlers.ShowCurveSelection = &ShowCurveSelection;
    g_UiHandlers.MoveSelectedKnots = &MoveSelectedKnots;
    g_UiHandlers.CurveKnotsChanged = &CurveKnotsChanged;
    g_CurveEditorWindows.paletteEditor = [](int channel) -> CurveEditor* { return PaletteChannelEditor(channel); };
    g_UiHandlers.TimelineKeySelected = [](int controlId, NodeList* keys, Fractal* key) {
        TimelineKeySelected(controlId, keys, key);
    };
    g_UiHandlers.TabChanged = [](PControl* tab, int controlId, int index) { HandleTabChanged(tab, controlId, index); };
    g_UiHandlers.ColorChosen = [](void* target, int controlId, int commit) {
        UR_FractPic_EntryChanged(static_cast<Fractal*>(target), controlId, commit, 0);
    };
    g_UiHandlers.EntryChanged = [](int controlId) { HandleEntryChanged(NULL, controlId, 1, 0); };
    g_UiHandlers.ItemActivated = &HandleItemActivated;
    g_UiHandlers.TreeSelectionChanged = &TreeSelectionChanged;
    g_UiHandlers.TreeItemRenamed = [](ListNode* item, const char* text) { TreeItemRenamed(NULL, item, text); };
    g_UiHandlers.TreeItemExpanded = [](PControl* tree, ListNode* item, int action, bool expanding) {
        PTreeView* view = static_cast<PTreeView*>(tree);
        FormulaNode* node = static_cast<FormulaNode*>(item);
        if (expanding)
            OnFormulaTreeExpand(view, node, action);
        else
            OnFormulaTreeCollapse(view, node, action);
    };
}

void BindApplicationHandlers()
{
    g_UiHandlers.HandleMenuCommand = &HandleMenuCommand;
    g_UiHandlers.ConfirmWindowClose = &ConfirmWindowClose;
    // Tool windows lay their controls out for the new size; fractal windows
    // draw their image at any size.
    g_UiHandlers.ResizeWindowContents = [](PFrameWindow* window, int width, int height) {
        if (window->windowType != WT_MDICHILD)
            LayoutToolWindow(window, width, height);
    };
    g_UiHandlers.GetRegistryDword = [](const char* subKey, const char* name, DWORD* value) {
        return g_App->GetRegistryDword(subKey, name, value);
    };
    g_UiHandlers.SetRegistryDword = [](const char* subKey, const char* name, DWORD value) {
        return g_App->SetRegistryDword(subKey, name, value);
    };
    g_UiHandlers.FindFractalByWindow = [](PFrameWindow* window) { return FindFractalByWindow(window); };
    g_UiHandlers.CurrentFractal = []() -> Fractal* {
        return CurrentFolder != NULL ? CurrentFolder->currentFractal : NULL;
    };
    g_UiHandlers.ButtonClicked = &UR_ButtonClicked;
    g_UiHandlers.ListBoxSelected = &UR_ListBoxSelected;
    g_UiHandlers.ListBoxDblclk = &UR_ListBoxDblclk;
    g_UiHandlers.HandlePopup = &UR_HandlePopup;
    g_UiHandlers.HandleEntryChanged = [](int source, int id, int commit, int unchanged) {
        HandleEntryChanged(nullptr, id, commit, unchanged);
    };
    g_UiHandlers.RenameListItem = &RenameListRow;
    // The controls' own behaviour: slider positions to values, the
    // owner-drawn buttons, rules and list rows.
    g_UiHandlers.OnSliderStep = &CameraSliderStep;
    g_UiHandlers.OnSliderTrack = &CameraSliderTrack;
    g_UiHandlers.NumberFieldCommitted = &CameraFieldCommitted;
    g_UiHandlers.DrawOwnerDrawButton = &DrawOwnerDrawButton;
    g_UiHandlers.ShowControlHint = &ShowControlHint;
    g_UiHandlers.ShowWindowHelp = &ShowWindowHelp;
    g_UiHandlers.ShowHelpALink = [](const char* keywords) { ShowHelpALink(keywords); };
    g_UiHandlers.ShowHelpPage = [](const char* path) { ShowHelpPage(path); };
    BindControlEventWindows();
    BindMenuStates();
    BindWidgetCallbacks();
    // The general "Load..." reaches the palette worker and the image loader;
    // the image workers wait for and close the progress dialog.
    g_GeneralLoadHooks.loadPalettesThread = &LoadPalettesThread;
    g_GeneralLoadHooks.loadFractalImage = &LoadFractalImage;
    g_FileWorkerDialog.isOpen = [] { return g_ProgressDialog.window != NULL; };
    g_FileWorkerDialog.close = [] { g_ProgressDialog.Close(); };
    BindToolWindowHandlers();
    BindFractalWindows();
    BindPositionView();
    g_DrawFractalWindowImage = &DrawFractalWindowImage;
}
