// Loading images with embedded parameters: a saved PNG and JPEG come back
// with the same pixels and their entry as the linked fractal, the target
// of the pair follows the image size, a "Parameter" chunk after the image
// data is found, every one of more than a thousand "Parameter" chunks is
// listed and only the linked entry read, an embedded entry without its closing brace is named, and so are
// parameters lost to a damaged chunk or marker, a JPEG entry
// longer than one comment marker arrives whole, transparent pixels turn
// white, failures give their codes, and spxcalc load prints the image and
// writes the linked entry.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include <png.h>

#include "document/FractalTask.h"
#include "calc/task/TaskBuffers.h"
#include "document/Fractal.h"
#include "files/entry/EntryWriter.h"
#include "files/image/ImageLoad.h"
#include "files/image/ImageWrite.h"
#include "document/FractalFolder.h"
#include "foundation/Messages.h"
#include "tests/support/MessageText.h"
#include "foundation/List.h"
#include "tests/calc/TaskTestSupport.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ToolRunner.h"

namespace {

std::string TempPath(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

std::string EntryOf(Fractal* f)
{
    char* text = MakeParameterText(f, false, -1, true);
    std::string entry = text ? text : "";
    free(text);
    return entry;
}

// A 24-bit plasma picture with a pattern, named "Round trip".
struct SavedPicture {
    TestTask task;
    SavedPicture(int width, int height) : task(width, height, 24, 24, FT_PLASMA)
    {
        task.fractal->SetName("Round trip");
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                unsigned char* p = task.task->imageBits + (size_t)y * task.Stride() * 3 + 3 * x;
                p[0] = (unsigned char)(x * 40), p[1] = (unsigned char)(y * 60), p[2] = (unsigned char)(x + y);
            }
    }
};

// Loads path into a fresh pair; the kept fractal, the other one deleted.
struct LoadedPicture {
    ImageFractalPair pair;
    Fractal* kept = nullptr;
    bool ok = false;
    LoadedPicture(const std::string& path, bool png)
    {
        MakeImageFractalPair("Loaded", &pair);
        Fractal* both[2] = {pair.normal, pair.fixedSize};
        WorkerErrorCode = 0;
        ok = png ? LoadPngWithParameters(path.c_str(), &pair) : LoadJpegWithParameters(path.c_str(), &pair);
        kept = pair.normal ? pair.normal : pair.fixedSize;
        for (Fractal* f : both)
            if (f != kept)
                delete f;
    }
    ~LoadedPicture()
    {
        if (kept && kept->task) {
            FreeTaskBuffers(kept, 1);
            delete kept->task;
            kept->task = nullptr;
        }
        delete kept;
    }
    const unsigned char* Pixel(int x, int storedRow) const
    {
        return kept->task->imageBits + (size_t)storedRow * kept->GetImageStride() * 3 + 3 * x;
    }
};

// A PNG of one row, written by hand, with a "Parameter" chunk per entry
// before the image data or after it (zTXt there, as the program writes).
bool WriteParameterPng(const std::string& path, int colourType, unsigned char* row, int width,
                       std::vector<std::string> entries, bool afterData)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::vector<png_text> chunks(entries.size());
    for (size_t i = 0; i < entries.size(); i++) {
        chunks[i].compression = afterData ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<char*>("Parameter");
        chunks[i].text = &entries[i][0];
        chunks[i].text_length = entries[i].size();
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, 1, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!afterData)
        png_set_text(png, info, chunks.data(), (int)chunks.size());
    png_write_info(png, info);
    png_write_row(png, row);
    if (afterData)
        png_set_text(png, info, chunks.data(), (int)chunks.size());
    png_write_end(png, afterData ? info : nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return true;
}

}  // namespace

TEST(ImageLoad, PngRoundTripKeepsPixelsAndLinksTheEntry)
{
    SavedPicture picture(4, 3);
    std::string path = TempPath("spx_load_round.png");
    WorkerErrorCode = 0;
    ASSERT_TRUE(SaveFractalPng(picture.task.fractal, path.c_str(), false, nullptr));
    LoadedPicture loaded(path, true);
    ASSERT_TRUE(loaded.ok) << WorkerErrorCode;
    EXPECT_EQ(loaded.pair.normal, loaded.kept);   // small images take the normal window
    EXPECT_EQ(nullptr, loaded.pair.fixedSize);
    EXPECT_EQ(FT_IMAGE, loaded.kept->header->Type);
    EXPECT_EQ(4, loaded.kept->header->Width);
    EXPECT_EQ(3, loaded.kept->header->Height);
    EXPECT_EQ(CS_IMAGE_DONE, loaded.kept->task->calculationState);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(0, memcmp(loaded.Pixel(x, y),
                                picture.task.task->imageBits + (size_t)y * picture.task.Stride() * 3 + 3 * x, 3))
                << x << "," << y;
    Fractal* linked = loaded.kept->linkedFractal;
    ASSERT_NE(nullptr, linked);
    EXPECT_EQ(loaded.kept, linked->linkedFractal);
    EXPECT_STREQ("Round trip", linked->name);
    EXPECT_EQ(EntryOf(picture.task.fractal), EntryOf(linked));
    DeleteFileA(path.c_str());
}

