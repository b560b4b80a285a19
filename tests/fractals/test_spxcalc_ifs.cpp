// spxcalc ifs-eval and spxcalc formulas as a user runs them: expression
// values and parse codes in one context ("rand" going on between
// expressions), the parameters, and formula files listed and saved again.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <string>

#include "tests/support/ToolRunner.h"
#include "tests/support/TestData.h"

namespace {

std::string Value(double re, double im)
{
    char text[80];
    snprintf(text, sizeof text, "(%.10g,%.10g)\n", re, im);
    return text;
}

// The outputs of "rand" from the context's seed on.
double Rand(int n)
{
    unsigned x = 1321885735u;
    x = (unsigned)(((unsigned long long)x * 3677 + 3680) % 2147483648u);
    for (int i = 1; i < n; i++)
        x = (unsigned)(((unsigned long long)x * 3677 + 3) % 2147483648u);
    return 2.0 * x / 2147483647.0 - 1.0;
}

std::string TempFile(const char* name)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + "spx_ifs_" + std::to_string(GetCurrentProcessId()) + "_" + name;
}

}  // namespace

TEST(SpxcalcIfs, EvaluatesExpressions)
{
    struct Case {
        const char* arguments;
        std::string output;
    } cases[] = {
        {"\"2^2\" \"i*i\" \"|3+4*i|\" \"round(-1.7)\" \"ln(-1)\"",
         Value(4, 0) + Value(-1, 0) + Value(25, 0) + Value(-1, 0) + Value(0, -3.1415926535)},
        {"\"z+\" \"a&b\" \"0.5 * p1\" \"(z\" \"z+(v=2)\" \"2=z\" \"\"",
         "error=5\nerror=3\nerror=2\nerror=1\nerror=7\nerror=8\nerror=5\n"},
        // The context of a default 640x480 IFS fractal.
        {"width height maxiter left top bailout", Value(640, 0) + Value(480, 0) + Value(10000, 0) + Value(-5, 0) +
                                                      Value(11, 0) + Value(4, 0)},
        {"--p1 3 --p4 -0.5 \"p1*2\" \"p4\" \"p2\"", Value(6, 0) + Value(-0.5, 0) + Value(0, 0)},
        // "rand" goes on from one expression to the next; srand restarts it.
        {"rand \"rand+0\" \"srand(7)*0+rand\"", Value(Rand(1), 0) + Value(Rand(2), 0) +
                                                    Value(2.0 * 29419 / 2147483647 - 1, 0)},
        // No variable slots: a variable reads 0 and a store goes nowhere.
        {"\"v=2*3\" \"v+1\" \"sqrt(-4)\" \"2^0.5\"", Value(6, 0) + Value(1, 0) + Value(0, 2) + Value(sqrt(2.0), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = RunSibling("spxcalc.exe", std::string("ifs-eval ") + c.arguments);
        EXPECT_EQ(run.exitCode, 0u) << run.errors;
        EXPECT_EQ(run.output, c.output);
    }
    for (const char* bad : {"ifs-eval", "ifs-eval --p1", "formulas", "formulas --save-all ifs"}) {
        SCOPED_TRACE(bad);
        ToolRun run = RunSibling("spxcalc.exe", bad);
        EXPECT_NE(run.exitCode, 0u);
        EXPECT_FALSE(run.errors.empty());
    }
}

TEST(SpxcalcIfs, ListsAndSavesFormulaFiles)
{
    std::string ifs = TempFile("a.ifs"), lsystem = TempFile("a.l"), out = TempFile("out.ifs");
    ASSERT_TRUE(WriteWholeFile(ifs, "comment { 1 }\nLeaf { ; two maps\n 0.5 0 0 0.5 0 0 0.4\n sin(p1) 0 0 0 1 0 0 0 1 0 0 0 0.6\n}\n"
                                    "leaf {\n 1 0 0 1 0 0 1\n}\n"));
    ASSERT_TRUE(WriteWholeFile(lsystem, "Koch {\n Axiom F\n F=F+F\n}\n"));
    std::string shipped = SPIRALIX_TEST_DATA;
    shipped = shipped.substr(0, shipped.size() - strlen("tests/data")) + "Formulas/Spiralix.ifs";

    ToolRun run = RunSibling("spxcalc.exe", "formulas \"" + ifs + "\" \"" + lsystem + "\" \"" + shipped +
                                                "\" --save-all ifs \"" + out + "\"");
    EXPECT_EQ(run.exitCode, 0u) << run.errors;
    EXPECT_EQ(run.output, "ifs Fern\nifs Leaf\nifs leaf.1\nlsystem Koch\n");
    std::string saved = ReadWholeFile(out);
    EXPECT_EQ(saved.substr(0, saved.find("Leaf  {")),
              "Fern  {\r\n 0 0 0 0 0.16 0 0 0 1 0 0 0 0.01\r\n 0.85 0.04 0 -0.04 0.85 0 0 0 1 0 1.6 0 0.85\r\n"
              " 0.2 -0.26 0 0.23 0.22 0 0 0 1 0 1.6 0 0.07\r\n -0.15 0.28 0 0.26 0.24 0 0 0 1 0 0.44 0 0.07\r\n}"
              "\r\n\r\n");
    EXPECT_NE(saved.find("Leaf  {\r\n 0.5 0 0 0 0.5 0 0 0 1 0 0 0 0.4\r\n SIN(P1) 0 0 0 1 0 0 0 1 0 0 0 0.6\r\n}"
                         "\r\n\r\nleaf.1  {\r\n 1 0 0 0 1 0 0 0 1 0 0 0 1\r\n}\r\n\r\n"),
              std::string::npos)
        << saved;

    // What was saved loads again to the same list.
    ToolRun again = RunSibling("spxcalc.exe", "formulas \"" + out + "\"");
    EXPECT_EQ(again.output, "ifs Fern\nifs Leaf\nifs leaf.1\n");
    for (const std::string& f : {ifs, lsystem, out})
        DeleteFileA(f.c_str());
}

// The warnings the program's message window shows about a formula file
// are printed as "message" lines before the list: a file cut short, and an
// Angle whose turn step (360 / divisor) overflows, refused with the
// divisor left at 8, which "save all" then writes. Once, both were silent
// and 1e-320 drew segments of NaN. A file that gave nothing is not saved
// (exit 1: see SaveAllNeverEmptiesAFile).
TEST(SpxcalcIfs, FileWarningsPrintAsMessages)
{
    std::string file = TempFile("warn.l"), out = TempFile("warn-out.l");
    const std::string kTinySaved = "Tiny  {\r\nAngle 8.000\r\nAxiom F\r\n}\r\n\r\n";
    const std::string kKept = "Kept {\n Axiom F\n}\n";
    const struct {
        const char* what;
        const char* text;
        std::string output, saved;
    } cases[] = {
        {"a file cut in its first entry", "Koch1 { Ang",
         "message The L-system file " + file +
             " has an entry without its closing brace: it and what follows are not loaded.\n",
         kKept},
        {"a turn step beyond a double", "Tiny {\n Angle 1e-320\n Axiom F\n}\n",
         "message L-system Tiny: the value of Angle is 1E-320, which gives no finite turn step (360 / 1E-320); "
         "the statement is left out.\nlsystem Tiny\n",
         kTinySaved},
        {"the smallest normal divisor too", "Tiny {\n Angle 1e-308\n Axiom F\n}\n",
         "message L-system Tiny: the value of Angle is 1E-308, which gives no finite turn step (360 / 1E-308); "
         "the statement is left out.\nlsystem Tiny\n",
         kTinySaved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteWholeFile(file, c.text));
        ASSERT_TRUE(WriteWholeFile(out, kKept));
        ToolRun run = RunSibling("spxcalc.exe", "formulas \"" + file + "\" --save-all lsystem \"" + out + "\"");
        EXPECT_EQ(run.exitCode, c.saved == kKept ? 1u : 0u) << run.errors;
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(c.saved, ReadWholeFile(out));
    }
    for (const std::string& f : {file, out})
        DeleteFileA(f.c_str());
}

// Save all never puts an empty list in place of a file: an input that
// gives no formula is named with the reason, the kind without a formula
// is said, and OUT keeps what it held (exit 1). Once, a cut file, or a
// good one whose name has no ".l" (not loaded, and nothing said), left
// OUT at 0 bytes.
TEST(SpxcalcIfs, SaveAllNeverEmptiesAFile)
{
    const std::string kKept = "Weed {\n Axiom F\n F=F[+F]F\n}\n";
    const std::string kKoch = "Koch {\n Axiom F\n F=F+F\n}\n";
    const std::string out = TempFile("all.l");
    const struct {
        const char* what;
        const char* name;
        std::string text;
        const char* kind;
        std::string error;
    } cases[] = {
        {"an L-system file cut in its first entry", "cut.l", "Koch1 { Ang", "lsystem",
         TempFile("cut.l") + " is not loaded: it yields no formula"},
        {"a good L-system in a file not named .l", "koch.txt", kKoch, "lsystem",
         TempFile("koch.txt") + " is not loaded: its name ends neither in .ifs nor in .l"},
        {"no L-system among the inputs", "leaf.ifs", "Leaf {\n 1 0 0 1 0 0 1\n}\n", "lsystem",
         "There are no L-system formulas to save: " + out + " is left as it was."},
        {"no IFS formula among the inputs", "koch.l", kKoch, "ifs",
         "There are no IFS formulas to save: " + out + " is left as it was."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string in = TempFile(c.name);
        ASSERT_TRUE(WriteWholeFile(in, c.text));
        ASSERT_TRUE(WriteWholeFile(out, kKept));
        ToolRun run = RunSibling("spxcalc.exe", "formulas \"" + in + "\" --save-all " + c.kind + " \"" + out + "\"");
        EXPECT_EQ(1u, run.exitCode);
        EXPECT_NE(std::string::npos, run.errors.find(c.error)) << run.errors;
        EXPECT_EQ(kKept, ReadWholeFile(out));
        DeleteFileA(in.c_str());
    }
    DeleteFileA(out.c_str());
}

// An L-system file whose reading refused a statement or passed an entry by
// is never written over itself by "save all" (exit 1, its bytes kept): the
// list lacks what it holds. Once, "Angle 12,5" read as 12 without a word
// and the save wrote "Angle 12.000" over the only copy.
TEST(SpxcalcIfs, SaveAllKeepsAFileReadInPart)
{
    const std::string file = TempFile("part.l");
    const struct {
        const char* what;
        const char* text;
        const char* message;
    } cases[] = {
        {"a decimal comma", "Turn {\n Angle 12,5\n Axiom F\n}\n",
         "message L-system Turn: the value of Angle is no number (12,5); the statement is left out.\n"},
        {"text behind the number", "Turn {\n Angle=6x\n Axiom F\n}\n",
         "message L-system Turn: the value of Angle is no number (6X); the statement is left out.\n"},
        {"a comment entry", "comment { a note }\nTurn {\n Angle 6\n Axiom F\n}\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteWholeFile(file, c.text));
        ToolRun run = RunSibling("spxcalc.exe", "formulas \"" + file + "\" --save-all lsystem \"" + file + "\"");
        EXPECT_EQ(1u, run.exitCode);
        EXPECT_EQ(c.message + std::string("lsystem Turn\n"), run.output);
        EXPECT_NE(std::string::npos, run.errors.find(file + " read with errors: not written over")) << run.errors;
        EXPECT_EQ(c.text, ReadWholeFile(file));
    }
    // A file read whole is saved over itself.
    ASSERT_TRUE(WriteWholeFile(file, "Turn {\n Angle 12.5\n Axiom F\n}\n"));
    ToolRun run = RunSibling("spxcalc.exe", "formulas \"" + file + "\" --save-all lsystem \"" + file + "\"");
    EXPECT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_EQ("Turn  {\r\nAngle 12.500\r\nAxiom F\r\n}\r\n\r\n", ReadWholeFile(file));
    DeleteFileA(file.c_str());
}
