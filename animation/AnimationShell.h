// What the animation needs of windows and dialogs it cannot reach itself:
// the Animation window (key name, timeline, settings fields, buttons), the
// output requester and the codec choice of Video for Windows (the progress
// of the frame writer and the conversion goes through foundation/Progress.h).
// The application binds them at start-up; tools and tests bind their own.
// Unbound, an entry does nothing and answers 0 or false, but for the codec
// choice (the system's dialog).
#pragma once

#include "foundation/Seam.h"

#include <windows.h>
#include <vfw.h>

class Animation;
class Fractal;
class FractalFolder;

// The system's compression dialog (AviOutput.cpp).
bool SystemCodecDialog(PAVISTREAM stream, AVICOMPRESSOPTIONS* options);

#define ANIMATION_SHELL_SLOTS(REQUIRED, OPTIONAL)                                                                                          \
    /* ----- The Animation window */                                                                                                       \
    /* Its key-name field shows the name. */                                                                                               \
    REQUIRED(showKeyName, void(const char* name))                                                                                          \
    /* Its timeline selects the key, renews its scroll range and repaints. */                                                              \
    REQUIRED(selectTimelineKey, void(Fractal* key))                                                                                        \
    /* Its settings page shows the animation's name, width and height. */                                                                  \
    REQUIRED(showSettings, void(const Animation* animation))                                                                               \
    /* The current page is refreshed (a new current animation). */                                                                         \
    REQUIRED(refreshWindow, void())                                                                                                        \
    /* Start, Pause and Continue enabled (1) or disabled (0); -1 leaves one. */                                                            \
    REQUIRED(enableButtons, void(int start, int pause, int cont))                                                                          \
                                                                                                                                           \
    /* ----- The run */                                                                                                                    \
    /* The save requester of the output with the proposed file name; fills */                                                              \
    /* the chosen folder and file name. False when cancelled. */                                                                           \
    REQUIRED(chooseOutput, bool(const Animation* animation, const char* proposed, char* folder, int folderSize, char* name, int nameSize)) \
    /* The codec of the stream: AVISaveOptions for one stream. False when */                                                               \
    /* the user cancelled. */                                                                                                              \
    REQUIRED(chooseCodec, bool(PAVISTREAM stream, AVICOMPRESSOPTIONS* options), &SystemCodecDialog)                                                          \
    /* After a frame's palette was copied into its task: when the fractal is */                                                            \
    /* current, the palette display and the open tool windows show it. */                                                                  \
    REQUIRED(showFrame, void(Fractal* fractal))                                                                                            \
    /* The Fractal Tree window: closed (its placement kept) while a */                                                                     \
    /* conversion fills a folder; true when it was open. */                                                                                \
    REQUIRED(closeFractalTree, bool())                                                                                                     \
    REQUIRED(openFractalTree, void())
SEAM_TABLE(AnimationShell, ANIMATION_SHELL_SLOTS);

extern AnimationShell g_AnimationShell;

