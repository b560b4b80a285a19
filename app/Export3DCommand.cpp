// Export > "as 3D Object": the notices of the menu command, the export
// requester (POV-Ray, and OBJ for height fields), the worker beside the
// progress dialog and the report of the worker's code.
#include "app/Export3DCommand.h"

#include <stdio.h>
#include <string.h>

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "files/image/ImageWrite.h"
#include "foundation/MessageBox.h"
#include "foundation/Thread.h"
#include "ui/FileDialog.h"
#include "ui/ProgressDialog.h"
#include "view3d/Export3D.h"
#include "document/Parameters3D.h"
#include "document/FractalKinds.h"

namespace {

const char kTitle[] = "Animation system";

void ReportExportCode(int code, const char* path)
{
    // The fixed words take 80 characters, so a path of full MAX_PATH length still fits.
    char text[MAX_PATH + 120];
    // Codes 1 to 4 each have their notice; 0, the value set before the worker starts, and unknown
    // codes stay silent.
    switch (code) {
    case 1:
        snprintf(text, sizeof text,
                 "Unable to save image/animation frame.\nCould not open file for writing\nFilename: %s", path);
        PMessageBox(MB_STYLE_ERROR).Show(kTitle, text);
        break;
    case 2:
        PMessageBox(MB_STYLE_ERROR)
            .Show(kTitle, "Unable to save image/animation frame.\nCould not write data to file.\n"
                          "Perhaps not enough bytes free on disk?");
        break;
    case 3:
        PMessageBox(MB_STYLE_ERROR)
            .Show(kTitle, "Unable to save image/animation frame.\nUnknown error while creating PNG data "
                          "structures.\nPerhaps too few memory. Please close other applications and try again...");
        break;
    case 4:
        // The text for this code is the one left in WorkerText.
        PMessageBox(MB_STYLE_ERROR).Show("Error during saving JPEG-image", WorkerText);
        break;
    default:
        break;
    }
}

// A 3D setting the entry gave beyond its range that still holds the limit
// the reader stored instead: the export would write another object than
// the entry describes (one face for a grid of 0 points), so it says why
// and writes nothing.
bool RefusesOutOfRange3D(Fractal* f)
{
    const OutOfRange3D& note = f->outOfRange3D;
    // An empty item means that nothing was noted. The offset is checked so that the bytes read
    // below lie wholly inside Parameters3D.
    if (!note.item[0] || !f->params3D || note.offset < 0 ||
        note.offset + (int)sizeof note.stored > (int)sizeof(Parameters3D))
        return false;
    int32_t now;
    memcpy(&now, reinterpret_cast<const unsigned char*>(f->params3D) + note.offset, sizeof now);
    // A different value means the setting was changed since, and the export may go on. If the
    // entry gave 0 and the reader stored 1, the export is refused while the setting holds 1 and
    // allowed once it holds 50.
    if (now != note.stored)
        return false;
    char text[400];
    snprintf(text, sizeof text,
             "The entry of %s gives %s, which is outside the range of its 3D setting.\n"
             "Nothing is exported: give the setting a value in its range in the 3D settings first.",
             f->name, note.item);
    PMessageBox(MB_STYLE_INFO).Show("Information", text);
    return true;
}

}  // namespace

void ExportFractalObject(Fractal* f)
{
    if (!f || !f->task || !f->header->Dims || HasOpenGLView(f))
        return;
    // Asked before the requester opens, so no file name is chosen for an export that will not
    // happen.
    if (RefusesOutOfRange3D(f))
        return;
    FileDialog& requester = g_FileRequesters[FR_EXPORT_3D];
    // POV-Ray comes first in both lists, so filter index 1 means the same format either way; index
    // 2 exists only for fractals without their own renderer.
    if (HasOwnRenderer(f))
        requester.SetFilter("Povray Scene File (*.pov)\0*.pov\0");
    else
        requester.SetFilter("Povray Scene File (*.pov)\0*.pov\0Wavefront Object File (*.obj)\0*.obj\0");
    requester.request.lpstrDefExt = "pov";
    requester.SetFileName(f->name);
    requester.SetMode(FD_SAVE);
    if (!requester.Show(true))
        return;
    char path[MAX_PATH];
    if (!requester.GetPath(path, 0, sizeof path))
        return;
    g_ExportJob.fractal = f;
    // The job holds its own copy of the path, cut to the size of its buffer and always terminated.
    lstrcpynA(g_ExportJob.path, path, sizeof g_ExportJob.path);
    g_ExportJob.filter = (int)requester.request.nFilterIndex;
    g_ExportJob.thread = nullptr;
    // Cleared before the worker starts; a cancel or error left from an earlier export would
    // otherwise count for this one.
    WorkerCancelState = 0;
    WorkerErrorCode = 0;
    Thread* thread = new Thread(&ExportThread, nullptr, false, 0);
    // The job and the dialog are complete before Resume lets the worker run.
    g_ExportJob.thread = thread;
    g_ProgressDialog.SetAction("Exporting Fractal Object");
    g_ProgressDialog.fraction = -1;
    thread->Resume();
    // After an abort the worker is told to stop and waited for, so its thread object is not
    // deleted while it still runs.
    if (g_ProgressDialog.Run() == PROGRESS_ABORTED) {
        WorkerCancelState = 1;
        WaitForExportWorker(thread);
    }
    delete thread;
    g_ExportJob.thread = nullptr;
    // The code is copied and cleared before the message box, so it does not linger for the next
    // job.
    const int code = WorkerErrorCode;
    WorkerErrorCode = 0;
    ReportExportCode(code, path);
    char folder[MAX_PATH];
    // The folder is remembered for the next export even when this one failed or was aborted.
    if (requester.GetDirectory(folder, 0, sizeof folder))
        requester.SetInitialDir(folder);
}

void Export3DCommand(Fractal* f)
{
    if (!f)
        return;
    PMessageBox box(MB_STYLE_INFO);
    const int type = f->header->Type;
    // The checks run from type to 3D mode to finished image, so the notice names the first
    // obstacle: an unrendered fractal of a flat type hears about its type, not about rendering.
    const bool threeDType = KindOf(type).heightField || KindOf(type).ownRenderer;
    if (!threeDType) {
        box.Show("Information", "The fractal type is not a 3D fractal, so you cannot export it.");
    } else if (!f->header->Dims) {
        box.Show("Information", "In order to export an object file for use in WaveFront or POVRay you need\n"
                                "to activate \"3D Transform\" first. After that you can do the export.");
    } else if (!f->task || f->task->calculationState < CS_IMAGE_DONE) {
        box.Show("Information",
                 "In order to export an object file of that fractal for use in WaveFront or POVRay\n"
                 "you first need to render the fractal.\n\nAfter that make sure that \"3D transformation\" is "
                 "selected and verify that the\nheightfield has the correct settings. Then you can do the export.");
    } else {
        // ExportFractalObject may still end without a file: silently for a fractal with an OpenGL
        // view, with a notice for an out-of-range setting.
        ExportFractalObject(f);
    }
}
