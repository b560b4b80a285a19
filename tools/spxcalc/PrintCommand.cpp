// spxcalc print FILE --entry NAME [--path DIR] [--size WxH] [--margins
// L,T,R,B] [--landscape]: calculates the entry and prints its picture on
// the default printer through the program's print job, margins in
// hundredths of millimetres. Prints "paper=WxH dpi=X,Y target=L,T,R,B"
// (millimetres, the printer's dots per inch, the target rectangle in
// device pixels). Exit 0 printed, 1 no printer or a failing print step,
// 2 bad arguments or entry.
#include <windows.h>
#include <commdlg.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "document/Fractal.h"
#include "foundation/MessageBox.h"
#include "files/print/PrintPage.h"
#include "calc/task/TaskLifecycle.h"
#include "tools/spxcalc/Commands.h"
#include "tools/common/RenderSupport.h"
#include "document/FractalKinds.h"

namespace {

// A failing print step's box goes to standard error: nothing may wait for
// a click here.
int PrintBox(UINT, const char* title, const char* text)
{
    fprintf(stderr, "[box] %s: %s\n", title ? title : "", text ? text : "");
    return IDOK;
}

int Usage()
{
    fprintf(stderr, "usage: spxcalc print FILE --entry NAME [--path DIR] [--size WxH] [--margins L,T,R,B] "
                    "[--landscape]\n");
    return 2;
}

}  // namespace

int RunPrintCommand(int argc, char** argv)
{
    const char *file = nullptr, *entry = nullptr, *path = nullptr;
    int width = 0, height = 0;
    RECT margins = {0, 0, 0, 0};
    bool landscape = false;
    for (int i = 0; i < argc; i++) {
        const char* a = argv[i];
        bool hasValue = i + 1 < argc;
        if (strcmp(a, "--landscape") == 0)
            landscape = true;
        else if (strcmp(a, "--entry") == 0 && hasValue)
            entry = argv[++i];
        else if (strcmp(a, "--path") == 0 && hasValue)
            path = argv[++i];
        else if (strcmp(a, "--size") == 0 && hasValue) {
            if (sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 || width > 20000 ||
                height > 20000)
                return Usage();
        } else if (strcmp(a, "--margins") == 0 && hasValue) {
            long l, t, r, b;
            if (sscanf(argv[++i], "%ld,%ld,%ld,%ld", &l, &t, &r, &b) != 4 || l < 0 || t < 0 || r < 0 || b < 0)
                return Usage();
            margins = {l, t, r, b};
        } else if (a[0] != '-' && !file)
            file = a;
        else
            return Usage();
    }
    if (!file || !entry)
        return Usage();
    LoadRenderFormulaFolders(path);
    Fractal* f = nullptr;
    std::string error;
    if (ReadRenderEntry(file, entry, &f, error) != 0) {
        FlushRenderMessages();
        fprintf(stderr, "spxcalc print: %s\n", error.c_str());
        return 2;
    }
    if (width > 0) {
        f->header->Width = width;
        f->header->Height = height;
    }

    PRINTDLGA request = {};
    request.lStructSize = sizeof request;
    request.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    if (!PrintDlgA(&request) || request.hDC == NULL) {
        fprintf(stderr, "spxcalc print: no printer (error 0x%04lX)\n", (unsigned long)CommDlgExtendedError());
        return 1;
    }
    DEVMODEA* mode = request.hDevMode != NULL ? (DEVMODEA*)GlobalLock(request.hDevMode) : NULL;
    if (mode != NULL && landscape) {
        mode->dmOrientation = DMORIENT_LANDSCAPE;
        mode->dmFields |= DM_ORIENTATION;
        ResetDCA(request.hDC, mode);
    }
    ThreadRun run;
    bool ran = (!IsLayered(f) || RunLayerCalculations(f)) && RunThreadCalculation(f, -1, &run);
    g_MessageBoxAnswerer = &PrintBox;
    PrintedPage page;
    bool printed = ran && PrintFractalPage(f, request.hDC, mode, margins, &page);
    FlushRenderMessages();
    if (ran)
        printf("paper=%ldx%ld dpi=%d,%d target=%ld,%ld,%ld,%ld\n", page.paperMm.cx, page.paperMm.cy, page.dpiX,
               page.dpiY, page.target.left, page.target.top, page.target.right, page.target.bottom);
    if (mode != NULL)
        GlobalUnlock(request.hDevMode);
    DeleteDC(request.hDC);
    if (request.hDevMode != NULL)
        GlobalFree(request.hDevMode);
    if (request.hDevNames != NULL)
        GlobalFree(request.hDevNames);
    if (f->task != NULL)
        DeleteFractalTask(f, 1, 0, 0);
    return printed ? 0 : 1;
}
