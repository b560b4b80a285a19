// The plain PNG and JPEG readers. libpng and libjpeg report errors by
// jumping out of the decoder, so each reader keeps everything it must free
// in plain variables above its setjmp point and frees them on either path.
// The image size is checked in 64 bits before the buffer is made: the
// header of a damaged file may claim any size. Each failure keeps its
// reason, so that whoever asked for the picture can say why it has none.
#include "files/image/ImageRead.h"

#include <windows.h>
#include <ctype.h>
#include <setjmp.h>
#include <stdio.h>
#include <string.h>
#include <new>

#include <png.h>
#include <jpeglib.h>
#include <jerror.h>

#include "foundation/Thread.h"

char g_TexturePath[260] = "";

namespace {

// The largest picture read: anything above is a damaged header.
const unsigned long long kMaxImageBytes = 0x40000000ull;

bool FitsImage(unsigned long long width, unsigned long long height)
{
    return width != 0 && height != 0 && width * height * 3 <= kMaxImageBytes;
}

unsigned char* NewImage(unsigned long long width, unsigned long long height)
{
    if (!FitsImage(width, height))
        return nullptr;
    return new (std::nothrow) unsigned char[(size_t)(width * height * 3)];
}

void Tell(ImageReadError* why, ImageReadError error)
{
    if (why)
        *why = error;
}

// The file at path opened for reading, or null with the reason: the names
// of a missing file, a folder and an empty file say so before any decoder
// sees them.
FILE* OpenPicture(const char* path, ImageReadError* why)
{
    if (strlen(path) >= MAX_PATH) {
        Tell(why, IMAGE_NAME_TOO_LONG);
        return nullptr;
    }
    WIN32_FILE_ATTRIBUTE_DATA about;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &about)) {
        DWORD error = GetLastError();
        Tell(why, error == ERROR_FILENAME_EXCED_RANGE ? IMAGE_NAME_TOO_LONG
                  : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
                          error == ERROR_BAD_NETPATH || error == ERROR_INVALID_DRIVE
                      ? IMAGE_MISSING
                      : IMAGE_UNOPENED);
        return nullptr;
    }
    if (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        Tell(why, IMAGE_FOLDER);
        return nullptr;
    }
    if (about.nFileSizeLow == 0 && about.nFileSizeHigh == 0) {
        Tell(why, IMAGE_EMPTY);
        return nullptr;
    }
    FILE* file = fopen(path, "rb");
    if (!file)
        Tell(why, IMAGE_UNOPENED);
    return file;
}

// What the PNG reader's callbacks share: the file, and the first reason
// met (a short read is a cut file; any other error of the decoder damage).
struct PngRead {
    FILE* file;
    volatile ImageReadError why;
};

void PngFailed(png_structp png, png_const_charp)
{
    PngRead* read = static_cast<PngRead*>(png_get_error_ptr(png));
    if (read->why == IMAGE_READ)
        read->why = IMAGE_DAMAGED;
    png_longjmp(png, 1);
}

// The warnings of a readable file are not shown: the picture is whole.
void PngWarned(png_structp, png_const_charp) {}

void PngReadData(png_structp png, png_bytep data, png_size_t length)
{
    PngRead* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (fread(data, 1, length, read->file) != length) {
        read->why = IMAGE_CUT;
        png_error(png, "the file ends early");
    }
}

// A stop of the reading thread ends the read between two rows.
void PngStop(png_structp png)
{
    static_cast<PngRead*>(png_get_error_ptr(png))->why = IMAGE_STOPPED;
    png_longjmp(png, 1);
}

void PngRefuse(png_structp png, ImageReadError why)
{
    static_cast<PngRead*>(png_get_error_ptr(png))->why = why;
    png_error(png, ImageReadErrorText(why));
}

struct JpegFailure {
    jpeg_error_mgr manager;
    jmp_buf jump;
    int firstWarning;   // the message code of the first warning, 0 for none
    volatile ImageReadError why;
};

