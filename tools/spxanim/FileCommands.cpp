// spxanim rewrite FILE OUT: the animation read from FILE saved again as an
//   animation-data file OUT (settings block, then every key); a FILE read
//   with errors is never written over itself (exit 1, as spxpar rewrite).
// spxanim convert FILE OUT: the animation converted into a parameter
//   folder (one fractal per frame, as the program's Convert makes it) and
//   saved as the parameter file OUT; prints fractals=N.
// Neither writes over FILE with a file of another kind (exit 1).
// Both take --path DIR for a formula folder.
#include <stdio.h>

#include "animation/AnimationRun.h"
#include "document/FractalFolder.h"
#include "files/AnimationData.h"
#include "files/entry/EntryWriter.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "tools/common/InputGuard.h"
#include "tools/common/RenderDumps.h"
#include "tools/common/RenderSupport.h"
#include "tools/spxanim/Commands.h"

namespace {

// The animation FILE read for a save into OUT of the kind writes; null
// (*rc the exit code) when the arguments are wrong or OUT is FILE and
// holds another kind.
FractalFolder* Load(int argc, char** argv, Arguments& a, const char* usage, ToolFileKind writes, int* rc)
{
    *rc = 2;
    if (!ParseArguments(argc, argv, {"--path"}, {}, &a))
        return nullptr;
    if (a.files.size() != 2) {
        Fail("%s", usage);
        return nullptr;
    }
    if (RefusesToWriteOverInput("spxanim", a.files[1].c_str(), writes, {a.files[0].c_str()})) {
        *rc = 1;
        return nullptr;
    }
    PrintBoxes({});
    return LoadAnimation(a.files[0].c_str(), a.Option("--path"));
}

// A save that failed: the reason the saver left in the message list
// (a full disk, a folder that refuses), then the failure itself.
int FailedSave(const std::string& path)
{
    PrintMessageLines(stderr, "spxanim: ", MSG_NOTE);
    return Fail("cannot write %s", path.c_str());
}

}  // namespace

int RunRewriteCommand(int argc, char** argv)
{
    Arguments a;
    int rc = 0;
    FractalFolder* folder = Load(argc, argv, a, "usage: spxanim rewrite FILE OUT [--path DIR]", FK_ANIMATION, &rc);
    if (!folder)
        return rc;
    // What the reading left out is not in the animation: written over
    // itself, the file would lose it. Elsewhere what was read is written,
    // and the exit code still says the reading had errors.
    const bool readWithErrors = !folder->partlyReadFile.empty();
    if (RefusesToWriteOverPartlyRead("spxanim", a.files[1].c_str(), a.files[0].c_str(), readWithErrors))
        return 1;
    TakeRefusedSaveSetting();
    if (!SaveAnimationDataFile(folder, a.files[1].c_str()))
        return FailedSave(a.files[1]);
    return readWithErrors ? 1 : 0;
}

int RunConvertCommand(int argc, char** argv)
{
    Arguments a;
    int rc = 0;
    FractalFolder* folder = Load(argc, argv, a, "usage: spxanim convert FILE OUT [--path DIR]", FK_PARAMETERS, &rc);
    if (!folder)
        return rc;
    BindHeadlessProgress();
    FractalFolder* frames = ConvertAnimation(folder);
    if (!frames)
        return 1;
    TakeRefusedSaveSetting();
    if (!WriteFolderToParameterFile(frames, a.files[1].c_str()))
        return FailedSave(a.files[1]);
    printf("fractals=%d\n", frames->fractals.CountNonLayers());
    return 0;
}
