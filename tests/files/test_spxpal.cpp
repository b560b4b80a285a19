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

}  // namespace