ImageReadError JpegReason(int code, int firstWarning)
{
    if (code == JERR_INPUT_EOF || firstWarning == JWRN_JPEG_EOF)
        return IMAGE_CUT;
    switch (code) {
    case JERR_NO_SOI: return IMAGE_NOT_JPEG;
    case JERR_INPUT_EMPTY: return IMAGE_EMPTY;
    case JERR_OUT_OF_MEMORY: return IMAGE_NO_MEMORY;
    case JERR_IMAGE_TOO_BIG: case JERR_WIDTH_OVERFLOW: return IMAGE_TOO_LARGE;
    default: return IMAGE_DAMAGED;
    }
}

void JpegErrorExit(j_common_ptr info)
{
    JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
    if (failure->why == IMAGE_READ)
        failure->why = JpegReason(info->err->msg_code, failure->firstWarning);
    longjmp(failure->jump, 1);
}

// Warnings of damaged data are not printed (the reader has no one to tell)
// but kept: the picture they leave is only partly the file's.
void JpegEmitMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
    if (failure->firstWarning == 0)
        failure->firstWarning = info->err->msg_code;
    info->err->num_warnings++;
}

// The decoder's progress, told before every row and during a progressive
// file's first pass: a stop of the reading thread ends the read there.
void JpegProgress(j_common_ptr info)
{
    if (ThreadAsksToStop()) {
        reinterpret_cast<JpegFailure*>(info->err)->why = IMAGE_STOPPED;
        JpegErrorExit(info);
    }
}

bool IsPngName(const char* name)
{
    size_t length = strlen(name);
    if (length < 4)
        return false;
    const char* dot = name + length - 4;
    return dot[0] == '.' && tolower((unsigned char)dot[1]) == 'p' && tolower((unsigned char)dot[2]) == 'n' &&
           tolower((unsigned char)dot[3]) == 'g';
}

}  // namespace

const char* ImageReadErrorText(int error)
{
#define IMAGE_READ_ERROR_TEXT(code, text) text,
    static const char* const kTexts[] = {IMAGE_READ_ERRORS(IMAGE_READ_ERROR_TEXT)};
#undef IMAGE_READ_ERROR_TEXT
    return error >= 0 && error < IMAGE_READ_ERROR_COUNT ? kTexts[error] : "the picture cannot be read";
}