TEST(ImageLoad, JpegRoundTripLinksTheEntry)
{
    SavedPicture picture(16, 8);
    std::string path = TempPath("spx_load_round.jpg");
    WorkerErrorCode = 0;
    ASSERT_TRUE(SaveFractalJpeg(picture.task.fractal, path.c_str(), false, &kDefaultImageSaveOptions));
    LoadedPicture loaded(path, false);
    ASSERT_TRUE(loaded.ok) << WorkerErrorCode << " " << WorkerText;
    EXPECT_EQ(16, loaded.kept->header->Width);
    ASSERT_NE(nullptr, loaded.kept->linkedFractal);
    EXPECT_EQ(EntryOf(picture.task.fractal), EntryOf(loaded.kept->linkedFractal));
    DeleteFileA(path.c_str());
}

namespace {

bool GreyRow(void*, int, unsigned char* rgb)
{
    memset(rgb, 100, 3 * 8);
    return true;
}

}  // namespace

TEST(ImageLoad, LongJpegCommentArrivesWhole)
{
    // 150,000 bytes of comment lines before the entry: it goes on over
    // three comment markers, and a reader that kept only the first (or
    // only 20,000 bytes of it) would lose the entry.
    SavedPicture picture(8, 8);
    std::string text;
    while (text.size() < 150000)
        text += "; padding line of the embedded text that makes the comment long\n";
    text += EntryOf(picture.task.fractal);
    std::string path = TempPath("spx_load_long.jpg");
    WorkerErrorCode = 0;
    ASSERT_TRUE(WriteJpegFile(path.c_str(), 8, 8, text.c_str(), nullptr, GreyRow, nullptr));
    LoadedPicture loaded(path, false);
    ASSERT_TRUE(loaded.ok);
    ASSERT_NE(nullptr, loaded.kept->linkedFractal);
    EXPECT_STREQ("Round trip", loaded.kept->linkedFractal->name);
    DeleteFileA(path.c_str());
}

TEST(ImageLoad, ParameterChunkAfterImageDataAndTransparentPixels)
{
    // Written by hand: RGBA with one transparent pixel, the text chunk
    // placed after the image data.
    SavedPicture picture(2, 1);
    std::string path = TempPath("spx_load_late.png");
    unsigned char row[8] = {10, 20, 30, 255, 40, 50, 60, 0};
    ASSERT_TRUE(WriteParameterPng(path, PNG_COLOR_TYPE_RGB_ALPHA, row, 2, {EntryOf(picture.task.fractal)}, true));

    LoadedPicture loaded(path, true);
    ASSERT_TRUE(loaded.ok);
    const unsigned char* opaque = loaded.Pixel(0, 0);
    EXPECT_EQ(30, opaque[0]);   // blue, green, red
    EXPECT_EQ(20, opaque[1]);
    EXPECT_EQ(10, opaque[2]);
    const unsigned char* clear = loaded.Pixel(1, 0);
    EXPECT_EQ(255, clear[0]);
    EXPECT_EQ(255, clear[1]);
    EXPECT_EQ(255, clear[2]);
    ASSERT_NE(nullptr, loaded.kept->linkedFractal);
    EXPECT_STREQ("Round trip", loaded.kept->linkedFractal->name);
    DeleteFileA(path.c_str());
}

TEST(ImageLoad, EveryParameterChunkOfAPngIsRead)
{
    // More "Parameter" chunks than libpng keeps by default (1,000): the
    // last entries were dropped without a word. A layered entry first, so
    // that the plasma entries behind it are listed but not parsed.
    const int plasmas = 1100;
    std::vector<std::string> entries = {"Layers {\r\n  Type=Layered_Fractal\r\n}\r\n"};
    for (int i = 1; i <= plasmas; i++)
        entries.push_back("P" + std::to_string(i) + " {\r\n  Type=Plasma\r\n}\r\n");
    std::string path = TempPath("spx_load_chunks.png");
    unsigned char row[3] = {1, 2, 3};
    ASSERT_TRUE(WriteParameterPng(path, PNG_COLOR_TYPE_RGB, row, 1, entries, false));

    FractalFolder* folder = nullptr;
    {
        LoadedPicture loaded(path, true);
        ASSERT_TRUE(loaded.ok);
        Fractal* linked = loaded.kept->linkedFractal;
        ASSERT_NE(nullptr, linked);
        EXPECT_STREQ("Layers", linked->name);
        folder = linked->folder;
        ASSERT_NE(nullptr, folder);
        EXPECT_EQ(plasmas + 1, folder->fractals.Count());
        EXPECT_STREQ("P1100", folder->fractals.GetTail()->name);
    }
    DeleteFolder(folder, false, false);
    DeleteFileA(path.c_str());
}

