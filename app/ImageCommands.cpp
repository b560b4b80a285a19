// The image save and load commands. A load prepares two image fractals
// with hidden windows, one of normal size and one of fixed size with
// scroll bars, since only the reader knows how large the picture is; it
// keeps the one the reader chose. The worker draws the picture into that
// window while the main thread sits in the progress dialog.
#include "app/ImageCommands.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "app/ImageSaveDialogs.h"
#include "app/ControlEvents.h"
#include "app/FractalWindowOps.h"
#include "document/FractalTask.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "files/ParameterLoad.h"
#include "files/image/ImageKind.h"
#include "files/image/ImageLoad.h"
#include "files/image/ImageWorkers.h"
#include "files/image/ImageWrite.h"
#include "files/settings/Settings.h"
#include "foundation/FileUtil.h"
#include "foundation/Thread.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FileDialog.h"
#include "ui/FrameWindow.h"
#include "ui/MessageBox.h"
#include "ui/ProgressDialog.h"
#include "document/FractalKinds.h"

namespace {

const char kSaveTitle[] = "Saving image";
const char kAsk3D[] =
    "3D image available.\nDo you want to save the 3D image of the fractal?\nChoose:\n - 'Yes' to save the 3D "
    "image\n - 'No' to save the 2D image\n - Cancel to abort...";
const char kAnimationSystem[] = "Animation system";
const char kDialogSubsystem[] = "Dialog Subsystem";

FileDialog& OpenRequester()
{
    return g_FileRequesters[FR_IMAGE_FRACTALS];
}

FileDialog& SaveRequester()
{
    return g_FileRequesters[FR_SAVE_IMAGES];
}

std::string Formatted(const char* format, const char* text)
{
    char buffer[MAX_PATH + 300];
    snprintf(buffer, sizeof buffer, format, text);
    return buffer;
}

// Runs the worker behind the progress dialog. An abort is waited for until
// the worker answers it or has ended (it may have passed its last poll).
// True unless aborted.
bool RunImageWorker(unsigned long (*routine)(Thread*), void* data, const char* action, const char* abortText)
{
    WorkerProgress = 0;
    WorkerThread = new Thread(routine, data, false, 0);
    g_ProgressDialog.followedFraction = &WorkerProgress;
    g_ProgressDialog.SetAction(action);
    WorkerThread->Resume();
    int result = g_ProgressDialog.Run();
    if (result == PROGRESS_ABORTED)
        WaitForAbortedWorker(&WorkerCancelState, WorkerThread->handle, abortText);
    else if (result != PROGRESS_CLOSED)
        WorkerCancelState = 1;  // no dialog came up: the worker must not wait for one
    WaitForSingleObject(WorkerThread->handle, INFINITE);
    WorkerCancelState = 0;
    delete WorkerThread;
    WorkerThread = NULL;
    g_ProgressDialog.followedFraction = NULL;
    return result == PROGRESS_CLOSED;
}

// The 3D image a fractal other than a quaternion can offer: finished, in
// the software buffer or the OpenGL renderer's read-back.
bool Has3DImage(const Fractal* fractal)
{
    const FractalTask* task = fractal->task;
    bool image = task->image3D != NULL || (task->renderer != NULL && task->renderer->data != NULL);
    return image && task->calculationState == CS_3D_DONE;
}

Fractal* Pointer(intptr_t value)
{
    return reinterpret_cast<Fractal*>(value);
}

// Both prepared fractals get a hidden window and no calculation.
void OpenHiddenWindow(Fractal* fractal)
{
    fractal->suppressDrawing = 2;
    PictureToTask(fractal, 1, 0, 0, 0, 1, 1);
    fractal->suppressDrawing = 1;
    if (fractal->task != NULL && fractal->task->window != NULL)
        fractal->task->window->Show(false);
    if (fractal->task != NULL)
        fractal->StopCalculation();
}

void PutIntoDefaultFolder(Fractal* first, Fractal* second)
{
    FractalFolder* folder = DefaultParameterFolder;
    if (folder == NULL) {
        folder = new FractalFolder(ProjectFolder, "Unnamed", FOLDER_PARAMETERS, true, true);
        DefaultParameterFolder = folder;
    }
    if (folder != CurrentFolder)
        folder->MakeCurrent(false);
    folder->AddFractal(first, true);
    folder->AddFractal(second, true);
}

// The fractal the image carries opens in its window, as the first of a
// loaded parameter file does; the image is then selected over it.
void OpenCarriedFractal(Fractal* image)
{
    Fractal* carried = image->linkedFractal;
    if (carried == NULL || !SelectFractal(carried, true))
        return;
    if (carried->task == NULL || carried->task->window == NULL)
        g_OpenTask(carried, 0, 1, 1, 0, 1, 1);
}

}  // namespace

