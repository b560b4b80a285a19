// spxcalc render with attractor entries as a user runs it: maps that send
// every point to a fixed point light exactly the pixels the camera projects
// them to, with 1 and with 4 workers; a hidden map draws nothing; a fixed
// seed with one worker repeats the image byte for byte; --stop-after on an
// endless attractor, on a map that never ends and while a large image
// parameter is read, is answered while the sender polls, with result 3; a
// map whose every orbit escapes is a finished picture.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/PngFixtures.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/TestData.h"

namespace {

// Three maps to fixed points (the origin, (1, 0, 0), (0, 1, 0) hidden), one
// whose every orbit escapes to infinity, one whose loop never ends, a map
// and a quaternion formula that read an image parameter, and a
// colouring (its own file) that gives every point white of its own.
const char kFormulas[] =
    "origin(ATTRACTOR)\r\n{\r\n\tvoid loop(void)\r\n\t{\r\n\t\tz = vector(0, 0, 0);\r\n\t}\r\n}\r\n"
    "right(ATTRACTOR)\r\n{\r\n\tvoid loop(void)\r\n\t{\r\n\t\tz = vector(1, 0, 0);\r\n\t}\r\n}\r\n"
    "up(ATTRACTOR)\r\n{\r\n\tvoid loop(void)\r\n\t{\r\n\t\tz = vector(0, 1, 0);\r\n\t}\r\n}\r\n"
    "away(ATTRACTOR)\r\n{\r\n\treal big;\r\n\tvoid loop(void)\r\n\t{\r\n\t\tbig = 1e300;\r\n"
    "\t\tz = (z + vector(1, 1, 1)) * big * big;\r\n\t}\r\n}\r\n"
    "looping(ATTRACTOR)\r\n{\r\n\tint n;\r\n\tvoid loop(void)\r\n\t{\r\n\t\twhile (n < 1)\r\n\t\t{\r\n"
    "\t\t\tz = z * 1;\r\n\t\t}\r\n\t}\r\n}\r\n"
    "picture(ATTRACTOR)\r\n{\r\n\tparameter array pic[2] of double;\r\n\tvoid loop(void)\r\n\t{\r\n"
    "\t\tz = vector(pic[0, 0], 0, 0);\r\n\t}\r\n}\r\n"
    "picture(QUATERNION)\r\n{\r\n\tparameter array pic[2] of double;\r\n\tvoid init(void)\r\n\t{\r\n"
    "\t\tz = pixel;\r\n\t}\r\n\tvoid loop(void)\r\n\t{\r\n\t\tz = z * pic[0, 0];\r\n\t}\r\n"
    "\tbool bailout(void)\r\n\t{\r\n\t\treturn(|z| < 1);\r\n\t}\r\n}\r\n";
const char kColouring[] =
    "white(ATTRACTOR)\r\n{\r\n\tvoid loop(void)\r\n\t{\r\n\t\tpixelcolor = rgb(1, 1, 1);\r\n\t}\r\n}\r\n";

std::string Entry(const char* name, double maxiter, const char* maps)
{
    char text[2000];
    snprintf(text, sizeof text,
             "%s {\r\n  Type=Attractor Subtype=0 Width=64 Height=48 DisplayDepth=24\r\n"
             "formula:\r\n  maxiter=%g previewpixels=500 followobject=no rendermode=Plasma weightradius=0\r\n"
             "  filterradius=0.00 oversample=1 opacity=100 weightthreshold=0\r\n"
             "%s"
             "inside:\r\n  filename=\"Fixed.scl\" entry=\"white\" background=0\r\n"
             "dimensional:\r\n  observer=0/0/5 topview=0/1/0 viewpoint=0/0/0 fieldofview=60\r\n}\r\n",
             name, maxiter, maps);
    return text;
}

std::string Map(const char* file, const char* entry, bool hidden)
{
    return std::string("iteration:\r\n  weight=1.00 color=0.00 hide=") + (hidden ? "yes" : "no") +
           "\r\npixeltransformation:\r\n  filename=\"" + file + "\" entry=\"" + entry + "\"\r\n";
}

// A picture of 8000 x 8000 white pixels, one bit each (17 kB): reading it
// takes the time of 64 million pixels, and so does its copy into a
// formula's array.
void WriteLargePicture(const std::string& path)
{
    const std::vector<unsigned char> white(8000 / 8, 0xFF);
    WritePngRows(path, 8000, 8000, 1, PNG_COLOR_TYPE_GRAY, white.data(), 0);
}

class SpxcalcAttractor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string data = SPIRALIX_TEST_DATA;
        std::string formulas = data.substr(0, data.size() - strlen("/tests/data")) + "/Formulas";
        SetEnvironmentVariableA("SPIRALIX_FORMULAS", formulas.c_str());
        CreateDirectoryA(Temp("").c_str(), nullptr);
        ASSERT_TRUE(WriteWholeFile(Temp("Fixed.sfm"), kFormulas));
        ASSERT_TRUE(WriteWholeFile(Temp("Fixed.scl"), kColouring));
        std::string maps = Map("Fixed.sfm", "origin", false) + Map("Fixed.sfm", "right", false) +
                           Map("Fixed.sfm", "up", true);
        std::string cube = Map("AttractorConstructor.sfm", "unitcube", false);
        std::string away = Map("Fixed.sfm", "away", false);
        std::string looping = Map("Fixed.sfm", "looping", false);
        std::string picture = Map("Fixed.sfm", "picture", false) + "  p_pic=\"" + Temp("large.png") + "\"\r\n";
        std::string entries = Entry("Fixed", 0.02, maps.c_str()) + Entry("Cube", 0.1, cube.c_str()) +
                              Entry("Endless", 1000, cube.c_str()) + Entry("Away", 0.02, away.c_str()) +
                              Entry("Looping", 0.02, looping.c_str()) + Entry("Picture", 0.02, picture.c_str());
        // The map that reads the image as the layer of a layered fractal,
        // and a quaternion that reads it.
        const std::string points = Entry("Points", 0.02, picture.c_str());
        const size_t body = points.find('\n') + 1;
        entries += "LayeredPicture {\r\n Type=Layered_Fractal Width=64 Height=48\r\nlayer:\r\n caption=\"Points\" "
                   "opacity=100\r\nlayerfractal:\r\n" +
                   points.substr(body, points.rfind('}') - body) + "}\r\n";
        entries += "QuaternionPicture {\r\n Type=Quaternion Width=64 Height=48 DisplayDepth=24\r\nformula:\r\n"
                   "  filename=\"Fixed.sfm\" entry=\"picture\" maxiter=4 p_pic=\"" + Temp("large.png") +
                   "\"\r\ninside:\r\n  filename=\"Quaternions.scl\" entry=\"SX_None\"\r\n}\r\n";
        ASSERT_TRUE(WriteWholeFile(Temp("entries.par"), entries.c_str()));
    }
    static std::string Temp(const char* name)
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        return std::string(temp) + "spx_att_" + std::to_string(GetCurrentProcessId()) + "\\" + name;
    }
    static ToolRun Render(const char* entry, const std::string& extra)
    {
        // the folder without its closing backslash, which would escape the quote
        std::string folder = Temp("");
        folder.pop_back();
        return RunSibling("spxcalc.exe", "render \"" + Temp("entries.par") + "\" --entry " + entry + " --path \"" +
                                             folder + "\" " + extra);
    }
    // Lit pixels (x, row from the top) of a --dump-bgr file of 64 x 48.
    static std::set<std::pair<int, int>> Lit(const std::string& bgr)
    {
        std::set<std::pair<int, int>> lit;
        for (int y = 0; y < 48 && bgr.size() >= 64 * 48 * 3; ++y)
            for (int x = 0; x < 64; ++x) {
                const char* p = &bgr[((size_t)y * 64 + x) * 3];
                if (p[0] || p[1] || p[2])
                    lit.insert({x, 47 - y});
            }
        return lit;
    }
};

}  // namespace

