// spxpal run as a user runs it: read prints the loader's messages and each
// palette in list order; write and read again give the same lines; edit
// applies the editor's operations in order and names their undo steps.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/support/ToolRunner.h"
#include "tests/support/TestData.h"

namespace {

const std::string kPalettes = std::string(SPIRALIX_TEST_DATA) + "/files/palettes/";

std::string Line(const std::string& output, const std::string& start)
{
    size_t at = output.find("\n" + start);
    if (output.compare(0, start.size(), start) == 0)
        at = 0;
    else if (at == std::string::npos)
        return "";
    else
        at++;
    return output.substr(at, output.find('\n', at) - at);
}

TEST(Spxpal, ReadWriteRead)
{
    ToolRun run = RunSibling("spxpal.exe", "read \"" + kPalettes + "warm.ugr\" \"" + kPalettes + "Marked.map\"");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_EQ("message Gradient index 400 is outside 0..399: its colour is left out", Line(run.output, "message"));
    EXPECT_EQ("palette Marked model=CM_RGB knotmode=each smooth=0 offset=0", Line(run.output, "palette Marked"));
    EXPECT_EQ("knots 1 0:0 2:255", Line(run.output, "knots 1 0:0 2"));
    EXPECT_EQ("palette Warm model=CM_RGB knotmode=all smooth=0 offset=0", Line(run.output, "palette Warm"));
    EXPECT_EQ("knots 0 0:255 126:255", Line(run.output, "knots 0 0:255 126"));
    EXPECT_LT(run.output.find("palette Marked"), run.output.find("palette Warm"));

    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string saved = std::string(temp) + "spxpal-warm.map";
    ToolRun write = RunSibling("spxpal.exe", "write \"" + kPalettes + "warm.ugr\" \"" + saved + "\" --entry Warm");
    ASSERT_EQ(0u, write.exitCode) << write.errors;
    ToolRun again = RunSibling("spxpal.exe", "read \"" + saved + "\"");
    ASSERT_EQ(0u, again.exitCode) << again.errors;
    std::string first = run.output.substr(run.output.find("palette Warm"));
    std::string second = again.output.substr(again.output.find("palette "));
    EXPECT_EQ(first.substr(first.find('\n')), second.substr(second.find('\n')));
    DeleteFileA(saved.c_str());
}

// A file read gives no palette: its message names it, and the exit code
// is 1 even when other files were read.
TEST(Spxpal, UnreadableFileFailsTheRead)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string bad = std::string(temp) + "spxpal-nan.map";
    FILE* f = fopen(bad.c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("nan 0 0\n", f);
    fclose(f);
    ToolRun run = RunSibling("spxpal.exe", "read \"" + kPalettes + "Marked.map\" \"" + bad + "\"");
    EXPECT_EQ(1u, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("message The palette file " + bad + " cannot be read (line 1"))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("palette Marked")) << run.output;
    DeleteFileA(bad.c_str());

    // An empty gradient file gives nothing, and says so.
    std::string cut = std::string(temp) + "spxpal-empty.ugr";
    f = fopen(cut.c_str(), "wb");
    ASSERT_TRUE(f);
    fclose(f);
    run = RunSibling("spxpal.exe", "read \"" + cut + "\"");
    EXPECT_EQ(1u, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("message The palette file " + cut + " is empty: it is not loaded."))
        << run.output;
    DeleteFileA(cut.c_str());
}

// The operations in order: HSV aligns the each-mode map, a click adds a
// knot to all three channels, "Control Point per Component" goes back to
// each; one undo step per operation. A right palette brings no message:
// the fractal that holds it once reported its default formula missing.
TEST(Spxpal, EditAppliesTheOperationsInOrder)
{
    ToolRun run = RunSibling("spxpal.exe", "edit \"" + kPalettes + "Marked.map\" --model CM_HSV --add-knot 0,50,90 "
                                           "--toggle-knotmode");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_EQ(0u, run.output.find("palette Marked")) << run.output.substr(0, run.output.find("\nknots"));
    EXPECT_EQ("", run.errors);
    EXPECT_EQ("palette Marked model=CM_HSV knotmode=each smooth=0 offset=0", Line(run.output, "palette"));
    EXPECT_NE(std::string::npos, Line(run.output, "knots 0").find(" 50:90"));
    EXPECT_NE(std::string::npos, Line(run.output, "knots 2").find(" 50:"));
    EXPECT_EQ("undo=Palette changed|Palette changed|Palette changed", Line(run.output, "undo="));

    EXPECT_EQ(2u, RunSibling("spxpal.exe", "edit \"" + kPalettes + "Marked.map\" --model CM_XYZ").exitCode);
}

