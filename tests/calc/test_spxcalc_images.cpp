// Image parameters through spxcalc render as a user runs it: a
// transformation's image reaches its formula, in an escape-time and in a
// quaternion fractal (a white image moves the picture as a real parameter
// of 1 does, a black one leaves it as a 0 does), and an image that cannot
// be read keeps its black pixel and is named, once, with its formula,
// parameter and reason (a layer's with its place in its entry's fractal),
// while the render still ends with its picture; one whose arrays do not
// fit into memory is a lack of memory.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <string>
#include <vector>

#include "files/entry/CompressedBlock.h"
#include "tests/support/ImageParameters.h"
#include "tests/support/PngFixtures.h"
#include "tests/support/TestData.h"
#include "tests/support/ToolRunner.h"

namespace {

const char kTransformations[] =
    "ImageShift {\n parameter array pic[2] of double;\n void transform(void)\n {\n"
    "  pixel = pixel + pic[0, 0] * 10;\n }\n}\n"
    "RealShift {\n parameter real k;\n void transform(void)\n {\n  pixel = pixel + k * 10;\n }\n}\n"
    "QImageShift(QUATERNION) {\n parameter array pic[2] of double;\n void transform(void)\n {\n"
    "  pixel = pixel + pic[0, 0] * 0.5;\n }\n}\n"
    "QRealShift(QUATERNION) {\n parameter real k;\n void transform(void)\n {\n"
    "  pixel = pixel + k * 0.5;\n }\n}\n"
    "ArrayShift {\n real a[2];\n void transform(void)\n {\n  a[1] = 1;\n  pixel = pixel + a[1] * 10;\n }\n}\n"
    "QArrayShift(QUATERNION) {\n real a[2];\n void transform(void)\n {\n  a[1] = 1;\n"
    "  pixel = pixel + a[1] * 0.5;\n }\n}\n"
    "QQuaternionShift(QUATERNION) {\n parameter array pic[2] of quaternion;\n void transform(void)\n {\n"
    "  pixel = pixel + pic[0, 0] * 0.5;\n }\n}\n";
// An iteration formula of its own image: z starts at its first pixel.
const char kFormulas[] =
    "Textured {\n parameter array pic[2] of double;\n void init(void)\n {\n  z = pic[0, 0];\n }\n"
    " void loop(void)\n {\n  z = z * z + pixel;\n }\n bool bailout(void)\n {\n  return(|z| < 4);\n }\n}\n";

// The fixture's folder: its formula files, its pictures and its entries.
class ImageParameters : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        folder = std::string(temp) + "spx_images_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder.c_str(), nullptr);
        ASSERT_TRUE(WriteWholeFile(Path("Images.str"), kTransformations));
        ASSERT_TRUE(WriteWholeFile(Path("Images.sfm"), kFormulas));
        white = Picture("white.png", 255);
        black = Picture("black.png", 0);
    }
    static void TearDownTestSuite()
    {
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA(Path("*").c_str(), &found);
        for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileA(h, &found)) {
            std::string path = Path(found.cFileName);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryA(path.c_str());
            else
                DeleteFileA(path.c_str());
        }
        if (h != INVALID_HANDLE_VALUE)
            FindClose(h);
        RemoveDirectoryA(folder.c_str());
    }

    static std::string Path(const std::string& name) { return folder + "\\" + name; }

    // A 2 x 2 picture of one grey level in the fixture's folder.
    static std::string Picture(const char* name, unsigned char level)
    {
        std::string written = WriteGreyImage(name, 2, 2, level);
        std::string path = Path(name);
        MoveFileExA(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
        return path;
    }

    // An entry of the type whose transformation is the entry named, with
    // the parameter item given ("" for no transformation).
    static std::string Entry(const std::string& name, bool quaternion, const std::string& transformation,
                             const std::string& item)
    {
        return name + " {\n" + Body(quaternion, transformation, item) + "}\n";
    }

    // What stands between an entry's braces (a layer's "layerfractal:"
    // items too).
    static std::string Body(bool quaternion, const std::string& transformation, const std::string& item)
    {
        std::string text = quaternion ? " version=4.0 Type=Quaternion Width=24 Height=18 DisplayDepth=24\n"
                                      : " Type=Escapetime Width=16 Height=12\n";
        if (!transformation.empty())
            text += "transform:\n filename=\"Images.str\" entry=\"" + transformation + "\" enabled=yes " + item + "\n";
        return text + (quaternion ? "formula:\n filename=\"Ball.sfm\" entry=\"Ball\" p_radius=1 maxiter=4\n"
                                    " normal=0/0/0/1 basepoint=0/0/0/0\ninside:\n filename=\"Quaternions.scl\" "
                                    "entry=\"SX_None\"\n"
                                  : "formula:\n filename=\"Spiralix.sfm\" entry=\"Mandelbrot\" maxiter=20\n");
    }

    // Renders the entry of text (written as the fixture's entry file) and
    // returns the run; *picture gets the rows it wrote (blue, green, red).
    static ToolRun Render(const std::string& text, const std::string& entry, std::string* picture)
    {
        EXPECT_TRUE(WriteWholeFile(Path("images.par"), text));
        std::string data = SPIRALIX_TEST_DATA;
        std::string formulas = folder + ";" + data + "/quaternion;" + SpiralixShippedFolder("Formulas");
        std::string out = Path(entry + ".bgr");
        DeleteFileA(out.c_str());
        ToolRun run = RunSibling("spxcalc.exe", "render \"" + Path("images.par") + "\" --entry " + entry +
                                                    " --path \"" + formulas + "\" --dump-bgr \"" + out + "\"");
        *picture = ReadWholeFile(out);
        return run;
    }

    static std::string folder, white, black;
};

