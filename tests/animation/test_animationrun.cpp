// Running an animation: the refusals before it starts (and before a
// conversion), a cancelled codec that leaves nothing running, a pause that
// holds the finished frame until Continue, picture names by frame count,
// an abort that keeps the pictures written, an AVI file that replaces the
// old one only when whole, the AVI result names, a start whose key copies
// fail, steps that come for a frame that is not (or no longer) the one
// finished, and a layered frame whose own composition failed.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include <new>
#include <string>
#include <vector>

#include "animation/AnimationRun.h"
#include "animation/AnimationShell.h"
#include "animation/CurrentAnimation.h"
#include "animation/FrameWriter.h"
#include "calc/layers/Compositing.h"
#include "calc/task/FractalThread.h"
#include "document/Fractal.h"
#include "document/FractalTask.h"
#include "document/TypeParameters.h"
#include "document/EscapetimeParameters.h"
#include "document/FractalFolder.h"
#include "files/entry/EntryReader.h"
#include "files/entry/ParameterFile.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "foundation/Progress.h"
#include "foundation/Thread.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/support/FullAddressSpace.h"
#include "tests/support/LayerRequests.h"
#include "tests/support/MessageText.h"
#include "tests/support/OpenBudget.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/Waits.h"

namespace {

// The dialogs of a run, answered without windows: the output goes to a
// temporary folder, the codec dialog is cancelled or not, and the progress
// dialog beside a worker stays until the worker closes it.
std::string g_Output;
bool g_CodecChosen = true;
int g_StartEnabled = -1;
HANDLE g_ProgressEnded;
volatile bool g_ProgressOpen;

// While set, the next allocation of a fractal fails (once): the output is
// chosen just before the keys are copied.
bool g_FailNextFractal = false;
bool g_FailCopies = false;
// While set, the next allocation of a fractal folder fails (once).
bool g_FailNextFolder = false;
// While set, every allocation of that many bytes on that thread fails: the
// records a layered frame's thread composes its layers with.
DWORD g_StarvedThread = 0;
size_t g_StarvedBytes = 0;

bool ChooseOutput(const Animation*, const char*, char* folder, int folderSize, char* name, int nameSize)
{
    g_FailNextFractal = g_FailCopies;
    lstrcpynA(folder, g_Output.c_str(), folderSize);
    lstrcpynA(name, "run", nameSize);
    return true;
}

bool ChooseCodec(PAVISTREAM, AVICOMPRESSOPTIONS* options)
{
    options->fccType = streamtypeVIDEO;
    options->fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
    return g_CodecChosen;
}

// While set, the progress dialog's message loop delivers the next step
// (once), as a dialog does with a step posted meanwhile.
bool g_StepInsideProgress = false;

int RunProgress(const char*)
{
    if (g_StepInsideProgress) {
        g_StepInsideProgress = false;
        NextAnimationFrame();
    }
    ResetEvent(g_ProgressEnded);
    g_ProgressOpen = true;
    WaitForSingleObject(g_ProgressEnded, 60000);
    g_ProgressOpen = false;
    return 1;
}

class AnimationRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareDocumentModel();
        // Frames are calculated with the program's formulas: a frame that
        // cannot be calculated stops the animation.
        LoadShippedFormulas();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        g_Output = std::string(temp) + "spiralix_run_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(g_Output.c_str(), nullptr);
        g_ProgressEnded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        g_AnimationShell = AnimationShell{};
        g_AnimationShell.chooseOutput = &ChooseOutput;
        g_AnimationShell.chooseCodec = &ChooseCodec;
        savedProgress = g_Progress;
        g_Progress.begin = &RunProgress;
        g_Progress.shown = [] { return true; };
        g_Progress.end = [] { SetEvent(g_ProgressEnded); };
        g_Progress.isOpen = [] { return (bool)g_ProgressOpen; };
        g_Progress.text = nullptr;
        g_Progress.step = nullptr;
        g_AnimationShell.enableButtons = [](int start, int, int) {
            if (start >= 0)
                g_StartEnabled = start;
        };
        g_CodecChosen = true;
        folder = new FractalFolder("", "Run", FOLDER_ANIMATION, false, false);
        folder->Width = 16;
        folder->Height = 12;
        SelectAnimationFolder(folder);
    }
    void TearDown() override
    {
        AbortAnimation();
        CurrentAnimationFolder = nullptr;
        delete folder;
        for (const char* name : {"run001.png", "run002.png", "run.AVI"})
            DeleteFileA((g_Output + "\\" + name).c_str());
        RemoveDirectoryA(g_Output.c_str());
        CloseHandle(g_ProgressEnded);
        g_AnimationShell = AnimationShell{};
        g_Progress = savedProgress;
    }
    ProgressHooks savedProgress;
    // What the frame's layers ask of the main thread comes to this one,
    // which answers it while it waits.
    LayerRequestsToThisThread layerRequests;
    void AddKeys(int count, double gap)
    {
        for (int i = 0; i < count; i++) {
            Fractal* f = new Fractal(FT_ESCAPETIME, 0);
            f->key = gap;
            // Every frame between keys of other depths is calculated again.
            TypeParameters<EscapetimeParameters>(f)->MaxIter = 100 + 100 * i;
            Fractal* last = nullptr;
            for (ListNode* n = FirstKey(folder->keys); n; n = ListNode::NextNonLayer(n))
                last = static_cast<Fractal*>(n);
            ASSERT_NE(folder->AddKey(last, f, folder), nullptr);
            delete f;
        }
    }
    // Keys of a layered fractal of `layers` one-pass escape-time layers.
    void AddLayeredKeys(int count, int layers)
    {
        std::string text = "K {\n Type=Layered_Fractal\n";
        for (int i = 0; i < layers; i++)
            text += "layer:\nlayerfractal:\n Type=Escapetime\nformula:\n passes=\"1 Pass\"\n";
        text += "}\n";
        for (int i = 0; i < count; i++) {
            std::vector<char> buffer(text.begin(), text.end());
            buffer.push_back(0);
            Fractal* f = new Fractal();
            ASSERT_EQ(f, ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0));
            f->key = 10;
            Fractal* last = nullptr;
            for (ListNode* n = FirstKey(folder->keys); n; n = ListNode::NextNonLayer(n))
                last = static_cast<Fractal*>(n);
            ASSERT_NE(folder->AddKey(last, f, folder), nullptr);
            delete f;
        }
    }
    // The running frame's calculation thread reports it finished, as it
    // does before it posts the step.
    bool FrameFinishes() const
    {
        const DWORD end = GetTickCount() + ScaledTimeout(60000);
        while (!AnimationFrameFinished(RunningAnimationFractal)) {
            if ((LONG)(GetTickCount() - end) >= 0)
                return false;
            AnswerLayerRequests();
            Sleep(5);
        }
        return true;
    }
    bool Exists(const char* name) const
    {
        return GetFileAttributesA((g_Output + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    FractalFolder* folder = nullptr;
};

}  // namespace

// The replacements take their memory from malloc, so free is their match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size)
{
    if (g_FailNextFractal && size == sizeof(Fractal)) {
        g_FailNextFractal = false;
        throw std::bad_alloc();
    }
    if (g_StarvedThread != 0 && size == g_StarvedBytes && GetCurrentThreadId() == g_StarvedThread)
        throw std::bad_alloc();
    if (g_FailNextFolder && size == sizeof(FractalFolder)) {
        g_FailNextFolder = false;
        throw std::bad_alloc();
    }
    void* memory = malloc(size != 0 ? size : 1);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}
// Kept out of line: inlined into a new-expression's clean-up, the free
// looks to the compiler like the wrong release of what operator new made.
__attribute__((noinline)) void operator delete(void* memory) noexcept
{
    free(memory);
}
__attribute__((noinline)) void operator delete(void* memory, size_t) noexcept
{
    free(memory);
}
#pragma GCC diagnostic pop

// A key that cannot be copied ends the start with its message and leaves
// nothing running.
TEST_F(AnimationRun, AFailedKeyCopyAbortsTheStart)
{
    AddKeys(2, 10);
    folder->Savemode = 0;
    g_FailCopies = true;
    ScriptedBoxes boxes;
    EXPECT_TRUE(StartAnimation());
    g_FailCopies = false;
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Starting animation");
    EXPECT_EQ(boxes.Shown()[0].text,
              "Error occurred while duplicating keyframe list.\nMost likely not enough memory...");
    EXPECT_EQ(RunningAnimationFractal, nullptr);
    EXPECT_EQ(RunningAnimationFolder, nullptr);
    EXPECT_EQ(g_StartEnabled, 1);
}

// Start under a budget of that many MB, refused with one box on a 16 x 12
// frame: the box's text ("" when another count of boxes came).
static std::string RefusedStart(int budgetMegabytes)
{
    Budget budget((uint64_t)budgetMegabytes << 20);
    ScriptedBoxes boxes;
    EXPECT_TRUE(StartAnimation());
    EXPECT_EQ(boxes.Count(), 1u);
    if (boxes.Count() != 1)
        return "";
    EXPECT_EQ(boxes.Shown()[0].title, "Starting animation");
    const std::string text = boxes.Shown()[0].text;
    const std::string ending = " MB of memory at 16 x 12 pixels, more than the " + std::to_string(budgetMegabytes) +
                               " MB one fractal may take: the animation is not started.";
    EXPECT_NE(text.find(ending), std::string::npos) << text;
    return text;
}

// A frame of layered keys that would pass the budget of one opening is
// refused before the output is asked for or a key copied, with one box
// that gives the estimate; within the budget the same keys run. Before,
// each layer was opened until one passed the budget or found no room, and
// its box was followed by a second, each natively by the next layer's
// "not enough memory" box and a crash.
TEST_F(AnimationRun, AFrameBeyondTheBudgetIsRefusedUpFrontWithOneBox)
{
    AddLayeredKeys(2, 3);
    folder->Savemode = 0;
    folder->Width = 16;
    folder->Height = 12;
    {
        const int folders = FolderList.Count();
        const std::string text = RefusedStart(4);
        EXPECT_EQ(text.find("A frame of the animation K with its 3 layers needs about "), 0u) << text;
        EXPECT_EQ(RunningAnimationFractal, nullptr);
        EXPECT_EQ(RunningAnimationFolder, nullptr);
        EXPECT_EQ(FolderList.Count(), folders);
    }
    Budget budget(64 << 20);
    ScriptedBoxes boxes;
    EXPECT_FALSE(StartAnimation());
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_NE(RunningAnimationFractal, nullptr);
    EXPECT_TRUE(FrameFinishes());
}

// A frame of plain keys is refused in the same words, without a count of
// layers it does not have.
TEST_F(AnimationRun, AFrameWithoutLayersBeyondTheBudgetIsRefusedAlike)
{
    AddKeys(2, 10);
    folder->Savemode = 0;
    folder->Width = 16;
    folder->Height = 12;
    const std::string text = RefusedStart(1);
    EXPECT_EQ(text.find("A frame of the animation "), 0u) << text;
    EXPECT_EQ(text.find("layers"), std::string::npos) << text;
    EXPECT_EQ(RunningAnimationFractal, nullptr);
}

TEST_F(AnimationRun, RefusalsBeforeAStartOrAConversion)
{
    const char* kOneKey = "There must be at least two AnimKeys to create an animation...";
    const char* kShortGap = "Number of frames between two AnimKeys is less than 1.\nThis is not allowed. Please correct "
                            "it by increasing the time\ngap between these AnimKeys...";
    AddKeys(1, 10);
    {
        ScriptedBoxes boxes;
        EXPECT_TRUE(StartAnimation());
        // The conversion once skipped these checks.
        EXPECT_EQ(ConvertAnimation(folder), nullptr);
        ASSERT_EQ(boxes.Count(), 2u);
        EXPECT_EQ(boxes.Shown()[0].title, "Starting animation");
        EXPECT_EQ(boxes.Shown()[0].text, kOneKey);
        EXPECT_EQ(boxes.Shown()[1].title, "Converting Animation");
        EXPECT_EQ(boxes.Shown()[1].text, kOneKey);
    }
    AddKeys(1, 0.5);
    ScriptedBoxes boxes;
    EXPECT_TRUE(StartAnimation());
    EXPECT_EQ(ConvertAnimation(folder), nullptr);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, kShortGap);
    EXPECT_EQ(boxes.Shown()[1].text, kShortGap);
    EXPECT_EQ(RunningAnimationFractal, nullptr);
}