// A gradient text whose reading refused an item (a number with text beside
// it, a knot that is none, a value beyond its channel, a name no row
// takes) says it and exits 1; write never puts the palette over that file
// (its bytes kept), and into another file it writes what was read, exit 1.
// Once, write wrote the palette over the file without the refused knot,
// exit 0, and the names and knots were passed by without a word.
TEST(Spxpal, GradientsReadWithErrorsAreNotWrittenOverThemselves)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string file = std::string(temp) + "spxpal-part.map", out = std::string(temp) + "spxpal-out.map";
    const std::string left = "; the item is left out.";
    const struct {
        const char* items;
        std::string message;
    } cases[] = {
        {"Offset=2.5x knotrgb=(100,4O,50,60)",
         "Gradient Spxpal-part: the value of Offset is no number (2.5x)" + left},
        {"knotr=0,150", "Gradient Spxpal-part: the value of knotr is no knot in parentheses (0,150)" + left},
        {"knotg=-0,8", "Gradient Spxpal-part: the value of knotg is no knot in parentheses (-0,8)" + left},
        {"knotr=(5,99999)",
         "Gradient Spxpal-part: the value of knotr ((5,99999)) holds \"99999\", which lies outside 0 to 255" + left},
        {"knotg=(4,1e100)",
         "Gradient Spxpal-part: the value of knotg ((4,1e100)) holds \"1e100\", which lies outside 0 to 255" + left},
        {"colormodel=CM_XYZ", "Gradient Spxpal-part: the value of colormodel is none of its names (CM_XYZ)" + left},
        {"knotmode=foo", "Gradient Spxpal-part: the value of knotmode is none of its names (foo)" + left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        const std::string text = std::string("version=4.0\r\n  knotmode=each knotr=(0,10) ") + c.items + "\r\n";
        FILE* f = fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        fputs(text.c_str(), f);
        fclose(f);
        ToolRun read = RunSibling("spxpal.exe", "read \"" + file + "\"");
        EXPECT_EQ(1u, read.exitCode);
        EXPECT_NE(std::string::npos, read.output.find("message " + c.message + "\n")) << read.output;
        ToolRun same = RunSibling("spxpal.exe", "write \"" + file + "\" \"" + file + "\"");
        EXPECT_EQ(1u, same.exitCode);
        EXPECT_NE(std::string::npos, same.errors.find("spxpal: " + file + " read with errors: not written over"))
            << same.errors;
        f = fopen(file.c_str(), "rb");
        ASSERT_TRUE(f);
        char bytes[256] = "";
        bytes[fread(bytes, 1, sizeof bytes - 1, f)] = 0;
        fclose(f);
        EXPECT_EQ(text, bytes);
        ToolRun elsewhere = RunSibling("spxpal.exe", "write \"" + file + "\" \"" + out + "\"");
        EXPECT_EQ(1u, elsewhere.exitCode);
        EXPECT_EQ(0u, RunSibling("spxpal.exe", "read \"" + out + "\"").exitCode);
    }
    // The names and knots the program writes read without a word.
    FILE* f = fopen(file.c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("version=4.0\r\n  smooth=yes  colormodel=CM_HSL  knotmode=all  dragknotmode=global  Offset=0.00\r\n"
          "  knotrgb=(0,360,255,0)  knotrgb=(100,0,0,255)\r\n", f);
    fclose(f);
    ToolRun read = RunSibling("spxpal.exe", "read \"" + file + "\"");
    EXPECT_EQ(0u, read.exitCode);
    EXPECT_EQ(std::string::npos, read.output.find("message ")) << read.output;
    EXPECT_EQ(0u, RunSibling("spxpal.exe", "write \"" + file + "\" \"" + file + "\"").exitCode);
    DeleteFileA(file.c_str());
    DeleteFileA(out.c_str());
}

}  // namespace