std::string ImageParameters::folder, ImageParameters::white, ImageParameters::black;

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A white image reads 1 at its first pixel, a black one 0: the
// transformation moves the picture as a real parameter of 1 does, or
// leaves it as one of 0 does; so does an array the transformation declares
// and sets to 1. Before, both images left the picture unmoved (the
// transformation's image parameters were never filled), and so did the
// declared array (it never got its block: its 1 was written nowhere).
TEST_F(ImageParameters, ReachTheTransformationOfEitherType)
{
    for (bool quaternion : {false, true}) {
        const std::string image = quaternion ? "QImageShift" : "ImageShift";
        const std::string real = quaternion ? "QRealShift" : "RealShift";
        const std::string declared = quaternion ? "QArrayShift" : "ArrayShift";
        const struct {
            const char* entry;
            std::string transformation, item;
        } cases[] = {
            {"White", image, "p_pic=\"" + white + "\""},
            {"Black", image, "p_pic=\"" + black + "\""},
            {"One", real, "p_k=1"},
            {"Zero", real, "p_k=0"},
            {"Declared", declared, ""},
        };
        std::string text;
        for (const auto& c : cases)
            text += Entry(c.entry, quaternion, c.transformation, c.item);
        std::string pictures[5];
        for (int k = 0; k < 5; ++k) {
            ToolRun run = Render(text, cases[k].entry, &pictures[k]);
            ASSERT_EQ(0u, run.exitCode) << cases[k].entry << "\n" << run.output << run.errors;
            EXPECT_EQ(std::string::npos, run.errors.find("cannot read")) << run.errors;
            ASSERT_FALSE(pictures[k].empty()) << cases[k].entry;
        }
        // Compared whole, never printed: a picture's bytes say nothing.
        EXPECT_TRUE(pictures[2] != pictures[3]) << "the real parameter moves nothing (quaternion " << quaternion << ")";
        EXPECT_TRUE(pictures[2] == pictures[0]) << "the white image did not reach the transformation (quaternion "
                                                << quaternion << ")";
        EXPECT_TRUE(pictures[3] == pictures[1]) << "quaternion " << quaternion;
        EXPECT_TRUE(pictures[2] == pictures[4]) << "the declared array did not hold its 1 (quaternion " << quaternion
                                                << ")";
    }
}