unsigned char* ReadPngFile(const char* path, int* width, int* height, ImageReadError* why)
{
    Tell(why, IMAGE_READ);
    FILE* file = OpenPicture(path, why);
    if (!file)
        return nullptr;
    unsigned char signature[8];
    size_t got = fread(signature, 1, 8, file);
    if (got != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        // The first bytes of a signature and no more: a PNG cut short.
        Tell(why, png_sig_cmp(signature, 0, got) == 0 ? IMAGE_CUT : IMAGE_NOT_PNG);
        fclose(file);
        return nullptr;
    }
    PngRead read = {file, IMAGE_READ};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, PngFailed, PngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Volatile: these are changed after setjmp and read after a jump back.
    unsigned char* volatile image = nullptr;
    unsigned char* volatile rows = nullptr;
    png_bytep* volatile pointers = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        Tell(why, !info ? IMAGE_NO_MEMORY : read.why == IMAGE_READ ? IMAGE_DAMAGED : read.why);
        delete[] image;
        delete[] rows;
        delete[] pointers;
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        fclose(file);
        return nullptr;
    }
    png_set_read_fn(png, &read, PngReadData);
    png_set_sig_bytes(png, 8);
    // The size of the picture is judged below, in one place for every reader.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    int colourType = png_get_color_type(png, info);
    png_set_expand(png);          // palettes to RGB, low-bit grey to 8 bits, transparency to alpha
    png_set_strip_16(png);
    png_set_packing(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);  // grey (with or without alpha) as RGB
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int channels = png_get_channels(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    if ((channels != 3 && channels != 4) || rowBytes < (size_t)w * channels)
        png_error(png, "unexpected pixel layout");
    // The decoded rows in one block (interlaced images need them all).
    if ((unsigned long long)rowBytes * h > kMaxImageBytes || !FitsImage(w, h))
        PngRefuse(png, IMAGE_TOO_LARGE);
    image = NewImage(w, h);
    rows = new (std::nothrow) unsigned char[rowBytes * h];
    pointers = new (std::nothrow) png_bytep[h];
    if (!image || !rows || !pointers)
        PngRefuse(png, IMAGE_NO_MEMORY);
    for (png_uint_32 y = 0; y < h; y++)
        pointers[y] = rows + (size_t)y * rowBytes;
    // Row by row, as png_read_image reads them: a stop of the reading
    // thread ends a read of many megapixels within a row, here and in the
    // rows' copy below.
    for (int pass = 0; pass < passes; pass++)
        for (png_uint_32 y = 0; y < h; y++) {
            if (ThreadAsksToStop())
                PngStop(png);
            png_read_row(png, pointers[y], nullptr);
        }
    for (png_uint_32 y = 0; y < h; y++) {
        if (ThreadAsksToStop())
            PngStop(png);
        unsigned char* out = image + (size_t)y * w * 3;
        for (png_uint_32 x = 0; x < w; x++) {
            const unsigned char* p = pointers[y] + (size_t)x * channels;
            bool clear = channels == 4 && p[3] == 0;
            out[3 * x] = clear ? 255 : p[0];
            out[3 * x + 1] = clear ? 255 : p[1];
            out[3 * x + 2] = clear ? 255 : p[2];
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    delete[] rows;
    delete[] pointers;
    *width = (int)w;
    *height = (int)h;
    return image;
}

unsigned char* ReadJpegFile(const char* path, int* width, int* height, ImageReadError* why)
{
    Tell(why, IMAGE_READ);
    FILE* file = OpenPicture(path, why);
    if (!file)
        return nullptr;
    jpeg_decompress_struct jpeg;
    JpegFailure failure;
    jpeg.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegErrorExit;
    failure.manager.emit_message = JpegEmitMessage;
    failure.firstWarning = 0;
    failure.why = IMAGE_READ;
    unsigned char* volatile image = nullptr;
    if (setjmp(failure.jump)) {
        delete[] image;
        jpeg_destroy_decompress(&jpeg);
        fclose(file);
        Tell(why, failure.why == IMAGE_READ ? IMAGE_DAMAGED : failure.why);
        return nullptr;
    }
    jpeg_create_decompress(&jpeg);
    jpeg_progress_mgr progress = {};
    progress.progress_monitor = &JpegProgress;
    jpeg.progress = &progress;
    jpeg_stdio_src(&jpeg, file);
    jpeg_read_header(&jpeg, TRUE);
    jpeg.out_color_space = JCS_RGB;
    jpeg_start_decompress(&jpeg);
    if (jpeg.output_components != 3)
        ERREXIT(&jpeg, JERR_BAD_J_COLORSPACE);
    unsigned w = jpeg.output_width, h = jpeg.output_height;
    image = NewImage(w, h);
    if (!image) {
        failure.why = FitsImage(w, h) ? IMAGE_NO_MEMORY : IMAGE_TOO_LARGE;
        ERREXIT1(&jpeg, JERR_OUT_OF_MEMORY, 0);
    }
    unsigned lines = 0;
    while (jpeg.output_scanline < h) {
        JSAMPROW target = image + (size_t)jpeg.output_scanline * w * 3;
        if (jpeg_read_scanlines(&jpeg, &target, 1) != 1)
            break;
        lines++;
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    fclose(file);
    if (failure.firstWarning != 0)
        Tell(why, JpegReason(0, failure.firstWarning));
    *width = (int)w;
    *height = (int)lines;
    return image;
}

unsigned char* ReadImageFile(const char* name, int* width, int* height, ImageReadError* why)
{
    *width = 0;
    *height = 0;
    Tell(why, IMAGE_NO_NAME);
    if (!name || !name[0])
        return nullptr;
    char path[520];
    bool hasDrive = strlen(name) > 2 && isalpha((unsigned char)name[0]) && name[1] == ':';
    int length = hasDrive || !g_TexturePath[0] ? snprintf(path, sizeof path, "%s", name)
                                               : snprintf(path, sizeof path, "%s\\%s", g_TexturePath, name);
    if (length < 0 || length >= (int)sizeof path) {
        Tell(why, IMAGE_NAME_TOO_LONG);
        return nullptr;
    }
    return IsPngName(name) ? ReadPngFile(path, width, height, why) : ReadJpegFile(path, width, height, why);
}
