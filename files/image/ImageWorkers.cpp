// The image save and load workers. Both wait for the progress dialog
// before they start, so that the dialog they close is theirs; a request to
// stop that comes before (or while) they work is answered by clearing
// WorkerCancelState, which the waiting command takes as the worker's end.
#include "files/image/ImageWorkers.h"

#include <string.h>

#include "document/Fractal.h"
#include "files/image/ImageKind.h"
#include "files/image/ImageLoad.h"
#include "files/image/ImageWrite.h"
#include "foundation/FileUtil.h"
#include "foundation/Progress.h"
#include "foundation/Thread.h"

char WorkerPath[MAX_PATH] = "";
volatile intptr_t WorkerArg1 = 0, WorkerArg2 = 0, WorkerArg3 = 0;
Thread* WorkerThread = nullptr;
volatile int SaveImageType = IMAGE_TYPE_PNG;
volatile bool WorkerSaved = false;
std::vector<std::string> WorkerSaveFailures;

namespace {

// False when the worker must end at once (its thread object is going).
bool WaitForDialog(Thread* thread)
{
    while (!g_Progress.isOpen()) {
        if (WorkerCancelState)
            return true;
        if (thread->state == THREAD_STATE_STOP)
            return false;
        Sleep(100);
    }
    return true;
}

// The last step of both workers: the answer to an abort, else the end of
// the dialog.
void Finish()
{
    if (WorkerCancelState)
        WorkerCancelState = 0;
    else
        g_Progress.end();

}

}  // namespace

unsigned long SaveImageThread(Thread* thread)
{
    Fractal* fractal = static_cast<Fractal*>(thread->userData);
    WorkerSaved = false;
    if (!WaitForDialog(thread))
        return 0;
    char path[MAX_PATH];
    lstrcpynA(path, WorkerPath, sizeof path);
    if (WorkerCancelState) {
        WorkerCancelState = 0;
        return 0;
    }
    bool want3D = WorkerArg2 != 0;
    WorkerSaveFailures.clear();
    HeldSaveReports held(&WorkerSaveFailures);
    if (WorkerArg1 == 1) {
        switch (SaveImageType) {
        case IMAGE_TYPE_PNG: WorkerSaved = SaveFractalPng(fractal, path, want3D, &g_ImageSaveOptions); break;
        case IMAGE_TYPE_JPEG: WorkerSaved = SaveFractalJpeg(fractal, path, want3D, &g_ImageSaveOptions); break;
        case IMAGE_TYPE_BMP: WorkerSaved = SaveFractalBmp(fractal, path, want3D); break;
        default: break;
        }
    } else {
        WorkerSaved = SaveFractalPng(fractal, path, want3D, nullptr);
    }
    Finish();
    return 0;
}

unsigned long LoadImageThread(Thread* thread)
{
    char path[MAX_PATH];
    lstrcpynA(path, WorkerPath, sizeof path);
    if (!WaitForDialog(thread))
        return 0;
    if (WorkerCancelState) {
        WorkerCancelState = 0;
        return 0;
    }
    ImageFractalPair pair;
    pair.normal = reinterpret_cast<Fractal*>(WorkerArg1);
    pair.fixedSize = reinterpret_cast<Fractal*>(WorkerArg2);
    if (WorkerArg3 == IMAGE_KIND_PNG)
        LoadPngWithParameters(path, &pair);
    else if (WorkerArg3 == IMAGE_KIND_JPEG)
        LoadJpegWithParameters(path, &pair);
    WorkerArg1 = reinterpret_cast<intptr_t>(pair.normal);
    WorkerArg2 = reinterpret_cast<intptr_t>(pair.fixedSize);
    Finish();
    return 0;
}