// One unit at the origin's distance 5 spans 24 / (5 tan 30°) = 8.3 pixels;
// the hidden map at (0, 1, 0) adds nothing.
TEST_F(SpxcalcAttractor, FixedPointsLightTheirProjectedPixels)
{
    const double perUnit = 24 / (5 * tan(3.14159265358979 / 6));
    for (int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        std::string dump = Temp("fixed.bgr");
        ToolRun run = Render("Fixed", "--workers " + std::to_string(workers) + " --stats --dump-bgr \"" + dump + "\"");
        ASSERT_EQ(0u, run.exitCode) << run.output << run.errors;
        EXPECT_NE(std::string::npos, run.output.find("result=0")) << run.output;
        std::set<std::pair<int, int>> lit = Lit(ReadWholeFile(dump));
        ASSERT_EQ(lit.size(), 2u) << run.output;
        // the origin lies on the view's centre; (1, 0, 0) on its row, one
        // unit away (right = top x direction points to -x from this side)
        auto origin = *lit.begin(), other = *lit.rbegin();
        if (abs(other.first - 32) < abs(origin.first - 32))
            std::swap(origin, other);
        EXPECT_LE(abs(origin.first - 32), 1);
        EXPECT_LE(abs(origin.second - 24), 1);
        EXPECT_EQ(origin.second, other.second);
        EXPECT_LT(fabs(abs(other.first - origin.first) - perUnit), 1.0);
    }
}

