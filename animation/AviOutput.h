// The AVI file of a running animation (Video for Windows): opened with a
// codec the user chooses, one key frame per animation frame. The library
// writes a new file beside the destination, which takes the
// destination's place only when it is whole: a full disk or a run that
// wrote no frame leaves the old file as it was.
#pragma once

#include <windows.h>
#include <vfw.h>

#include <string>

class Fractal;

// The stream format: a bitmap header and 256 palette entries.
struct AviFrameFormat {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

struct AviOutput {
    // AVIFileInit, the new file, the stream named
    // "Fractal Animation created using Spiralix" at fps for frames of f,
    // the codec choice and the compressed stream. 0 done, 1 failed (a
    // message said why), 2 the codec choice was cancelled.
    int Open(const char* path, Fractal* f, int fps, int dimension);
    // The format on the compressed stream; false (with a message) when the
    // codec refuses it.
    bool SetFormat();
    // Appends the frame's image as sample `sample`; the AVI result.
    HRESULT WriteFrame(Fractal* f, int sample, int dimension);
    // Releases the streams and the file (each when set). A file that got
    // frames is checked whole, gets its main header's time per frame set
    // (SetMicroSecondsPerFrame) and replaces the destination; false (and
    // saveFailed set) when that failed, which the message window says
    // ("Could not save ..."). A file without frames is dropped.
    bool Release();
    // AVIFileExit after an Open.
    void Exit();

    void SetFrameFormat(Fractal* f, int dimension);
    void RefreshPalette(Fractal* f);

    PAVIFILE file = nullptr;
    PAVISTREAM stream = nullptr;      // uncompressed
    PAVISTREAM compressed = nullptr;  // through the chosen codec
    PAVISTREAM spare = nullptr;       // a third slot, released when set
    AVICOMPRESSOPTIONS options = {};
    AviFrameFormat format = {};
    bool initialised = false;
    char path[MAX_PATH] = "";   // the destination
    std::string temporary;      // the new file the library writes, made for this save alone
    int fps = 0;
    int framesWritten = 0;
    bool saveFailed = false;    // the last Release could not save the file
};

// Sets the main header's time per frame of the AVI file open as file to
// 1,000,000 / fps microseconds, as players that ignore the stream's rate
// read it: Wine's Video for Windows writes fps * 1,000,000 there. "" when
// done, else why not: the file is not a whole AVI file (shorter than its
// RIFF size says, which Wine's writer keeps some bytes below the length,
// or without a main header where an AVI file has it), or the write failed.
std::string SetMicroSecondsPerFrame(HANDLE file, int fps);

extern AviOutput g_AviOutput;

// WriteFrame under the exception guard: a throwing codec is reported and
// the animation aborted; a failed write is reported ("AVI Error") and the
// animation aborted. True when the frame was written.
bool WriteAviFrameGuarded(Fractal* f, int sample, int dimension);
