// spxcalc render --save: the image written by the program's save worker
// (files/image/ImageWorkers.h), which picks the writer by the file type the
// user chose, never by the file's name. There is no progress dialog here,
// so the worker neither waits for one nor closes it. The old file stays
// until the new one is complete, as in the program.
#include <windows.h>
#include <string.h>

#include "files/image/ImageWorkers.h"
#include "files/image/ImageWrite.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "foundation/Thread.h"
#include "tools/common/RenderDumps.h"
#include "tools/common/RenderSupport.h"

int SaveTypeNumber(const char* word)
{
    static const char* const kTypes[] = {"png", "jpeg", "bmp"};
    for (int i = 0; i < 3; i++)
        if (word && _stricmp(word, kTypes[i]) == 0)
            return IMAGE_TYPE_PNG + i;
    return 0;
}

bool SaveThroughWorker(Fractal* fractal, int type, const char* path)
{
    lstrcpynA(WorkerPath, path, sizeof WorkerPath);
    WorkerArg1 = 1;
    WorkerArg2 = 0;
    SaveImageType = type;
    WorkerErrorCode = 0;
    TakeRefusedSaveSetting();
    Thread* thread = new Thread(&SaveImageThread, fractal, false, 0);
    thread->Resume();
    WaitForSingleObject(thread->handle, INFINITE);
    delete thread;
    g_RefusedSaveBuffer = -1;
    // No box here: the tool's report is the writer's lines beside its own.
    HeldSaveReports::ReportHeld(&WorkerSaveFailures, false);
    return WorkerErrorCode == 0 && WorkerSaved;
}
