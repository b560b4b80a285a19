// The calculation's and the document's hooks that the layers above them
// answer: the 3D drawing step, the textures the formula slots release, the
// attractor displays their parameter blocks delete, and what the running
// animation tells. BindApplicationServices binds them all; the command-line
// tools that calculate bind the ones they need.
#pragma once

// The calculation thread draws a finished fractal's 3D view.
void BindDraw3D();
// The document's formula slots release their texture users, and the
// textures no one uses go.
void BindTextureRelease();
// The attractor's parameter block deletes its point display.
void BindAttractorDisplayDeletion();
// The running animation's fractal, its pause, deleting an animation key and
// forgetting a deleted animation.
void BindAnimationHooks();
