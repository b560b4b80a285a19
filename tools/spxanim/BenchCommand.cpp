// spxanim bench
//
// Frame building speed: an animation of ten escape-time keys zooming ten
// times per key into a point given with 60 digits, ten frames apart, is
// built frame by frame into one fractal as a run builds it (the frame, its
// palette and alpha channel), in every interpolation mode. Prints per mode
//   bench mode=M keys=10 frames=90 ms=T frames_per_second=F
// (the first frame is the first key; the 90 after it are timed).
#include <windows.h>
#include <stdio.h>

#include "document/Animation.h"
#include "animation/AnimationRun.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "tools/common/RenderSupport.h"
#include "tools/spxanim/Commands.h"

namespace {

const char kCentreX[] = "-0.743643887037158704752191506114774317508409026578113883441512";
const char kCentreY[] = "0.131825904205311970493132056385139058761120171284817521158223";

FractalFolder* DeepZoom()
{
    FractalFolder* folder = new FractalFolder("", "bench", FOLDER_ANIMATION, false, false);
    BigNumber cx(kCentreX), cy(kCentreY);
    BigNumber half(2.0);
    for (int k = 0; k < 10; k++) {
        Fractal* key = new Fractal(FT_ESCAPETIME, 0);
        ViewParameters* v = key->typeParameters;
        BigNumber hw = half, hh = half * BigNumber("0.75");
        v->TopLeftR = cx - hw;
        v->BottomRightR = cx + hw;
        v->TopLeftI = cy + hh;
        v->BottomRightI = cy - hh;
        v->TopRightR = v->BottomRightR;
        v->TopRightI = v->TopLeftI;
        key->key = 10.0;
        key->palette.offset = k * 20.0;
        key->folder = folder;
        folder->fractals.Append(key);
        half = half * BigNumber("0.1");
    }
    folder->Width = 320;
    folder->Height = 240;
    return folder;
}

}  // namespace

int RunBenchCommand(int argc, char** argv)
{
    if (argc != 0)
        return Fail("usage: spxanim bench");
    PrintBoxes({});
    LoadRenderFormulaFolders(nullptr);
    FractalFolder* folder = DeepZoom();
    int frames = 0, keys = 0;
    folder->CountFrames(&frames, &keys);
    for (int mode = 0; mode <= 2; mode++) {
        folder->Interpolation = mode;
        Fractal* f = BuildAnimationFrame(folder, nullptr, 1, "(running anim)", nullptr);
        DWORD start = GetTickCount();
        for (int frame = 2; frame <= frames; frame++)
            BuildAnimationFrame(folder, f, frame, "(running anim)", nullptr);
        DWORD ms = GetTickCount() - start;
        delete f;
        printf("bench mode=%d keys=%d frames=%d ms=%lu frames_per_second=%.1f\n", mode, keys, frames - 1,
               (unsigned long)ms, ms > 0 ? (frames - 1) * 1000.0 / ms : 0.0);
    }
    return 0;
}
