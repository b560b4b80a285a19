// The image writers: PNG colour types and chunk order (the three text
// chunks before the image data, only "Parameter" compressed), the JPEG
// comment with the embedded entry before the image data and a long entry
// going on over further comments, the BMP layout (row padding, size field,
// colour table), rows written top first, the error codes of files that
// cannot be opened, and failed saves that leave the old file as it was.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "files/image/ImageRead.h"
#include "files/image/ImageWrite.h"
#include "tests/calc/TaskTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ToolRunner.h"

namespace {

// GetTempPathA returns the folder with its closing backslash, so the name is appended without a
// separator.
std::string TempPath(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// A file that cannot be opened gives an empty vector, just as an empty file does. Callers that
// need content therefore assert on the size or on what they parsed from it.
std::vector<unsigned char> FileBytes(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    // An int, not a char: fgetc returns 0 to 255 for data and a negative EOF, so a data byte of
    // 0xFF does not end the loop early.
    int c;
    while ((c = fgetc(file)) != EOF)
        bytes.push_back((unsigned char)c);
    fclose(file);
    return bytes;
}

// PNG stores its numbers high byte first, BMP low byte first. The byte that goes to the top is
// cast before the shift, because a value of 0x80 or more shifted by 24 does not fit a signed int.
uint32_t Big32(const unsigned char* p) { return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint32_t Little32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

struct Chunk {
    std::string type;
    std::string data;
};

// Walks the chunks from byte 8, just behind the PNG signature. Each chunk has 4 bytes of length, 4
// of type, the data and a 4-byte checksum, and the length counts the data alone, hence the step of
// 12 + length. IHDR with its 13 data bytes starts at 8, so the next chunk starts at 33. Checksums
// are skipped, not verified.
std::vector<Chunk> PngChunks(const std::vector<unsigned char>& bytes)
{
    std::vector<Chunk> chunks;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        uint32_t length = Big32(&bytes[at]);
        Chunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        chunk.data.assign(reinterpret_cast<const char*>(&bytes[at + 8]), length);
        chunks.push_back(chunk);
        at += 12 + length;
    }
    return chunks;
}

// A plasma fractal (no formulas needed for its entry) with a small image.
struct Picture {
    Picture(int width, int height, int bits, int type = FT_PLASMA) : task(width, height, bits, 24, type)
    {
        // The JPEG comment test looks for this name directly behind the "SPIRALIX:" prefix, so the
        // two must change together.
        task.fractal->SetName("Writer test");
    }
    Fractal* fractal() { return task.fractal; }
    // Rows are counted as stored, with 0 at the bottom of the picture. Stride() is multiplied by
    // the pixel size here, so it counts pixels, not bytes.
    unsigned char* Pixel(int x, int storedRow, int bytesPerPixel)
    {
        return task.task->imageBits + (size_t)storedRow * task.Stride() * bytesPerPixel + x * bytesPerPixel;
    }
    TestTask task;
};

// The writers report through these globals, so a code or a cancel left from one save would distort
// the next check. Call it before each save, and before setting a cancel, which it would clear.
void ResetWorker()
{
    WorkerErrorCode = 0;
    WorkerCancelState = 0;
}

}  // namespace

TEST(ImageWrite, PngColourTypeFollowsDepthAndTransparency)
{
    // An escape-time-like plane fractal keeps RGB even with transparency
    // on; only the 3D types with their alpha plane get RGBA.
    struct Case {
        int bits, type;
        bool transparency;
        // PNG's own codes: 2 is RGB, 3 a palette, 6 RGB with alpha. The 8-bit case expects 3
        // although transparency is on.
        int colourType;
    } cases[] = {
        {8, FT_PLASMA, true, 3},
        {24, FT_PLASMA, true, 2},
        {24, FT_QUATERNION, false, 2},
        {24, FT_QUATERNION, true, 6},
    };
    for (const Case& c : cases) {
        ResetWorker();
        Picture picture(5, 4, c.bits, c.type);
        picture.task.task->oldz->Allocate(6, 4, 4);
        ImageSaveOptions options = kDefaultImageSaveOptions;
        options.pngTransparency = c.transparency;
        std::string path = TempPath("spx_write_type.png");
        ASSERT_TRUE(SaveFractalPng(picture.fractal(), path.c_str(), false, &options)) << c.bits << " " << c.type;
        std::vector<Chunk> chunks = PngChunks(FileBytes(path));
        ASSERT_FALSE(chunks.empty());
        ASSERT_EQ("IHDR", chunks[0].type);
        // IHDR data holds width and height in 4 bytes each, then the bit depth at index 8 and the
        // colour type at index 9.
        EXPECT_EQ(c.colourType, (unsigned char)chunks[0].data[9]) << c.bits << " " << c.type << " " << c.transparency;
        if (c.colourType == 3) {
            ASSERT_EQ("PLTE", chunks[1].type);
            EXPECT_EQ(256u * 3, chunks[1].data.size());
        }
        DeleteFileA(path.c_str());
    }
}

TEST(ImageWrite, PngTextChunksPrecedeImageDataInOrder)
{
    ResetWorker();
    Picture picture(4, 3, 24);
    std::string path = TempPath("spx_write_chunks.png");
    ASSERT_TRUE(SaveFractalPng(picture.fractal(), path.c_str(), false, nullptr));
    std::vector<Chunk> chunks = PngChunks(FileBytes(path));
    std::vector<std::string> order;
    // The image data may be split over several IDAT chunks, so a run of them counts once. An IDAT
    // that came after some other chunk would be listed again and fail the comparison.
    for (const Chunk& c : chunks)
        if (c.type != "IDAT" || order.empty() || order.back() != "IDAT")
            order.push_back(c.type);
    std::vector<std::string> expected = {"IHDR", "tEXt", "tEXt", "zTXt", "IDAT", "IEND"};
    EXPECT_EQ(expected, order);
    // The explicit length keeps the zero byte between keyword and text, where a plain literal
    // would end: 5 + 1 + 13 = 19 here, 6 + 1 + 8 = 15 for the author.
    EXPECT_EQ(std::string("Title\0Fractal Image", 19), chunks[1].data);
    EXPECT_EQ(std::string("Author\0Spiralix", 15), chunks[2].data);
    // Only the keyword and its zero byte are compared, as the text behind them is compressed.
    EXPECT_EQ(0, chunks[3].data.compare(0, 10, std::string("Parameter\0", 10)));
    DeleteFileA(path.c_str());
}

TEST(ImageWrite, PngRowsStartWithTheTopRowAndKeepColourOrder)
{
    // Stored row 0 is the bottom of the picture; the file starts at the top.
    ResetWorker();
    Picture picture(3, 2, 24);
    unsigned char* bottomLeft = picture.Pixel(0, 0, 3);
    bottomLeft[0] = 10, bottomLeft[1] = 20, bottomLeft[2] = 30;   // blue, green, red
    std::string path = TempPath("spx_write_rows.png");
    ASSERT_TRUE(SaveFractalPng(picture.fractal(), path.c_str(), false, nullptr));
    int width = 0, height = 0;
    unsigned char* rgb = ReadPngFile(path.c_str(), &width, &height);
    ASSERT_NE(nullptr, rgb);
    ASSERT_EQ(3, width);
    ASSERT_EQ(2, height);
    const unsigned char* pixel = rgb + (size_t)1 * width * 3;   // second row from the top, first column
    EXPECT_EQ(30, pixel[0]);
    EXPECT_EQ(20, pixel[1]);
    EXPECT_EQ(10, pixel[2]);
    // The top left pixel was not painted. A file written bottom row first would have the painted
    // pixel's red, 30, here.
    EXPECT_EQ(0, rgb[0]);
    delete[] rgb;
    DeleteFileA(path.c_str());
}

namespace {

// The comment markers' texts in file order and whether all of them stand
// before the first scan.
struct JpegComments {
    std::vector<std::string> texts;
    bool beforeScan = false;
};

// Walks the marker segments behind the two start bytes. A segment's length is stored high byte
// first and includes its own two bytes, so the text has length - 2 bytes and the next marker lies
// 2 + length further on. The walk ends at the scan marker 0xDA, since the coded image data behind
// it is not made of such segments. Comments placed after the scan are therefore not collected, and
// beforeScan stays false if no scan is reached.
JpegComments ReadJpegComments(const std::vector<unsigned char>& bytes)
{
    JpegComments comments;
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return comments;
    for (size_t at = 2; at + 4 <= bytes.size();) {
        if (bytes[at] != 0xFF)
            break;
        int marker = bytes[at + 1];
        size_t length = bytes[at + 2] << 8 | bytes[at + 3];
        if (marker == 0xDA) {
            comments.beforeScan = true;
            break;
        }
        if (marker == 0xFE)
            comments.texts.emplace_back(reinterpret_cast<const char*>(&bytes[at + 4]), length - 2);
        at += 2 + length;
    }
    return comments;
}

// Fills exactly four pixels, so it fits only images of width 4. Returning true lets the writer go
// on to the next row.
bool GreyRow(void*, int, unsigned char* rgb)
{
    memset(rgb, 128, 3 * 4);
    return true;
}

}  // namespace

TEST(ImageWrite, JpegCarriesTheEntryInACommentBeforeTheImage)
{
    ResetWorker();
    Picture picture(8, 8, 8);
    std::string path = TempPath("spx_write_comment.jpg");
    ASSERT_TRUE(SaveFractalJpeg(picture.fractal(), path.c_str(), false, &kDefaultImageSaveOptions));
    JpegComments comments = ReadJpegComments(FileBytes(path));
    EXPECT_TRUE(comments.beforeScan);
    ASSERT_EQ(1u, comments.texts.size());
    const std::string& text = comments.texts[0];
    EXPECT_EQ(0u, text.find("SPIRALIX:Writer test"));
    // The entry has to end with its closing brace; only line feeds may follow it.
    EXPECT_EQ('}', text[text.find_last_not_of("\n")]);
    EXPECT_EQ(std::string::npos, text.find('\r'));
    DeleteFileA(path.c_str());
}

TEST(ImageWrite, LongJpegEntryGoesOnInFurtherComments)
{
    // 9 bytes of prefix + 65,524 characters fill one marker; what is longer
    // goes on in markers of at most 65,533 bytes that start "SPIRALIX+".
    std::string path = TempPath("spx_write_limit.jpg");
    const size_t lengths[] = {65524, 65525, 200000};
    for (size_t length : lengths) {
        ResetWorker();
        std::string text;
        // The letters repeat every 26, and 65,524 leaves a remainder of 4, so the second marker's
        // text starts with 'e' instead of 'a'. Full pieces joined in the wrong order would show.
        for (size_t i = 0; i < length; i++)
            text += (char)('a' + i % 26);
        ASSERT_TRUE(WriteJpegFile(path.c_str(), 4, 4, text.c_str(), nullptr, GreyRow, nullptr)) << length;
        JpegComments comments = ReadJpegComments(FileBytes(path));
        EXPECT_TRUE(comments.beforeScan);
        ASSERT_FALSE(comments.texts.empty());
        // Division rounded up: 65,524 characters need 1 marker, 65,525 need 2 and 200,000 need 4,
        // the last holding 3,428.
        EXPECT_EQ((length + 65523) / 65524, comments.texts.size()) << length;
        std::string joined = comments.texts[0].substr(9);
        EXPECT_EQ("SPIRALIX:", comments.texts[0].substr(0, 9));
        for (size_t i = 1; i < comments.texts.size(); i++) {
            EXPECT_EQ("SPIRALIX+", comments.texts[i].substr(0, 9)) << i;
            joined += comments.texts[i].substr(9);
        }
        for (const std::string& comment : comments.texts)
            EXPECT_LE(comment.size(), 65533u);
        EXPECT_EQ(text, joined) << length;
    }
    DeleteFileA(path.c_str());
}

TEST(ImageWrite, BmpOfWidthThreePadsRowsAndStatesItsLength)
{
    struct Case {
        int bits;
        // The headers take 14 + 40 = 54 bytes, and the 8-bit file adds 256 colours of 4 bytes,
        // giving 1078. Rows are padded to a multiple of 4: 9 bytes become 12 and 3 become 4.
        uint32_t offset, rowLength;
    } cases[] = {{24, 54, 12}, {8, 1078, 4}};
    for (const Case& c : cases) {
        ResetWorker();
        Picture picture(3, 2, c.bits);
        int bpp = c.bits / 8;
        memset(picture.Pixel(0, 1, bpp), 7, bpp);   // first pixel of the top row
        std::string path = TempPath("spx_write_width3.bmp");
        ASSERT_TRUE(SaveFractalBmp(picture.fractal(), path.c_str(), false));
        std::vector<unsigned char> bytes = FileBytes(path);
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ('B', bytes[0]);
        EXPECT_EQ('M', bytes[1]);
        // The size field must match the real length: 54 + 2 * 12 = 78 bytes for 24 bits, 1078 + 2
        // * 4 = 1086 for 8 bits.
        EXPECT_EQ(bytes.size(), Little32(&bytes[2])) << c.bits;
        EXPECT_EQ(c.offset, Little32(&bytes[10]));
        EXPECT_EQ(c.offset + 2 * c.rowLength, bytes.size());
        EXPECT_EQ(3u, Little32(&bytes[18]));
        EXPECT_EQ(2u, Little32(&bytes[22]));   // positive: bottom-up
        EXPECT_EQ((uint32_t)c.bits, (uint32_t)(bytes[28] | bytes[29] << 8));
        // Offset 38 is the horizontal resolution in pixels per metre, offset 46 the number of
        // colours in the table.
        EXPECT_EQ(11811u, Little32(&bytes[38]));
        EXPECT_EQ(c.bits == 8 ? 256u : 0u, Little32(&bytes[46]));
        // The bottom row comes first; the top row's first pixel is second.
        EXPECT_EQ(7, bytes[c.offset + c.rowLength]);
        // Padding starts behind the three pixels: bytes 9 to 11 of the row for 24 bits, byte 3
        // alone for 8 bits.
        for (uint32_t pad = 3 * bpp; pad < c.rowLength; pad++)
            EXPECT_EQ(0, bytes[c.offset + pad]) << "padding byte " << pad;
        DeleteFileA(path.c_str());
    }
}

TEST(ImageWrite, FilesThatCannotBeOpenedSetCodeOne)
{
    // A missing folder, and a write-protected file that stays as it was
    // when the user keeps its protection.
    Picture picture(3, 2, 24);
    ScriptedBoxes boxes(IDNO);
    std::string locked = TempPath("spx_write_locked.img");
    // A run that broke off may have left the file write-protected, and then the fopen below would
    // fail. If there is no such file the call fails without harm.
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    FILE* file = fopen(locked.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fputs("kept", file);
    fclose(file);
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    const char* paths[] = {"Z:\\no\\such\\folder\\x.img", locked.c_str()};
    // Lambdas without captures convert to plain function pointers, which lets three writers with
    // different parameters share one table.
    bool (*writers[])(Fractal*, const char*) = {
        [](Fractal* f, const char* p) { return SaveFractalPng(f, p, false, nullptr); },
        [](Fractal* f, const char* p) { return SaveFractalJpeg(f, p, false, nullptr); },
        [](Fractal* f, const char* p) { return SaveFractalBmp(f, p, false); },
    };
    for (const char* path : paths)
        for (auto writer : writers) {
            ResetWorker();
            EXPECT_FALSE(writer(picture.fractal(), path)) << path;
            EXPECT_EQ(1, WorkerErrorCode) << path;
        }
    std::vector<unsigned char> bytes = FileBytes(locked);
    EXPECT_EQ("kept", std::string(bytes.begin(), bytes.end()));
    // Six saves but three questions: the missing folder fails without asking.
    EXPECT_EQ(3u, boxes.Count()) << "each writer asks about the write-protected file";
    // DeleteFileA refuses a read-only file, so the protection goes first.
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(locked.c_str());
    ResetWorker();
}

TEST(ImageWrite, CancelledSaveStopsWithoutCode)
{
    ResetWorker();
    Picture picture(3, 2, 24);
    WorkerCancelState = 1;
    std::string path = TempPath("spx_write_cancel.png");
    // Removes a leftover of an earlier run; otherwise the check that no file exists could fail
    // without the save having written one.
    DeleteFileA(path.c_str());
    EXPECT_FALSE(SaveFractalPng(picture.fractal(), path.c_str(), false, nullptr));
    // A cancel is no error, so the save returns false while the code stays 0.
    EXPECT_EQ(0, WorkerErrorCode);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
    ResetWorker();
}

namespace {

// Hands the writer a pointer to a row instead of filling a buffer of the writer's. The pixels are
// static because the pointer is used after this function has returned. Row 0 succeeds and row 1
// fails, so the save breaks off with output already begun.
bool RowsFailAfterTheFirst(void*, int rowFromTop, unsigned char** row)
{
    static unsigned char pixels[3 * 4] = {};
    *row = pixels;
    return rowFromTop == 0;
}

// The JPEG counterpart fills the buffer it is given, four pixels wide. Its false counts as a stop
// and leaves the code at 0, whereas the PNG row callback's false gives code 2.
bool JpegRowsStopAfterTheFirst(void*, int rowFromTop, unsigned char* rgb)
{
    memset(rgb, 50, 3 * 4);
    return rowFromTop == 0;
}

}  // namespace

// A save that fails half-way or is cancelled leaves the file it was to
// replace as it was, and no new file beside it.
TEST(ImageWrite, FailedSavesLeaveTheOldFile)
{
    const std::string old = "the picture that was there";
    struct Case {
        const char* name;
        bool (*write)(const char* path);
        int code;
    } cases[] = {
        {"png row error",
         [](const char* p) { return WritePngRows(p, 4, 4, 3, nullptr, "entry", false, RowsFailAfterTheFirst, nullptr); },
         2},
        {"jpeg stopped",
         [](const char* p) { return WriteJpegFile(p, 4, 4, "entry", nullptr, JpegRowsStopAfterTheFirst, nullptr); },
         0},
        {"bmp cancelled",
         [](const char* p) {
             Picture picture(3, 2, 24);
             // Set inside the case because the loop calls ResetWorker before each write, which
             // would clear an earlier cancel.
             WorkerCancelState = 1;
             return SaveFractalBmp(picture.fractal(), p, false);
         },
         0},
    };
    std::string path = TempPath("spx_write_keep.img");
    for (const Case& c : cases) {
        ResetWorker();
        // The old file is written anew for each case, so damage done by one writer cannot show up
        // as a failure of the next.
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        fputs(old.c_str(), file);
        fclose(file);
        EXPECT_FALSE(c.write(path.c_str())) << c.name;
        EXPECT_EQ(c.code, WorkerErrorCode) << c.name;
        std::vector<unsigned char> bytes = FileBytes(path);
        EXPECT_EQ(old, std::string(bytes.begin(), bytes.end())) << c.name;
        EXPECT_TRUE(NewFilesBeside(path).empty()) << c.name;
    }
    // The last case leaves the cancel set, and later tests in the same process would see it.
    ResetWorker();
    DeleteFileA(path.c_str());
}
