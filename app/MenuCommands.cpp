// The routines behind the menu commands (the rows are app/MenuCommandList.h),
// each handed its row's parameter.
// Each acts on the current fractal, or on its base fractal where a layer
// stands for the layered fractal that holds it, and does nothing without
// one; the owners of the actions report their own failures.
#include "app/MenuCommands.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "fractals/lsystem/LSystemCalculator.h"
#include "app/Application.h"
#include "app/ControlEvents.h"
#include "app/CurveEvents.h"
#include "app/Export3DCommand.h"
#include "app/FractalClipboard.h"
#include "app/FractalMouse.h"
#include "app/FractalWindowOps.h"
#include "app/Help.h"
#include "app/ImageCommands.h"
#include "app/LoadCommands.h"
#include "app/MainInit.h"
#include "app/MenuStates.h"
#include "app/PaletteCommands.h"
#include "app/PositionViewDialog.h"
#include "app/PresetPalettes.h"
#include "calc/colour/PaletteEditor.h"
#include "app/Printing.h"
#include "app/Shutdown.h"
#include "app/SplashDialog.h"
#include "animation/CurrentAnimation.h"
#include "document/FractalKinds.h"
#include "document/FractalTask.h"
#include "calc/task/TaskBuffers.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalThreads.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "files/entry/EntryReader.h"
#include "files/entry/EntryWriter.h"
#include "files/ParameterLoad.h"
#include "files/settings/Settings.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/StatusHint.h"
#include "toolwindows/AlphaChannelContents.h"
#include "toolwindows/AlphaChannelWindow.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/FormulaFileRequester.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FileDialog.h"
#include "ui/FormulaEditor.h"
#include "ui/FrameWindow.h"
#include "ui/MessageBox.h"
#include "ui/TextFields.h"
#include "ui/TextInputDialog.h"
#include "ui/TreeView.h"
#include "ui/Toolkit.h"
#include "ui/WindowProcs.h"
#include "ui/DockContainer.h"
#include "view3d/PositionView.h"

