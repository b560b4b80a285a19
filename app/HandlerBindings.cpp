// Binds the window toolkit's handler table (ui/UiHandlers.h) to the
// application: menu commands, window closing, the registry, fractal lookups,
// the menu states, the tool windows and the fractal windows. RunApplication
// calls it before the first window is made.
#include "app/HandlerBindings.h"

#include <windows.h>
#include <commctrl.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "animation/AnimationRun.h"
#include "app/Application.h"
#include "app/ColourChooserBindings.h"
#include "app/ControlEvents.h"
#include "app/ControlHints.h"
#include "app/CurveEvents.h"
#include "app/FormulaTreeEvents.h"
#include "app/FractalImage.h"
#include "app/FractalMouse.h"
#include "app/FractalWindowOps.h"
#include "app/FractalWindows.h"
#include "app/Help.h"
#include "app/ImageCommands.h"
#include "app/ImageSaveDialogs.h"
#include "app/LoadCommands.h"
#include "app/MenuCommands.h"
#include "app/NumberFieldEvents.h"
#include "app/PaletteCommands.h"
#include "app/PaletteEditorFields.h"
#include "app/PositionViewDialog.h"
#include "app/PresetMenu.h"
#include "app/PresetPalettes.h"
#include "app/Printing.h"
#include "app/Shutdown.h"
#include "app/StartupLoader.h"
#include "app/StatusTimer.h"
#include "calc/DisplayPalette.h"
#include "document/FractalTask.h"
#include "compiler/FormulaCompiler.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalKinds.h"
#include "document/Selection.h"
#include "files/renderjob/RenderJob.h"
#include "files/settings/Settings.h"
#include "formulas/FormulaNode.h"
#include "toolwindows/AlphaChannelContents.h"
#include "toolwindows/AnimationWindow.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/ComplexPick.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaBrowser.h"
#include "toolwindows/FormulaEditorWindows.h"
#include "toolwindows/FormulaListWindow.h"
#include "files/formulafiles/FormulaFiles.h"
#include "toolwindows/FormulaCommands.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/MessageWindow.h"
#include "toolwindows/ListRenames.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/ColourButtons.h"
#include "toolwindows/ControlValues.h"
#include "ui/Control.h"
#include "ui/PopupHolders.h"
#include "toolwindows/TransformationWindow.h"
#include "toolwindows/ZoomWindow.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/MainToolbar.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/RenderJobWindows.h"
#include "toolwindows/DownloadWindow.h"
#include "toolwindows/OptionsFolders.h"
#include "toolwindows/PresetButtons.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/SizeButtons.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/TreeButtons.h"
#include "toolwindows/WindowMenus.h"
#include "ui/ChildSizing.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/TreeView.h"
#include "ui/UiHandlers.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowProcs.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/OwnerDraw.h"
#include "ui/widgets/DisplayField.h"

