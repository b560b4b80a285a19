// Export of a fractal's 3D shape for other programs: a height field as a
// POV-Ray scene (the scene file and a folder "<name>_files" with the colour
// image and the 16-bit height image) or as a Wavefront OBJ mesh, a
// quaternion as a POV-Ray scene with a julia_fractal. The writing runs on
// a worker thread (ExportThread) beside the program's progress dialog; the
// worker reports through WorkerErrorCode (0 done, 1 a file cannot be
// opened, 2 a write failed, 3 PNG structures) and polls WorkerCancelState.
#pragma once


#include <windows.h>

class Fractal;
class Thread;

// The requester's filters: 1 POV-Ray, 2 OBJ.
enum ExportFilter { EXPORT_POV = 1, EXPORT_OBJ = 2 };

// What the command hands to the worker.
struct ExportJob {
    Fractal* fractal = nullptr;
    char path[MAX_PATH] = "";
    int filter = EXPORT_POV;
    Thread* volatile thread = nullptr;   // stored by the command once made
    volatile int finished = 0;           // the worker has written all it will
};
extern ExportJob g_ExportJob;

// The worker: waits until the command has stored its thread, writes the
// export of g_ExportJob, closes the progress dialog (or, after an abort,
// clears WorkerCancelState) and waits until its Thread is told to stop.
DWORD ExportThread(Thread* thread);

// After an abort: waits in 100 ms steps until the worker has cleared
// WorkerCancelState or its thread has ended (a worker past its last test
// never answers), then clears the request.
void WaitForExportWorker(Thread* thread);

// Runs an export to its end without a dialog (the tools): the worker on a
// thread of its own with the job's path; answers the worker's code.
int RunExport(Fractal* fractal, const char* path, int filter);

// Whether the fractal has a height field to export or draw: a type whose
// values make one (KC_HEIGHT_FIELD) with the 3D view on and a calculated
// task.
bool HasHeightField(const Fractal* fractal);

// The two pictures a height field's POV-Ray scene at path brings along,
// each MAX_PATH bytes: "<folder><name>_files\<name>_img.png" (the colours)
// and "..._fld.png" (the heights).
void PovPackagePictures(const char* path, char* image, char* heights);

// The writers (the worker calls them; tests too). False with
// WorkerErrorCode set on failure, or when cancelled.
bool ExportObj(Fractal* fractal, const char* path);
// The 24-bit height image: red the high byte, green the low byte of the
// height mapped onto 0..65535, the first grid row at the bottom.
bool ExportHeightFieldPngs(Fractal* fractal, const char* path);
bool ExportPovHeightField(Fractal* fractal, const char* path, const char* name);
bool ExportPovQuaternion(Fractal* fractal, const char* path);

// The height of v in 0..65535 between min and max, rounded; a flat field
// (max not above min) maps every height to 0.
unsigned HeightLevel(double v, double min, double max);