// The cube with a fixed seed and one worker twice: the same bytes, and a
// picture, not a blank; an endless cube stopped after 500 ms answers while
// the sender polls, with result 3.
TEST_F(SpxcalcAttractor, SeedRepeatsAndStopIsAnsweredQuickly)
{
    std::string images[2];
    for (int i = 0; i < 2; ++i) {
        std::string dump = Temp(i ? "b.bgr" : "a.bgr");
        ToolRun run = Render("Cube", "--workers 1 --seed 11 --dump-bgr \"" + dump + "\"");
        ASSERT_EQ(0u, run.exitCode) << run.output << run.errors;
        images[i] = ReadWholeFile(dump);
    }
    EXPECT_GT(Lit(images[0]).size(), 300u);
    EXPECT_TRUE(images[0] == images[1]);

    ToolRun stop = Render("Endless", "--workers 2 --stop-after 500 --stats");
    ASSERT_EQ(0u, stop.exitCode) << stop.output << stop.errors;
    EXPECT_NE(std::string::npos, stop.output.find("result=3")) << stop.output;
    EXPECT_NE(std::string::npos, stop.output.find("stop_ms=")) << stop.output;
    // Quick in the sender's own polls, not milliseconds: the run never ends
    // by itself, so a stop it did not answer ends in the deadlock box once
    // they run out.
    EXPECT_EQ(std::string::npos, stop.errors.find("Critical Error")) << stop.errors;
}

// Stops that come while the calculation's thread is busy with work of its
// own are answered within the sender's wait: result 3, no box. The thread
// stood in a map's loop that never ends, running the program itself (the
// preview's points, the first batch of each worker), where no stop sent it
// out; and it read an image of 64 million pixels for an image parameter,
// then copied it into every worker's array, with no look at its commands.
// The sender's wait ran out with "Critical Error: Deadlock assumed"
// (under an emulator; a native machine answered after seconds), and the
// tool said result 0 and exit 0 over a picture of one colour.
TEST_F(SpxcalcAttractor, StopsAreAnsweredWhileTheThreadIsBusy)
{
    WriteLargePicture(Temp("large.png"));
    const struct {
        const char* what;
        const char* entry;
        int stopAfter;
        bool measured;   // the tool tells the time the answer took
    } cases[] = {
        {"a map whose loop never ends", "Looping", 500, true},
        {"a map reading a large image", "Picture", 300, true},
        {"the same map as a layer", "LayeredPicture", 300, false},
        {"a quaternion reading a large image", "QuaternionPicture", 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToolRun stop = Render(c.entry, "--size 16x12 --workers 2 --stats --stop-after " + std::to_string(c.stopAfter));
        EXPECT_EQ(0u, stop.exitCode) << stop.output << stop.errors;
        EXPECT_NE(std::string::npos, stop.output.find("result=3")) << stop.output;
        EXPECT_EQ(std::string::npos, stop.errors.find("Critical Error")) << stop.errors;
        // At its next row, not after the whole image: well inside the
        // sender's wait of some 3 s on any machine.
        const size_t at = stop.output.find("stop_ms=");
        if (c.measured) {
            ASSERT_NE(std::string::npos, at) << stop.output;
            EXPECT_LT(atol(stop.output.c_str() + at + 8), 1000) << stop.output;
        }
    }
    DeleteFileA(Temp("large.png").c_str());
}

// A map whose every orbit escapes draws no point: its picture says so and
// is a finished one (result 4, exit 0). It once counted as a failure
// (result 1, exit 1), as a formula that does not compile does.
TEST_F(SpxcalcAttractor, EveryOrbitEscapingIsAFinishedPicture)
{
    ToolRun run = Render("Away", "");
    EXPECT_EQ(0u, run.exitCode) << run.output << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("result=4")) << run.output;
}

