// spxanim run FILE --avi OUT | --png-series DIR [--size WxH] [--codec dib|cancel] [--path DIR] [--memory]
//
// Runs the animation as the program's Start does: StartAnimation builds
// the first frame and lets its calculation thread work; every
// UM_ANIMATION_STEP the thread posts reaches NextAnimationFrame, which
// writes the frame and builds the next. The dialogs are answered by the
// options: the output is OUT (an AVI file) or the folder DIR (pictures
// named by the animation's name and the frame number), --size sets the
// frame size, --codec the codec dialog's answer (dib: uncompressed 'DIB ';
// cancel: the user cancels; default dib). Message boxes print as in
// spxanim verify. Each written frame prints "frame N", the last line
// frames=N result=0. A start that fails prints its box (and what the
// message list says, such as a write-protected OUT that is kept) and ends
// with exit code 1. An AVI file that could not be saved (the old OUT stays) is named
// on standard error, and so is the number of frames not written (a picture
// that could not be written, a run that ended early); the last line is
// then frames=N result=1, exit code 1.
// --memory adds, before the last line, what the run held at most: the
// address space it took beyond the loaded animation (reserved or
// committed, sampled every 100 ms while the run waits; what a 32-bit
// process runs out of) and the process's peak working set,
// "memory address_space_kb=A working_set_kb=W".
#include <windows.h>
#define PSAPI_VERSION 2
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "animation/AnimationRun.h"
#include "animation/AnimationShell.h"
#include "animation/AviOutput.h"
#include "animation/CurrentAnimation.h"
#include "calc/task/FractalThread.h"
#include "document/FractalFolder.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/FileUtil.h"
#include "tools/common/InputGuard.h"
#include "tools/common/MemoryUse.h"
#include "tools/common/RenderDumps.h"
#include "tools/common/RenderSupport.h"
#include "tools/spxanim/Commands.h"

namespace {

std::string g_OutputFolder, g_OutputName;
bool g_CancelCodec = false;

bool ChooseOutput(const Animation*, const char*, char* folder, int folderSize, char* name, int nameSize)
{
    lstrcpynA(folder, g_OutputFolder.c_str(), folderSize);
    lstrcpynA(name, g_OutputName.c_str(), nameSize);
    return true;
}

bool ChooseCodec(PAVISTREAM, AVICOMPRESSOPTIONS* options)
{
    if (g_CancelCodec)
        return false;
    options->fccType = streamtypeVIDEO;
    options->fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
    return true;
}

std::string FullPath(const char* path)
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? std::string(full) : std::string(path);
}

// The pictures a run names itself are checked against FILE as OUT is:
// an animation file named like one of its pictures would be written
// over with that frame.
bool RefusesPicturesOverInput(const FractalFolder* folder, const char* input)
{
    int frames = 0, keys = 0;
    folder->CountFrames(&frames, &keys);
    const int first = folder->Startframe > 1 ? folder->Startframe : 1;
    const int last = folder->Endframe >= 1 && folder->Endframe < frames ? folder->Endframe : frames;
    char picture[MAX_PATH];
    for (int frame = first; frame <= last; frame++) {
        AnimationPictureName(picture, sizeof picture, g_OutputFolder.c_str(), g_OutputName.c_str(), frame, frames);
        if (RefusesToWriteOverInput("spxanim", picture, FK_PNG, {input}))
            return true;
    }
    return false;
}

}  // namespace

