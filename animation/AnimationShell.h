// What the animation needs of windows and dialogs it cannot reach itself:
// the Animation window (key name, timeline, settings fields, buttons), the
// output requester, the modal progress dialog beside the frame writer and
// the conversion, and the codec choice of Video for Windows. The
// application binds them at start-up; tools and tests bind their own.
// Every entry may be null: the animation then does without (no window to
// show, the worker's job done on the calling thread, the system's codec
// dialog).
#pragma once

#include <windows.h>
#include <vfw.h>

class Animation;
class Fractal;
class FractalFolder;

struct AnimationShell {
    // ----- The Animation window
    // Its key-name field shows the name.
    void (*showKeyName)(const char* name);
    // Its timeline selects the key, renews its scroll range and repaints.
    void (*selectTimelineKey)(Fractal* key);
    // Its settings page shows the animation's name, width and height.
    void (*showSettings)(const Animation* animation);
    // The current page is refreshed (a new current animation).
    void (*refreshWindow)();
    // Start, Pause and Continue enabled (1) or disabled (0); -1 leaves one.
    void (*enableButtons)(int start, int pause, int cont);

    // ----- The run
    // The save requester of the output with the proposed file name; fills
    // the chosen folder and file name. False when cancelled.
    bool (*chooseOutput)(const Animation* animation, const char* proposed, char* folder, int folderSize, char* name,
                         int nameSize);
    // The codec of the stream: AVISaveOptions for one stream. False when
    // the user cancelled.
    bool (*chooseCodec)(PAVISTREAM stream, AVICOMPRESSOPTIONS* options);
    // The modal progress dialog while a worker runs: 1 when the worker
    // closed it, 2 when the user aborted.
    int (*runProgress)(const char* action);
    void (*setProgressAction)(const char* text);
    void (*setProgressFraction)(double fraction);
    void (*closeProgress)();
    bool (*isProgressOpen)();
    // After a frame's palette was copied into its task: when the fractal is
    // current, the palette display and the open tool windows show it.
    void (*showFrame)(Fractal* fractal);
    // The Fractal Tree window: closed (its placement kept) while a
    // conversion fills a folder; true when it was open.
    bool (*closeFractalTree)();
    void (*openFractalTree)();
};

extern AnimationShell g_AnimationShell;

// Calls an entry of g_AnimationShell when it is set.
#define ANIMATION_SHELL(name, ...) \
    do { if (g_AnimationShell.name) g_AnimationShell.name(__VA_ARGS__); } while (0)