// A conversion whose folder cannot be made says so and builds no frame;
// it once went on with no folder to put the frames in.
TEST_F(AnimationRun, AConversionWithoutItsFolderStopsWithItsMessage)
{
    AddKeys(2, 10);
    const int folders = FolderList.Count();
    ScriptedBoxes boxes;
    g_FailNextFolder = true;
    EXPECT_EQ(ConvertAnimation(folder), nullptr);
    EXPECT_FALSE(g_FailNextFolder) << "no folder was made";
    g_FailNextFolder = false;
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Converting Animation");
    EXPECT_EQ(boxes.Shown()[0].text, "Unable to create fractal project.\nPerhaps not enough memory?");
    EXPECT_EQ(FolderList.Count(), folders);
    EXPECT_FALSE(g_ProgressOpen);
}

// A layered frame whose layers all finished but whose own composition
// failed (the memory it composes with could not be had) is no frame
// either: the run stops with one box that says why. Only the layers'
// results were read before, and the frame was written as it stood.
TEST_F(AnimationRun, AFrameWhoseCompositionFailedStopsTheRun)
{
    AddLayeredKeys(2, 1);
    folder->Savemode = 0;
    ASSERT_FALSE(StartAnimation());
    Fractal* f = RunningAnimationFractal;
    ASSERT_TRUE(FrameFinishes());
    g_StarvedBytes = 3 * sizeof(LayerMergeRecord);
    g_StarvedThread = f->task->thread->threadId;
    f->Recalculate();
    const bool finished = FrameFinishes();
    g_StarvedThread = 0;
    ASSERT_TRUE(finished);
    ASSERT_EQ(f->lastResult, 2) << "the composition did not fail";
    ScriptedBoxes boxes;
    NextAnimationFrame();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Animation system");
    EXPECT_EQ(boxes.Shown()[0].text, "Frame 1 of the animation K could not be calculated (there is not enough "
                                     "memory to compose its layers): the animation is stopped.");
    EXPECT_EQ(RunningAnimationFractal, nullptr);
    EXPECT_EQ(AnimationFramesWritten, 0);
    EXPECT_FALSE(Exists("run01.png"));
}

