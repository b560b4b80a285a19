// The animation the Animation window shows and edits.
#pragma once

class FractalFolder;

// Null until one is chosen.
extern FractalFolder* CurrentAnimationFolder;

// Makes an animation folder the current animation and refreshes the
// Animation window; other folders are ignored.
void SelectAnimationFolder(FractalFolder* folder);
