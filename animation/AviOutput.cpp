// The AVI side of a running animation, through Video for Windows: the file
// and its uncompressed stream, the compressed stream of the codec the user
// chose, its format (a bitmap header with 256 palette entries) and one key
// frame written per animation frame. The main thread writes; a codec that
// throws is reported and ends the animation. The library writes the new
// file beside the destination (foundation/FileUtil.h), whose place it
// takes once it is checked whole.
#include "animation/AviOutput.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "document/Animation.h"
#include "animation/AnimationRun.h"
#include "animation/AnimationShell.h"
#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "foundation/FileUtil.h"
#include "foundation/Guard.h"
#include "foundation/MessageBox.h"
#include "foundation/Services.h"
#include "document/Parameters3D.h"
#include "document/FractalKinds.h"

// Turns calculated fractal images into samples of one AVI file, all through the single global
// below. Open prepares the file, the stream description and the codec, and leaves whatever it
// created in the members for Release, even when it fails or is cancelled. SetFormat then fixes the
// bitmap format on the compressed stream, and each WriteAviFrameGuarded picks the image buffer
// that suits the fractal, copies it into a tight buffer and hands it to the codec. The count of
// written frames decides at Release whether the new file replaces the destination. Exit comes
// last, since it shuts down the library the streams belong to.
AviOutput g_AviOutput;

namespace {

// One row per result code, expanded into the lookup table below. Zero has a row too, so a
// successful result also has a text.
#define AVI_ERRORS(X)                                                                           \
    X(0, "Success")                                                                             \
    X(0x80040154, "REGDB_E_CLASSNOTREG: file type not recognised")                              \
    X(0x80044065, "AVIERR_UNSUPPORTED: compression is not supported for this type of data")     \
    X(0x80044066, "AVIERR_BADFORMAT: corrupt file or unrecognized format")                      \
    X(0x80044067, "AVIERR_MEMORY: insufficient memory")                                         \
    X(0x80044068, "AVIERR_INTERNAL: internal error")                                            \
    X(0x80044069, "AVIERR_BADFLAGS")                                                            \
    X(0x8004406A, "AVIERR_BADPARAM")                                                            \
    X(0x8004406B, "AVIERR_BADSIZE")                                                             \
    X(0x8004406C, "AVIERR_BADHANDLE")                                                           \
    X(0x8004406D, "AVIERR_FILEREAD: disk error while reading file")                             \
    X(0x8004406E, "AVIERR_FILEWRITE: disk error while writing file")                            \
    X(0x8004406F, "AVIERR_FILEOPEN: disk error while opening file")                             \
    X(0x80044070, "AVIERR_COMPRESSOR")                                                          \
    X(0x80044071, "AVIERR_NOCOMPRESSOR: a suitable compressor could not be found")              \
    X(0x80044072, "AVIERR_READONLY: file is read-only")                                         \
    X(0x80044074, "AVIERR_BUFFERTOOSMALL")                                                      \
    X(0x80044075, "AVIERR_CANTCOMPRESS")                                                        \
    X(0x800440C6, "AVIERR_USERABORT")                                                           \
    X(0x800440C7, "AVIERR_ERROR")

// A code is held unsigned because the failure values have the top bit set and would be negative as
// an HRESULT.
struct AviError {
    unsigned long code;
    const char* text;
};
#define AVI_ERROR_ROW(code, text) {code, text},
const AviError kAviErrors[] = {AVI_ERRORS(AVI_ERROR_ROW)};
#undef AVI_ERROR_ROW

const char kCodecException[] =
    "The animation codec threw an exception. It is not working correctly.\nPlease choose another codec, install a "
    "newer version of Video for Windows,\na newer codec or save the animation as a series of images.\nFor more hints "
    "contact the author...";


// The image a frame is written from: 24 bits for 3D frames, else the
// image at its own depth; rows bottom-up with rowBytes between them.
struct FrameSource {
    const unsigned char* bits = nullptr;
    int width = 0, height = 0, bytesPerPixel = 3, rowBytes = 0;
};

// Picks the buffer by kind of fractal: kinds with their own renderer use the 3D image, OpenGL
// views and flat frames the plain image bits, and Mode3D 1 the renderer's data once it exists.
// Without a task, or when the chosen buffer is null, bits stays null, which WriteFrame answers
// with an error.
FrameSource SourceOf(Fractal* f, int dimension)
{
    FrameSource s;
    FractalTask* task = f->task;
    if (!task)
        return s;
    const FractalKind& kind = KindOf(f);
    int stride = f->GetImageStride();
    s.width = f->header->Width;
    s.height = f->header->Height;
    if (kind.ownRenderer) {
        s.bits = task->image3D;
        // The distance between rows comes from the image stride, not the width, since stored rows
        // may be longer than the visible ones.
        s.rowBytes = stride * 3;
    } else if (kind.openGLView || !dimension) {
        s.bits = task->imageBits;
        // One byte per pixel is a palette index; an OpenGL view has three whatever the header's
        // depth says.
        s.bytesPerPixel = kind.openGLView || f->header->DisplayDepth == 24 ? 3 : 1;
        s.rowBytes = stride * s.bytesPerPixel;
    } else if (f->params3D && f->params3D->Mode3D == 1 && task->renderer && task->renderer->data) {
        s.bits = static_cast<const unsigned char*>(task->renderer->data);
        // The renderer's image may differ in size from the fractal's header, so its own width,
        // height and row length replace those set above.
        s.width = task->renderer->imageWidth;
        s.height = task->renderer->imageHeight;
        s.rowBytes = (int)task->renderer->RowBytes();
    } else {
        s.bits = task->image3D;
        s.rowBytes = stride * 3;
    }
    return s;
}

}  // namespace