// Once the layers of a big animation took the address space, the worker
// that builds the frames beside the progress dialog cannot be made: the
// conversion is refused with one box and nothing is made for it. Before,
// the dialog waited for a worker that never ran, and its Abort waited in
// WaitForCancelledWorker for an answer that never came.
TEST_F(AnimationRun, AConversionWhoseWorkerCannotStartIsRefusedWithOneBox)
{
    AddKeys(2, 10);
    const int folders = FolderList.Count();
    static bool dialogRun;
    dialogRun = false;
    g_Progress.begin = [](const char*) {
        dialogRun = true;
        return 1;
    };
    ScriptedBoxes boxes;
    FractalFolder* converted = nullptr;
    {
        FullAddressSpace full;
        ASSERT_FALSE(FullAddressSpace::ThreadCanStart()) << "the address space was not filled";
        ASSERT_TRUE(FullAddressSpace::SmallAllocationsServed(FullAddressSpace::kHeapRoom / 2))
            << "the filling left the heap no room";
        converted = ConvertAnimation(folder);
    }
    EXPECT_EQ(converted, nullptr);
    EXPECT_FALSE(dialogRun) << "the progress dialog ran without a worker";
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Converting Animation");
    EXPECT_NE(boxes.Shown()[0].text.find("not enough memory"), std::string::npos) << boxes.Shown()[0].text;
    EXPECT_EQ(FolderList.Count(), folders) << "a folder was made for the refused conversion";
    EXPECT_EQ(WorkerCancelState, 0);
    // The Abort of a dialog beside a worker that has no thread returns.
    EXPECT_TRUE(ReturnsWithin([] { WaitForCancelledWorker(nullptr); }, 10000));
    EXPECT_EQ(WorkerCancelState, 0);
}

