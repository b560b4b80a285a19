// The AVI file of a running animation (Video for Windows): opened with a
// codec the user chooses, one key frame per animation frame.
#pragma once

#include <windows.h>
#include <vfw.h>

class Fractal;

// The stream format: a bitmap header and 256 palette entries.
struct AviFrameFormat {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

struct AviOutput {
    // AVIFileInit, the file (an existing one deleted), the stream named
    // "Fractal Animation created using Spiralix" at fps for frames of f,
    // the codec choice and the compressed stream. 0 done, 1 failed (a
    // message said why), 2 the codec choice was cancelled.
    int Open(const char* path, Fractal* f, int fps, int dimension);
    // The format on the compressed stream; false (with a message) when the
    // codec refuses it.
    bool SetFormat();
    // Appends the frame's image as sample `sample`; the AVI result.
    HRESULT WriteFrame(Fractal* f, int sample, int dimension);
    // Releases the streams and the file (each when set); a file written
    // gets its main header's time per frame set (SetMicroSecondsPerFrame).
    void Release();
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
    char path[MAX_PATH] = "";   // of the open file
    int fps = 0;
};

// Sets the main header's time per frame of the AVI file at path to
// 1,000,000 / fps microseconds, as players that ignore the stream's rate
// read it: Wine's Video for Windows writes fps * 1,000,000 there. False
// when the file holds no main header where an AVI file has it.
bool SetMicroSecondsPerFrame(const char* path, int fps);

extern AviOutput g_AviOutput;

// WriteFrame under the exception guard: a throwing codec is reported and
// the animation aborted; a failed write is reported ("AVI Error") and the
// animation aborted. True when the frame was written.
bool WriteAviFrameGuarded(Fractal* f, int sample, int dimension);