namespace {

HWND FocusedFormulaEditor();

// How long the hint of a box zoom without a box stays (status-timer ticks
// of 100 ms).
const int kBoxHintTicks = 50;

// A copy that did not reach the clipboard says so: otherwise the user
// pastes whatever the clipboard held before.
const char kCopyFailedTitle[] = "Copy Fractal";
const char kCopyFailedText[] =
    "The fractal could not be copied to the clipboard. Another program may be holding the clipboard open: "
    "try again.";
// Paste Layer with no layered fractal to take the layer: the item stays
// enabled for the clipboard's fractal, so the choice is answered aloud.
const char kPasteLayerTitle[] = "Paste Layer";
const char kNoLayeredFractalText[] =
    "The current fractal has no layers: Paste Layer adds the fractal in the clipboard as a layer of a layered "
    "fractal. Choose a layered fractal or one of its layers first, or use Paste Fractal.";

// The fractal of the window, an entry of its folder of its own: the
// commands on the whole fractal (undo, the calculation, revert, duplicate,
// save, delete, copy, export, print) act on it also when the current layer
// lies in a layered fractal that is a layer itself.
Fractal* Whole()
{
    return GetBaseFractal(CurrentFractal());
}

// The whole fractal when it has a calculation (and so a window to draw in).
Fractal* WholeWithTask()
{
    Fractal* f = Whole();
    return f != nullptr && f->task != nullptr ? f : nullptr;
}

HWND MdiClient()
{
    return g_App != nullptr && g_App->mainFrame != nullptr ? g_App->mainFrame->mdiClient : NULL;
}

void LoadFiles(int)
{
    LoadParameterFiles();
}

void ExitProgram(int)
{
    ConfirmExit();
}

void UndoOrRedo(int redo)
{
    if (HWND field = FocusedTextField()) {
        EditTextField(field, redo ? TEXT_REDO : TEXT_UNDO);
        return;
    }
    if (Fractal* base = Whole())
        DoUndo(base, redo != 0);
}

void MakeProportional(int)
{
    if (Fractal* f = CurrentFractal()) {
        f->AdjustAspectRatio();
        f->CommitAndRecalculate(0, "Proportional");
        SelectFractal(f, true);
    }
}

void SaveConfiguration(int)
{
    SaveSettings("Spiralix.cfg");
}

void ToggleAutoSave(int)
{
    AutoSave = !AutoSave;
}

// A box over the middle half of the window, where the user then pulls
// its handles.
void StartBox(Fractal* f)
{
    const int w = f->header->Width, h = f->header->Height;
    ShowBox(f, {w / 4, w - 1 - w / 4, h - 1 - h / 4, h / 4});
}

void SelectCentre(int)
{
    if (Fractal* f = WholeWithTask())
        StartBox(f);
}

void SelectAll(int)
{
    Fractal* f = WholeWithTask();
    if (f == nullptr)
        return;
    int width = f->header->Width, height = f->header->Height;
    if (f->task->window != nullptr && f->task->window->hwnd != NULL)
        f->task->window->GetSize(&width, &height, true);
    ShowBox(f, {0, width - 1, height - 1, 0});
}

void Deselect(int)
{
    if (Fractal* f = WholeWithTask())
        f->RemoveSelectionBox();
}

void BoxZoom(int in)
{
    Fractal* f = WholeWithTask();
    if (f == nullptr)
        return;
    if (HasBox(f->task)) {
        f->ZoomToBox(in ? 1 : 0);
        f->RemoveSelectionBox();
        return;
    }
    StartBox(f);
    SetStatusHint(in ? "Define the area to zoom in and choose 'Boxzoom in'"
                     : "Define the area to zoom out and choose 'Boxzoom out'",
                  kBoxHintTicks);
}

// The parameters' command opens the window of the current fractal's type.
void ToggleWindow(int window)
{
    if (window == WID_CURRENT_PARAMETERS) {
        Fractal* f = CurrentFractal();
        window = f != nullptr ? ParameterWindowOfType(f->header->Type) : 0;
    }
    if (window != 0)
        ToggleToolWindow(window);
}


void TileWindows(int)
{
    if (HWND client = MdiClient()) {
        SendMessageA(client, WM_MDITILE, MDITILE_VERTICAL, 0);
        SelectActiveWindowFractal();
    }
}

// Steps each shown fractal window one caption down and right of the one
// below it, keeping every size (a new size would mean a new calculation);
// the active window ends on top.
void CascadeWindows(int)
{
    HWND client = MdiClient();
    if (client == NULL)
        return;
    HWND active = (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0);
    if (active != NULL && IsZoomed(active))
        SendMessageA(client, WM_MDIRESTORE, (WPARAM)active, 0);
    HWND windows[256];
    int count = 0;
    for (HWND w = GetWindow(client, GW_CHILD); w != NULL && count < 256; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w) && !IsIconic(w) && GetWindow(w, GW_OWNER) == NULL)
            windows[count++] = w;
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    for (int i = 0; i < count; i++) {
        const int place = count - 1 - i;  // the topmost window goes last
        SetWindowPos(windows[i], NULL, place * step, place * step, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SelectActiveWindowFractal();
}

void Duplicate(int)
{
    if (Fractal* base = Whole())
        DuplicateFractal(base);
}

void StopCalculation(int)
{
    if (Fractal* base = Whole())
        base->StopWithLayers();
}

void ResumeCalculation(int)
{
    if (Fractal* base = Whole())
        base->CalculateAllPasses();
}

void Recalculate(int)
{
    if (Fractal* base = Whole())
        base->RecalculateWithLayers();
}

void Redraw(int)
{
    Fractal* base = Whole();
    if (base == nullptr)
        return;
    ForEachFractalOfTree(base, [](Fractal* f) { f->Recolour(); });
}

void SetColourDepth(int depth)
{
    if (Fractal* f = CurrentFractal())
        f->SetColorDepth(depth);
}

// Turns the height-field view of the current fractal on (its buffers,
// then the view drawn from the image it has) or off (the flat image
// again). Types without a height field keep their state: the menu item is
// greyed for them.
void Toggle3DTransform(int)
{
    Fractal* f = CurrentFractal();
    if (f == nullptr || f->task == nullptr)
        return;
    if (!KindOf(f).heightField)
        return;
    if (!f->header->Dims) {
        f->header->Dims = 1;
        if (Allocate3DBuffers(f, f->header->Width, f->header->Height) != 0) {
            Free3DBuffers(f);
            f->header->Dims = 0;
            PMessageBox(MB_STYLE_ERROR).Show("Creating 3D image", NoMemoryText);
        } else {
            f->Redraw3D();
        }
    } else {
        f->StopWithLayers();
        Free3DBuffers(f);
        f->header->Dims = 0;
        f->Recolour();
    }
    UpdateToolWindow(WID_DIMS);
}

// The formula editor of the compiler window that has the focus, if any:
// the editor commands and Ctrl+C/V/Z/Y then act on its text.
HWND FocusedFormulaEditor()
{
    HWND focus = GetFocus();
    if (focus == NULL)
        return NULL;
    PTypedObject* object = WindowObject(focus);
    if (object == nullptr || object->typeId != CT_FORMULAEDITOR)
        return NULL;
    PFrameWindow* owner = static_cast<PControl*>(object)->GetOwner();
    return owner != nullptr && owner->windowId == WID_COMPILER ? focus : NULL;
}

}  // namespace

HWND FocusedTextField()
{
    HWND focus = GetFocus();
    const TextFieldKind kind = TextFieldOf(focus);
    if (kind == TEXT_FIELD_FORMULA_EDITOR ? focus != FocusedFormulaEditor() : kind == TEXT_FIELD_NONE)
        return NULL;
    return focus;
}

namespace {

// The name types give their new fractals (made unique in the folder).
const char* NewFractalName(int type)
{
    return KindOf(type).name;
}

void NewFractal(int type)
{
    Fractal* fractal = new Fractal(type, 0);
    FractalFolder* folder = FolderForNewFractals();
    fractal->SetName(NewFractalName(type));
    folder->AddFractal(fractal, false);
    fractal->Rename(NewFractalName(type), true);
    g_NewFractalFolder = folder;
    folder->UpdateListings();
    FitViewOnNextCalculation(fractal);
    // The window paints at once and the tool windows follow the new fractal
    // before its calculation starts: a running calculation's drawing and
    // progress reports compete with the main thread for the window system,
    // and the window showed what lay behind it, the tool windows the
    // previous fractal, for about as long as the calculation took.
    PictureToTask(fractal, 1, 1, 1, 0, 1, 1);
    if (fractal->task != NULL && fractal->task->window != NULL)
        UpdateWindow(fractal->task->window->hwnd);
    SelectFractal(fractal, true);
    if (g_App != NULL && g_App->mainFrame != NULL)
        RedrawWindow(g_App->mainFrame->hwnd, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (fractal->task != NULL) {
        fractal->ApplyPalette();
        fractal->Recalculate();
    }
}

void NewLayer(int type)
{
    Fractal* base = LayerListOwner();
    if (base == nullptr || LayersOf(base) == nullptr)
        return;
    Fractal* fractal = new Fractal(type, 0);
    fractal->SetName(NewFractalName(type));
    FitViewOnNextCalculation(fractal);
    if (AddLayer(base, fractal, true, true) == nullptr) {
        delete fractal;
        return;
    }
    base->CommitAndRecalculate(0, "Layer added");
    SelectFractal(base, false);
}

void ResetLayer(int)
{
    if (Fractal* f = CurrentFractal()) {
        f->ResetTypeParameters();
        FitViewOnNextCalculation(f);
        f->CommitAndRecalculate(0, "Layer Reset");
        SelectFractal(f, true);
    }
}

void ResetFractal(int)
{
    Fractal* base = Whole();
    if (base == nullptr)
        return;
    // Every plain fractal of the tree gets its type's defaults; a layered
    // one, the whole fractal or a layer at any depth, keeps its block,
    // which holds its own layers. Reset shows what a new fractal of the
    // type shows: the view fits the window as it is now, not the one of
    // the defaults' shape. The tree restarts as one, so that no layer
    // keeps its old picture under a composition of the new ones.
    const bool layered = LayersOf(base) != nullptr;
    ChangeView(base, VIEW_WHOLE_TREE, VIEW_RECALCULATE, layered ? "Complete Reset" : "Reset",
               [](Fractal* f, int, int) {
                   if (LayersOf(f) != nullptr)
                       return;
                   f->ResetTypeParameters();
                   FitViewOnNextCalculation(f);
               });
    // Selected by force, as after an undo: it is the current one already,
    // and its pages must show the values the reset gave (the Area page
    // kept the zoomed corners).
    SelectFractal(base, true);
}

// The base fractal as it was last loaded or saved: a fractal read from
// that entry takes its place in the folder (with its layers) and its
// window opens where the old one was.
void RevertAll(int)
{
    Fractal* base = Whole();
    if (base == nullptr || base->keptEntryText == nullptr || base->folder == nullptr)
        return;
    std::string text = base->keptEntryText;
    text.append(20, '\0');
    Fractal* fresh = new Fractal();
    if (ReadParameterEntry(fresh, &text[0], nullptr, false, -1, 0) == nullptr) {
        delete fresh;
        return;
    }
    fresh->SetName(base->name);
    fresh->keptEntryText = _strdup(base->keptEntryText);
    FractalFolder* folder = base->folder;
    PFrameWindow* window = base->task != nullptr ? base->task->window : nullptr;
    int x = -1, y = -1;
    if (window != nullptr && window->hwnd != NULL)
        window->GetPosition(&x, &y, false);
    folder->InsertFractalAfter(fresh, base);
    PlaceLayerFractals(fresh);
    DeleteFractal(base, false, false);
    folder->UpdateListings();
    if (window != nullptr) {
        PictureToTask(fresh, 0, 1, 1, 0, 1, 1);
        if (x >= 0 && fresh->task != nullptr && fresh->task->window != nullptr)
            fresh->task->window->Move(x, y);
    }
    SelectFractal(fresh, true);
}

void ToggleScrollbars(int)
{
    // A step of its own, as from the Fractal Size window: an undo past it
    // gives the window its bars back or takes them away, and the undo of a
    // later zoom keeps them.
    if (Fractal* f = CurrentFractal()) {
        f->SetScrollbarMode(f->header->Scrollbar ? 0 : 1);
        AddUndoStep(f, "Size changed");
    }
}

// The current fractal (a layer itself for the layer commands); the
// editor's copy outside a formula editor copies the whole fractal. Ctrl+C
// and the editor's copy take a focused field's selection instead.
void CopyFractal(int source)
{
    HWND field = source != COPY_CURRENT ? FocusedTextField() : NULL;
    if (field != NULL) {
        EditTextField(field, TEXT_COPY);
        return;
    }
    if (CurrentFractal() != nullptr && !CopyFractalToClipboard(source == COPY_EDITOR ? Whole() : CurrentFractal()))
        PMessageBox(MB_STYLE_ERROR).Show(kCopyFailedTitle, kCopyFailedText);
}

// Ctrl+V and the editor's paste put the clipboard's text into a focused
// field, and elsewhere paste a fractal; Paste Fractal and Paste Layer act
// on the fractal whatever has the focus, as their names say.
void PasteFractal(int target)
{
    if (target == PASTE_FIELD_OR_FRACTAL) {
        if (HWND field = FocusedTextField()) {
            EditTextField(field, TEXT_PASTE);
            return;
        }
        target = PASTE_FRACTAL;
    }
    if (target == PASTE_LAYER) {
        Fractal* base = LayerListOwner();
        if (base != nullptr && LayersOf(base) != nullptr)
            PasteFractalFromClipboard(base);
        else if (CurrentFractal() != nullptr)
            PMessageBox(MB_STYLE_INFO).Show(kPasteLayerTitle, kNoLayeredFractalText);
        return;
    }
    PasteFractalFromClipboard(nullptr);
}

void EditorCut(int)
{
    if (HWND editor = FocusedFormulaEditor())
        SendMessageA(editor, WM_CUT, 0, 0);
}

void EditorSelectAll(int)
{
    if (HWND editor = FocusedFormulaEditor())
        SendMessageA(editor, EM_SETSEL, 0, -1);
}

// Find and Find Next in the focused editor (its own keys are Ctrl+F and F3).
void EditorFind(int ask)
{
    HWND focused = FocusedFormulaEditor();
    if (focused == NULL)
        return;
    PFormulaEditor* editor = static_cast<PFormulaEditor*>(WindowObject(focused));
    if (ask)
        editor->AskAndFind();
    else
        editor->FindNext();
}

// The formula editors' view settings, kept under "Properties".
void WriteProperty(const char* name, int value)
{
    if (g_App != nullptr)
        g_App->SetRegistryDword("Properties", name, (DWORD)value);
}

void EditorZoom(int step)
{
    CompilerFontZoom += step;
    WriteProperty("CompilerFontZoom", CompilerFontZoom);
    ApplyFormulaEditorSettings();
}

// Arrow, Plus/Minus, Circle Tree and Box Tree are the styles 1 to 4.
void SetFoldingStyle(int style)
{
    FoldingStyle = style;
    WriteProperty("FoldingStyle", FoldingStyle);
    ApplyFormulaEditorSettings();
}

void ToggleLineNumbers(int)
{
    ShowLineNumbers = !ShowLineNumbers;
    WriteProperty("showLineNumbers", ShowLineNumbers);
    ApplyFormulaEditorSettings();
}

// A new folder holds nothing to save yet: it carries no modified mark, so
// the tree shows none and the exit asks nothing until something is put in.
FractalFolder* NewEmptyFolder(const char* name, int kind)
{
    FractalFolder* folder = new FractalFolder(ProjectFolder, name, kind, true, true);
    folder->int2 = 0;
    folder->UpdateListings();
    SetCurrentFolder(folder);
    return folder;
}

void NewProject(int)
{
    NewEmptyFolder("Change me", FOLDER_PARAMETERS);
}

void NewAnimation(int)
{
    FractalFolder* folder = NewEmptyFolder("Animation", FOLDER_ANIMATION);
    // The new animation is the one the Animation window edits.
    SelectAnimationFolder(folder);
    OpenToolWindow(WID_ANIM);
}

// The parameter file the user picks to save into (the save requester,
// offering parameter files first); false when cancelled. The folder saved
// into is where the load requesters start next: a file just saved is
// found at once.
bool PickParameterFile(const char* title, const char* folder, const char* name, bool confirm, char* path, int size)
{
    FileDialog& requester = g_FileRequesters[FR_SAVE_PARAMETERS];
    requester.SetTitle(title);
    requester.SetInitialDir(folder[0] != 0 ? folder : ProjectFolder);
    requester.SetFileName(name);
    requester.SetFilter("Parameter files (*.par)\0*.par\0All files (*.*)\0*.*\0");
    requester.request.lpstrDefExt = "par";
    requester.request.nFilterIndex = 1;
    if (!requester.Show(confirm) || requester.GetPath(path, 0, size) == nullptr)
        return false;
    char chosen[MAX_PATH];
    FolderOfPath(path, chosen);
    if (chosen[0] != 0)
        for (FileRequesterKind kind : {FR_PARAMETERS, FR_GENERAL_LOAD, FR_SAVE_PARAMETERS})
            g_FileRequesters[kind].SetInitialDir(chosen);
    return true;
}

// Into a file that may hold entries already: the save asks its own
// questions about the file (append, or replace an entry of the same
// name), so the requester asks none. It starts where the load requesters
// do.
void SaveFractal(int)
{
    Fractal* base = Whole();
    const FileDialog& load = g_FileRequesters[FR_PARAMETERS];
    char path[MAX_PATH] = "";
    if (base != nullptr && PickParameterFile("Please select a parameter file to save the fractal in...",
                                             load.initialDir, "", false, path, sizeof(path)))
        SaveFractalToParameterFile(base, path);
}

// A new file: it starts as the folder's own file, in the folder's place
// under the folder's name, and replacing a file is asked about.
void SaveFolder(int)
{
    FractalFolder* folder = CurrentFolder;
    if (folder == nullptr)
        return;
    char place[sizeof folder->path] = "", path[MAX_PATH] = "";
    FolderOfPath(folder->path, place);
    if (PickParameterFile("Please specify a name for the parameter file to save the fractals in...", place,
                          folder->name, true, path, sizeof(path)))
        SaveFolderAsParameterFile(folder, path);
}

void DeleteCurrentFolder(int)
{
    if (CurrentFolder != nullptr)
        DeleteFolder(CurrentFolder, true, false);
}

void DeleteCurrentFractal(int)
{
    Fractal* base = Whole();
    if (base != nullptr && base->folder != nullptr)
        base->folder->DeleteEntry(base, true, true);
}

// The name the user types in the text input, cut to a name's 63
// characters; false when cancelled or empty.
bool AskName(const char* title, const char* line2, const char* current, char* name)
{
    if (g_TextInputDialog.Run(title, "Please change the name of the", line2, current) != 0 ||
        g_TextInputDialog.result == nullptr || g_TextInputDialog.result[0] == '\0')
        return false;
    lstrcpynA(name, g_TextInputDialog.result, ListNode::NODE_NAME_SIZE);
    return true;
}

void RenameFolder(int)
{
    FractalFolder* folder = CurrentFolder;
    char name[ListNode::NODE_NAME_SIZE];
    if (folder == nullptr || !AskName("Change name of folder", "folder below:", folder->name, name))
        return;
    folder->SetName(name);
    char unique[ListNode::NODE_NAME_SIZE * 2];
    FolderList.MakeUniqueName(name, unique, true);
    unique[ListNode::NODE_NAME_MAX] = '\0';
    folder->SetName(unique);
    folder->UpdateListings();
}

void RenameFractal(int)
{
    Fractal* f = CurrentFractal();
    char name[ListNode::NODE_NAME_SIZE];
    if (f != nullptr && AskName("Change name of fractal", "fractal below:", f->name, name)) {
        f->Rename(name, true);
        if (f->folder != nullptr)
            f->folder->UpdateListings();
    }
}

void DuplicateFolder(int)
{
    FractalFolder* source = CurrentFolder;
    if (source == nullptr)
        return;
    char name[ListNode::NODE_NAME_SIZE * 2];
    snprintf(name, sizeof(name), "Copy of %s", source->name);
    name[ListNode::NODE_NAME_MAX] = '\0';
    std::string directory = source->path;
    directory.erase(directory.find_last_of('\\') == std::string::npos ? 0 : directory.find_last_of('\\'));
    FractalFolder* copy = new FractalFolder(directory.c_str(), name, source->Kind(), true, true);
    for (ListNode* n = source->fractals.GetHead(); n; n = n->next) {
        Fractal* f = static_cast<Fractal*>(n);
        if (f->baseFractal != nullptr)
            continue;  // layers come along with their layered fractal
        Fractal* twin = new Fractal(*f);
        copy->AddFractal(twin, false);
        PlaceLayerFractals(twin);
    }
    copy->UpdateListings();
    SetCurrentFolder(copy);
}

// The switches of the selected layer; each takes effect in the merged
// image at once.
void ToggleLayerSwitch(int which)
{
    Fractal* base = LayerListOwner();
    Layer* layer = SelectedLayerOf(base);
    if (layer == nullptr)
        return;
    switch (which) {
    case LAYER_VISIBLE:
        layer->visible = !layer->visible;
        base->Recolour();
        break;
    case LAYER_MASK:
        layer->mask = !layer->mask;
        base->CommitAndRecolour(0, "Change mask state");
        UpdateToolWindow(WID_LAYERPROP);
        break;
    case LAYER_SHOW_WINDOW:
        layer->windowShown = !layer->windowShown;
        if (layer->fractal != nullptr && layer->fractal->task != nullptr && layer->fractal->task->window != nullptr &&
            layer->fractal->task->window->hwnd != NULL)
            ShowWindow(layer->fractal->task->window->hwnd, layer->windowShown ? SW_SHOW : SW_HIDE);
        break;
    case LAYER_AUTO_UPDATE:
        layer->autoUpdate = !layer->autoUpdate;
        break;
    case LAYER_AUTO_ZOOM:
        layer->autoZoom = !layer->autoZoom;
        break;
    case LAYER_ALPHA:
        layer->usesAlpha = !layer->usesAlpha;
        if (layer->fractal != nullptr)
            base->RecalculateLayer(layer->fractal);
        break;
    }
}

void ShowAbout(int)
{
    char text[600];
    snprintf(text, sizeof(text),
             "Spiralix V%d.%d Revision %d - compiled on %s\n\nSpiralix draws fractals of many kinds: escape-time "
             "fractals, quaternions, attractors, IFS and L-systems, plasmas and layered fractals.\n\nHave fun "
             "exploring the fractal worlds!",
             SPIRALIX_VERSION_MAJOR, SPIRALIX_VERSION_MINOR, SPIRALIX_VERSION_BUILD, "Feb 20 2011");
    g_InfoBox.Show("About Spiralix...", text);
}

void ShowInformation(int)
{
    g_SplashDialog.Run(SPLASH_INFORMATION);
}

void HelpCommand(int page)
{
    if (page == HELP_PAGE_CONTENTS)
        ShowHelpTopic("Getting Started");
    else if (page == HELP_PAGE_KEYS)
        ShowHelpTopic("Keys help");
    else
        ShowHelpContents();
}

void Export3D(int)
{
    Export3DCommand(CurrentFractal());
}

void ClearMessages(int)
{
    DeleteAllMessages();
    RefreshMessageList(false);
}

void ExportImage(int)
{
    Fractal* f = Whole();
    if (f == nullptr)
        return;
    if (f->task == nullptr || f->task->calculationState == CS_NONE) {
        g_InfoBox.Show("Information",
                       "In order to save an image of a fractal you need to render\nthe fractal. After having rendered "
                       "it you can save an\nimage in PNG, JPG oder BMP format.");
        return;
    }
    SaveFractalImage(f);
}

void PrintCurrent(int)
{
    PrintFractal(Whole());
}

void PageSetup(int)
{
    ShowPageSetup();
}

void ImportImage(int)
{
    LoadFractalImage(nullptr, nullptr);
}

void GradientCommand(int action)
{
    if (action == PALETTE_MENU_CHOOSE_PRESET)
        OpenPresetPalettes();
    else
        HandleGradientMenuCommand(action);
}

void AlphaCommand(int action)
{
    HandleAlphaMenuCommand(OpenAlphaChannelViews(), CurrentFractal(), action);
}

// The layer list's and the formula window's commands that their windows'
// buttons carry out as well: the menu presses the button, as a click does.
void PressWindowButton(int button)
{
    g_UiHandlers.ButtonClicked(button);
}

void ImportFormulas(int)
{
    SelectFormulaFiles(false);
}

void PositionViewCommand(int close)
{
    if (close)
        ClosePositionView();
    else if (g_PositionView.open)
        g_PositionView.Paint();
}

// Attach puts the container into the main frame, Detach makes it float;
// either does nothing when the container is so already (floating it again
// would move it).
void AttachContainer(int attach)
{
    if (g_DockContainer != nullptr && g_DockContainer->attached != (attach != 0))
        g_DockContainer->SetAttached(attach != 0);
}

void MarkFractalTree(int mark)
{
    PControl* tree = g_FractalTreeMain.tree;
    if (tree != nullptr && tree->typeId == CT_TREEVIEW)
        static_cast<PTreeView*>(tree)->MarkAllItems(static_cast<PTreeView::MarkChange>(mark));
}

struct MenuCommand {
    int id;
    void (*run)(int parameter);  // null: an item that only shows its hint
    int parameter;
    MenuItemState (*state)(int parameter);
    const char* hint;
    int item;  // a key's item, whose state it follows outside a text field; 0 for the others
};

const MenuCommand kMenuCommands[] = {
#define MENU_COMMAND(name, id, routine, parameter, state, hint) {id, &routine, parameter, state, hint, 0},
#define MENU_ITEM(name, id, hint) {id, nullptr, 0, nullptr, hint, 0},
#define MENU_KEY(name, id, routine, parameter, item) {id, &routine, parameter, nullptr, nullptr, item},
#include "app/MenuCommandList.h"
#undef MENU_COMMAND
#undef MENU_ITEM
#undef MENU_KEY
};

const MenuCommand* FindMenuCommand(int id)
{
    for (const MenuCommand& command : kMenuCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

// Gives the item at position the state of its command.
void ApplyItemState(HMENU menu, int position, const MenuItemState& state)
{
    if (!state.text.empty()) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<char*>(state.text.c_str());
        SetMenuItemInfoA(menu, position, TRUE, &info);
    }
    EnableMenuItem(menu, position, MF_BYPOSITION | (state.grayed ? MF_GRAYED : MF_ENABLED));
    if (state.radio && state.checked)
        CheckMenuRadioItem(menu, position, position, position, MF_BYPOSITION);
    else
        CheckMenuItem(menu, position, MF_BYPOSITION | (state.checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

void HandleMenuCommand(int id)
{
    const MenuCommand* command = FindMenuCommand(id);
    if (command == nullptr || command->run == nullptr)
        return;
    if (command->item != 0 && FocusedTextField() == NULL && MenuCommandState(command->item).grayed)
        return;
    command->run(command->parameter);
}

int MenuItemOfKey(int id)
{
    const MenuCommand* command = FindMenuCommand(id);
    return command != nullptr && command->item != 0 ? command->item : id;
}

bool IsMenuCommandKnown(int id)
{
    const MenuCommand* command = FindMenuCommand(id);
    return command != nullptr && command->run != nullptr;
}

// The new-layer commands of the Layers menu (a popup of the context
// menus), offered again by the layer window's Add Layer under the menu's
// own labels; the chosen one reaches the main frame as the menu's would.
void OfferNewLayers(int x, int y)
{
    std::vector<std::string> labels;
    std::vector<MenuItem> items;
    for (const MenuCommand& command : kMenuCommands) {
        if (command.run != &NewLayer)
            continue;
        char label[80] = "";
        if (g_Toolkit.contextMenu != NULL)
            GetMenuStringA(g_Toolkit.contextMenu, (UINT)command.id, label, sizeof label, MF_BYCOMMAND);
        labels.emplace_back(label);
        items.push_back({command.id, nullptr, 0});
    }
    for (size_t i = 0; i < items.size(); i++)
        items[i].text = labels[i].c_str();
    const int chosen = TrackPopupItems(items.data(), (int)items.size(), x, y);
    if (chosen != 0 && g_App != nullptr && g_App->mainFrame != nullptr)
        PostMessageA(g_App->mainFrame->hwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

MenuItemState MenuCommandState(int id)
{
    const MenuCommand* command = FindMenuCommand(id);
    return command != nullptr && command->state != nullptr ? command->state(command->parameter) : MenuItemState();
}

const char* MenuCommandHint(int id)
{
    const MenuCommand* command = FindMenuCommand(id);
    return command != nullptr && command->hint != nullptr ? command->hint : "";
}

void ApplyMenuStates(HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; position++) {
        const MenuCommand* command = FindMenuCommand((int)GetMenuItemID(menu, position));
        if (command != nullptr && command->state != nullptr)
            ApplyItemState(menu, position, command->state(command->parameter));
    }
}