TEST_F(AnimationRun, ACancelledCodecLeavesNothingRunning)
{
    AddKeys(2, 10);
    folder->Savemode = 1;
    g_CodecChosen = false;
    EXPECT_TRUE(StartAnimation());
    EXPECT_EQ(RunningAnimationFractal, nullptr);
    EXPECT_EQ(g_StartEnabled, 1);
    EXPECT_FALSE(IsLiveFractal(RunningAnimationFractal));
}

// A frame that finishes while paused is written only on Continue; an abort
// keeps what was written.
TEST_F(AnimationRun, PauseHoldsTheFrameUntilContinue)
{
    AddKeys(2, 99);   // 100 frames: three digits
    folder->Savemode = 0;
    ASSERT_FALSE(StartAnimation());
    ASSERT_NE(RunningAnimationFractal, nullptr);
    EXPECT_STREQ(RunningAnimationFractal->name, "(running anim)");
    {
        ScriptedBoxes boxes;
        EXPECT_TRUE(StartAnimation());
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "There's already an animation running...");
    }
    ASSERT_TRUE(FrameFinishes());
    PauseAnimation();
    NextAnimationFrame();
    EXPECT_EQ(AnimationPauseState, 2);
    EXPECT_FALSE(Exists("run001.png"));
    EXPECT_EQ(AnimationFramesWritten, 0);
    ContinueAnimation();
    EXPECT_EQ(AnimationPauseState, 0);
    EXPECT_TRUE(Exists("run001.png"));
    EXPECT_EQ(AnimationFramesWritten, 1);
    AbortAnimation();
    EXPECT_EQ(RunningAnimationFractal, nullptr);
    EXPECT_EQ(g_StartEnabled, 1);
    EXPECT_TRUE(Exists("run001.png"));
}