namespace {

HWND MainFrameWindow()
{
    return g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
}

// Scrolling repaints a fractal window through the control-event glue.
void BindControlEventWindows()
{
    // Scrolling repaints at the window's own scroll position.
    g_UiHandlers.RepaintFractalWindow = [](PFrameWindow* window, int, int, bool withCamera) {
        if (withCamera)
            RepaintFractalWindowWithCamera(window);
        else
            RepaintFractalWindow(window);
    };
}

// The items of a menu that opens take the states of their commands; a
// right click in a tool window shows the window's own menu; Add Layer
// offers the new-layer commands.
void BindMenuStates()
{
    g_UiHandlers.InitMenuPopup = &ApplyMenuStates;
    g_ToolWindowHooks.offerNewLayers = &OfferNewLayers;
    g_UiHandlers.ShowWindowMenu = &ShowToolWindowMenu;
}

// Editing the current fractal: the parameter pages and their formula
// slots, and what they need of the application's windows.
void BindEditingHandlers()
{
    BindParameterPages();
    // A formula window's tab pages change: the slot rows of its panel go
    // first (a slot panel's id is the code of the type whose slots it holds).
    g_UiHandlers.ClearFormulaSlotControls = [](int panelId, int slot) {
        if (KindOf(panelId).formulaSlots)
            ClearFormulaSlotControls(panelId, slot);
    };
    BindAnimationWindow();
    BindOtherWindowContents();
    BindTransformationWindow();
    BindZoomWindow();
    BindColourChooser();
    g_UiHandlers.RefreshWrittenBackParameters = &RefreshWrittenBackParameters;

    // The size buttons resize the fractal's window with its picture; the
    // renderer choice closes the position view when OpenGL is left.
    g_SizeWindowHooks.resizePicture = [](Fractal* fractal, int width, int height, int layersToo) {
        return ResizeFractalWindow(fractal, width, height, layersToo, 0);
    };

    // The Layer Properties window: its refresh, and every list, page and
    // document change that shows the layers again.
    if (ToolWindowEntry* row = FindToolWindowEntry(WID_LAYERPROP))
        row->refresh = [](Fractal*) { RefreshLayerList(); };
    g_Listings.refreshLayerList = &RefreshLayerList;

    // The fractal tree's file commands are the menu's: the same requesters
    // and the same fractal (the base of the current one) or folder.
    g_TreeCommandHooks.loadFile = &LoadFileByExtension;
    g_TreeCommandHooks.saveFractal = [](Fractal*) { HandleMenuCommand(CMD_SAVE_FRACTAL); };
    g_TreeCommandHooks.printFractal = [](Fractal* base) { PrintFractal(base); };
    g_TreeCommandHooks.saveFolder = [](FractalFolder*) { HandleMenuCommand(CMD_SAVE_FOLDER); };
    g_TreeCommandHooks.duplicate = [](Fractal* base) { DuplicateFractal(base); };
    g_TreeCommandHooks.openPresetPalettes = &OpenPresetPalettes;

    // A pick of a complex parameter: the fractal windows write the point
    // under the mouse into the parameter and the row's fields.
    g_ComplexParameterPicker.armMouse = [](ComplexParameterPicker* picker, bool on) {
        if (on)
            g_ParameterPick = {picker->fractal, picker->real, picker->imaginary,
                               +[](double re, double im) { g_ComplexParameterPicker.ShowValues(re, im); }};
        else
            g_ParameterPick = ParameterPickTarget();
    };
    g_FormulaSlotHooks.showFormulaHelp = [](FormulaHolder* holder, int kind, const char* entryName,
                                            const char* fileName) {
        ShowFormulaHelp(holder != NULL ? holder->compiler : NULL, kind, entryName, fileName);
    };
}

// The Fractal Formulas window: its editors show what the formula files
// hold and its buttons compile through the formula-tree glue.
void BindFormulaWindows()
{
    g_FormulaEditorSetText = &SetCompilerEditorText;
    g_CompilerWindowHooks.compile = &CompileFormulaTreeEntry;
    g_CompilerWindowHooks.forget = &ForgetFormulaTreeEntry;
    if (ToolWindowEntry* row = FindToolWindowEntry(WID_COMPILER))
        row->refresh = &RefreshCompilerWindow;
    BindFormulaEditorWindows();
}

// The folder operations show folders and fractals in the toolbar's two
// lists.
void BindToolbarListings()
{
    g_Listings.comboReset = [](int box) {
        if (PComboBox* combo = ListingCombo(box))
            combo->ResetContent();
    };
    g_Listings.comboAdd = [](int box, const char* text) {
        if (PComboBox* combo = ListingCombo(box))
            combo->AddString(text);
    };
    g_Listings.comboSelect = [](int box, int index) {
        if (PComboBox* combo = ListingCombo(box))
            combo->SetCurSel(index);
    };
    g_Listings.comboRedraw = [](int box) {
        if (PComboBox* combo = ListingCombo(box))
            InvalidateRect(combo->hwnd, NULL, TRUE);
    };
}

}  // namespace

void BindWidgetCallbacks()
{
    g_UiHandlers.CreateCurvePoint = &CreateCurvePoint;
    g_UiHandlers.ShowCurvePosition = &ShowCurvePosition;
    g_UiHandlers.ShowCurveSelection = &ShowCurveSelection;
    g_UiHandlers.MoveSelectedKnots = &MoveSelectedKnots;
    g_UiHandlers.CurveKnotsChanged = &CurveKnotsChanged;
    g_UiHandlers.TimelineKeySelected = [](int controlId, NodeList* keys, Fractal* key) {
        TimelineKeySelected(controlId, keys, key);
    };
    g_UiHandlers.TabChanged = [](PControl* tab, int controlId, int index) { HandleTabChanged(tab, controlId, index); };
    g_UiHandlers.ItemActivated = &HandleItemActivated;
    g_UiHandlers.TreeSelectionChanged = &TreeSelectionChanged;
    g_UiHandlers.CanDropOnTree = &CanDropOnFractalTree;
    g_UiHandlers.TreeItemDropped = &HandleFractalTreeDrop;
    g_UiHandlers.TreeDropWindow = [](int controlId) -> HWND {
        return controlId == FORMULA_TREE_ITERATION && g_ParameterWindow != NULL ? g_ParameterWindow->hwnd : NULL;
    };
    g_UiHandlers.TreeItemRenamed = [](ListNode* item, const char* text) { TreeItemRenamed(NULL, item, text); };
    g_UiHandlers.TreeItemExpanded = [](PControl* tree, ListNode* item, int action, bool expanding) {
        if (FractalTreeItemExpanded(tree->controlId, item, expanding, action))
            return;
        PTreeView* view = static_cast<PTreeView*>(tree);
        FormulaNode* node = static_cast<FormulaNode*>(item);
        if (expanding) {
            OnFormulaTreeExpand(view, node, action);
        } else {
            // The entries go with the collapse: none may stay remembered.
            if (node != NULL && view != NULL && view->TreeWindow() != NULL &&
                GetDlgCtrlID(view->TreeWindow()) != FORMULA_BROWSER_TREE)
                ReleaseFormulaFileEntries(node);
            OnFormulaTreeCollapse(view, node, action);
            FinishFormulaFileRelease();
        }
    };
}

