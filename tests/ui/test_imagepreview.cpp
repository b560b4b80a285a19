// The texture chooser's preview: the scale (never enlarging), the place
// centred in the pane, the texts (KBytes by integer division), the
// pixels (alpha 0 white, RGB copied), JPEG previews, names of other kinds
// keeping the previous preview, and spxui preview's report.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "files/image/ImageWrite.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ToolRunner.h"
#include "ui/ImagePreviewDialog.h"

using formulatest::TempFolder;

namespace {

// A PNG of the size whose pixel (x, y) is (x % 256, y % 256, 7) blue, green,
// red; with alpha, alpha is 0 where x is even. Padded after its end to
// padTo bytes when given.
std::string WritePng(const TempFolder& temp, const char* name, int width, int height, bool alpha, long padTo = 0)
{
    int bytes = alpha ? 4 : 3;
    std::vector<unsigned char> image((size_t)width * height * bytes);
    // The row pointers point into image, so image must not be resized or go out of scope before
    // the write below has finished.
    std::vector<unsigned char*> rows(height);
    for (int y = 0; y < height; y++) {
        rows[y] = image.data() + (size_t)y * width * bytes;
        for (int x = 0; x < width; x++) {
            unsigned char* p = rows[y] + x * bytes;
            p[0] = (unsigned char)x, p[1] = (unsigned char)y, p[2] = 7;
            if (alpha)
                p[3] = x % 2 ? 255 : 0;
        }
    }
    std::string path = temp / name;
    // EXPECT, because ASSERT needs a function that returns void. After a failed write the path is
    // still returned and the caller's own checks run on it.
    EXPECT_TRUE(WritePngFile(rows.data(), width, height, bytes, path.c_str(), nullptr, nullptr, alpha));
    if (padTo > 0) {
        FILE* file = fopen(path.c_str(), "ab");
        long size = ftell(file);
        // Before the first write the position in a file opened for appending need not be its end,
        // so the size is taken only after this seek.
        fseek(file, 0, SEEK_END);
        size = ftell(file);
        // If the PNG already has padTo bytes or more, this fails and the loop below adds nothing,
        // as a file can only be padded upwards.
        EXPECT_LT(size, padTo);
        for (; size < padTo; size++)
            fputc(0, file);
        fclose(file);
    }
    return path;
}

}  // namespace

TEST(ImagePreview, ScaleAndPlace)
{
    TempFolder temp;
    // The scale is the larger of width / 200 and height / 150, but at least 1. The place is half
    // the room left over, rounded down, plus 5 each way: 300 x 600 gives s = 4 and 75 x 150, so x
    // = (200 - 75) / 2 + 5 = 67 and y = 0 + 5 = 5.
    struct Case {
        int width, height;
        int previewWidth, previewHeight;
        long x, y;
    } cases[] = {
        {2000, 1000, 200, 100, 5, 30},   // s = 10
        {50, 40, 50, 40, 80, 60},        // never enlarged
        {300, 600, 75, 150, 67, 5},      // taller than the area: s = 4
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that a load that does nothing can't pass on the values of
        // the case before; the file itself is overwritten.
        ImagePreviewDialog preview;
        preview.SetArea(200, 150);
        std::string path = WritePng(temp, "scaled.png", c.width, c.height, false);
        preview.LoadPreview(NULL, path.c_str());
        EXPECT_EQ(c.previewWidth, preview.previewWidth) << c.width;
        EXPECT_EQ(c.previewHeight, preview.previewHeight) << c.width;
        POINT at = preview.PreviewPlace();
        EXPECT_EQ(c.x, at.x) << c.width;
        EXPECT_EQ(c.y, at.y) << c.width;
        // The texts give the size of the file's image, not that of the scaled preview.
        EXPECT_EQ(std::to_string(c.width) + " Pixel", preview.shownTexts[0]);
        EXPECT_EQ(std::to_string(c.height) + " Pixel", preview.shownTexts[1]);
    }
}

