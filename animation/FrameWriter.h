// The pictures of an animation written as a PNG series: each frame saved
// by a worker thread while the progress dialog runs, its failures reported
// without stopping the animation.
#pragma once

class Fractal;

// Writes the fractal's image (its 3D image with want3D) as path. A failure
// is reported ("Animation system"); the animation goes on. True when the
// picture was written.
bool WriteFramePicture(Fractal* f, const char* path, bool want3D);

// The main thread's wait for a worker after Abort: raises the cancel
// request and sleeps in 100 ms steps until the worker has answered it or
// has ended (a worker that is gone answers nothing); at once for a worker
// that has no thread (a null handle).
void WaitForCancelledWorker(void* threadHandle);