// The codec dialog of the system when nobody chose otherwise.
bool SystemCodecDialog(PAVISTREAM stream, AVICOMPRESSOPTIONS* options)
{
    // AVISaveOptions expects an array of option pointers, one for each stream, hence the list of
    // one.
    AVICOMPRESSOPTIONS* list[1] = {options};
    HWND owner = Services().mainWindow();
    return AVISaveOptions(owner, ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE, 1, &stream, list) != 0;
}

const char* AviErrorText(HRESULT result)
{
    // Linear search with the result cast to unsigned, so that 0x80044066, negative as an HRESULT,
    // still matches its row. The text returned is a constant that nobody frees.
    for (const AviError& e : kAviErrors)
        if ((unsigned long)result == e.code)
            return e.text;
    return "unknown avi result code";
}

// Open calls this before it describes the stream, because the stream's frame rectangle is taken
// from this header. Every later frame is cut or padded to the size fixed here.
void AviOutput::SetFrameFormat(Fractal* f, int dimension)
{
    memset(&format, 0, sizeof format);
    BITMAPINFOHEADER& h = format.header;
    h.biSize = 40;
    h.biWidth = f->header->Width;
    // A positive height means bottom-up rows, the order the images are already in, so WriteFrame
    // copies rows without flipping them.
    h.biHeight = f->header->Height;
    h.biPlanes = 1;
    // Frames calculated in 3D and kinds with camera and lights are true colour even when the
    // fractal's display depth is 8.
    h.biBitCount = dimension || HasCameraAndLights(f) ? 24 : (WORD)f->header->DisplayDepth;
    h.biCompression = BI_RGB;
    // For 640 x 480 at 24 bits this gives 640 * 480 * 24 / 8 = 921600 bytes, the size of the
    // buffer WriteFrame builds.
    h.biSizeImage = (DWORD)h.biWidth * h.biHeight * h.biBitCount / 8;
    h.biXPelsPerMeter = 5000;
    h.biYPelsPerMeter = 3000;
    h.biClrUsed = h.biClrImportant = h.biBitCount <= 8 ? 256 : 0;
    RefreshPalette(f);
}

void AviOutput::RefreshPalette(Fractal* f)
{
    // Above 8 bits the pixels carry their own colours and the format has no palette to fill.
    if (format.header.biBitCount > 8)
        return;
    // Only entries 0 to 251 follow the fractal; the last four keep the zeros that SetFrameFormat
    // put there.
    for (int i = 0; i < 252; i++) {
        const RGBQUAD& c = f->palette.colorTable[i];
        format.colours[i] = {c.rgbBlue, c.rgbGreen, c.rgbRed, 0};
    }
}