int RunRunCommand(int argc, char** argv)
{
    Arguments a;
    if (!ParseArguments(argc, argv, {"--avi", "--png-series", "--size", "--codec", "--path"}, {"--memory"}, &a))
        return 2;
    const char* avi = a.Option("--avi");
    const char* series = a.Option("--png-series");
    if (a.files.size() != 1 || (avi == nullptr) == (series == nullptr))
        return Fail("usage: spxanim run FILE --avi OUT | --png-series DIR [--size WxH] [--codec dib|cancel] [--memory]");
    const char* codec = a.Option("--codec");
    if (codec && strcmp(codec, "dib") != 0 && strcmp(codec, "cancel") != 0)
        return Fail("unknown codec %s", codec);
    g_CancelCodec = codec && strcmp(codec, "cancel") == 0;
    if (RefusesToWriteOverInput("spxanim", avi, FK_AVI, {a.files[0].c_str()}))
        return 1;
    PrintBoxes({});
    FractalFolder* folder = LoadAnimation(a.files[0].c_str(), a.Option("--path"));
    if (!folder)
        return 2;
    if (const char* size = a.Option("--size")) {
        int w = 0, h = 0;
        if (sscanf(size, "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 8192 || h > 8192)
            return Fail("bad size %s", size);
        folder->Width = w;
        folder->Height = h;
    }
    if (avi) {
        std::string path = FullPath(avi);
        size_t slash = path.find_last_of("\\/");
        g_OutputFolder = path.substr(0, slash);
        g_OutputName = path.substr(slash + 1);
        folder->Savemode = 1;
    } else {
        g_OutputFolder = FullPath(series);
        g_OutputName = folder->AnimName;
        folder->Savemode = 0;
        if (RefusesPicturesOverInput(folder, a.files[0].c_str()))
            return 1;
    }

    PostToThisThread();
    g_AnimationShell.chooseOutput = &ChooseOutput;
    g_AnimationShell.chooseCodec = &ChooseCodec;
    BindHeadlessProgress();

    SelectAnimationFolder(folder);
    TakeRefusedSaveSetting();
    const bool measure = a.Flag("--memory");
    const double loaded = measure ? AddressSpaceInUse() : 0;
    if (StartAnimation()) {
        // Why the start failed, when the message list says it (an OUT
        // that is write-protected).
        g_RefusedSaveBuffer = -1;
        FlushRenderMessages();
        return 1;
    }
    const int wanted = FramesOfRun(RunningAnimationFolder);
    double peakSpace = measure ? AddressSpaceInUse() : 0;
    int printed = 0;
    DWORD start = GetTickCount();
    MSG message;
    while (RunningAnimationFractal) {
        if (GetTickCount() - start > 300000) {
            AbortAnimation();
            return Fail("the animation did not end");
        }
        if (measure) {
            double space = AddressSpaceInUse();
            peakSpace = space > peakSpace ? space : peakSpace;
        }
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLPOSTMESSAGE) != WAIT_OBJECT_0)
            continue;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A layered key composes again when its layers ask, as the
            // program's main frame has it do.
            if (TakeLayeredRequest(message.message, message.wParam))
                continue;
            if (message.message != UM_ANIMATION_STEP)
                continue;
            int frame = RunningAnimationFolder ? RunningAnimationFolder->frameCounter : 0;
            NextAnimationFrame();
            for (; printed < AnimationFramesWritten; printed++)
                printf("frame %d\n", frame);

            fflush(stdout);
        }
    }
    g_RefusedSaveBuffer = -1;
    FlushRenderMessages();
    if (measure) {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof counters;
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        printf("memory address_space_kb=%lu working_set_kb=%lu\n",
               (unsigned long)((peakSpace > loaded ? peakSpace - loaded : 0) / 1024),
               (unsigned long)(counters.PeakWorkingSetSize >> 10));
    }
    // A frame whose picture could not be written (its box has said why)
    // leaves the run incomplete, as an AVI file that could not be saved.
    const int lost = wanted - AnimationFramesWritten;
    if (lost > 0)
        fprintf(stderr, "spxanim: %d of %d frames were not written\n", lost, wanted);
    const bool saved = !g_AviOutput.saveFailed && lost <= 0;
    printf("frames=%d result=%d\n", AnimationFramesWritten, saved ? 0 : 1);
    return saved ? 0 : 1;
}
