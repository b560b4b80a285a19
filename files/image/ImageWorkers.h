// The file worker of image saves and loads and the hand-over to it. A
// command (the image commands, or the animation output for its frames)
// fills the worker globals, makes the worker's Thread suspended (a save
// gets the fractal as the thread's user data), keeps it in WorkerThread,
// names its action in the progress dialog, resumes the thread and runs the
// dialog. The worker closes the dialog when it is done and returns; after
// an abort (WorkerCancelState 1) it stops at its next poll and answers by
// setting WorkerCancelState back to 0. The command then deletes the thread
// and shows WorkerErrorCode (files/image/ImageWrite.h). One worker at a
// time: the globals are shared.
#pragma once


#include <windows.h>
#include <stdint.h>

#include <string>
#include <vector>

class Thread;

// The image's path (saves and loads).
extern char WorkerPath[MAX_PATH];
// Save: WorkerArg1 1 = write by SaveImageType with the saved options, 0 =
// PNG without options (the animation's frames); WorkerArg2 non-zero = the
// 3D image. Load: WorkerArg1 and WorkerArg2 the image-fractal pair's
// normal and fixed-size fractal (the reader clears the one it does not
// use), WorkerArg3 the kind (IMAGE_KIND_PNG or IMAGE_KIND_JPEG).
extern volatile intptr_t WorkerArg1, WorkerArg2, WorkerArg3;
extern Thread* WorkerThread;

// The file type chosen in the save dialog (its filter index).
enum { IMAGE_TYPE_PNG = 1, IMAGE_TYPE_JPEG = 2, IMAGE_TYPE_BMP = 3 };
extern volatile int SaveImageType;
// Set by the save worker: true when its writer put the new file in place
// (false also for a save that wrote nothing, without an error code).
extern volatile bool WorkerSaved;
// What the save worker's writer would have added to the message window: a
// save whose error code gives a box is reported by the box alone, and the
// command adds these lines only when there is none.
extern std::vector<std::string> WorkerSaveFailures;


// The save worker: the fractal is the thread's user data. Returns 0.
unsigned long SaveImageThread(Thread* thread);
// The load worker: reads WorkerPath into the pair of WorkerArg1/2. Returns 0.
unsigned long LoadImageThread(Thread* thread);
