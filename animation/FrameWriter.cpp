// The PNG frame writer: the image-saving worker runs beside the modal
// progress dialog ("Saving animation frame"); an abort asks it to stop and
// waits for its answer, or for its end when it has already finished.
#include "animation/FrameWriter.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "files/image/ImageWrite.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/Progress.h"
#include "foundation/Thread.h"

namespace {

struct PictureJob {
    Fractal* fractal;
    char path[MAX_PATH];
    bool want3D;
    // What the save would have added to the message window: a picture
    // that could not be written is reported by the frame's box alone.
    std::vector<std::string> failures;
};
PictureJob g_Job;

bool ProgressOpen()
{
    return g_Progress.isOpen();
}

void SavePicture()
{
    HeldSaveReports held(&g_Job.failures);
    SaveFractalPng(g_Job.fractal, g_Job.path, g_Job.want3D, nullptr);
}

DWORD SavePictureThread(Thread* thread)
{
    while (!ProgressOpen()) {
        if (WorkerCancelState || thread->state == THREAD_STATE_STOP) {
            WorkerCancelState = 0;
            return 0;
        }
        Sleep(100);
    }
    SavePicture();
    if (WorkerCancelState)
        WorkerCancelState = 0;
    else
        g_Progress.end();
    return 0;
}

// True when a box said why the picture was not written.
bool ReportPictureError(const char* path)
{
    char text[MAX_PATH + 300];
    switch (WorkerErrorCode) {
    case 1:
        snprintf(text, sizeof text,
                 "Unable to save animation frame.\nCould not open file for writing\nFilename: %s\nMost likely the "
                 "filename is not valid (too long?).",
                 path);
        break;
    case 2:
        snprintf(text, sizeof text,
                 "Unable to save animation frame.\nCould not write data to file.\nPerhaps not enough bytes free on "
                 "disk?");
        break;
    case 3:
        snprintf(text, sizeof text,
                 "Unable to save animation frame.\nUnknown error while creating PNG data structures.\nPerhaps too few "
                 "memory. Please close other applications and try again...");
        break;
    default:
        return false;
    }
    g_ErrorBox.Show("Animation system", text);
    return true;
}

}  // namespace

void WaitForCancelledWorker(void* threadHandle)
{
    // Without a thread nobody would ever answer the request.
    if (!threadHandle)
        return;
    WorkerCancelState = 1;
    while (WorkerCancelState && WaitForSingleObject((HANDLE)threadHandle, 0) != WAIT_OBJECT_0)
        Sleep(100);
    WorkerCancelState = 0;
}

bool WriteFramePicture(Fractal* f, const char* path, bool want3D)
{
    g_Job.fractal = f;
    lstrcpynA(g_Job.path, path, sizeof g_Job.path);
    g_Job.want3D = want3D;
    g_Job.failures.clear();
    WorkerErrorCode = 0;
    WorkerCancelState = 0;
    Thread* thread = g_Progress.shown() ? new Thread(&SavePictureThread, &g_Job, false, 0) : nullptr;
    if (thread && !thread->handle) {
        // No room for the worker's stack: the dialog would wait for a
        // worker that never runs. The picture is written here instead.
        delete thread;
        thread = nullptr;
    }
    if (!thread) {
        SavePicture();
    } else {
        g_Progress.text("Saving animation frame");
        thread->Resume();
        if (g_Progress.begin("Saving animation frame") == 2)
            WaitForCancelledWorker(thread->handle);
        WaitForSingleObject(thread->handle, 5000);
        delete thread;
    }
    bool written = WorkerErrorCode == 0 && GetFileAttributesA(g_Job.path) != INVALID_FILE_ATTRIBUTES;
    HeldSaveReports::ReportHeld(&g_Job.failures, ReportPictureError(g_Job.path));
    WorkerErrorCode = 0;
    return written;
}
