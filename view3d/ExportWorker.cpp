// The export worker: by the fractal and the filter it writes the POV-Ray
// scene with its image folder, the OBJ mesh or the quaternion scene, and
// ends the progress dialog. The command and the tools start it the same
// way; only the tools run it without a dialog.
#include "view3d/Export3D.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "files/image/ImageWrite.h"
#include "foundation/Progress.h"
#include "foundation/Thread.h"
#include "document/Parameters3D.h"
#include "document/FractalKinds.h"

// Runs one export at a time through this shared job. ExportThread waits for the job's thread
// pointer, copies the path, picks a writer by fractal kind and filter, raises finished and then
// idles until its Thread is told to stop. RunExport fills the same job and plays the command's
// part without a dialog. WaitForExportWorker is the other side of a cancel: it waits for the
// worker to clear WorkerCancelState.
ExportJob g_ExportJob;

namespace {

bool WritePovPackage(Fractal* f, const char* path)
{
    char drive[_MAX_DRIVE], folder[_MAX_DIR], name[_MAX_FNAME], extension[_MAX_EXT];
    _splitpath(path, drive, folder, name, extension);
    char files[MAX_PATH], image[MAX_PATH], heights[MAX_PATH];
    // Must agree with the folder PovPackagePictures builds, or the pictures have no directory to
    // go to.
    snprintf(files, sizeof files, "%s%s%s_files", drive, folder, name);
    PovPackagePictures(path, image, heights);
    // An existing folder is fine, so a repeated export writes into it again.
    if (!CreateDirectoryA(files, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        WorkerErrorCode = 1;
        return false;
    }
    if (!SaveFractalPng(f, image, false, &g_ImageSaveOptions)) {
        if (!WorkerErrorCode)
            WorkerErrorCode = 2;
        return false;
    }
    if (WorkerCancelState || !ExportHeightFieldPngs(f, heights))
        return false;
    // The scene comes last, so it is written only once both of its pictures are done.
    return !WorkerCancelState && ExportPovHeightField(f, path, name);
}

}  // namespace

void PovPackagePictures(const char* path, char* image, char* heights)
{
    char drive[_MAX_DRIVE], folder[_MAX_DIR], name[_MAX_FNAME], extension[_MAX_EXT];
    _splitpath(path, drive, folder, name, extension);
    snprintf(image, MAX_PATH, "%s%s%s_files\\%s_img.png", drive, folder, name, name);
    snprintf(heights, MAX_PATH, "%s%s%s_files\\%s_fld.png", drive, folder, name, name);
}

bool HasHeightField(const Fractal* f)
{
    if (!f || !f->header || !f->params3D || f->header->Dims != 1)
        return false;
    return KindOf(f).heightField && f->task && f->task->values;
}

DWORD ExportThread(Thread* thread)
{
    while (!g_ExportJob.thread && thread->state != THREAD_STATE_STOP)
        Sleep(100);
    char path[MAX_PATH];
    lstrcpynA(path, g_ExportJob.path, sizeof path);
    Fractal* f = g_ExportJob.fractal;
    g_ExportJob.finished = 0;
    // A cancel that arrived before the start is answered by clearing it, and nothing is written.
    if (WorkerCancelState) {
        WorkerCancelState = 0;
    } else {
        WorkerErrorCode = 0;
        if (HasOwnRenderer(f))
            ExportPovQuaternion(f, path);
        else if (g_ExportJob.filter == EXPORT_POV)
            WritePovPackage(f, path);
        else if (g_ExportJob.filter == EXPORT_OBJ)
            ExportObj(f, path);
        if (WorkerCancelState)
            WorkerCancelState = 0;   // the answer to the abort
        else
            g_Progress.end();
    }
    // Raised after the last write; RunExport waits for it, and the thread stays alive below until
    // stopped.
    g_ExportJob.finished = 1;
    while (thread->state != THREAD_STATE_STOP)
        Sleep(10);
    return 0;
}

void WaitForExportWorker(Thread* thread)
{
    while (WorkerCancelState != 0) {
        // The 100 ms timeout is the polling step; a missing thread or handle ends the wait at
        // once.
        if (!thread || !thread->handle || WaitForSingleObject(thread->handle, 100) == WAIT_OBJECT_0)
            break;
    }
    WorkerCancelState = 0;
}

int RunExport(Fractal* f, const char* path, int filter)
{
    g_ExportJob.fractal = f;
    lstrcpynA(g_ExportJob.path, path, sizeof g_ExportJob.path);
    g_ExportJob.filter = filter;
    g_ExportJob.thread = nullptr;
    g_ExportJob.finished = 0;
    WorkerCancelState = 0;
    WorkerErrorCode = 0;
    Thread* thread = new Thread(&ExportThread, nullptr, false, 0);
    // Stored before Resume, so the worker's first wait ends at once.
    g_ExportJob.thread = thread;
    thread->Resume();
    // The worker has written everything once it waits for its stop.
    while (WaitForSingleObject(thread->handle, 0) == WAIT_TIMEOUT && !g_ExportJob.finished)
        Sleep(10);
    delete thread;
    g_ExportJob.thread = nullptr;
    // Read after the worker is done, then reset so that the code does not carry over into later
    // work.
    int code = WorkerErrorCode;
    WorkerErrorCode = 0;
    return code;
}
