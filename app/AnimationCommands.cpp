// Saving and loading animation-data files through the program's
// requesters, and the animation's dialogs bound to the program's windows.
// The load reads on a worker into a folder the main thread made; the main
// thread then lists the keys (the worker never touches a window).
#include "app/AnimationCommands.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "document/Animation.h"
#include "animation/AnimationShell.h"
#include "animation/CurrentAnimation.h"
#include "animation/FrameWriter.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/AnimationData.h"
#include "files/ParameterLoad.h"
#include "files/entry/EntryWriter.h"
#include "files/settings/Settings.h"
#include "formulas/FormulaEdit.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "foundation/Thread.h"
#include "toolwindows/AnimationWindow.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FileDialog.h"
#include "ui/FrameWindow.h"
#include "ui/MessageBox.h"
#include "ui/ProgressDialog.h"
#include "ui/Toolkit.h"

namespace {

FileDialog& DataRequester()
{
    return g_FileRequesters[FR_ANIMATION_DATA];
}

// Animation files first for a save; a load lists every file, as the
// animations saved before had no extension of their own.
const char kAnimationFilter[] = "Animation files (*." ANIMATION_FILE_EXTENSION ")\0*." ANIMATION_FILE_EXTENSION
                                "\0All files (*.*)\0*.*\0";

// The file the animation came from (or was saved into last), in its
// folder and with its extension, so that Enter saves it there again; a
// new animation offers its name with the extension animation files
// carry.
void OfferAnimationFile(FileDialog& requester, const FractalFolder* animation)
{
    const std::string& file = animation->readFile;
    const size_t slash = file.find_last_of("\\/");
    const std::string name = file.empty() ? std::string(animation->AnimName) + "." ANIMATION_FILE_EXTENSION
                                          : file.substr(slash == std::string::npos ? 0 : slash + 1);
    if (slash != std::string::npos)
        requester.SetInitialDir(file.substr(0, slash).c_str());
    requester.SetFileName(name.c_str());
    requester.SetFilter(kAnimationFilter);
    // Another extension, or none, is kept as the file has it.
    const size_t dot = name.find_last_of('.');
    const bool own = dot != std::string::npos && _stricmp(name.c_str() + dot + 1, ANIMATION_FILE_EXTENSION) == 0;
    requester.request.nFilterIndex = own ? 1 : 2;
    requester.request.lpstrDefExt = dot == std::string::npos ? nullptr : ANIMATION_FILE_EXTENSION;
}

// The worker's file and the folder it reads into.
struct LoadJob {
    char directory[MAX_PATH];
    char name[MAX_PATH];
    FractalFolder* folder;
};
LoadJob g_LoadJob;

// An abort before the worker read anything leaves an empty animation
// named after its file: saved over that file, it would empty it.
void NoteLoadAbortedBeforeReading()
{
    std::string path = std::string(g_LoadJob.directory) + "\\" + g_LoadJob.name;
    g_LoadJob.folder->partlyReadFile = path;
    AddFileError(AbortedLoadNote(path, 0, "key", "keys", "", 0).c_str());
}

DWORD LoadAnimationDataThread(Thread* thread)
{
    while (g_ProgressDialog.window == NULL) {
        if (WorkerCancelState || thread->state == THREAD_STATE_STOP) {
            WorkerCancelState = 0;
            NoteLoadAbortedBeforeReading();
            return 0;
        }
        Sleep(100);
    }
    if (WorkerCancelState == 0)
        LoadAnimDataFile(g_LoadJob.directory, g_LoadJob.name, g_LoadJob.folder);
    else
        NoteLoadAbortedBeforeReading();
    if (WorkerCancelState)
        WorkerCancelState = 0;
    else
        g_ProgressDialog.Close();
    return 0;
}

// Keys read on the worker get their places in the listings. The folder
// holds what its file says: nothing of it is changed yet. Its first key is
// the selected one, whose name the window shows, as after a key is added.
void ListKeys(FractalFolder* folder)
{
    std::vector<Fractal*> keys;
    while (ListNode* n = folder->fractals.GetHead()) {
        folder->fractals.Remove(n);
        keys.push_back(static_cast<Fractal*>(n));
    }
    Fractal* behind = nullptr;
    Fractal* base = nullptr;
    for (Fractal* key : keys) {
        if (key->kind == NODE_KIND_LAYER && base) {
            folder->InsertLayerFractal(key, behind, base);
        } else {
            folder->InsertFractalAfter(key, behind);
            base = key;
        }
        behind = key;
    }
    for (Fractal* key : keys)
        FractalModified(key) = 0;
    folder->int2 = 0;
    folder->currentKey = FirstKey(folder->keys);
    folder->UpdateListings();
}

bool ChooseOutput(const Animation*, const char* proposed, char* folder, int folderSize, char* name,
                  int nameSize)
{
    FileDialog& requester = g_FileRequesters[FR_ANIMATION_OUTPUT];
    requester.SetMode(FD_SAVE);
    requester.SetFileName(proposed);
    // The requester starts in the data folder's Anims (set up with the
    // others at start); later outputs go to where the last went.
    if (!requester.Show(true))
        return false;
    bool chosen = requester.GetDirectory(folder, 0, folderSize) != NULL &&
                  requester.GetFileName(name, 0, nameSize) != NULL;
    if (chosen)
        requester.SetInitialDir(folder);
    requester.FreeResult();
    return chosen;
}

void ShowFrame(Fractal* fractal)
{
    fractal->UpdatePalette();
    UpdateToolWindow(WID_PALEDIT);
    UpdateToolWindow(WID_ALPHAWIN);
}

// The codec of a new AVI stream, chosen in the system's dialog over the
// main frame.
bool ChooseCodec(PAVISTREAM stream, AVICOMPRESSOPTIONS* options)
{
    AVICOMPRESSOPTIONS* list[1] = {options};
    HWND owner = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
    // Left to itself the dialog opens at the screen's corner, over the
    // fractal: it comes centred over the frame, as the requesters do.
    FirstDialogCentred centred(owner);
    return AVISaveOptions(owner, ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE, 1, &stream, list) != 0;
}

bool CloseFractalTree()
{
    if (!IsToolWindowOpen(WID_FRACTALTREE))
        return false;
    CloseToolWindow(WID_FRACTALTREE, true);
    return true;
}

}  // namespace

