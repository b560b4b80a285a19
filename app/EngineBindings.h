// Binds the seams by which the document model and the calculation reach
// the layers above them: the calculation tasks, the entry reader and the
// 3D views. Part of the program's start-up bindings; the command-line
// tools that calculate without the application's services call it alone.
#pragma once

void BindCalculationEngine();

// The compiler's slots into the fractal types (data-block binding, image
// parameters, write-back lists): part of BindCalculationEngine.
void BindCompilerHooks();

// Each of the following is part of BindApplicationServices too; the tools
// that need one bind it alone.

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
