// The start-up loader thread and its four folder loaders. They only read
// files into the global lists; everything the user sees of them is the
// splash dialog's text and the message list.
#include "app/StartupLoader.h"

#include <stdio.h>
#include <string.h>

#include "app/Application.h"
#include "app/SplashDialog.h"
#include "files/ImageFilterFile.h"
#include "files/PaletteFile.h"
#include "files/ParameterLoad.h"
#include "files/formulafiles/IfsFile.h"
#include "files/formulafiles/LSystemFile.h"
#include "files/renderjob/RenderJob.h"
#include "files/settings/Settings.h"
#include "formulas/FormulaLoader.h"
#include "foundation/FileUtil.h"
#include "foundation/LogFile.h"

namespace {

// Reads the configured folders on a worker thread and reports through the log and the splash text.
// StartupLoaderThread runs a table of four steps; these hand their lists to ForEachFolder, whose
// visitors mostly call Scan once per file pattern, and ScanFolder gets a small adapter or loader
// for the files. WorkerCancelState is tested between steps, folders and patterns, so a stop takes
// hold at the next of these. The code here reads that state but does not change it.
void Log(const char* text)
{
    if (g_App != NULL && g_App->log != NULL)
        g_App->log->Write(text);
}

// ScanFolder calls a plain function without a result.
void LoadLSystem(const char* directory, const char* fileName)
{
    LoadLSystemFile(directory, fileName);
}

void LoadIfs(const char* directory, const char* fileName)
{
    LoadIfsFile(directory, fileName);
}

void LoadImageFilter(const char* directory, const char* fileName)
{
    LoadImageFilterFile(directory, fileName);
}

// Maps and gradients alike: the palette reader tells them by their name.
void LoadPalette(const char* directory, const char* fileName)
{
    LoadPaletteFile(directory, fileName);
}

void Scan(const char* folder, const char* pattern, ScanFileCallback load, const char* progress)
{
    if (WorkerCancelState == 0)
        ScanFolder(folder, pattern, load, progress);
}

void FormulaFilesOf(const char* folder)
{
    Scan(folder, "*.ifs", &LoadIfs, "Loading IFS formula");
    Scan(folder, "*.l", &LoadLSystem, "Loading LSystem formula");
}

void PalettesOf(const char* folder)
{
    // Large enough for the 32 characters of fixed text plus a folder of at most 999 characters
    // from ForEachFolder.
    char text[1100];
    snprintf(text, sizeof(text), "Loading palettes from directory %s", folder);
    g_SplashDialog.SetText(text);
    // The folder's text is already on the splash dialog, so neither pattern passes a progress
    // text.
    Scan(folder, "*.map", &LoadPalette, NULL);
    Scan(folder, "*.ugr", &LoadPalette, NULL);
}

void ParametersOf(const char* folder)
{
    Scan(folder, "*.par", &LoadParameterFile, "Loading parameter file");
    Scan(folder, "*.upr", &LoadParameterFile, "Loading parameter file");
}

void ImageFiltersOf(const char* folder)
{
    Scan(folder, "*.flt", &LoadImageFilter, "Loading Image Filters");
}

}  // namespace

void ForEachFolder(const char* list, void (*visit)(const char* folder))
{
    if (list == NULL)
        return;
    const char* part = list;
    // The list itself is not modified: "C:\A;;D:\B" visits C:\A and D:\B. A visit under way is not
    // interrupted here.
    while (*part != '\0' && WorkerCancelState == 0) {
        const char* end = strchr(part, ';');
        size_t length = end != NULL ? (size_t)(end - part) : strlen(part);
        char folder[1000];
        // Only the copy is cut. The walk goes on from the real separator, so the tail of an
        // overlong part is not taken for another folder.
        size_t kept = length < sizeof(folder) - 1 ? length : sizeof(folder) - 1;
        memcpy(folder, part, kept);
        folder[kept] = '\0';
        if (kept > 0)
            visit(folder);
        if (end == NULL)
            break;
        part = end + 1;
    }
}

void DropOwnFormulaFolder(char* list, const char* dataFolder)
{
    char own[1100];
    snprintf(own, sizeof(own), "%s\\Formulas", dataFolder);
    // Writes into the buffer being read. out never passes part, since each ';' written replaces
    // one already read; memmove allows for the overlap. With data folder C:\D,
    // "C:\X;c:\d\formulas;C:\Y;" becomes "C:\X;C:\Y".
    char* out = list;
    const char* part = list;
    bool first = true;
    while (*part != '\0') {
        const char* end = strchr(part, ';');
        size_t length = end != NULL ? (size_t)(end - part) : strlen(part);
        // Comparing the lengths first keeps elements that merely share a beginning, such as
        // C:\D\Formulas\Sub or C:\D\Form.
        bool drop = length == strlen(own) && _strnicmp(part, own, length) == 0;
        if (!drop && length > 0) {
            if (!first)
                *out++ = ';';
            memmove(out, part, length);
            out += length;
            first = false;
        }
        if (end == NULL)
            break;
        part = end + 1;
    }
    *out = '\0';
}

void LoadRenderJobsAndFormulas()
{
    if (g_App != NULL)
        Scan(g_App->renderJobFolder, "*.dat", &LoadRenderJobFile, "Loading Render Jobs");
    ForEachFolder(FormulaPath, &FormulaFilesOf);
    // Zeroed before the compiler formula folders are scanned, and also when a stop has cut the
    // work above short.
    FractintFileCount = 0;
    UltraFractalFileCount = 0;
    // Shortens the global list itself, so later readers of CompilerFormulaPath no longer find that
    // folder. The null test is needed here because DropOwnFormulaFolder has none, unlike
    // ForEachFolder.
    if (CompilerFormulaPath != NULL && g_App != NULL)
        DropOwnFormulaFolder(CompilerFormulaPath, g_App->dataFolder);
    ForEachFolder(CompilerFormulaPath, &ScanSearchPathFolder);
}

void LoadPaletteFolders()
{
    ForEachFolder(PalettePath, &PalettesOf);
}

void LoadParameterFolders()
{
    ForEachFolder(ProjectPath, &ParametersOf);
}

void LoadImageFilterFolders()
{
    // Filters come from the same list as the IFS and L-system files, so those folders are visited
    // a second time.
    ForEachFolder(FormulaPath, &ImageFiltersOf);
}

unsigned long StartupLoaderThread(Thread* thread)
{
    Log("Subthread: Loading files...");
    struct Step {
        const char* log;
        const char* text;
        void (*load)();
    };
    static const Step kSteps[] = {
        {"Subthread: Reading formula files:", "Reading formula files", &LoadRenderJobsAndFormulas},
        {"Subthread: Reading palette maps", "Reading palette maps", &LoadPaletteFolders},
        {"Subthread: Reading parameter files", "Reading parameter files", &LoadParameterFolders},
        {"Subthread: Reading image filters", "Reading image filters", &LoadImageFilterFolders},
    };
    for (const Step& step : kSteps) {
        // Tested before the log and splash text, so a skipped step is not announced.
        if (WorkerCancelState != 0)
            break;
        Log(step.log);
        g_SplashDialog.SetText(step.text);
        step.load();
    }
    // Also logged after a stop, so this line does not prove that all four steps ran.
    Log("Subthread: Files loaded...");
    // When stopped, the main thread has left the dialog already and clears
    // the stop state itself once this thread has ended.
    if (WorkerCancelState == 0)
        g_SplashDialog.Finish();
    // Finish only posts its message, so Run may return on the main thread before this thread has
    // ended.
    Log("Subthread: End!");
    return 0;
}
