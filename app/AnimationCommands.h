// The animation's commands that open dialogs (saving and loading the
// animation-data file) and the application's side of the animation's
// dialogs: the output requester, the progress dialog beside the frame
// writer and the conversion, the palette display of a new frame and the
// Fractal Tree window.
#pragma once

class FractalFolder;

// Asks for a file name (the animation's name proposed) and writes the
// animation-data file. 0 when cancelled or not written: the file the
// animation was read from with errors is never written over (said in the
// error box, as for a parameter folder), 1 when written.
int SaveAnimationData(FractalFolder* animation);
// Asks for an animation-data file and reads it into a new animation
// folder on a worker beside the progress dialog; the folder becomes the
// current animation. 0 when cancelled.
int LoadAnimationData();

// Binds g_AnimationShell and the Animation window's load and save to the
// program's dialogs. Called once at start-up.
void BindAnimationShell();