// Only the linked entry is read; the others are listed unread, as a
// parameter file's are. Reading each one made an image of 10,000 empty
// entries take 980 MB and a quarter of an hour.
TEST(ImageLoad, OnlyTheLinkedEntryIsRead)
{
    const struct {
        const char* text;
        const char* linked;
        const char* read;  // the fractals no longer holding their entry text
    } cases[] = {
        {"E1 { }\r\nE2 { }\r\nStack { Type=Layered_Fractal }\r\nE3 { }\r\n", "Stack", "Stack"},
        {"E1 { }\r\nE2 { }\r\nE3 { }\r\n", "E1", "E1"},
        // A refused entry is passed over; reading it is what refuses it.
        {"Bad { Type=NoSuchType }\r\nGood { }\r\nE3 { }\r\n", "Good", "Bad,Good"},
    };
    for (const auto& c : cases) {
        ImageFractalPair pair;
        MakeImageFractalPair("Loaded", &pair);
        std::string text = c.text;
        FractalFolder* folder = LinkEmbeddedEntries(pair.normal, "C:\\pictures\\many.png", text.c_str(),
                                                    (int)text.size());
        ASSERT_NE(nullptr, folder) << c.text;
        ASSERT_NE(nullptr, pair.normal->linkedFractal) << c.text;
        EXPECT_STREQ(c.linked, pair.normal->linkedFractal->name) << c.text;
        std::string read;
        for (ListNode* n = folder->fractals.GetHead(); n; n = n->next)
            if (!static_cast<Fractal*>(n)->pendingEntryText)
                read += (read.empty() ? "" : ",") + std::string(n->name);
        EXPECT_EQ(c.read, read) << c.text;
        DeleteFolder(folder, false, false);
        delete pair.normal;
        delete pair.fixedSize;
    }
    DeleteAllMessages();
}

TEST(ImageLoad, EmbeddedEntryWithoutClosingBraceIsNamed)
{
    DeleteAllMessages();
    ImageFractalPair pair;
    MakeImageFractalPair("Loaded", &pair);
    const std::string text = "Whole {\r\n  Type=Plasma\r\n}\r\nCut {\r\n  Type=Plasma\r\n";
    FractalFolder* folder = LinkEmbeddedEntries(pair.normal, "C:\\pictures\\cut.png", text.c_str(), (int)text.size());
    ASSERT_NE(nullptr, folder);
    EXPECT_EQ(1, folder->fractals.Count());
    ASSERT_NE(nullptr, pair.normal->linkedFractal);
    EXPECT_STREQ("Whole", pair.normal->linkedFractal->name);
    std::string messages = AllMessageText();
    EXPECT_NE(std::string::npos, messages.find("The entry Cut of file C:\\pictures\\cut.png has no closing brace"))
        << messages;
    DeleteFolder(folder, false, false);
    delete pair.normal;
    delete pair.fixedSize;
    DeleteAllMessages();
}

// Parameters the image holds but the reader cannot take are said, naming
// the image: a text chunk libpng drops for its check sum or for holding
// more than its limit of 8 MB, a JPEG whose only entry comment is a
// continuation. The picture loads all the same.
TEST(ImageLoad, LostParametersAreNamed)
{
    SavedPicture picture(2, 1);
    std::string png = TempPath("spx_load_crc.png");
    unsigned char row[3] = {1, 2, 3};
    ASSERT_TRUE(WriteParameterPng(png, PNG_COLOR_TYPE_RGB, row, 1, {EntryOf(picture.task.fractal)}, false));
    std::string jpeg = TempPath("spx_load_continued.jpg");
    WorkerErrorCode = 0;
    ASSERT_TRUE(SaveFractalJpeg(picture.task.fractal, jpeg.c_str(), false, nullptr));
    auto change = [](const std::string& path, const std::string& from, const std::string& to) {
        std::string bytes = formulatest::ReadBytes(path);
        size_t at = bytes.find(from);
        ASSERT_NE(std::string::npos, at) << path;
        bytes.replace(at, from.size(), to);
        formulatest::WriteBytes(path, bytes);
    };
    change(png, "Round trip", "Round_trip");  // the chunk's data, not its check sum
    // 9 MB of text squeeze into a zTXt chunk of a few kB.
    std::string large = TempPath("spx_load_large.png");
    ASSERT_TRUE(WriteParameterPng(large, PNG_COLOR_TYPE_RGB, row, 1,
                                  {EntryOf(picture.task.fractal) + std::string(9 << 20, ' ')}, true));
    change(jpeg, kJpegEntryPrefix, kJpegEntryContinued);
    const struct {
        std::string path;
        bool png;
        std::string said;
    } cases[] = {
        {png, true, "The image " + png + " holds a text chunk that cannot be read (tEXt: CRC error)"},
        {large, true, "The image " + large + " holds a text chunk that cannot be read (zTXt: "},
        {jpeg, false,
         "The parameters embedded in image " + jpeg +
             " cannot be read (the image holds the continuation of an entry without its start)"},
    };
    for (const auto& c : cases) {
        DeleteAllMessages();
        LoadedPicture loaded(c.path, c.png);
        ASSERT_TRUE(loaded.ok) << c.path;
        EXPECT_EQ(nullptr, loaded.kept->linkedFractal);
        EXPECT_NE(std::string::npos, AllMessageText().find(c.said)) << AllMessageText();
        DeleteFileA(c.path.c_str());
    }
    DeleteAllMessages();
}