// Every image that cannot be read: the calculation goes on with a black
// pixel (the picture of the black image), ends as a success, and says once
// which image of which formula it could not read and why. Before, the
// black pixel came without a word.
TEST_F(ImageParameters, AnUnreadableImageIsNamedOnceWithItsReason)
{
    const std::string missing = Path("missing.png");
    const std::string empty = Path("empty.png");
    const std::string cut = Path("cut.png");
    const std::string text = Path("text.png");
    const std::string pngAsJpeg = Path("png.jpg");
    const std::string large = Path("large.png");
    const std::string folderName = Path("pictures.png");
    const std::string longName = folder + "\\" + std::string(600, 'n') + ".png";
    std::string png = ReadWholeFile(black);
    ASSERT_GT(png.size(), 40u);
    ASSERT_TRUE(WriteWholeFile(empty, ""));
    ASSERT_TRUE(WriteWholeFile(cut, png.substr(0, png.size() - 20)));
    ASSERT_TRUE(WriteWholeFile(text, "This is no picture at all.\r\n"));
    ASSERT_TRUE(WriteWholeFile(pngAsJpeg, png));
    // The header claims 60000 x 60000 pixels (its check sum is libpng's to
    // judge: the size is the reason given, before any pixel is read).
    std::string huge = png;
    const unsigned char size[8] = {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60};
    huge.replace(16, 8, reinterpret_cast<const char*>(size), 8);
    unsigned long crc = 0xFFFFFFFFul;
    for (size_t k = 12; k < 29; ++k) {
        crc ^= (unsigned char)huge[k];
        for (int b = 0; b < 8; ++b)
            crc = (crc >> 1) ^ (0xEDB88320ul & (0 - (crc & 1)));
    }
    crc ^= 0xFFFFFFFFul;
    for (int b = 0; b < 4; ++b)
        huge[29 + b] = (char)(crc >> (24 - 8 * b));
    ASSERT_TRUE(WriteWholeFile(large, huge));
    CreateDirectoryA(folderName.c_str(), nullptr);

    const struct {
        const char* entry;
        std::string file;
        const char* reason;
        bool quaternion;
    } cases[] = {
        {"Missing", missing, "there is no such file", false},
        {"Empty", empty, "the file is empty", false},
        {"Cut", cut, "the file ends before its picture does", false},
        {"Text", text, "the file is not a PNG picture", false},
        {"PngAsJpeg", pngAsJpeg, "the file is not a JPEG picture", false},
        {"Large", large, "the picture is larger than can be read", false},
        {"Folder", folderName, "it is a folder, not a file", false},
        {"LongName", longName, "its name is too long for a path", false},
        // Each of the quaternion's workers fills its own block.
        {"QuaternionCut", cut, "the file ends before its picture does", true},
    };
    std::string entries = Entry("Black", false, "ImageShift", "p_pic=\"" + black + "\"") +
                          Entry("QBlack", true, "QImageShift", "p_pic=\"" + black + "\"");
    for (const auto& c : cases)
        entries += Entry(c.entry, c.quaternion, c.quaternion ? "QImageShift" : "ImageShift",
                         "p_pic=\"" + c.file + "\"");
    std::string blackPicture, blackQuaternion;
    ASSERT_EQ(0u, Render(entries, "Black", &blackPicture).exitCode);
    ASSERT_EQ(0u, Render(entries, "QBlack", &blackQuaternion).exitCode);
    for (const auto& c : cases) {
        std::string picture;
        ToolRun run = Render(entries, c.entry, &picture);
        EXPECT_EQ(0u, run.exitCode) << c.entry << "\n" << run.output << run.errors;
        EXPECT_NE(std::string::npos, run.output.find("result=0")) << c.entry << "\n" << run.output;
        EXPECT_TRUE((c.quaternion ? blackQuaternion : blackPicture) == picture) << c.entry << ": no black pixel";
        const std::string transformation = c.quaternion ? "transformation \"QImageShift\"" : "transformation \"ImageShift\"";
        EXPECT_EQ(1u, Count(run.errors, "cannot read the image of parameter \"pic\" of its " + transformation))
            << c.entry << "\n" << run.errors;
        EXPECT_EQ(1u, Count(run.errors, std::string("\": ") + c.reason + ". A black pixel stands in for the image."))
            << c.entry << "\n" << run.errors;
        // The name as the parameter holds it; one of hundreds of
        // characters by its start.
        EXPECT_NE(std::string::npos, run.errors.find("\"" + c.file.substr(0, 100))) << c.entry << "\n" << run.errors;
    }

    // A layer is named with the fractal of its entry, one two levels down
    // by its place there ("2.2"), its caption beside it. Before, the deeper
    // one was named by its own caption and its layered layer's ("Layer
    // "Far" of Fractal "Mid""): no entry of the file is called "Mid", and
    // captions may repeat at any depth.
    const std::string image = "p_pic=\"" + missing + "\"";
    const std::string deep =
        "Deep {\n Type=Layered_Fractal Width=16 Height=12\nlayer:\n caption=\"Near\"\nlayerfractal:\n" +
        Body(false, "ImageShift", image) + "layer:\n caption=\"Mid\"\nlayerfractal:\n " +
        EncodeCompressedBlock(" Type=Layered_Fractal Width=16 Height=12\nlayer:\n caption=\"Plain\"\n"
                              "layerfractal:\n" + Body(false, "", "") + "layer:\n caption=\"Far\"\n"
                              "layerfractal:\n" + Body(false, "ImageShift", image)) +
        "\n}\n";
    std::string picture;
    ToolRun run = Render(deep, "Deep", &picture);
    EXPECT_EQ(0u, run.exitCode) << run.output << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("result=0")) << run.output;
    const std::string what = " cannot read the image of parameter \"pic\" of its transformation \"ImageShift\":";
    for (const char* named : {"Layer \"Near\" of Fractal \"Deep\"", "Layer 2.2 (\"Far\") of Fractal \"Deep\""})
        EXPECT_EQ(1u, Count(run.errors, named + what)) << run.errors;
    EXPECT_EQ(2u, Count(run.errors, what)) << run.errors;
}

