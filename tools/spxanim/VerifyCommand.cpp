// spxanim verify FILE [--answer yes|no]... [--path DIR]
//
// Adds the keys of the animation in FILE one by one, each behind the last,
// to a new animation, as the Animation window's Add does: every key is
// checked against the keys already there. Each message box prints
//   box "TITLE" "TEXT" -> ANSWER
// (questions take the --answer values in order, no when they are used up;
// other boxes ok), each key
//   key N NAME added|refused
// and the last line is keys=K frames=N short=0|1 (the new animation's key
// and frame count, and whether some gap is below one frame).
#include <stdio.h>

#include "document/Animation.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "tools/spxanim/Commands.h"

int RunVerifyCommand(int argc, char** argv)
{
    Arguments a;
    if (!ParseArguments(argc, argv, {"--answer", "--path"}, {}, &a))
        return 2;
    if (a.files.size() != 1)
        return Fail("usage: spxanim verify FILE [--answer yes|no]... [--path DIR]");
    PrintBoxes(a.All("--answer"));
    FractalFolder* source = LoadAnimation(a.files[0].c_str(), a.Option("--path"));
    if (!source)
        return 2;
    FractalFolder* target = new FractalFolder("", "verified", FOLDER_ANIMATION, true, true);
    Fractal* last = nullptr;
    int number = 1;
    for (ListNode* n = FirstKey(source->keys); n; n = ListNode::NextNonLayer(n), number++) {
        Fractal* added = target->AddKey(last, static_cast<Fractal*>(n), target);
        printf("key %d %s %s\n", number, n->name, added ? "added" : "refused");
        fflush(stdout);
        if (added)
            last = added;
    }
    int frames = 0, keys = 0;
    bool tooShort = target->CountFrames(&frames, &keys);
    printf("keys=%d frames=%d short=%d\n", keys, frames, tooShort ? 1 : 0);
    return 0;
}