// The render-job windows and the job list's worker messages: the list is
// changed by the job threads' messages and by the windows' buttons alike.
void BindRenderJobWindows()
{
    FindToolWindowEntry(WID_RENDERJOBS)->refresh = &RefreshRenderJobsWindow;
    FindToolWindowEntry(WID_RENDERJOB)->refresh = &RefreshRenderJobWindow;
    g_ChooseRenderJobImageOptions = [](int format) {
        return ShowImageOptions(MainFrameWindow(), format == 1 ? 2 : 1) == 0;
    };
    g_UiHandlers.IsRenderJobListed = [](void* job) { return IsRenderJobListed(static_cast<RenderJob*>(job)); };
    g_UiHandlers.ShowStatusProgress = &ShowStatusProgress;
    g_UiHandlers.EndRenderJob = [](void* job) { EndRenderJob(static_cast<RenderJob*>(job)); };
    g_UiHandlers.RefreshRenderJobList = [] { RefreshRenderJobsWindow(nullptr); };
    g_UiHandlers.RepaintRenderJobList = &RepaintRenderJobList;
    g_UiHandlers.AfterLastRenderJob = [] {
        if (g_ShutdownAfterRenderJobs && g_App != NULL)
            g_App->ShutdownComputerIfIdle();
    };
}

// The Update Formulas window's update times, the Presets window's library
// file, and the Options window's folder settings.
void BindDownloadPresetFolderWindows()
{
    FindToolWindowEntry(WID_DOWNLOAD)->refresh = &RefreshDownloadWindow;
    g_DownloadTimes.read = [](const char* valueName, SYSTEMTIME* time) {
        return g_App != NULL && g_App->GetRegistryBinary("Statusinfo", valueName, time, sizeof *time) == 0;
    };
    g_DownloadTimes.write = [](const char* valueName, const SYSTEMTIME& time) {
        if (g_App != NULL)
            g_App->SetRegistryBinary("Statusinfo", valueName, &time, sizeof time);
    };
    g_SavePresetLibrary = &SavePresetLibrary;
    g_StoreJobTempFolder = [](const char* folder) {
        if (g_App == NULL)
            return;
        snprintf(g_App->jobTempFolder, JOB_FOLDER_SIZE, "%s", folder);
        g_App->SetRegistryString("Properties", "jobTempDir", folder);
    };
}

void BindToolWindowHandlers()
{
    g_UiHandlers.ToggleToolWindow = &ToggleToolWindow;
    g_UiHandlers.IsToolWindowOpen = &IsToolWindowOpen;
    g_UiHandlers.OpenToolWindow = &OpenToolWindow;
    g_UiHandlers.CloseToolWindow = &CloseToolWindow;
    g_UiHandlers.CreateToolWindowById = &CreateToolWindowById;
    g_UiHandlers.DestroyToolWindowById = &DestroyToolWindowById;
    g_UiHandlers.ControlTableOfWindow = &ControlTableOfToolWindow;
    g_UiHandlers.LayoutToolWindow = &LayoutToolWindow;
    g_UiHandlers.ToolWindowRow = [](int index, PFrameWindow** window, const ControlDescriptor** table) {
        if (index < 0 || index >= TOOL_WINDOW_COUNT)
            return false;
        ToolWindowEntry& row = ToolWindowTable()[index];
        *window = *row.definition->slot;
        *table = row.definition->slot == &g_ParameterWindow && row.definition->descriptor != NULL
                     ? row.definition->descriptor->controlTable
                     : row.controlTable;
        return true;
    };
    g_UiHandlers.DescriptorOfWindow = &DescriptorOfToolWindow;
    // A worker's new message: shown as the main thread's are.
    g_UiHandlers.RefreshMessageList = [](bool) { ShowMessageWindow(); };
    g_Listings.updateToolWindow = &UpdateToolWindow;
    g_Listings.storeToolWindowPositions = &StoreToolWindowPositions;
}