// A step is taken only for the frame that is finished: one posted for an
// earlier frame finds this one calculating, and one that the progress
// dialog's message loop delivers while the frame is being written would
// nest in the step that writes it. Before, each wrote the frame as it
// stood and went on (an unfinished picture, frames skipped), and a step
// taken in the message loop of each deadlock box nested in the one before
// until the stack ran out.
TEST_F(AnimationRun, AStepIsTakenOnlyForTheFinishedFrame)
{
    AddKeys(2, 99);
    folder->Savemode = 0;
    ASSERT_FALSE(StartAnimation());
    Fractal* f = RunningAnimationFractal;
    ASSERT_TRUE(FrameFinishes());
    // The frame calculating again: its thread held where it took the command.
    f->task->thread->Suspend();
    const int state = f->task->calculationState;
    f->task->calculationState = CS_NONE;
    NextAnimationFrame();
    EXPECT_EQ(AnimationFramesWritten, 0);
    EXPECT_FALSE(Exists("run001.png"));
    f->task->calculationState = state;
    f->task->thread->Resume();

    // The next frame is held unfinished (its calculation may not draw), as
    // a frame of any size is while the step posted meanwhile comes: a tiny
    // frame would otherwise be finished by then, and rightly taken.
    f->suppressDrawing = 1;
    g_StepInsideProgress = true;
    NextAnimationFrame();
    g_StepInsideProgress = false;
    f->suppressDrawing = 0;
    EXPECT_EQ(AnimationFramesWritten, 1);
    EXPECT_TRUE(Exists("run001.png"));
    EXPECT_FALSE(Exists("run002.png"));
    EXPECT_EQ(RunningAnimationFolder->frameCounter, 2);
}

