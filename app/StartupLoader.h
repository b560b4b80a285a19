// The start-up loader: the worker that reads render jobs, IFS and L-system
// formulas, the compiler formula folders, palettes, parameter files and
// image filters while the main thread waits in the splash dialog. Its stop
// state is the folder scans' WorkerCancelState (foundation/FileUtil.h): the
// main thread sets it when the user closes the splash dialog.
#pragma once

#include "foundation/Seam.h"

class Thread;

// The loader of each file kind: directory and file name, as ScanFolder
// hands them. BindStartupLoaders binds the program's readers; tests bind
// recorders, and a kind left unbound is scanned without being read.
#define STARTUP_LOADERS(REQUIRED, OPTIONAL)                                    \
    REQUIRED(renderJob, void(const char* directory, const char* fileName))   \
    REQUIRED(ifs, void(const char* directory, const char* fileName))         \
    REQUIRED(lsystem, void(const char* directory, const char* fileName))     \
    REQUIRED(palette, void(const char* directory, const char* fileName))     \
    REQUIRED(gradient, void(const char* directory, const char* fileName))    \
    REQUIRED(parameters, void(const char* directory, const char* fileName))  \
    REQUIRED(imageFilter, void(const char* directory, const char* fileName))
SEAM_TABLE(StartupLoaders, STARTUP_LOADERS);
extern StartupLoaders g_StartupLoaders;

// Binds the readers of render jobs (*.dat), IFS (*.ifs) and L-system (*.l)
// formulas, palettes (*.map) and gradients (*.ugr), parameter files (*.par,
// *.upr) and image filters (*.flt).
void BindStartupLoaders();

// The thread routine: the four loaders in order, each only while not
// stopped; then ends the splash dialog, or, when stopped, leaves the stop
// state for the main thread to clear. Returns 0.
unsigned long StartupLoaderThread(Thread* thread);

// The four loaders. Each walks its ';'-separated folder list and stops
// after the folder in which the stop state was set.
void LoadRenderJobsAndFormulas();
void LoadPaletteFolders();
void LoadParameterFolders();
void LoadImageFilterFolders();

// Calls visit for each part of a ';'-separated list (each cut to 999
// characters; empty parts skipped) until the stop state is set.
void ForEachFolder(const char* list, void (*visit)(const char* folder));

// Removes every element of the compiler formula search path equal (without
// case) to the data folder's own "<dataFolder>\Formulas", and a trailing
// ';'. The list is rewritten in place.
void DropOwnFormulaFolder(char* list, const char* dataFolder);