void BindFormulaEditorWindows()
{
    g_FormulaFileRequesters.chooseOpen = &ChooseFormulaFilesToOpen;
    g_FormulaFileRequesters.chooseSave = &ChooseFormulaFileToSave;
    // A load refills the parameter page's combo box even while the formula
    // window is closed.
    g_FormulaFileRequesters.refreshIfsLists = [] {
        RefreshIfsFormulaLists();
        RefreshIfsFormulaWindow(NULL);
    };
    g_FormulaFileRequesters.refreshLSystemLists = [] { RefreshLSystemFormulaWindow(NULL); };
    if (ToolWindowEntry* row = FindToolWindowEntry(WID_FORMULA_IFS))
        row->refresh = &RefreshIfsFormulaWindow;
    if (ToolWindowEntry* row = FindToolWindowEntry(WID_FORMULA_LSYSTEM))
        row->refresh = &RefreshLSystemFormulaWindow;
}

void BindApplicationHandlers()
{
    g_UiHandlers.HandleMenuCommand = &HandleMenuCommand;
    g_UiHandlers.ConfirmWindowClose = &ConfirmWindowClose;
    g_UiHandlers.FinishFractalWindowResize = &FinishFractalWindowResize;
    g_FractalDestroyed = &ForgetPendingResize;
    g_UiHandlers.GetRegistryDword = [](const char* subKey, const char* name, DWORD* value) {
        return g_App->GetRegistryDword(subKey, name, value);
    };
    g_UiHandlers.SetRegistryDword = [](const char* subKey, const char* name, DWORD value) {
        return g_App->SetRegistryDword(subKey, name, value);
    };
    g_UiHandlers.ButtonClicked = &UR_ButtonClicked;
    g_UiHandlers.ListBoxSelected = &UR_ListBoxSelected;
    g_UiHandlers.MessageLineClicked = &MessageLineClicked;
    g_UiHandlers.HandlePopup = &UR_HandlePopup;
    // A bound row's control: the binder stores, records and commits.
    g_UiHandlers.EditBoundControl = &EditBoundControl;
    g_UiHandlers.HandleEntryChanged = [](PControl* control, int source, int id, const EntryValue& value, int commit,
                                         int unchanged) {
        // A formula editor that loses the focus hands its text back at
        // once: a click on a tab destroys the page it is on.
        for (int kind = 0; kind < 4; kind++)
            if (id == CompilerEditorId(kind)) {
                TakeFormulaEditorText(CompilerTreeId(kind));
                return;
            }
        HandleEntryChanged(id, commit, unchanged, &value);
    };
    g_UiHandlers.RenameListItem = &RenameListRow;
    // A frame of the running animation has been calculated.
    // The controls' own behaviour: slider positions to values, the
    // owner-drawn buttons, rules and list rows.
    g_UiHandlers.OnSliderStep = &CameraSliderStep;
    g_UiHandlers.OnSliderTrack = &CameraSliderTrack;
    g_UiHandlers.NumberFieldCommitted = &CameraFieldCommitted;
    g_UiHandlers.ShowControlHint = &ShowControlHint;
    g_UiHandlers.ShowWindowHelp = &ShowWindowHelp;
    g_UiHandlers.ShowHelpALink = [](const char* keywords) { ShowHelpALink(keywords); };
    g_UiHandlers.ShowHelpPage = [](const char* path) { ShowHelpPage(path); };
    BindControlEventWindows();
    BindZoomDisplay();
    BindActivationAndHelp();
    BindMenuStates();
    BindTaskAndListingWindows();
    BindWidgetCallbacks();
    BindToolWindowHandlers();
    BindToolbarListings();
    BindEditingHandlers();
    BindFractalWindows();
    BindPositionView();
    BindPresetMenus();
    BindPresetPalettes();
    BindRenderJobWindows();
    BindDownloadPresetFolderWindows();
    BindFormulaWindows();
    BindWorkerMessages();
    BindPaletteNotices();
    BindToolWindowGlue();
    g_DrawFractalWindowImage = &DrawFractalWindowImage;
}