int SaveAnimationData(FractalFolder* animation)
{
    if (!animation)
        return 0;
    FileDialog& requester = DataRequester();
    requester.SetMode(FD_SAVE);
    requester.SetTitle("Please specify a name for the animation data file...");
    OfferAnimationFile(requester, animation);
    if (!requester.Show(true))
        return 0;
    char path[MAX_PATH];
    int written = 0;
    if (requester.GetPath(path, 0, sizeof path) != NULL && !RefusesToWriteOverPartlyReadFile(animation, path))
        written = SaveAnimationDataFile(animation, path) ? 1 : 0;
    if (written)
        animation->readFile = path;
    requester.FreeResult();
    return written;
}

int LoadAnimationData()
{
    FileDialog& requester = DataRequester();
    requester.SetMode(FD_OPEN);
    requester.SetTitle("Loading animation. Choose path...");
    requester.SetFilter(kAnimationFilter);
    requester.request.nFilterIndex = 2;
    requester.request.lpstrDefExt = nullptr;
    if (!requester.Show(true))
        return 0;
    FractalFolder* folder = nullptr;
    if (requester.GetDirectory(g_LoadJob.directory, 0, sizeof g_LoadJob.directory) != NULL &&
        requester.GetFileName(g_LoadJob.name, 0, sizeof g_LoadJob.name) != NULL) {
        folder = new FractalFolder(g_LoadJob.directory, g_LoadJob.name, FOLDER_ANIMATION, true, true);
        g_LoadJob.folder = folder;
        WorkerCancelState = 0;
        Thread* thread = new Thread(&LoadAnimationDataThread, &g_LoadJob, false, 0);
        g_ProgressDialog.SetAction("Loading Animation data");
        thread->Resume();
        if (g_ProgressDialog.Run() == PROGRESS_ABORTED)
            WaitForCancelledWorker(thread->handle);
        WaitForSingleObject(thread->handle, 5000);
        delete thread;
        WorkerCancelState = 0;
        ListKeys(folder);
    }
    requester.FreeResult();
    if (folder)
        SelectAnimationFolder(folder);
    return 1;
}

void BindAnimationShell()
{
    AnimationShell& s = g_AnimationShell;
    s.showKeyName = &ShowAnimationKeyName;
    s.selectTimelineKey = &SelectAnimationTimelineKey;
    s.showSettings = &ShowAnimationSettings;
    s.refreshWindow = [] { RefreshAnimationWindow(nullptr); };
    s.enableButtons = &EnableAnimationButtons;
    s.chooseCodec = &ChooseCodec;
    s.chooseOutput = &ChooseOutput;
    s.showFrame = &ShowFrame;
    s.closeFractalTree = &CloseFractalTree;
    s.openFractalTree = [] { OpenToolWindow(WID_FRACTALTREE); };
    g_AnimationWindowHooks.load = &LoadAnimationData;
    g_AnimationWindowHooks.save = &SaveAnimationData;
}
