// The render-job runner with its thread (the runner starts RenderJobThread
// through new Thread(...)): the thread waits for the calculation to
// complete, writes the output image into destination\project (beside a
// picture already there, never over it) and reports the job finished; a
// job stopped while it waits ends its thread, which is
// waited for, and writes nothing. The calculation is played by the test:
// the job's fractal gets a windowless task and the test marks it complete.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "document/FractalTask.h"
#include "calc/task/BareTask.h"
#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "document/TypeParameters.h"
#include "files/image/ImageRead.h"
#include "files/renderjob/RenderJob.h"
#include "foundation/Messages.h"
#include "foundation/Thread.h"
#include "toolwindows/RenderJobWindows.h"

namespace {

int OpenBare(Fractal* f, int, int, int, int, int, int) { return AttachBareTask(f) ? 0 : 2; }
int CloseBare(Fractal* f, int, int, int)
{
    FreeBareTask(f);
    return 0;
}

std::string Folder(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + name;
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

class RunnerTest : public testing::Test {
protected:
    void SetUp() override
    {
        savedOpen = g_OpenTask.Get();
        savedClose = g_CloseTask.Get();
        g_OpenTask = OpenBare;
        g_CloseTask = CloseBare;
        snprintf(g_RenderJobFolder, sizeof(g_RenderJobFolder), "%s", Folder("spx_runner_jobs").c_str());
        g_RenderJobTempFolder[0] = 0;
        job = NewJob(new Fractal(FT_PLASMA, 0), "Runner fractal");
    }
    // A job of 4 x 3 pixels for the fractal (of that size), into the
    // folder "Thread" of the test's destination.
    static RenderJob* NewJob(Fractal* fractal, const char* name)
    {
        RenderJob* made = new RenderJob();
        made->fractal = fractal;
        fractal->SetName(name);
        fractal->header->Width = 4;
        fractal->header->Height = 3;
        made->width = 4, made->height = 3;
        fractal->header->DisplayDepth = 24;
        strcpy(made->project, "Thread.par");
        snprintf(made->destination, sizeof(made->destination), "%s", Folder("spx_runner_out").c_str());
        return made;
    }
    void TearDown() override
    {
        if (job) {
            job->DeleteFiles();
            delete job;
        }
        g_OpenTask = savedOpen;
        g_CloseTask = savedClose;
        g_Messages.DeleteAllNodes();
    }
    bool WaitFinished(DWORD ms)
    {
        for (DWORD waited = 0; waited < ms; waited += 50) {
            if (job->runState == RJ_FINISHED)
                return true;
            Sleep(50);
        }
        return false;
    }

    RenderJob* job = nullptr;
    int (*savedOpen)(Fractal*, int, int, int, int, int, int) = nullptr;
    int (*savedClose)(Fractal*, int, int, int) = nullptr;
};

}  // namespace

// The raw rows as the calculation leaves them (bottom row first), then the
// calculation run and marked complete, each fractal of the job (the job's
// and its layers' at every depth) with the result results gives it (by
// default none: 0).
void RunnerTest_RunWithRows(RenderJob* job, std::vector<unsigned char>& raw,
                            const std::function<void()>& results = nullptr)
{
    char bitsPath[260];
    job->RawFilePath("bits", bitsPath);
    raw.resize(3 * 4 * 3);
    for (size_t i = 0; i < raw.size(); i++)
        raw[i] = (unsigned char)(i * 7);
    FILE* file = fopen(bitsPath, "wb");
    ASSERT_NE(nullptr, file);
    fwrite(raw.data(), 1, raw.size(), file);
    fclose(file);

    ASSERT_EQ(0, job->Start());
    ASSERT_NE(nullptr, job->runner);
    ASSERT_NE(nullptr, job->runner->thread);
    if (job->fractal->header->Type == FT_PLASMA) {
        EXPECT_EQ(8, job->fractal->header->Width);   // twice the output
    }
    Sleep(200);
    EXPECT_EQ(RJ_RUNNING, job->runState);
    if (results)
        results();
    job->fractal->task->calculationState = CS_COMPLETE;
}

TEST_F(RunnerTest, CompletedCalculationWritesTheOutputImage)
{
    std::vector<unsigned char> raw;
    ASSERT_NO_FATAL_FAILURE(RunnerTest_RunWithRows(job, raw));
    ASSERT_TRUE(WaitFinished(30000));

    char path[700];
    job->OutputPath(path, sizeof(path));
    int width = 0, height = 0;
    unsigned char* rgb = ReadPngFile(path, &width, &height);
    ASSERT_NE(nullptr, rgb) << path;
    ASSERT_EQ(4, width);
    ASSERT_EQ(3, height);
    // The file's top row is the last raw row; red first in the reader.
    EXPECT_EQ(raw[3 * 4 * 2 + 2], rgb[0]);
    EXPECT_EQ(raw[3 * 4 * 2], rgb[2]);
    EXPECT_EQ(raw[2], rgb[3 * 4 * 2]);
    delete[] rgb;
    delete job;   // the runner's thread is told to end and waited for
    job = nullptr;
    DeleteFileA(path);
}

// A picture already there under the job's name is kept: the job writes
// the first free "name (n)" beside it and says so.
TEST_F(RunnerTest, ExistingPictureIsKeptAndTheJobTakesTheNextFreeName)
{
    char taken[700], second[700];
    job->OutputPath(taken, sizeof(taken));
    CreateDirectoryA((std::string(job->destination) + "\\Thread").c_str(), nullptr);
    std::string stem(taken, strlen(taken) - 4);
    snprintf(second, sizeof second, "%s (2).png", stem.c_str());
    DeleteFileA(second);
    FILE* file = fopen(taken, "wb");
    ASSERT_NE(nullptr, file) << taken;
    fputs("the user's picture", file);
    fclose(file);
    std::vector<unsigned char> raw;
    ASSERT_NO_FATAL_FAILURE(RunnerTest_RunWithRows(job, raw));
    ASSERT_TRUE(WaitFinished(30000));
    FILE* kept = fopen(taken, "rb");
    ASSERT_NE(nullptr, kept);
    char text[40] = "";
    fgets(text, sizeof text, kept);
    fclose(kept);
    EXPECT_STREQ("the user's picture", text);
    int width = 0, height = 0;
    unsigned char* rgb = ReadPngFile(second, &width, &height);
    ASSERT_NE(nullptr, rgb) << second;
    EXPECT_EQ(4, width);
    delete[] rgb;
    bool told = false;
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
        told |= strstr(static_cast<MessageNode*>(n)->text, "(2).png") != nullptr;
    EXPECT_TRUE(told) << "the new name is in the messages";
    delete job;
    job = nullptr;
    DeleteFileA(taken);
    DeleteFileA(second);
}

TEST_F(RunnerTest, StoppedJobEndsItsThreadAndWritesNothing)
{
    ASSERT_EQ(0, job->Start());
    char path[700];
    job->OutputPath(path, sizeof(path));
    DeleteFileA(path);
    HANDLE thread = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), job->runner->thread->handle, GetCurrentProcess(), &thread, 0,
                                FALSE, DUPLICATE_SAME_ACCESS));
    Sleep(200);
    job->runner->Stop();
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 0));   // ended, not abandoned
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(0u, code);
    CloseHandle(thread);
    EXPECT_EQ(nullptr, job->fractal->task);
    EXPECT_NE(RJ_FINISHED, job->runState);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path));
}

