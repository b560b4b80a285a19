// The load commands of the File menu. The chosen files are read on a worker
// thread while the main thread runs the modal progress dialog; the worker
// makes no document object itself: it queues each file it has read and the
// main thread turns it into a listed folder (the window toolkit and the
// listings are the main thread's alone). Images are told by their content,
// never by their names, and open as Import Image opens them: read as text,
// their bytes would make fractals of their own.
#include "app/LoadCommands.h"

#include <windows.h>
#include <string.h>

#include "app/ImageCommands.h"
#include "app/PaletteCommands.h"
#include "document/DocumentHooks.h"
#include "document/FractalTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "files/ParameterLoad.h"
#include "files/image/ImageKind.h"
#include "files/formulafiles/FormulaFiles.h"
#include "files/settings/Settings.h"
#include "foundation/FileUtil.h"
#include "foundation/List.h"
#include "foundation/MessageBox.h"
#include "foundation/Thread.h"
#include "ui/FileDialog.h"
#include "ui/ProgressDialog.h"

Thread* g_LoadWorker = NULL;

namespace {

// Images carry the fractals that made them: both requesters offer them.
#define IMAGE_FILTER "Images with parameters\0*.png;*.jpg;*.jpeg;*.jpe;*.jif\0"

const char kAbortedText[] = "Load was aborted...";
const char kGeneralTitle[] = "Load...";
const char kUnknownExtension[] =
    "You chose a file, whose extension is unknown to Spiralix.\nThis load requester can load files having the "
    "following extensions:\n  *.par\n  *.frm\n  *.png\n  *.map\n  *.ugr\n\nIf you want to load your files, "
    "choose the appropriate command from the menu...";

// The files the parameter worker read without finding an entry: written by
// the worker, said by the command once the worker has ended.
std::vector<std::string> g_filesWithoutEntries;

bool IsImageFile(const char* path)
{
    return ImageKindOfContent(path) != IMAGE_KIND_UNKNOWN;
}

FileDialog& ParameterRequester()
{
    return g_FileRequesters[FR_PARAMETERS];
}

FileDialog& GeneralRequester()
{
    return g_FileRequesters[FR_GENERAL_LOAD];
}

// A load requester opens on its first type (the parameter files, or every
// file the general load takes): the type a load before chose, the images
// say, would hide the parameter files the next load looks for.
void StartWithFirstType(FileDialog& requester)
{
    requester.request.nFilterIndex = 1;
}

std::vector<std::string> ChosenPaths(const FileDialog& requester)
{
    std::vector<std::string> paths;
    char path[MAX_PATH];
    for (int i = 0; requester.GetPath(path, i, sizeof path) != NULL; i++)
        paths.push_back(path);
    return paths;
}

// A loaded folder shows its first fractal as a choice in the fractal box
// does: selected (read from its entry), then opened in a window of its own.
void OpenFirstFractalOfCurrentFolder()
{
    if (CurrentFolder == NULL || CurrentFractal() != NULL)
        return;
    Fractal* first = static_cast<Fractal*>(CurrentFolder->fractals.GetHead());
    if (first == NULL || !SelectFractal(first, true))
        return;
    if (first->task == NULL || first->task->window == NULL)
        g_OpenTask(first, 0, 1, 1, 0, 1, 1);
}

bool EndsWith(const char* name, size_t longerThan, const char* extension)
{
    return strlen(name) > longerThan && EndsWithNoCase(name, extension);
}

// After the parameter worker: the files without an entry are named (one
// box), the first fractal of the current folder is selected, and the
// images among the chosen files are opened with the fractals they carry.
void FinishParameterLoad(const FileDialog& requester)
{
    if (!g_filesWithoutEntries.empty()) {
        std::string text;
        for (const std::string& path : g_filesWithoutEntries)
            text += (text.empty() ? "" : "\n") + ("The file " + path + " holds no fractal entry: it was not loaded.");
        g_filesWithoutEntries.clear();
        PMessageBox(MB_STYLE_ERROR).Show(kGeneralTitle, text.c_str());
    }
    OpenFirstFractalOfCurrentFolder();
    for (const std::string& path : ChosenPaths(requester))
        if (IsImageFile(path.c_str())) {
            std::vector<char> name(path.size() + 1);
            FileNameOfPath(path.c_str(), name.data());
            LoadFractalImage(path.c_str(), name.data());
        }
}

}  // namespace

void RunLoadWorker(unsigned long (*routine)(Thread*), const char* action)
{
    Thread* thread = new Thread(routine, NULL, false, 0);
    g_LoadWorker = thread;
    g_ProgressDialog.SetAction(action);
    thread->Resume();
    int result = g_ProgressDialog.Run();
    if (result == PROGRESS_ABORTED)
        WaitForAbortedWorker(&WorkerCancelState, thread->handle, kAbortedText);
    else if (result != PROGRESS_CLOSED)
        WorkerCancelState = LOAD_ABORT;  // no dialog came up: the worker must not wait for one
    // The worker's last step closes the dialog; let it return before its
    // object goes (the destructor would otherwise cut it short).
    WaitForSingleObject(thread->handle, 5000);
    WorkerCancelState = LOAD_RUN;
    delete thread;
    g_LoadWorker = NULL;
    MakeQueuedParameterFolders();
}