// A new attractor as File > New makes it, written by the program and drawn
// with fewer points: an object that lies wholly inside the picture, a
// round patch with background on every side, not stripes from edge to
// edge. An entry without the map's values still loads the map's own (the
// cube of size 1), as entries always did.
TEST_F(SpxcalcAttractor, NewAttractorLiesInsideThePicture)
{
    std::string data = SPIRALIX_TEST_DATA;
    std::string formulas = " --path \"" + data.substr(0, data.size() - strlen("/tests/data")) + "/Formulas\"";
    std::string file = Temp("new.par");
    ToolRun made = RunSibling("spxpar.exe", "new --type attractor \"" + file + "\"" + formulas);
    ASSERT_EQ(0u, made.exitCode) << made.errors;
    std::string text = ReadWholeFile(file);
    size_t maxiter = text.find("maxiter=50 ");
    ASSERT_NE(std::string::npos, maxiter) << text;
    text.replace(maxiter, 11, "maxiter=0.2 ");
    ASSERT_TRUE(WriteWholeFile(file, text));
    std::string dump = Temp("new.bgr");
    std::string folder = Temp("");
    folder.pop_back();
    ToolRun run = RunSibling("spxcalc.exe", "render \"" + file + "\" --entry Attractor --size 64x48 --path \"" + folder +
                                                "\" --seed 3 --dump-bgr \"" + dump + "\"");
    ASSERT_EQ(0u, run.exitCode) << run.output << run.errors;
    std::set<std::pair<int, int>> lit = Lit(ReadWholeFile(dump));
    int left = 64, right = -1, top = 48, bottom = -1;
    for (const auto& p : lit) {
        left = std::min(left, p.first), right = std::max(right, p.first);
        top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    }
    EXPECT_GT(lit.size(), 64u * 48 / 6) << "drawn " << lit.size();
    EXPECT_GT(left, 1);
    EXPECT_LT(right, 62);
    EXPECT_GT(top, 1);
    EXPECT_LT(bottom, 46);
    // Round: its box is about square, and it fills about pi/4 of it.
    int width = right - left + 1, height = bottom - top + 1;
    EXPECT_LT(abs(width - height), 6) << width << " x " << height;
    EXPECT_NEAR(lit.size() / (double)(width * height), 0.785, 0.12);

    std::string old = Temp("old.par");
    ASSERT_TRUE(WriteWholeFile(old, "Old  {\r\n Type=Attractor\r\niteration:\r\n weight=1\r\npixeltransformation:\r\n"
                                    " filename=\"AttractorConstructor.sfm\" entry=\"geometry\"\r\n}\r\n"));
    ToolRun read = RunSibling("spxpar.exe", "dump \"" + old + "\"" + formulas);
    ASSERT_EQ(0u, read.exitCode) << read.errors;
    for (const char* line : {"\nmap0.transform0.p_shape=0\n", "\nmap0.transform0.p_size=1\n"})
        EXPECT_NE(std::string::npos, read.output.find(line)) << line << read.output;
}
