// The load commands' rule for what an image file is: the extension
// decides, a ".png" without the PNG signature is refused, and other names
// are sniffed (PNG by signature, JPEG otherwise).
#include <gtest/gtest.h>

#include <stdio.h>
#include <windows.h>

#include <string>

#include "files/image/ImageKind.h"

namespace {

std::string TempFile(const char* name, const char* bytes, size_t length)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + name;
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(bytes, 1, length, file);
    fclose(file);
    return path;
}

const char kPngBytes[] = "\x89PNG\r\n\x1a\n rest";
const char kJpegBytes[] = "\xFF\xD8\xFF\xE0 rest";

}  // namespace

TEST(ImageKind, ExtensionThenSignature)
{
    struct Case {
        const char* name;
        bool pngBytes;
        ImageKind kind;
    } cases[] = {
        {"spx_kind_a.png", true, IMAGE_KIND_PNG},
        {"spx_kind_b.PnG", true, IMAGE_KIND_PNG},
        {"spx_kind_c.png", false, IMAGE_KIND_UNKNOWN},   // a JPEG named .png is refused
        {"spx_kind_d.jpg", true, IMAGE_KIND_JPEG},       // the name wins for JPEG names
        {"spx_kind_e.JPEG", false, IMAGE_KIND_JPEG},
        {"spx_kind_f.jif", false, IMAGE_KIND_JPEG},
        {"spx_kind_g.jpe", false, IMAGE_KIND_JPEG},
        {"spx_kind_h.dat", true, IMAGE_KIND_PNG},        // sniffed
        {"spx_kind_i.dat", false, IMAGE_KIND_JPEG},
        {"spx_kind_j.pngxx", true, IMAGE_KIND_PNG},      // extension too long: sniffed
        {"spx_kind_k", false, IMAGE_KIND_JPEG},
    };
    for (const Case& c : cases) {
        std::string path = c.pngBytes ? TempFile(c.name, kPngBytes, sizeof kPngBytes - 1)
                                      : TempFile(c.name, kJpegBytes, sizeof kJpegBytes - 1);
        EXPECT_EQ(c.kind, ImageKindOfFile(path.c_str())) << c.name;
        DeleteFileA(path.c_str());
    }
}

TEST(ImageKind, ShortOrMissingFilesCarryNoSignature)
{
    std::string shortFile = TempFile("spx_kind_short.png", kPngBytes, 7);
    EXPECT_FALSE(HasPngSignature(shortFile.c_str()));
    EXPECT_EQ(IMAGE_KIND_UNKNOWN, ImageKindOfFile(shortFile.c_str()));
    DeleteFileA(shortFile.c_str());
    EXPECT_FALSE(HasPngSignature("Z:\\no\\such\\file.png"));
}

// The parameter-file loads ask the bytes alone: an image under any name is
// an image, and text under an image's name (or a cut signature) is none.
TEST(ImageKind, ContentAloneDecides)
{
    struct Case {
        const char* name;
        std::string bytes;
        ImageKind kind;
    } cases[] = {
        {"spx_content_a.par", std::string(kPngBytes, sizeof kPngBytes - 1), IMAGE_KIND_PNG},
        {"spx_content_b.txt", std::string(kJpegBytes, sizeof kJpegBytes - 1), IMAGE_KIND_JPEG},
        {"spx_content_c.png", "Spiral {\n type=plasma\n}\n", IMAGE_KIND_UNKNOWN},
        {"spx_content_d.jpg", "\xFF\xD8", IMAGE_KIND_UNKNOWN},
        {"spx_content_e.png", std::string(kPngBytes, 7), IMAGE_KIND_UNKNOWN},
    };
    for (const Case& c : cases) {
        std::string path = TempFile(c.name, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.kind, ImageKindOfContent(path.c_str())) << c.name;
        DeleteFileA(path.c_str());
    }
    EXPECT_EQ(IMAGE_KIND_UNKNOWN, ImageKindOfContent("Z:\\no\\such\\file.jpg"));
}
