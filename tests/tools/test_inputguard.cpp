// The tools never write a file of another kind over their input: an
// output that names the input in any spelling (the same name, other case,
// ".\", "..", forward slashes, a hard link) is refused with exit 1 and the
// file stays as it was. Once, spxanim convert wrote a parameter folder over
// the animation it read, spxpar rewrite the settings block back as an
// entry, and spxpar rewrite replaced a picture by text, all with exit 0.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ToolRunner.h"

using formulatest::TempFolder;

namespace {

const char kAnimation[] = "AnimDataSpecification {\r\n Width=64 Height=48 AnimName=Kept\r\n}\r\n"
                          "$1$A {\r\n Type=Plasma\r\n}\r\n$2$B {\r\n Type=Plasma\r\n}\r\n";
const char kParameters[] = "Spot {\r\n Type=Plasma Width=8 Height=8\r\n}\r\n";
const char kFractintMap[] = "0 0 0\r\n255 255 255\r\n";

// The served commands run in the test's working folder: the relative
// spellings are relative to the temporary one while the test runs.
class InTempFolder {
public:
    explicit InTempFolder(const std::string& folder)
    {
        GetCurrentDirectoryA(sizeof saved_, saved_);
        SetCurrentDirectoryA(folder.c_str());
    }
    ~InTempFolder() { SetCurrentDirectoryA(saved_); }

private:
    char saved_[MAX_PATH];
};

std::string Forward(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

}  // namespace

TEST(InputGuard, NoToolWritesAnotherKindOverItsInput)
{
    TempFolder temp;
    InTempFolder inside(temp.Path());
    temp.MakeFolder("sub");
    ASSERT_TRUE(WriteWholeFile(temp / "t.anim", kAnimation));
    ASSERT_TRUE(WriteWholeFile(temp / "p.par", kParameters));
    ASSERT_TRUE(WriteWholeFile(temp / "g.map", kFractintMap));
    ToolRun picture = RunSibling("spxcalc.exe", "render p.par --entry Spot --size 8x8 --png pic.png");
    ASSERT_EQ(0u, picture.exitCode) << picture.errors;
    ASSERT_TRUE(CreateHardLinkA((temp / "linked.anim").c_str(), (temp / "t.anim").c_str(), nullptr));

    // How the output names the input (given as its plain name).
    auto spellings = [&](const std::string& name) {
        std::string upper = name;
        CharUpperA(&upper[0]);
        return std::vector<std::string>{name, upper, ".\\" + name, "sub\\..\\" + name, Forward(temp / name)};
    };
    const struct {
        const char* tool;
        const char* command;  // IN and OUT stand for the two files
        const char* input;
        const char* refusal;
    } cases[] = {
        {"spxanim.exe", "convert IN OUT", "t.anim", "(an animation file): a parameter file is not written over it"},
        {"spxpar.exe", "rewrite IN OUT", "t.anim", "(an animation file): a parameter file is not written over it"},
        {"spxpar.exe", "rewrite IN OUT", "pic.png", "(a PNG picture): a parameter file is not written over it"},
        {"spxanim.exe", "frame IN --frame 1 --entry-out OUT", "t.anim",
         "(an animation file): a parameter file is not written over it"},
        {"spxanim.exe", "run IN --avi OUT", "t.anim", "(an animation file): an AVI video is not written over it"},
        {"spxanim.exe", "rewrite IN OUT", "p.par", "(a parameter file): an animation file is not written over it"},
        {"spxpal.exe", "write IN OUT", "g.map", "(a Fractint palette): a gradient file is not written over it"},
        {"spxcalc.exe", "load IN --entry-out OUT", "pic.png",
         "(a PNG picture): a parameter file is not written over it"},
        {"spxcalc.exe", "render IN --entry Spot --size 8x8 --dump-iter OUT", "p.par",
         "(a parameter file): a dump is not written over it"},
        {"spxcalc.exe", "render IN --entry Spot --size 8x8 --save jpeg OUT", "p.par",
         "(a parameter file): a JPEG picture is not written over it"},
        {"spxcalc.exe", "formulas IN --save-all ifs OUT", "g.map",
         "(a Fractint palette): an IFS formula file is not written over it"},
        {"spx3d.exe", "export IN --entry Spot --obj OUT", "p.par", "(a parameter file): a 3D scene is not written over it"},
        {"spxui.exe", "preview IN --ppm OUT", "pic.png", "(a PNG picture): a PPM picture is not written over it"},
    };
    int turn = 0;
    for (const auto& c : cases) {
        const std::string before = ReadWholeFile(temp / c.input);
        // The three of the report in every spelling, the others in one each.
        std::vector<std::string> outs = spellings(c.input);
        if (&c - cases >= 3)
            outs = {outs[turn++ % outs.size()]};
        for (const std::string& out : outs) {
            std::string command = c.command;
            command.replace(command.find("IN"), 2, c.input);
            command.replace(command.find("OUT"), 3, "\"" + out + "\"");
            SCOPED_TRACE(std::string(c.tool) + " " + command);
            ToolRun run = RunSibling(c.tool, command);
            EXPECT_EQ(1u, run.exitCode) << run.output << run.errors;
            EXPECT_NE(std::string::npos, run.errors.find(out + " is the input " + c.input + " " + c.refusal))
                << run.errors;
            EXPECT_TRUE(ReadWholeFile(temp / c.input) == before);
            EXPECT_TRUE(NewFilesBeside(temp / c.input).empty());
        }
    }
    // Another name for the same file is no other file.
    ToolRun linked = RunSibling("spxanim.exe", "convert t.anim linked.anim");
    EXPECT_EQ(1u, linked.exitCode) << linked.errors;
    EXPECT_NE(std::string::npos, linked.errors.find("linked.anim is the input t.anim (an animation file)"))
        << linked.errors;
    EXPECT_EQ(kAnimation, ReadWholeFile(temp / "t.anim"));

    // A file of the same kind is saved over itself as before, and another
    // file takes the other kind.
    ToolRun same = RunSibling("spxpar.exe", "rewrite p.par .\\P.PAR");
    EXPECT_EQ(0u, same.exitCode) << same.errors;
    EXPECT_NE(std::string::npos, ReadWholeFile(temp / "p.par").find("Spot")) << ReadWholeFile(temp / "p.par");
    ToolRun converted = RunSibling("spxanim.exe", "convert t.anim frames.par");
    EXPECT_EQ(0u, converted.exitCode) << converted.errors;
    EXPECT_NE(std::string::npos, ReadWholeFile(temp / "frames.par").find("{")) << converted.output;
}

// The outputs a tool names itself are checked against its input as OUT
// is: a run's pictures, named by the animation's name and frame number,
// and the pictures a height field's POV-Ray scene brings along. Once,
// spxanim run of an animation file named x01.png with AnimName=x wrote its
// first frame over it, with exit 0.
TEST(InputGuard, NoToolWritesAnOutputItNamesItselfOverItsInput)
{
    TempFolder temp;
    InTempFolder inside(temp.Path());
    temp.MakeFolder("sub");
    temp.MakeFolder("scene_files");
    const std::string animation = "AnimDataSpecification {\r\n Width=8 Height=8 Endframe=1 AnimName=x\r\n}\r\n"
                                  "$1$A {\r\n Type=Plasma\r\n}\r\n$2$B {\r\n Type=Plasma\r\n}\r\n";
    ASSERT_TRUE(WriteWholeFile(temp / "x01.png", animation));
    ASSERT_TRUE(WriteWholeFile(temp / "scene_files\\scene_img.png", kParameters));
    ASSERT_TRUE(WriteWholeFile(temp / "scene_files\\scene_fld.png", kParameters));
    const struct {
        const char* tool;
        const char* command;
        const char* input;
        std::string refused;  // the output named, before " is the input"
        const char* refusal;
    } cases[] = {
        {"spxanim.exe", "run x01.png --png-series .", "x01.png", temp / "x01.png",
         "(an animation file): a PNG picture is not written over it"},
        {"spxanim.exe", "run x01.png --png-series sub\\..", "x01.png", temp / "x01.png",
         "(an animation file): a PNG picture is not written over it"},
        {"spx3d.exe", "export scene_files\\scene_img.png --entry Spot --pov scene.pov", "scene_files\\scene_img.png",
         "scene_files\\scene_img.png", "(a parameter file): a PNG picture is not written over it"},
        {"spx3d.exe", "export scene_files\\scene_fld.png --entry Spot --pov scene.pov", "scene_files\\scene_fld.png",
         "scene_files\\scene_fld.png", "(a parameter file): a PNG picture is not written over it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.command);
        const std::string before = ReadWholeFile(temp / c.input);
        ToolRun run = RunSibling(c.tool, c.command);
        EXPECT_EQ(1u, run.exitCode) << run.output << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find(c.refused + " is the input " + c.input + " " + c.refusal))
            << run.errors;
        EXPECT_TRUE(ReadWholeFile(temp / c.input) == before);
    }
    // Pictures of another name are written beside it.
    ToolRun run = RunSibling("spxanim.exe", "run x01.png --png-series sub");
    EXPECT_EQ(0u, run.exitCode) << run.output << run.errors;
    EXPECT_NE(std::string::npos, ReadWholeFile(temp / "sub\\x01.png").find("PNG"));
}