int AviOutput::Open(const char* path, Fractal* f, int fps, int dimension)
{
    AVIFileInit();
    // Set before anything can fail, so that Exit balances AVIFileInit on every way out of Open.
    initialised = true;
    lstrcpynA(this->path, path, sizeof this->path);
    this->fps = fps;
    framesWritten = 0;
    saveFailed = false;
    // A write-protected file the user keeps is reported as such; no box
    // about a file in use follows.
    temporary = CreateReplacementFile(path);
    if (temporary.empty())
        return 1;
    if (AVIFileOpenA(&file, temporary.c_str(), OF_CREATE | OF_WRITE, nullptr) != 0) {
        // With the pointer null, Release sees no opened file and does not try to move the deleted
        // temporary into place.
        file = nullptr;
        DeleteFileA(temporary.c_str());
        temporary.clear();
        g_ErrorBox.Show("Opening AVI File", "Sorry, unable to open specified AVI file.\nPerhaps file is currently in use...");
        return 1;
    }
    SetFrameFormat(f, dimension);
    AVISTREAMINFOA info;
    memset(&info, 0, sizeof info);
    info.fccType = streamtypeVIDEO;
    info.fccHandler = 0;
    info.dwScale = 1;
    // Rate divided by scale is the number of frames per second; with a scale of 1 the rate is fps
    // itself.
    info.dwRate = fps;
    info.dwSuggestedBufferSize = 0;
    lstrcpynA(info.szName, "Fractal Animation created using Spiralix", sizeof info.szName);
    SetRect(&info.rcFrame, 0, 0, format.header.biWidth, format.header.biHeight);
    if (AVIFileCreateStreamA(file, &stream, &info) != 0) {
        stream = nullptr;
        g_ErrorBox.Show("Creating AVI Stream",
                        "Sorry, an error occurred during creation of an AVI stream.\nPerhaps there is too few memory "
                        "available.");
        return 1;
    }
    // Cleared first because the dialog reads the options as its starting values, and the free on
    // the cancelled path must find no stray pointers.
    memset(&options, 0, sizeof options);
    bool chosen = g_AnimationShell.chooseCodec(stream, &options);
    if (!chosen) {
        AVICOMPRESSOPTIONS* list[1] = {&options};
        AVISaveOptionsFree(1, list);
        // The file and the plain stream stay open here; Release closes them and, as no frame was
        // written, drops the file.
        return 2;
    }
    HRESULT made = AVIMakeCompressedStream(&compressed, stream, &options, nullptr);
    AVICOMPRESSOPTIONS* list[1] = {&options};
    // The dialog allocated memory inside the options; it is freed only after the compressed stream
    // has been made from them, whether or not that worked.
    AVISaveOptionsFree(1, list);
    if (made != 0) {
        compressed = nullptr;
        g_ErrorBox.Show("Setting Compression",
                        "Sorry, an error occurred during AVIMakeCompressedStream.\nPerhaps there is too few memory "
                        "available.");
        return 1;
    }
    return 0;
}

bool AviOutput::SetFormat()
{
    // The size passed is 40 bytes for true colour and 40 + 4 * 256 = 1064 with a palette, so the
    // codec never takes the unused colour table for part of the format.
    LONG size = 40 + (format.header.biBitCount <= 8 ? 4 * 256 : 0);
    if (AVIStreamSetFormat(compressed, 0, &format, size) == 0)
        return true;
    g_ErrorBox.Show("Animation System",
                    "Unable to use that codec.\n\nIt seems as if this codec only supports playback, but\ndoes not "
                    "allow to save animation frames...");
    return false;
}

HRESULT AviOutput::WriteFrame(Fractal* f, int sample, int dimension)
{
    FrameSource s = SourceOf(f, dimension);
    if (!s.bits || !compressed)
        return 0x800440C7;   // AVIERR_ERROR
    int width = format.header.biWidth, height = format.header.biHeight;
    int bytes = format.header.biBitCount / 8;
    int rowBytes = width * bytes;
    std::vector<unsigned char> buffer((size_t)rowBytes * height, 0);
    // Copies the area common to source and stream: a larger image is cut, and a smaller one leaves
    // the zeros the buffer was filled with. The source advances by its own row length, the target
    // by the tight one.
    for (int y = 0; y < height && y < s.height; y++)
        memcpy(&buffer[(size_t)y * rowBytes], s.bits + (size_t)y * s.rowBytes,
               (size_t)(width < s.width ? width : s.width) * bytes);
    if (bytes == 1) {
        // The palette may change from frame to frame, so the format is set again from this sample
        // on, before the pixels that use it are written.
        RefreshPalette(f);
        AVIStreamSetFormat(compressed, sample, &format, 40 + 4 * 256);
    }
    HRESULT result =
        AVIStreamWrite(compressed, sample, 1, buffer.data(), (LONG)buffer.size(), AVIIF_KEYFRAME, nullptr, nullptr);
    // Only successful writes count, since Release takes a count above zero as the sign that there
    // is a film to keep.
    if (result == 0)
        framesWritten++;
    return result;
}

