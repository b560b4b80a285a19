// The PNG, JPEG and BMP writers. libpng and libjpeg report errors by
// jumping back to the setjmp point of the writer, so each writer keeps what
// it must free in variables set before that point. Rows are stored bottom-up
// in the task; every file starts with the top row (BMP by its own
// convention starts with the bottom one).
#include "files/image/ImageWrite.h"

#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <vector>

#include <png.h>

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "files/entry/EntryWriter.h"
#include "foundation/FileUtil.h"
#include "document/Parameters3D.h"
#include "document/FractalKinds.h"

// Turns a fractal's computed image into a PNG, JPEG or BMP file. Each SaveFractal function lets
// TakeFractalImage describe the pixels; the PNG and JPEG ones then add the parameter entry and
// pass everything to the general encoders WritePngRows and WriteJpegFile, which know nothing of
// fractals, while the BMP one writes its bytes itself. Once OpenForWriting has succeeded, a writer
// must end in either AbandonFile or CompleteFile. The writers poll WorkerCancelState between rows;
// a cancelled save returns false without setting WorkerErrorCode, which is how it differs from a
// failed one.
volatile int WorkerErrorCode = 0;
char WorkerText[256] = "";
volatile double WorkerProgress = 0.0;

const ImageSaveOptions kDefaultImageSaveOptions = {60, 2, 0, 0, 0, 1};
ImageSaveOptions g_ImageSaveOptions = kDefaultImageSaveOptions;

static_assert(sizeof(ImageSaveOptions) == 24, "six 32-bit words, as render-job files hold them");