void PrepareImageRequesters()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    FileDialog& open = OpenRequester();
    open.SetTitle("Loading fractal image...");
    open.SetFilter("Portable Network Graphics (*.png)\0*.png\0JPEG - JFIF Compliant (*.jpg;*.jpeg;*.jif)\0"
                   "*.jpg;*.jpe;*.jif\0");
    open.SetMode(FD_OPEN);
    open.SetFileName("");
    open.SetInitialDir(PicturePath);
    open.request.nFilterIndex = 1;
    open.request.lpstrDefExt = "jpg";
    FileDialog& save = SaveRequester();
    save.SetTitle("Saving fractal image...");
    save.SetFilter("Portable Network Graphics (*.png)\0*.png\0JPEG - JFIF Compliant (*.jpg;*.jpeg;*.jif)\0"
                   "*.jpg;*.jpe;*.jif\0Windows BMP (*.bmp)\0*.bmp\0");
    save.SetMode(FD_SAVE);
    save.SetInitialDir(PicturePath);
    save.request.nFilterIndex = IMAGE_TYPE_PNG;
    save.request.lpstrDefExt = "jpg";
    AttachImageSaveOptions(save);
}

bool ShowImageSaveError(int code, const char* path)
{
    switch (code) {
    case 1:
        g_ErrorBox.Show(kAnimationSystem,
                        Formatted("Unable to save image/animation frame.\nCould not open file for writing\nFilename: %s",
                                  path)
                            .c_str());
        break;
    case 2:
        g_ErrorBox.Show(kAnimationSystem, "Unable to save image/animation frame.\nCould not write data to file.\n"
                                          "Perhaps not enough bytes free on disk?");
        break;
    case 3:
        g_ErrorBox.Show(kAnimationSystem,
                        "Unable to save image/animation frame.\nUnknown error while creating PNG data structures.\n"
                        "Perhaps too few memory. Please close other applications and try again...");
        break;
    case 4: g_ErrorBox.Show("Error during saving JPEG-image", WorkerText); break;
    default: return false;
    }
    return true;
}

void ShowImageLoadError(int code, const char* name)
{
    switch (code) {
    case 1:
        g_ErrorBox.Show(kDialogSubsystem,
                        Formatted("Unable to open file. Not existant, read protected or something...\nFilename: %s", name)
                            .c_str());
        break;
    case 2: g_ErrorBox.Show(kDialogSubsystem, "Unable to load image.\nCould not read data from file."); break;
    case 3:
        g_ErrorBox.Show(kDialogSubsystem,
                        "Unable to load image data.\nUnknown error while creating PNG data structures.\n"
                        "Perhaps too few memory. Please close other applications and try again...");
        break;
    case 4: g_ErrorBox.Show(kDialogSubsystem, NoMemoryText); break;
    case 5: g_ErrorBox.Show("JPEG Load routine", WorkerText); break;
    default: break;
    }
}

