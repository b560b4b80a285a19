// The export worker's hand-over with the command: an abort asked of a
// worker that has already ended is not waited for (the command waited for
// ever once), and a worker that finds the abort before it starts writes
// nothing and answers it.
#include <gtest/gtest.h>

#include <windows.h>

#include "files/image/ImageWrite.h"
#include "foundation/Thread.h"
#include "view3d/Export3D.h"
#include "tests/support/Waits.h"

namespace {

DWORD EndAtOnce(Thread*)
{
    return 0;
}

}  // namespace

TEST(ExportWorker, AbortOfAnEndedWorkerIsNotWaitedFor)
{
    Thread* thread = new Thread(&EndAtOnce, nullptr, true, 0);
    ASSERT_EQ(WaitForSingleObject(thread->handle, 5000), WAIT_OBJECT_0);
    WorkerCancelState = 1;
    // The ended worker never answers: a wait for its answer never returns.
    // The timeout only catches that hang.
    EXPECT_TRUE(ReturnsWithin([&] { WaitForExportWorker(thread); }, 60000));
    EXPECT_EQ(WorkerCancelState, 0);
    delete thread;
}

TEST(ExportWorker, AbortBeforeTheStartWritesNothing)
{
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    lstrcatA(path, "spx3d_never.obj");
    DeleteFileA(path);
    g_ExportJob.fractal = nullptr;   // never read: the abort comes first
    lstrcpynA(g_ExportJob.path, path, MAX_PATH);
    g_ExportJob.filter = EXPORT_OBJ;
    g_ExportJob.finished = 0;
    WorkerCancelState = 1;
    Thread* thread = new Thread(&ExportThread, nullptr, false, 0);
    g_ExportJob.thread = thread;
    thread->Resume();
    for (int i = 0; i < 500 && !g_ExportJob.finished; ++i)
        Sleep(10);
    EXPECT_EQ(g_ExportJob.finished, 1);
    EXPECT_EQ(WorkerCancelState, 0) << "the abort answered";
    delete thread;
    g_ExportJob.thread = nullptr;
    EXPECT_EQ(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);
}