namespace {

// The writers put the file beside its destination first, which it then
// replaces: a save that fails or is cancelled leaves the old file as it was.
FILE* OpenForWriting(const char* path)
{
    // A folder is a file that cannot be opened, as when it is opened in
    // place; a write-protected file is kept unless the user removes the
    // protection when asked.
    DWORD attributes = GetFileAttributesA(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first comparison a path that does
    // not exist yet would pass for a folder and no new file could be saved.
    bool locked = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    FILE* file = locked ? nullptr : OpenReplacement(path, "wb");
    if (!file)
        WorkerErrorCode = 1;
    return file;
}

// Drops the new file.
void AbandonFile(FILE* file, const char* path)
{
    // No error code is set here: a cancel must stay without one, so each failure path sets its own
    // beside this call.
    FinishReplacement(file, path, false);
}

// The finished file replaces its destination; a failure there is a write
// error (code 2).
bool CompleteFile(FILE* file, const char* path, bool ok = true)
{
    // SaveFractalBmp passes the outcome of its fwrite calls as ok. The PNG and JPEG writers take
    // the default, since a library error would have jumped away before they get here.
    if (FinishReplacement(file, path, ok))
        return true;
    WorkerErrorCode = 2;
    return false;
}

// A JPEG comment marker holds at most this many bytes.
const size_t kCommentSegment = 65533;

}  // namespace

// Expects a freshly made source: bits is set only on the branches that name an image, and the
// closing test relies on its initial null.
bool TakeFractalImage(Fractal* fractal, bool want3D, FractalImageSource& source)
{
    FractalTask* task = fractal ? fractal->task : nullptr;
    if (!task)
        return false;
    FractalHeader* h = fractal->header;
    source.colours = task->dib.colors;
    source.width = h->Width;
    source.height = h->Height;
    // The stride counts pixels, not bytes. With a width of 101 and a stride of 104, a 24-bit row
    // takes 312 bytes, of which the first 303 are picture.
    int stride = fractal->GetImageStride();
    if (want3D) {
        source.bytesPerPixel = 3;
        // The software image serves kinds with their own renderer, fractals without 3D parameters
        // and those with Mode3D 0. Otherwise the picture comes from task->renderer, whose size and
        // row length replace the header's.
        bool software = KindOf(h->Type).ownRenderer || !fractal->params3D || fractal->params3D->Mode3D == 0;
        if (software) {
            source.bits = task->image3D;
            source.rowBytes = stride * 3;
        } else if (task->renderer) {
            source.bits = static_cast<const unsigned char*>(task->renderer->data);
            source.width = task->renderer->imageWidth;
            source.height = task->renderer->imageHeight;
            source.rowBytes = task->renderer->RowBytes();
        }
    } else {
        source.bits = task->imageBits;
        source.bytesPerPixel = h->DisplayDepth == 24 ? 3 : 1;
        source.rowBytes = stride * source.bytesPerPixel;
    }
    // In the 3D case without software image or renderer no branch has set bits, so it is still
    // null and the call fails here.
    return source.bits && source.width > 0 && source.height > 0;
}


// ----- Embedded entry

bool MakeEmbeddedEntryText(Fractal* fractal, std::string& text)
{
    text.clear();
    // The text comes back as a malloc buffer owned by this function, so it must be released with
    // free once copied.
    char* written = MakeParameterText(fractal, true, -1, true);
    if (!written)
        return false;
    // Carriage returns are dropped, not translated: "a\r\nb" becomes "a\nb".
    for (const char* p = written; *p; p++)
        if (*p != '\r')
            text += *p;
    free(written);
    return !text.empty();
}

// ----- JPEG error hooks

jpeg_error_mgr* SetupJpegErrors(JpegErrorManager* manager)
{
    jpeg_error_mgr* standard = jpeg_std_error(&manager->manager);
    // The library's own error_exit ends the process and its output_message prints to stderr; both
    // are replaced so that an error comes back to the writer as a jump.
    standard->error_exit = JpegErrorExit;
    standard->output_message = JpegOutputMessage;
    return standard;
}

void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    // The cast holds because manager is the first member of JpegErrorManager, so err points at
    // both; keep it first. libjpeg does not expect error_exit to return, and the jump buffer must
    // have been filled by setjmp before any library call that can fail.
    longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// libjpeg sends warnings through this hook too, so WorkerText can hold a message although the run
// went on.
void JpegOutputMessage(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    strncpy(WorkerText, message, 200);
    // strncpy writes no terminator when the message fills all 200 characters, so it is set by
    // hand.
    WorkerText[200] = 0;
}

// ----- PNG

namespace {

// Lets WritePngFile use the row-by-row encoder: the context is the caller's array of row pointers,
// and no pixels are copied.
bool RowFromArray(void* context, int rowFromTop, unsigned char** row)
{
    *row = static_cast<unsigned char**>(context)[rowFromTop];
    return true;
}

}  // namespace

bool WritePngFile(unsigned char** rows, int width, int height, int bytesPerPixel, const char* path,
                  const int* palette, const char* text, bool alpha)
{
    return WritePngRows(path, width, height, bytesPerPixel, palette, text, alpha, RowFromArray, rows);
}

bool WritePngRows(const char* path, int width, int height, int bytesPerPixel, const int* palette, const char* text,
                  bool alpha, PngRowSource source, void* context, const unsigned char* backgroundRgb)
{
    FILE* file = OpenForWriting(path);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null too when png could not be made, so one test covers both failures.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        AbandonFile(file, path);
        WorkerErrorCode = 3;
        return false;
    }
    // The pointer itself is volatile because it is assigned after setjmp and read after a longjmp,
    // where an ordinary local would have an indeterminate value. Starting at null makes the free
    // in the error branch harmless before the palette exists.
    png_color* volatile colours = nullptr;
    // Every libpng error from here on lands in this branch, including the png_error raised below
    // for a failed row source.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        free(colours);
        AbandonFile(file, path);
        WorkerErrorCode = 2;
        return false;
    }
    if (WorkerCancelState) {
        png_destroy_write_struct(&png, &info);
        AbandonFile(file, path);
        return false;
    }
    png_init_io(png, file);
    // One byte per pixel means palette indices whatever alpha says; alpha counts only for colour
    // rows.
    int colourType = bytesPerPixel == 1 ? PNG_COLOR_TYPE_PALETTE : alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        // calloc makes a null palette an all-black table. If the memory is missing, no palette is
        // set, and libpng then refuses to write a palette image, which ends in the error branch
        // with code 2.
        colours = static_cast<png_color*>(calloc(256, sizeof(png_color)));
        for (int i = 0; colours && palette && i < 256; i++) {
            colours[i].red = (png_byte)palette[3 * i];
            colours[i].green = (png_byte)palette[3 * i + 1];
            colours[i].blue = (png_byte)palette[3 * i + 2];
        }
        if (colours)
            png_set_PLTE(png, info, colours, 256);
    }
    if (backgroundRgb) {
        png_color_16 colour = {};
        colour.red = backgroundRgb[0];
        colour.green = backgroundRgb[1];
        colour.blue = backgroundRgb[2];
        png_set_bKGD(png, info, &colour);
        // A transparent colour is only for images without an alpha channel; PNG does not allow
        // this chunk beside one.
        if (!alpha && colourType == PNG_COLOR_TYPE_RGB)
            png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    // Colour rows arrive blue first, while PNG stores red first, so libpng swaps them while
    // writing. The palette and the background colour are already given as red, green, blue.
    png_set_bgr(png);
    if (text) {
        png_text chunks[3] = {};
        const char* keys[3] = {"Title", "Author", "Parameter"};
        const char* values[3] = {"Fractal Image", "Spiralix", text};
        for (int i = 0; i < 3; i++) {
            // Only the entry, which can be long, is compressed; the two short fixed texts stay
            // plain.
            chunks[i].compression = i == 2 ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
            chunks[i].key = const_cast<char*>(keys[i]);
            chunks[i].text = const_cast<char*>(values[i]);
            chunks[i].text_length = strlen(values[i]);
        }
        // libpng copies the texts, so the local array may go out of scope. The call has to come
        // before png_write_info, which writes them ahead of the pixels.
        png_set_text(png, info, chunks, 3);
    }
    png_write_info(png, info);
    for (int row = 0; row < height; row++) {
        unsigned char* pixels = nullptr;
        // png_error does not return, so a null pixels pointer never reaches png_write_row.
        if (!source(context, row, &pixels))
            png_error(png, "row source failed");
        png_write_row(png, pixels);
        // Counts the rows before this one: with 200 rows the last value is 199/200, or 0.995, so
        // it does not reach 1.
        WorkerProgress = (double)row / height;
        if (WorkerCancelState) {
            png_destroy_write_struct(&png, &info);
            free(colours);
            AbandonFile(file, path);
            return false;
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    free(colours);
    return CompleteFile(file, path);
}

bool SaveFractalPng(Fractal* fractal, const char* path, bool want3D, const ImageSaveOptions* options)
{
    FractalImageSource source;
    if (!TakeFractalImage(fractal, want3D, source))
        return false;
    FractalTask* task = fractal->task;
    // Transparency needs a colour image of a 3D type, the option switched on and an allocated oldz
    // plane to take alpha from. If one is missing, the image is saved opaque.
    bool alpha = source.bytesPerPixel == 3 && fractal->Is3DType() && options && (options->pngTransparency & 0xFF) &&
                 task->oldz && task->oldz->IsAllocated();
    std::vector<unsigned char> withAlpha;
    std::vector<unsigned char*> rows(source.height);
    if (alpha) {
        // Quaternions and attractors keep the pixel's alpha byte in bits 8..15.
        const Array2D* plane = task->oldz;
        withAlpha.assign((size_t)source.width * source.height * 4, 0);
        for (int y = 0; y < source.height; y++) {
            const unsigned char* in = source.RowFromTop(y);
            // The plane is stored bottom-up like the image: in a picture of 100 rows, top row 0
            // takes its alpha from stored row 99.
            int stored = source.height - 1 - y;
            const uint32_t* alphaRow =
                stored < plane->height ? static_cast<const uint32_t*>(plane->data) + (size_t)stored * plane->width : nullptr;
            unsigned char* out = &withAlpha[(size_t)y * source.width * 4];
            for (int x = 0; x < source.width; x++) {
                memcpy(out + 4 * x, in + 3 * x, 3);
                // A stored value of 0x0000FF00 gives alpha 255. Pixels beyond the plane's width or
                // height get alpha 0, as the plane need not match the image's size.
                out[4 * x + 3] = alphaRow && x < plane->width ? (unsigned char)(alphaRow[x] >> 8) : 0;
            }
            rows[y] = out;
        }
    } else {
        for (int y = 0; y < source.height; y++)
            rows[y] = const_cast<unsigned char*>(source.RowFromTop(y));
    }
    int palette[256 * 3];
    for (int i = 0; i < 256; i++) {
        palette[3 * i] = source.colours[i].rgbRed;
        palette[3 * i + 1] = source.colours[i].rgbGreen;
        palette[3 * i + 2] = source.colours[i].rgbBlue;
    }
    if (WorkerCancelState)
        return false;
    std::string text;
    // The entry is made before the encoder opens its file, so a failure here has nothing to
    // abandon.
    if (!MakeEmbeddedEntryText(fractal, text)) {
        WorkerErrorCode = 2;
        return false;
    }
    return WritePngFile(rows.data(), source.width, source.height, source.bytesPerPixel, path, palette, text.c_str(),
                        alpha);
}

// ----- JPEG

bool WriteJpegFile(const char* path, int width, int height, const char* text, const ImageSaveOptions* options,
                   JpegRowSource source, void* context)
{
    // An entry longer than one marker holds goes on in the markers that
    // follow, each starting with the continuation prefix.
    std::string comment = std::string(kJpegEntryPrefix) + (text ? text : "");
    std::vector<std::string> segments;
    for (size_t at = 0; segments.empty() || at < comment.size();) {
        std::string segment = segments.empty() ? "" : kJpegEntryContinued;
        // The continuation prefix counts towards the limit. A comment of 100,000 bytes gives a
        // first segment of 65,533 bytes and a second of 9 + 34,467 = 34,476.
        size_t length = std::min(comment.size() - at, kCommentSegment - segment.size());
        segments.push_back(segment.append(comment, at, length));
        at += length;
    }
    jpeg_compress_struct compressor;
    JpegErrorManager errors;
    compressor.err = SetupJpegErrors(&errors);
    // Both are volatile and start at null because the error branch reads them after a jump; a null
    // file tells it that nothing was opened yet.
    FILE* volatile file = nullptr;
    unsigned char* volatile row = nullptr;
    if (setjmp(errors.jump)) {
        free(row);
        jpeg_destroy_compress(&compressor);
        if (file)
            AbandonFile(file, path);
        WorkerErrorCode = 4;
        return false;
    }
    jpeg_create_compress(&compressor);
    file = OpenForWriting(path);
    if (!file) {
        jpeg_destroy_compress(&compressor);
        return false;
    }
    row = static_cast<unsigned char*>(malloc((size_t)width * 3));
    if (!row) {
        jpeg_destroy_compress(&compressor);
        AbandonFile(file, path);
        WorkerErrorCode = 4;
        return false;
    }
    jpeg_stdio_dest(&compressor, file);
    compressor.image_width = width;
    compressor.image_height = height;
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also overwrite quality,
    // coding and DCT settings, so the options must be applied after this call.
    jpeg_set_defaults(&compressor);
    if (options) {
        jpeg_set_quality(&compressor, options->jpegQuality, (options->jpegForceBaseline & 0xFF) != 0);
        if (options->jpegOptimize)
            compressor.optimize_coding = TRUE;
        if (options->jpegProgressive)
            jpeg_simple_progression(&compressor);
        static const J_DCT_METHOD methods[3] = {JDCT_ISLOW, JDCT_IFAST, JDCT_FLOAT};
        // A method number outside 0..2 keeps the library's default.
        if (options->jpegDctMethod >= 0 && options->jpegDctMethod <= 2)
            compressor.dct_method = methods[options->jpegDctMethod];
    }
    jpeg_start_compress(&compressor, TRUE);
    // Markers are accepted only between jpeg_start_compress and the first scanline.
    for (const std::string& segment : segments)
        jpeg_write_marker(&compressor, JPEG_COM, reinterpret_cast<const JOCTET*>(segment.data()),
                          (unsigned)segment.size());
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (compressor.next_scanline < compressor.image_height) {
        int line = compressor.next_scanline;
        WorkerProgress = (double)line / height;
        // A source that returns false counts as a cancel here and sets no error code, unlike in
        // WritePngRows, where it is a write error.
        if (WorkerCancelState || !source(context, line, row)) {
            free(row);
            jpeg_destroy_compress(&compressor);
            AbandonFile(file, path);
            return false;
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    free(row);
    return CompleteFile(file, path);
}

namespace {

// Gives JPEG its red-first order from either kind of pixel: an index is looked up in the colour
// table, and stored bytes 10, 20, 30 become 30, 20, 10.
bool SourceRowToRgb(void* context, int rowFromTop, unsigned char* rgb)
{
    const FractalImageSource& source = *static_cast<const FractalImageSource*>(context);
    const unsigned char* in = source.RowFromTop(rowFromTop);
    for (int x = 0; x < source.width; x++, rgb += 3) {
        if (source.bytesPerPixel == 1) {
            const RGBQUAD& c = source.colours[in[x]];
            rgb[0] = c.rgbRed, rgb[1] = c.rgbGreen, rgb[2] = c.rgbBlue;
        } else {
            rgb[0] = in[3 * x + 2], rgb[1] = in[3 * x + 1], rgb[2] = in[3 * x];
        }
    }
    return true;
}

}  // namespace

bool SaveFractalJpeg(Fractal* fractal, const char* path, bool want3D, const ImageSaveOptions* options)
{
    FractalImageSource source;
    if (!TakeFractalImage(fractal, want3D, source) || WorkerCancelState)
        return false;
    std::string text;
    if (!MakeEmbeddedEntryText(fractal, text)) {
        WorkerErrorCode = 2;
        return false;
    }
    return WriteJpegFile(path, source.width, source.height, text.c_str(), options, SourceRowToRgb, &source);
}

// ----- BMP

namespace {

// Both store the low byte first, as BMP requires: 1078 (0x436) becomes the bytes 36 04 00 00 in
// hexadecimal.
void Put16(unsigned char* p, uint32_t v) { p[0] = (unsigned char)v, p[1] = (unsigned char)(v >> 8); }
void Put32(unsigned char* p, uint32_t v) { Put16(p, v & 0xFFFF), Put16(p + 2, v >> 16); }

}  // namespace

bool SaveFractalBmp(Fractal* fractal, const char* path, bool want3D)
{
    FractalImageSource source;
    if (!TakeFractalImage(fractal, want3D, source))
        return false;
    // Rounds up to a multiple of 4: 101 pixels of 3 bytes are 303, which becomes 304.
    int rowLength = (source.width * source.bytesPerPixel + 3) & ~3;
    // The two headers take 14 + 40 = 54 bytes, and a colour table adds 256 x 4 = 1024.
    uint32_t offset = source.bytesPerPixel == 1 ? 1078 : 54;
    uint32_t fileSize = offset + (uint32_t)rowLength * source.height;
    unsigned char head[54] = {'B', 'M'};
    Put32(head + 2, fileSize);
    Put32(head + 10, offset);
    Put32(head + 14, 40);
    Put32(head + 18, source.width);
    // A positive height declares bottom-up rows, which is how the image is stored, so the loop
    // below copies rows from bits without turning them over.
    Put32(head + 22, source.height);
    Put16(head + 26, 1);
    Put16(head + 28, source.bytesPerPixel * 8);
    Put32(head + 38, 11811);
    Put32(head + 42, 11811);
    Put32(head + 46, source.bytesPerPixel == 1 ? 256 : 0);
    FILE* file = OpenForWriting(path);
    if (!file)
        return false;
    bool ok = fwrite(head, 1, 54, file) == 54;
    // RGBQUAD has the layout of a BMP colour-table entry, so the table is written as it stands.
    if (source.bytesPerPixel == 1)
        ok = ok && fwrite(source.colours, sizeof(RGBQUAD), 256, file) == 256;
    // The copy overwrites only the pixel bytes, so the padding at the row's end stays zero
    // throughout.
    std::vector<unsigned char> row(rowLength, 0);
    for (int y = 0; ok && y < source.height && !WorkerCancelState; y++) {
        memcpy(row.data(), source.bits + (size_t)y * source.rowBytes, (size_t)source.width * source.bytesPerPixel);
        ok = fwrite(row.data(), 1, rowLength, file) == (size_t)rowLength;
        WorkerProgress = (double)y / source.height;
    }
    // Tested before the write result, so a cancelled save is dropped without an error code even if
    // a write failed as well.
    if (WorkerCancelState) {
        AbandonFile(file, path);
        return false;
    }
    return CompleteFile(file, path, ok);
}