void SaveFractalImage(Fractal* fractal)
{
    if (fractal == NULL || fractal->task == NULL)
        return;
    bool want3D = HasOwnRenderer(fractal);
    if (!want3D && Has3DImage(fractal)) {
        PMessageBox question(MB_STYLE_YESNOCANCEL);
        int answer = question.Show(kSaveTitle, kAsk3D);
        if (answer == IDCANCEL)
            return;
        want3D = answer == IDYES;
    }
    PrepareImageRequesters();
    FileDialog& requester = SaveRequester();
    requester.SetFileName(fractal->name);
    g_ImageSaveFractal = fractal;
    int chosen = requester.Show(true);
    g_ImageSaveFractal = NULL;
    if (!chosen)
        return;
    WorkerCancelState = 0;
    WorkerArg2 = want3D;
    WorkerArg1 = 1;
    SaveImageType = (int)requester.request.nFilterIndex;
    requester.GetPath(WorkerPath, 0, sizeof WorkerPath);
    WorkerErrorCode = 0;
    RunImageWorker(&SaveImageThread, fractal, "Saving fractal image", "Save was aborted...");
    HeldSaveReports::ReportHeld(&WorkerSaveFailures, ShowImageSaveError(WorkerErrorCode, WorkerPath));
    WorkerErrorCode = 0;
    requester.RememberChosenFolder();
    requester.FreeResult();
}

int LoadFractalImage(const char* path, const char* name)
{
    PrepareImageRequesters();
    FileDialog& requester = OpenRequester();
    char fileName[MAX_PATH] = "";
    bool asked = path == NULL;
    if (asked) {
        if (!requester.Show(true))
            return 0;
        requester.GetPath(WorkerPath, 0, sizeof WorkerPath);
        requester.GetFileName(fileName, 0, sizeof fileName);
    } else {
        lstrcpynA(WorkerPath, path, sizeof WorkerPath);
        lstrcpynA(fileName, name != NULL ? name : "", sizeof fileName);
    }
    ImageKind kind = ImageKindOfFile(WorkerPath);
    if (kind == IMAGE_KIND_UNKNOWN) {
        g_ErrorBox.Show(kDialogSubsystem,
                        Formatted("The file %s is not a valid PNG file.\nPNG signature not correct...", WorkerPath).c_str());
        requester.FreeResult();
        return 1;
    }
    FolderNameFromFile(fileName);
    fileName[ListNode::NODE_NAME_MAX] = 0;

    bool treeOpen = IsToolWindowOpen(WID_FRACTALTREE);
    if (treeOpen)
        CloseToolWindow(WID_FRACTALTREE, true);
    // A New goes where it went before: the folders this load makes current
    // (the image's, the one of the fractal it carries) do not take it.
    if (g_NewFractalFolder != NULL || CurrentFolder != NULL)
        g_NewFractalFolder = FolderForNewFractals();
    ImageFractalPair pair;
    MakeImageFractalPair(fileName, &pair);
    for (Fractal* f : {pair.fixedSize, pair.normal})
        f->suppressDrawing = 1;
    PutIntoDefaultFolder(pair.fixedSize, pair.normal);
    OpenHiddenWindow(pair.fixedSize);
    OpenHiddenWindow(pair.normal);

    WorkerCancelState = 0;
    WorkerErrorCode = 0;
    WorkerArg1 = reinterpret_cast<intptr_t>(pair.normal);
    WorkerArg2 = reinterpret_cast<intptr_t>(pair.fixedSize);
    WorkerArg3 = kind;
    bool finished = RunImageWorker(&LoadImageThread, NULL, "Loading fractal image", "Load was aborted...");
    ShowImageLoadError(WorkerErrorCode, fileName);

    Fractal* kept = NULL;
    if (finished && WorkerErrorCode == 0)
        kept = WorkerArg2 != 0 ? Pointer(WorkerArg2) : Pointer(WorkerArg1);
    for (Fractal* f : {pair.normal, pair.fixedSize})
        if (f != kept)
            DeleteFractal(f, false, true);
    if (kept != NULL) {
        // Its twin took the plain name while both stood in the folder.
        kept->Rename(fileName, true);
        OpenCarriedFractal(kept);
        kept->suppressDrawing = 2;
        SelectFractal(kept, true);
        kept->suppressDrawing = 0;
        // The image opens in front, as the active window.
        if (kept->task != NULL && kept->task->window != NULL) {
            kept->task->window->Show(true);
            ActivateFractalWindow(kept);
        }
    }
    WorkerErrorCode = 0;
    if (asked)
        requester.RememberChosenFolder();
    requester.FreeResult();
    if (treeOpen)
        OpenToolWindow(WID_FRACTALTREE);
    return 1;
}