TEST(ImagePreview, SizeTextAndOtherKindsKeepThePreview)
{
    TempFolder temp;
    ImagePreviewDialog preview;
    preview.SetArea(200, 150);
    // 1000 / 1024 is 0. The string WritePng returns lives until the end of this statement, so its
    // c_str() holds during the call.
    preview.LoadPreview(NULL, WritePng(temp, "small.png", 4, 4, false, 1000).c_str());
    EXPECT_EQ("0 KBytes", preview.shownTexts[2]);
    // 2047 / 1024 cuts to 1, where rounding would give 2. The capital extension must be taken like
    // the small one.
    preview.LoadPreview(NULL, WritePng(temp, "larger.PNG", 6, 3, false, 2047).c_str());
    EXPECT_EQ("1 KBytes", preview.shownTexts[2]);
    EXPECT_EQ("6 Pixel", preview.shownTexts[0]);
    // A valid PNG under another extension: if the contents decided, the text would change to 9
    // Pixel.
    std::string other = WritePng(temp, "other.bmp", 9, 9, false);
    preview.LoadPreview(NULL, other.c_str());
    preview.LoadPreview(NULL, (temp / "missing.png").c_str());
    preview.LoadPreview(NULL, (temp / "noextension").c_str());
    EXPECT_EQ("6 Pixel", preview.shownTexts[0]);
    EXPECT_EQ(6, preview.previewWidth);
    EXPECT_EQ(3, preview.previewHeight);
}

TEST(ImagePreview, PixelsAlphaZeroTurnsWhite)
{
    TempFolder temp;
    for (bool alpha : {false, true}) {
        ImagePreviewDialog preview;
        preview.SetArea(200, 150);
        preview.LoadPreview(NULL, WritePng(temp, "pixels.png", 4, 3, alpha).c_str());
        // Stops here on a wrong width, before PixelAt is asked for columns the preview may not
        // have.
        ASSERT_EQ(4, preview.previewWidth);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++) {
                const unsigned char* p = preview.PixelAt(x, y);
                bool white = alpha && x % 2 == 0;
                EXPECT_EQ(white ? 255 : x, p[0]) << alpha << " " << x << "," << y;
                EXPECT_EQ(white ? 255 : y, p[1]) << alpha << " " << x << "," << y;
                EXPECT_EQ(white ? 255 : 7, p[2]) << alpha << " " << x << "," << y;
            }
    }
}

// Fills one row of 300 pixels, so the image written with it must be 300 wide. Equal channels make
// their order irrelevant.
bool GreyRows(void*, int, unsigned char* rgb)
{
    for (int x = 0; x < 300; x++)
        rgb[3 * x] = rgb[3 * x + 1] = rgb[3 * x + 2] = 200;
    return true;
}

TEST(ImagePreview, JpegPreviewAndTheToolsReport)
{
    TempFolder temp;
    std::string jpeg = temp / "wide.jpeg";
    ASSERT_TRUE(WriteJpegFile(jpeg.c_str(), 300, 100, "", &kDefaultImageSaveOptions, &GreyRows, nullptr));
    ImagePreviewDialog preview;
    preview.SetArea(200, 150);
    preview.LoadPreview(NULL, jpeg.c_str());
    EXPECT_EQ(200, preview.previewWidth);   // s = 1.5
    // 100 / 1.5 = 66.67 is cut to 66, which makes 65 the last row, read below.
    EXPECT_EQ(66, preview.previewHeight);
    // JPEG is lossy, hence the tolerance of 3.
    EXPECT_NEAR(200, preview.PixelAt(100, 30)[1], 3);
    EXPECT_NEAR(200, preview.PixelAt(0, 65)[1], 3);

    std::string png = WritePng(temp, "big.png", 2000, 1000, false);
    ToolRun run = RunSibling("spxui.exe", "preview \"" + png + "\" --area 200x150");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    // Position 0 means the output begins with this text; it ends at "size=" because the file's
    // size depends on the compression.
    EXPECT_EQ(0u, run.output.find("preview=200x100 at=5,30\nwidth=2000 Pixel\nheight=1000 Pixel\nsize=")) << run.output;
    EXPECT_EQ(1u, RunSibling("spxui.exe", "preview \"" + (temp / "none.png") + "\"").exitCode);
}