// An image of the iteration formula itself is named with the formula; a
// JPEG cut short gives what could be read of it and says so.
TEST_F(ImageParameters, TheFormulaAndAPartlyReadPictureAreNamed)
{
    std::string jpeg = Path("whole.jpg"), cutJpeg = Path("cut.jpg");
    std::string text = Entry("Plain", false, "", "");
    std::string picture;
    ASSERT_TRUE(WriteWholeFile(Path("images.par"), text));
    ToolRun written = RunSibling("spxcalc.exe", "render \"" + Path("images.par") + "\" --entry Plain --path \"" +
                                                    SpiralixShippedFolder("Formulas") + "\" --size 64x48 --jpeg \"" +
                                                    jpeg + "\"");
    ASSERT_EQ(0u, written.exitCode) << written.errors;
    std::string bytes = ReadWholeFile(jpeg);
    // Cut halfway through the picture's data (after the start of scan):
    // its header and the first rows stay readable.
    size_t scan = bytes.find("\xFF\xDA");
    ASSERT_NE(std::string::npos, scan);
    ASSERT_TRUE(WriteWholeFile(cutJpeg, bytes.substr(0, scan + (bytes.size() - scan) / 2)));

    const std::string formula = "Textured {\n Type=Escapetime Width=16 Height=12\nformula:\n filename=\"Images.sfm\" "
                                "entry=\"Textured\" maxiter=20 p_pic=\"";
    text = formula + Path("nowhere.png") + "\"\n}\n";
    ToolRun missing = Render(text, "Textured", &picture);
    EXPECT_EQ(0u, missing.exitCode) << missing.errors;
    EXPECT_NE(std::string::npos,
              missing.errors.find("cannot read the image of parameter \"pic\" of its formula \"Textured\":"))
        << missing.errors;

    text = formula + cutJpeg + "\"\n}\n";
    ToolRun partly = Render(text, "Textured", &picture);
    EXPECT_EQ(0u, partly.exitCode) << partly.errors;
    EXPECT_NE(std::string::npos, partly.errors.find("of its formula \"Textured\" whole:")) << partly.errors;
    EXPECT_NE(std::string::npos,
              partly.errors.find(cutJpeg + "\": the file ends before its picture does. What could be read is used"))
        << partly.errors;
}

// A picture whose array does not fit into memory (8000 x 8000 pixels, one
// bit each in its file, 2 GB as an array of quaternions) read by a
// quaternion's transformation is the lack of memory it is, result 2, as
// the same picture read by the iteration formula is. Once, the
// transformation's was result 1, "its formula cannot be found or
// compiled", though its message said "Not enough memory". (One render:
// reading the picture takes the time of 64 million pixels; an array of
// doubles, 512 MB, could be had and filled before the next worker's
// failed, which took three times as long.)
TEST_F(ImageParameters, AnImageBeyondMemoryInAQuaternionTransformationIsALackOfMemory)
{
    const std::string large = Path("huge.png");
    const std::vector<unsigned char> white(8000 / 8, 0xFF);
    WritePngRows(large, 8000, 8000, 1, PNG_COLOR_TYPE_GRAY, white.data(), 0);
    std::string picture;
    ToolRun run = Render(Entry("Huge", true, "QQuaternionShift", "p_pic=\"" + large + "\""), "Huge", &picture);
    const std::string said = run.output + run.errors;
    EXPECT_NE(std::string::npos, run.output.find("result=2")) << said;
    EXPECT_NE(std::string::npos, said.find("could not be calculated: there is not enough memory")) << said;
    EXPECT_EQ(std::string::npos, said.find("cannot be found or compiled")) << said;
}

}  // namespace