// A finished job is judged with its layers at every depth by what their
// types' results mean, and the Render Jobs window shows its end once the
// main thread has taken it in: an attractor whose every orbit escapes
// (result 4) is a finished picture, alone and as a layer, and is written
// ("Done"); a layer that failed, or a layered fractal whose own rows could
// not be composed, fails the job ("Failed"), whose reason the Messages
// window shows, and no picture is written. The job wrote result 4 off as
// no picture with no word, and wrote a picture its layered fractal could
// not compose.
TEST_F(RunnerTest, FinishedJobIsJudgedAtEveryDepth)
{
    // A layered fractal's layers: type and result each.
    typedef std::vector<std::pair<int, int>> Layers;
    const struct {
        const char* name;
        int type, result;
        Layers layers;
        const char* reason;   // null: the picture is written
    } cases[] = {
        {"Escaping", FT_ATTRACTOR, 4, {}, nullptr},
        {"Beside", FT_LAYERED, 0, {{FT_ATTRACTOR, 4}, {FT_ESCAPETIME, 0}}, nullptr},
        {"Uncomposed", FT_LAYERED, 1, {{FT_ESCAPETIME, 0}}, "Its render job's file cannot take the composed rows."},
        {"Layer failed", FT_LAYERED, 0, {{FT_ESCAPETIME, 0}, {FT_PLASMA, 2}},
         "Layer 2: there is not enough memory for its noise formula."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fractal* fractal = new Fractal(c.type, 0);
        std::vector<Fractal*> layers;
        for (const auto& l : c.layers) {
            Layer* layer = new Layer();
            layer->fractal = new Fractal(l.first, 0);
            layer->fractal->header->Width = 4;
            layer->fractal->header->Height = 3;
            TypeParameters<LayeredParameters>(fractal)->layers.Append(layer);
            layers.push_back(layer->fractal);
        }
        RenderJob* made = NewJob(fractal, c.name);
        char path[700];
        made->OutputPath(path, sizeof(path));
        DeleteFileA(path);
        g_Messages.DeleteAllNodes();
        std::vector<unsigned char> raw;
        ASSERT_NO_FATAL_FAILURE(RunnerTest_RunWithRows(made, raw, [&] {
            fractal->lastResult = c.result;
            for (size_t i = 0; i < layers.size(); i++)
                layers[i]->lastResult = c.layers[i].second;
        }));
        job = made;   // deleted by the fixture should the test stop here
        ASSERT_TRUE(WaitFinished(30000));
        g_RenderJobsLock.Lock();
        g_RenderJobs.Append(made);
        g_RenderJobsLock.Unlock();
        EndRenderJob(made);
        RenderJobTexts texts;
        MakeRenderJobTexts(made, 0, 0.0, &texts);
        g_RenderJobsLock.Lock();
        g_RenderJobs.Remove(made);
        g_RenderJobsLock.Unlock();
        std::string messages;
        for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
            messages += std::string(static_cast<MessageNode*>(n)->text) + "\n";
        if (c.reason == nullptr) {
            EXPECT_EQ(RJO_WRITTEN, made->outcome);
            EXPECT_STREQ("Done", texts.remaining);
            EXPECT_STREQ(path, texts.destination);
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path)) << path;
        } else {
            EXPECT_EQ(RJO_NOT_CALCULATED, made->outcome);
            EXPECT_STREQ("Failed", texts.remaining);
            EXPECT_EQ("Renderjob \"" + std::string(c.name) + "\" could not be calculated\n" + c.reason + "\n",
                      messages);
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path)) << path;
        }
        DeleteFileA(path);
        delete made;
        job = nullptr;
    }
}