void PrepareLoadRequesters()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    FileDialog& parameters = ParameterRequester();
    parameters.SetFilter("Parameter files\0*.par;*.upr;*.zar\0" IMAGE_FILTER "All files\0*.*\0");
    parameters.SetMode(FD_OPEN_MULTIPLE);
    FileDialog& palettes = g_FileRequesters[FR_PALETTES];
    palettes.SetFilter("Palettes and gradients\0*.map;*.ugr\0All files\0*.*\0");
    palettes.SetMode(FD_OPEN_MULTIPLE);
    if (PaletteFolder[0])
        palettes.SetInitialDir(PaletteFolder);
    FileDialog& general = GeneralRequester();
    general.SetFilter("Spiralix files\0*.par;*.zar;*.upr;*.png;*.jpg;*.jpeg;*.jpe;*.jif;*.map;*.ugr;*.ifs;*.l\0" IMAGE_FILTER
                      "All files\0*.*\0");
    general.SetMode(FD_OPEN_MULTIPLE);
}

bool WaitForLoadDialog(Thread* thread)
{
    // An abort pressed before this worker saw the dialog ends the dialog
    // for good: the request is answered here, or the main thread would
    // wait for ever.
    while (g_ProgressDialog.window == NULL) {
        if (WorkerCancelState != LOAD_RUN) {
            WorkerCancelState = LOAD_RUN;
            return false;
        }
        if (thread->state == THREAD_STATE_STOP)
            return false;
        Sleep(100);
    }
    return true;
}

unsigned long LoadParameterFilesThread(Thread* thread)
{
    FileDialog* requester = &ParameterRequester();
    if (WorkerCancelState == LOAD_FROM_GENERAL_REQUESTER) {
        WorkerCancelState = LOAD_RUN;
        requester = &GeneralRequester();
    }
    if (!WaitForLoadDialog(thread))
        return 0;
    char path[MAX_PATH];
    for (int i = 0; WorkerCancelState == LOAD_RUN && requester->GetPath(path, i, sizeof path) != NULL; i++) {
        if (IsImageFile(path))
            continue;  // the command opens it when the worker is done
        ParameterFileEntries* file = new ParameterFileEntries;
        // A file cut short by an abort keeps the entries read before it.
        if (ReadParameterFile(path, NULL, file)) {
            if (file->entries.empty() && WorkerCancelState == LOAD_RUN)
                g_filesWithoutEntries.push_back(path);
            QueueReadParameterFile(file);
        } else {
            delete file;
        }
    }
    if (WorkerCancelState != LOAD_RUN)
        WorkerCancelState = LOAD_RUN;  // the answer to the abort; the dialog has ended already
    else
        g_ProgressDialog.Close();
    return 0;
}

void LoadParameterFiles()
{
    PrepareLoadRequesters();
    FileDialog& requester = ParameterRequester();
    StartWithFirstType(requester);
    if (!requester.Show(true))
        return;
    requester.RememberChosenFolder();
    WorkerCancelState = LOAD_RUN;
    g_filesWithoutEntries.clear();
    RunLoadWorker(&LoadParameterFilesThread, "Loading parameter files");
    FinishParameterLoad(requester);
    requester.FreeResult();
}

int LoadFileByExtension()
{
    PrepareLoadRequesters();
    FileDialog& requester = GeneralRequester();
    StartWithFirstType(requester);
    if (!requester.Show(true))
        return 0;
    requester.RememberChosenFolder();
    PMessageBox box(MB_STYLE_INFO);
    char name[MAX_PATH], path[MAX_PATH];
    if (requester.GetFileName(name, 0, sizeof name) == NULL || requester.GetPath(path, 0, sizeof path) == NULL) {
        box.Show(kGeneralTitle, "Nothing selected");
        requester.FreeResult();
        return 1;
    }
    // Only the first file decides; the chosen loader gets all. An image is
    // known by its content first, then by its name.
    WorkerCancelState = LOAD_FROM_GENERAL_REQUESTER;
    if (IsImageFile(path) || EndsWith(name, 4, ".png") || ImageKindOfName(name) == IMAGE_KIND_JPEG) {
        WorkerCancelState = LOAD_RUN;
        LoadFractalImage(path, name);
    } else if (EndsWith(name, 4, ".map") || EndsWith(name, 4, ".ugr")) {
        RunLoadWorker(&LoadPalettesThread, "Loading palettes");
    } else if (EndsWith(name, 4, ".ifs")) {
        LoadFormulaFiles(FORMULA_KIND_IFS, ChosenPaths(requester));
    } else if (EndsWith(name, 2, ".l")) {
        LoadFormulaFiles(FORMULA_KIND_LSYSTEM, ChosenPaths(requester));
    } else if (EndsWith(name, 4, ".par") || EndsWith(name, 4, ".zar") || EndsWith(name, 4, ".upr")) {
        g_filesWithoutEntries.clear();
        RunLoadWorker(&LoadParameterFilesThread, "Loading parameter files");
        FinishParameterLoad(requester);
    } else {
        box.Show(kGeneralTitle, kUnknownExtension);
    }
    // A request no worker took must not send the next load to this
    // command's requester.
    WorkerCancelState = LOAD_RUN;
    requester.FreeResult();
    return 1;
}