bool AviOutput::Release()
{
    // Released from the dependent end: the compressed stream writes through the plain one, and
    // that one into the file.
    if (compressed)
        AVIStreamRelease(compressed);
    if (stream)
        AVIStreamRelease(stream);
    if (spare)
        AVIStreamRelease(spare);
    const bool opened = file != nullptr;
    if (file)
        AVIFileRelease(file);
    // Cleared so that a second Release finds nothing to do and returns true.
    compressed = stream = spare = nullptr;
    file = nullptr;
    if (!opened)
        return true;
    // The library says nothing of a write that failed while it closed the
    // file: the file itself is checked before it takes the old one's place.
    const int fileFps = fps;
    bool saved = FinishWrittenReplacement(path, temporary, framesWritten > 0,
                                          [fileFps](HANDLE h) { return SetMicroSecondsPerFrame(h, fileFps); });
    temporary.clear();
    // A run without frames is no failure, though its file does not replace the destination.
    saveFailed = framesWritten > 0 && !saved;
    framesWritten = 0;
    return !saveFailed;
}

std::string SetMicroSecondsPerFrame(HANDLE h, int fps)
{
    // RIFF size "AVI " LIST size "hdrl" "avih" size, then the main header,
    // whose first field is the time per frame.
    unsigned char head[32];
    DWORD got = 0, wrote = 0;
    LARGE_INTEGER length = {};
    uint32_t riffSize = 0;
    bool whole = SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0 && ReadFile(h, head, sizeof head, &got, nullptr) &&
                 got == sizeof head && GetFileSizeEx(h, &length) && memcmp(head, "RIFF", 4) == 0 &&
                 memcmp(head + 8, "AVI LIST", 8) == 0 && memcmp(head + 20, "hdrlavih", 8) == 0;
    if (whole) {
        // The RIFF size leaves out the 8 bytes of its tag and of itself, so 8 is added before
        // comparing with the file's length; the 64-bit sum cannot overflow.
        memcpy(&riffSize, head + 4, 4);
        whole = (long long)riffSize + 8 <= length.QuadPart;
    }
    if (!whole)
        return "the AVI file was not written whole";
    // Without a usable rate there is nothing to divide by; the header keeps its value and the file
    // still counts as whole.
    if (fps <= 0)
        return "";
    // Half of fps is added to round to the nearest: 24 gives 1000012 / 24 = 41667, where plain
    // division would give 41666.
    const DWORD microseconds = (DWORD)((1000000 + fps / 2) / fps);
    if (SetFilePointer(h, 32, nullptr, FILE_BEGIN) != 32 ||
        !WriteFile(h, &microseconds, sizeof microseconds, &wrote, nullptr) || wrote != sizeof microseconds)
        return SystemErrorText(GetLastError());
    return "";
}

void AviOutput::Exit()
{
    if (initialised)
        AVIFileExit();
    initialised = false;
}

bool WriteAviFrameGuarded(Fractal* f, int sample, int dimension)
{
    HRESULT result = 0;
    // An exception leaves result at 0, which reads as success, so the guard's code has to be
    // tested first.
    DWORD code = Guarded([&] { result = g_AviOutput.WriteFrame(f, sample, dimension); });
    if (code != 0) {
        PMessageBox box(MB_STYLE_ERROR);
        box.Show("Software failure", kCodecException);
        AbortAnimation();
        return false;
    }
    if (result != 0) {
        char text[400];
        snprintf(text, sizeof text, "Error occurred during AVIStreamWrite: %lx\n%s\n\nPlease repeat using another codec.",
                 (unsigned long)result, AviErrorText(result));
        g_ErrorBox.Show("AVI Error", text);
        AbortAnimation();
        return false;
    }
    return true;
}