TEST(ImageLoad, WideImageTakesTheFixedSizeFractal)
{
    int wide = GetSystemMetrics(SM_CXSCREEN);
    std::vector<unsigned char> pixels(3 * wide, 90);
    unsigned char* rows[1] = {pixels.data()};
    std::string path = TempPath("spx_load_wide.png");
    WorkerErrorCode = 0;
    ASSERT_TRUE(WritePngFile(rows, wide, 1, 3, path.c_str(), nullptr, nullptr, false));
    LoadedPicture loaded(path, true);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(nullptr, loaded.pair.normal);
    EXPECT_EQ(loaded.pair.fixedSize, loaded.kept);
    EXPECT_EQ(nullptr, loaded.kept->linkedFractal);   // no text: nothing linked
    DeleteFileA(path.c_str());
}

TEST(ImageLoad, FailuresGiveTheirCodes)
{
    std::string missing = TempPath("spx_load_missing.png");
    DeleteFileA(missing.c_str());
    std::string notImage = TempPath("spx_load_text.dat");
    FILE* file = fopen(notImage.c_str(), "wb");
    fputs("not an image at all", file);
    fclose(file);
    struct Case {
        std::string path;
        bool png;
        int code;
    } cases[] = {{missing, true, 1}, {missing, false, 1}, {notImage, true, 2}, {notImage, false, 5}};
    for (const Case& c : cases) {
        LoadedPicture loaded(c.path, c.png);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(c.code, WorkerErrorCode) << c.path << " " << c.png;
    }
    WorkerErrorCode = 0;
    DeleteFileA(notImage.c_str());
}

TEST(ImageLoad, SpxcalcLoadPrintsTheImageAndWritesTheLinkedEntry)
{
    SavedPicture picture(5, 2);
    std::string path = TempPath("spx_load_tool.png");
    std::string out = TempPath("spx_load_tool.par");
    DeleteFileA(out.c_str());
    WorkerErrorCode = 0;
    ASSERT_TRUE(SaveFractalPng(picture.task.fractal, path.c_str(), false, nullptr));
    ToolRun run = RunSibling("spxcalc.exe", "load \"" + path + "\" --entry-out \"" + out + "\"");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("image=5x2 linked=Round trip")) << run.output;
    FILE* written = fopen(out.c_str(), "rb");
    ASSERT_NE(nullptr, written);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), written)) > 0)
        text.append(buffer, n);
    fclose(written);
    EXPECT_NE(std::string::npos, text.find("Round trip  {")) << text;
    EXPECT_NE(std::string::npos, text.find("}"));

    // A JPEG named .png is refused by its signature.
    std::string fake = TempPath("spx_load_fake.png");
    ASSERT_TRUE(SaveFractalJpeg(picture.task.fractal, fake.c_str(), false, nullptr));
    run = RunSibling("spxcalc.exe", "load \"" + fake + "\"");
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_NE(std::string::npos, run.errors.find("not a valid PNG file")) << run.errors;

    // Other extensions are sniffed: the JPEG and the PNG both load as .dat.
    for (const std::string& source : {fake, path}) {
        std::string renamed = TempPath("spx_load_sniffed.dat");
        ASSERT_TRUE(CopyFileA(source.c_str(), renamed.c_str(), FALSE));
        run = RunSibling("spxcalc.exe", "load \"" + renamed + "\"");
        EXPECT_EQ(0u, run.exitCode) << source << run.errors;
        EXPECT_NE(std::string::npos, run.output.find("image=5x2 linked=Round trip")) << run.output;
        DeleteFileA(renamed.c_str());
    }
    DeleteFileA(path.c_str());
    DeleteFileA(out.c_str());
    DeleteFileA(fake.c_str());
}