// Once the layers of a big animation took the address space, the worker
// that writes a picture beside the progress dialog cannot be made: the
// picture is written all the same. Before, the dialog waited for a worker
// that never ran.
TEST_F(AnimationRun, AFrameIsWrittenWhenItsWriterThreadCannotStart)
{
    AddKeys(2, 99);
    folder->Savemode = 0;
    ASSERT_FALSE(StartAnimation());
    ASSERT_TRUE(FrameFinishes());
    {
        FullAddressSpace full;
        ASSERT_FALSE(FullAddressSpace::ThreadCanStart()) << "the address space was not filled";
        ASSERT_TRUE(FullAddressSpace::SmallAllocationsServed(FullAddressSpace::kHeapRoom / 2))
            << "the filling left the heap no room";
        NextAnimationFrame();
    }
    EXPECT_EQ(AnimationFramesWritten, 1);
    EXPECT_TRUE(Exists("run001.png"));
}

// The AVI file is made beside the old one and takes its place only when
// it holds frames and was written whole: a full disk (the test hook) or a
// cancelled codec leaves the old file as it was; the full disk is named
// in the message window. Once, the old file was deleted at the start and
// a cut file left in its place.
TEST_F(AnimationRun, AnAviFileReplacesTheOldOneOnlyWhenWhole)
{
    const struct {
        const char* what;
        bool refused, codecChosen, replaced;
    } cases[] = {
        {"a frame written", false, true, true},
        {"a full disk", true, true, false},
        {"a cancelled codec", false, false, false},
    };
    AddKeys(2, 10);
    folder->Savemode = 1;
    const std::string old = "the video as it was\r\n", path = g_Output + "\\run.AVI";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        fputs(old.c_str(), file);
        fclose(file);
        DeleteAllMessages();
        g_CodecChosen = c.codecChosen;
        g_RefusedSaveBuffer = c.refused ? 0 : -1;
        if (!StartAnimation() && FrameFinishes())
            NextAnimationFrame();
        AbortAnimation();
        g_RefusedSaveBuffer = -1;
        std::string now;
        ReadWholeFile(path.c_str(), now);
        if (c.replaced)
            EXPECT_EQ("RIFF", now.substr(0, 4));
        else
            EXPECT_EQ(old, now);
        EXPECT_TRUE(NewFilesBeside(g_Output + "\\run.AVI").empty());
        std::string messages = AllMessageText();
        EXPECT_EQ(c.refused, messages.find("Could not save " + path + ": ") != std::string::npos) << messages;
    }
    DeleteAllMessages();
}

TEST(AnimationPictures, NamesCarryAsManyDigitsAsTheFrameCountNeeds)
{
    struct {
        int frame, count;
        const char* name;
    } cases[] = {{1, 99, "C:\\out\\zoom01.png"},     {1, 100, "C:\\out\\zoom001.png"},
                 {100, 100, "C:\\out\\zoom100.png"}, {7, 1000, "C:\\out\\zoom0007.png"},
                 {7, 10000, "C:\\out\\zoom000007.png"}};
    for (const auto& c : cases) {
        char name[MAX_PATH];
        AnimationPictureName(name, sizeof name, "C:\\out", "zoom", c.frame, c.count);
        EXPECT_STREQ(name, c.name);
    }
    // A name too long for the buffer is cut, never written past it.
    char small[16];
    small[15] = 'x';
    AnimationPictureName(small, 15, "C:\\a-long-folder", "zoom", 1, 99);
    EXPECT_EQ(small[15], 'x');
    EXPECT_EQ(strlen(small), 14u);
}

TEST(AnimationPictures, AviResultNames)
{
    EXPECT_STREQ(AviErrorText(0), "Success");
    EXPECT_STREQ(AviErrorText((HRESULT)0x80044067), "AVIERR_MEMORY: insufficient memory");
    EXPECT_STREQ(AviErrorText((HRESULT)0x8004406E), "AVIERR_FILEWRITE: disk error while writing file");
    EXPECT_STREQ(AviErrorText((HRESULT)0x800440C7), "AVIERR_ERROR");
    EXPECT_STREQ(AviErrorText((HRESULT)0x80040154), "REGDB_E_CLASSNOTREG: file type not recognised");
    EXPECT_STREQ(AviErrorText((HRESULT)0x12345678), "unknown avi result code");
}
