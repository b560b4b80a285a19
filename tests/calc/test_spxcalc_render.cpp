// spxcalc render as a user and the other calculators' tests run it: the
// iteration counts of escape-time entries calculated through the real
// thread protocol against a plain long double calculation of the same
// points, the default passes (guessing, elimination, periodicity) close to
// it, a stop that ends an endless formula at once and one that reaches the
// layers of a layered entry, the invalid-result warning, the listing of the
// bench, the address space fractals leave behind (none), and the exit codes
// with their reasons (an entry read with errors among them).
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/entry/CompressedBlock.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/TestData.h"

namespace {

typedef std::vector<std::vector<long>> Rows;

const std::string kData = SPIRALIX_TEST_DATA;

std::string EntryFile()
{
    return std::string(kData) + "/calc/escapetime.par";
}

// The fixture formulas first, then the program's shipped ones.
std::string FormulaPath()
{
    std::string data = kData;
    return data + "/calc;" + data.substr(0, data.size() - strlen("/tests/data")) + "/Formulas";
}

std::string TempPath(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

ToolRun Render(const std::string& entry, const std::string& options, DWORD timeoutMs = 120000)
{
    return RunSibling("spxcalc.exe", "render \"" + EntryFile() + "\" --entry " + entry + " --path \"" +
                                         FormulaPath() + "\" " + options, timeoutMs);
}

Rows ReadRows(const std::string& path)
{
    Rows rows;
    std::ifstream in(path.c_str());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream values(line);
        std::vector<long> row;
        long v;
        while (values >> v)
            row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

long Stat(const std::string& output, const char* key)
{
    size_t at = output.find(std::string(key) + "=");
    return at == std::string::npos ? -1 : atol(output.c_str() + at + strlen(key) + 1);
}

// The independent calculation: z starts at 0, every step is followed by
// the test |z|^2 < 4; the count is the number of steps that stayed inside,
// maxiter when none left. Image line L is buffer row height - 1 - L, and
// the point of column x and buffer row r is the bottom-left corner plus x
// column steps plus r row steps.
typedef void (*Step)(long double& re, long double& im, long double cr, long double ci);

void Square(long double& re, long double& im, long double cr, long double ci)
{
    long double r = re * re - im * im + cr;
    im = 2 * re * im + ci;
    re = r;
}

void Cube(long double& re, long double& im, long double cr, long double ci)
{
    long double r2 = re * re - im * im, i2 = 2 * re * im;
    long double r = r2 * re - i2 * im + cr;
    im = r2 * im + i2 * re + ci;
    re = r;
}

Rows ReferenceCounts(Step step, int width, int height, int maxiter)
{
    // The view of a new escape-time fractal: -2..2 across, -1.5..1.5 up.
    const long double left = -2, bottom = -1.5, dx = 4.0L / width, dy = 3.0L / height;
    Rows rows(height, std::vector<long>(width));
    for (int line = 0; line < height; ++line) {
        int r = height - 1 - line;
        for (int x = 0; x < width; ++x) {
            long double cr = left + x * dx, ci = bottom + r * dy, re = 0, im = 0;
            long count = maxiter;
            for (int n = 0; n < maxiter; ++n) {
                step(re, im, cr, ci);
                if (re * re + im * im >= 4) {
                    count = n;
                    break;
                }
            }
            rows[line][x] = count;
        }
    }
    return rows;
}

int Differences(const Rows& a, const Rows& b)
{
    int n = 0;
    for (size_t line = 0; line < a.size() && line < b.size(); ++line)
        for (size_t x = 0; x < a[line].size() && x < b[line].size(); ++x)
            n += a[line][x] != b[line][x];
    return n;
}

struct ExactCase {
    const char* entry;
    Step step;
    int maxiter;
};

// Every pixel calculated (one pass, no elimination, no periodicity check):
// each count equals the plain calculation's. Catches a wrong point
// mapping (origin, steps, row order), a wrong iteration count and pixels
// left out.
TEST(SpxcalcRender, EveryPixelCountsAsThePlainCalculation)
{
    const ExactCase cases[] = {
        {"Default", &Square, 150},
        {"Cubic", &Cube, 60},
    };
    for (const ExactCase& c : cases) {
        std::string dump = TempPath("spx_render_iter.txt");
        ToolRun run = Render(c.entry, "--size 64x48 --passes 0 --eliminate 0 --periodicity 0 --maxiter " +
                                          std::to_string(c.maxiter) + " --stats --dump-iter \"" + dump + "\"");
        ASSERT_EQ(0u, run.exitCode) << c.entry << "\n" << run.errors;
        EXPECT_NE(std::string::npos, run.output.find("result=0")) << run.output;
        EXPECT_EQ(64 * 48, Stat(run.output, "calculated")) << c.entry;
        Rows got = ReadRows(dump);
        ASSERT_EQ(48u, got.size()) << c.entry;
        ASSERT_EQ(64u, got[0].size()) << c.entry;
        Rows want = ReferenceCounts(c.step, 64, 48, c.maxiter);
        EXPECT_EQ(0, Differences(got, want)) << c.entry;
        // Both halves of the picture: escaping pixels and the set itself.
        EXPECT_EQ(0, got[0][0]) << c.entry;
        EXPECT_EQ(c.maxiter, got[24][32]) << c.entry;
        DeleteFileA(dump.c_str());
    }
}

// The default settings (three passes with guessing, elimination after
// each pass, periodicity "Normal") calculate far fewer pixels and give
// almost the same counts; guessed and eliminated pixels show their
// source's count.
TEST(SpxcalcRender, DefaultPassesStayWithinOnePercentOfThePlainCalculation)
{
    std::string dump = TempPath("spx_render_default.txt");
    ToolRun run = Render("Default", "--size 64x48 --stats --dump-iter \"" + dump + "\"");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    Rows got = ReadRows(dump);
    ASSERT_EQ(48u, got.size());
    int differ = Differences(got, ReferenceCounts(&Square, 64, 48, 150));
    EXPECT_LE(differ, 64 * 48 / 100);
    long calculated = Stat(run.output, "calculated"), eliminated = Stat(run.output, "eliminated");
    EXPECT_GT(eliminated, 0);
    EXPECT_LT(calculated, 64 * 48 * 2 / 3);
    EXPECT_EQ(64 * 48, Stat(run.output, "pixels"));
    DeleteFileA(dump.c_str());
}

// A formula that never bails out with a budget of two billion iterations:
// the stop after 300 ms leaves the compiled code at once (result 3, exit
// 0) and the thread answers without the deadlock box.
TEST(SpxcalcRender, StopEndsAnEndlessFormula)
{
    ToolRun run = Render("Endless", "--size 32x24 --maxiter 2000000000 --periodicity 0 --stop-after 300 --stats");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("result=3")) << run.output;
    EXPECT_GE(Stat(run.output, "ms"), 300);   // the stop, not an early end, ended the run
    // Promptness in the sender's own polls, not milliseconds: the formula
    // never ends by itself, so a stop that did not reach the compiled code
    // would end in the deadlock box once the sender's polls ran out.
    EXPECT_EQ(std::string::npos, run.errors.find("Critical Error")) << run.errors;
    EXPECT_EQ(std::string::npos, run.errors.find("Exception")) << run.errors;
}

// The stop reaches the layers of a layered entry: a layer that never
// bails out (then an attractor layer, stopped at once) and an attractor
// layer whose points take minutes. Once the layers ran to their end
// unstopped (the endless one for ever); the time limit only ends such a
// run.
TEST(SpxcalcRender, StopReachesEveryLayer)
{
    for (const char* entry : {"EndlessLayers", "AttractorLayer"}) {
        ToolRun run = Render(entry, "--stop-after 300", 30000);
        ASSERT_EQ(0u, run.exitCode) << entry << "\n" << run.output << run.errors;
        EXPECT_NE(std::string::npos, run.output.find("result=3")) << entry << "\n" << run.output;
        EXPECT_EQ(std::string::npos, run.errors.find("Critical Error")) << entry << "\n" << run.errors;
    }
}

// The image files: the values and the 24-bit rows have the image's shape,
// and an outside pixel's value is its count over 252 (the default
// colouring).
TEST(SpxcalcRender, DumpsHaveTheImageShape)
{
    std::string iter = TempPath("spx_render_i.txt"), values = TempPath("spx_render_v.txt"),
                bgr = TempPath("spx_render.bgr"), png = TempPath("spx_render.png");
    ToolRun run = Render("Default", "--size 16x12 --passes 0 --eliminate 0 --periodicity 0 --dump-iter \"" + iter +
                                        "\" --dump-values \"" + values + "\" --dump-bgr \"" + bgr + "\" --png \"" +
                                        png + "\"");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    Rows counts = ReadRows(iter);
    std::ifstream in(values.c_str());
    std::vector<std::vector<double>> v;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<double> row;
        double d;
        while (words >> d)
            row.push_back(d);
        v.push_back(row);
    }
    ASSERT_EQ(12u, v.size());
    ASSERT_EQ(16u, v[0].size());
    EXPECT_EQ(0, counts[0][0]);
    EXPECT_NEAR(counts[1][7] / 252.0, v[1][7], 1e-6);
    WIN32_FILE_ATTRIBUTE_DATA a;
    ASSERT_TRUE(GetFileAttributesExA(bgr.c_str(), GetFileExInfoStandard, &a));
    EXPECT_EQ(16u * 12 * 3, a.nFileSizeLow);
    ASSERT_TRUE(GetFileAttributesExA(png.c_str(), GetFileExInfoStandard, &a));
    EXPECT_GT(a.nFileSizeLow, 8u);
    for (const std::string& p : {iter, values, bgr, png})
        DeleteFileA(p.c_str());
}

// The save worker writes by the chosen file type, whatever the name says:
// every type saved under a ".png" name starts with that type's signature.
TEST(SpxcalcRender, SaveTypeDecidesTheWriterNotTheName)
{
    struct Case {
        const char* type;
        std::string signature;
    } cases[] = {{"png", "\x89PNG"}, {"jpeg", "\xFF\xD8"}, {"bmp", "BM"}};
    std::string out = TempPath("spx_render_saved.png");
    for (const Case& c : cases) {
        ToolRun run = Render("Default", "--size 16x12 --save " + std::string(c.type) + " \"" + out + "\"");
        ASSERT_EQ(0u, run.exitCode) << c.type << run.errors;
        std::ifstream in(out.c_str(), std::ios::binary);
        std::string head(c.signature.size(), '\0');
        in.read(&head[0], (std::streamsize)head.size());
        EXPECT_EQ(c.signature, head) << c.type;
    }
    DeleteFileA(out.c_str());
    EXPECT_EQ(2u, Render("Default", "--save gif \"" + out + "\"").exitCode);
}

// The colours come from the fractal's gradient: a windowless fractal of no
// folder gets its palette too (it once rendered all black), and pixels of
// equal counts share their colour.
TEST(SpxcalcRender, PixelsTakeTheGradientsColours)
{
    std::string iter = TempPath("spx_render_ci.txt"), bgr = TempPath("spx_render_c.bgr");
    ToolRun run = Render("Default", "--size 32x24 --passes 0 --eliminate 0 --periodicity 0 --dump-iter \"" + iter +
                                        "\" --dump-bgr \"" + bgr + "\"");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    Rows counts = ReadRows(iter);
    std::ifstream in(bgr.c_str(), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(32u * 24 * 3, bytes.size());
    ASSERT_EQ(24u, counts.size());
    std::map<long, long> colourOfCount;
    std::set<long> colours;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            // The dump is bottom-up, the counts top row first.
            const unsigned char* p = &bytes[((size_t)(23 - y) * 32 + x) * 3];
            long colour = p[0] | p[1] << 8 | p[2] << 16;
            colours.insert(colour);
            auto known = colourOfCount.emplace(counts[y][x], colour);
            EXPECT_EQ(known.first->second, colour) << "count " << counts[y][x] << " at " << x << "," << y;
        }
    EXPECT_GT(colours.size(), 4u);
    DeleteFileA(iter.c_str());
    DeleteFileA(bgr.c_str());
}

// The invalid-result warning is for arithmetic that really failed. The
// shipped Startup (default passes and periodicity "Normal") has points
// near the set's edge that the periodicity test takes for periodic and
// that escape later: they once ran on to NaN and warned at every start.
// A formula that divides zero by zero still warns, for every pixel.
TEST(SpxcalcRender, OnlyRealArithmeticFailuresWarn)
{
    std::string root = kData.substr(0, kData.size() - strlen("/tests/data"));
    ToolRun startup = RunSibling("spxcalc.exe", "render \"" + root + "/Fractals/Spiralix.par\" --entry Startup --path \"" +
                                                    root + "/Formulas\" --stats");
    ASSERT_EQ(0u, startup.exitCode) << startup.errors;
    EXPECT_EQ(0, Stat(startup.output, "invalid")) << startup.output;
    EXPECT_EQ(std::string::npos, startup.errors.find("invalid results")) << startup.errors;

    ToolRun broken = Render("NotANumber", "--size 32x24 --stats");
    ASSERT_EQ(0u, broken.exitCode) << broken.errors;
    EXPECT_GE(Stat(broken.output, "invalid"), 32 * 24) << broken.output;
    EXPECT_NE(std::string::npos, broken.errors.find("The calculation function produced invalid results"))
        << broken.errors;
}

// spxcalc bench --code lists the default routine's main loop as assembled:
// with the register hand-over it neither reads z from the data block nor
// stores it there, without it (--plain) it stores z and reloads it in
// every piece.
TEST(SpxcalcRender, BenchCodeListsTheLoopAndItsReads)
{
    struct Form {
        const char* options;
        bool readsZ;
    } const forms[] = {{"", false}, {" --plain", true}};
    int reads[2] = {-1, -1};
    for (int k = 0; k < 2; k++) {
        ToolRun run = RunSibling("spxcalc.exe", "bench --code" + std::string(forms[k].options) + " --path \"" +
                                                    FormulaPath() + "\"");
        ASSERT_EQ(0u, run.exitCode) << run.errors;
        const std::string& out = run.output;
        EXPECT_EQ(forms[k].readsZ, out.find("fstp tbyte [edi]\n") != std::string::npos) << out;
        EXPECT_EQ(forms[k].readsZ, out.find("fld tbyte [edi]\n") != std::string::npos) << out;
        EXPECT_EQ(forms[k].readsZ, Stat(out, "z_reads") > 0) << out;
        reads[k] = (int)Stat(out, "data_reads");
        EXPECT_GT(Stat(out, "instructions"), 20) << out;
    }
    EXPECT_LT(reads[0], reads[1]);
    EXPECT_EQ(2u, RunSibling("spxcalc.exe", "bench --plain").exitCode);
}

// spxcalc bench --add-layer runs the program's Add Layer on an opened and
// calculated layered fractal: the old layers keep their pictures (none
// restarted), the layered fractal merges again; bad arguments exit with 2.
TEST(SpxcalcRender, BenchAddLayerRestartsNoOldLayer)
{
    ToolRun run = RunSibling("spxcalc.exe", "bench --add-layer 3 --size 24x18");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("add-layer layers=3 size=24x18 ")) << run.output;
    EXPECT_EQ(0, Stat(run.output, "restarted")) << run.output;
    EXPECT_GE(Stat(run.output, "merges"), 1) << run.output;
    EXPECT_GE(Stat(run.output, "done_ms"), Stat(run.output, "add_ms")) << run.output;
    for (const char* bad : {"bench --add-layer 0", "bench --add-layer 2 --size 24", "bench --add-layer 2 --what"})
        EXPECT_EQ(2u, RunSibling("spxcalc.exe", bad).exitCode) << bad;
}

// A fractal made, copied and deleted gives back all the address space it
// took, whatever its type: a compiled formula's executable block kept after
// its fractal was gone took a region of its own each time. The bench's
// left lines name every type its empty lines name.
TEST(SpxcalcRender, BenchMemoryLeavesNoAddressSpaceBehind)
{
    ToolRun run = RunSibling("spxcalc.exe", "bench --memory --layers 2 --size 16x12 --count 4");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    std::istringstream lines(run.output);
    std::string line;
    int empty = 0, left = 0;
    while (std::getline(lines, line)) {
        empty += line.rfind("empty type=", 0) == 0;
        if (line.rfind("left type=", 0) != 0)
            continue;
        ++left;
        EXPECT_EQ(0, Stat(line, "made_kb")) << line;
        EXPECT_EQ(0, Stat(line, "copied_kb")) << line;
    }
    EXPECT_GT(empty, 0) << run.output;
    EXPECT_EQ(left, empty) << run.output;
    EXPECT_EQ(2u, RunSibling("spxcalc.exe", "bench --memory --count 0").exitCode);
}

// A formula that does not compile fails with its text; bad arguments, an
// unknown entry or an unreadable file exit with 2 before calculating.
TEST(SpxcalcRender, FailuresHaveTheirExitCodes)
{
    ToolRun broken = Render("Broken", "--size 16x12");
    EXPECT_EQ(1u, broken.exitCode);
    EXPECT_NE(std::string::npos, broken.output.find("result=1")) << broken.output;
    EXPECT_NE(std::string::npos, broken.errors.find("Cannot compile Broken")) << broken.errors;

    struct Bad {
        const char* entry;
        const char* options;
    } const bad[] = {
        {"Default", "--passes 4"},
        {"Default", "--eliminate 3"},
        {"Default", "--periodicity 6"},
        {"Default", "--size 0x10"},
        {"Default", "--frobnicate 1"},
        {"NoSuchEntry", "--size 16x12"},
        // Numbers beyond their range are refused, never clamped (a clamped
        // --maxiter would run for ever).
        {"Default", "--maxiter 99999999999"},
        {"Default", "--seed 4294967296"},
        {"Default", "--stop-after 99999999999"},
        {"Default", "--size 4294967312x12"},
    };
    for (const Bad& b : bad) {
        ToolRun run = Render(b.entry, b.options);
        EXPECT_EQ(2u, run.exitCode) << b.entry << " " << b.options;
        EXPECT_EQ(std::string::npos, run.output.find("result=")) << b.options;
    }
    ToolRun missing = RunSibling("spxcalc.exe", "render \"" + std::string(kData) + "/calc/none.par\" --entry X");
    EXPECT_EQ(2u, missing.exitCode);

    // An entry read otherwise than it stands is no picture of the file: it
    // fails with the reader's words, also when the reading went on. Once,
    // compressed text without its "::" drew a default fractal with exit 0.
    const std::string damaged = TempPath("spxcalc_unmarked.par");
    const struct {
        const char* entry;
        std::string body;
        const char* said;
    } misread[] = {
        {"Unmarked", EncodeCompressedBlock(" Type=Escapetime Width=16 Height=12\r\n").substr(2),
         "The compressed entry Unmarked has lost the \"::\" before its text: it is read all the same."},
        {"Words", " Type=Escapetime Width=16 Height=12 Deep blue\r\n",
         "The entry Words holds text that is no item (\"Deep\" and 1 more): it is not read."},
    };
    std::string text;
    for (const auto& m : misread)
        text += std::string(m.entry) + "  {\r\n" + m.body + "\r\n}\r\n";
    FILE* file = fopen(damaged.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
    for (const auto& m : misread) {
        ToolRun run = RunSibling("spxcalc.exe", "render \"" + damaged + "\" --entry " + m.entry + " --path \"" +
                                                    FormulaPath() + "\" --size 16x12");
        EXPECT_EQ(2u, run.exitCode) << m.entry;
        EXPECT_NE(std::string::npos, run.errors.find(m.said)) << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find("spxcalc render: entry " + std::string(m.entry) +
                                                     " read with errors\n"))
            << run.errors;
        EXPECT_EQ(std::string::npos, run.output.find("result=")) << run.output;
    }
    DeleteFileA(damaged.c_str());

    // A size the memory cannot hold fails with the words of the program's
    // render job, for a layered entry as for a plain one (a layered one
    // once ended "no task for the fractal").
    for (const char* entry : {"Default", "EndlessLayers"}) {
        ToolRun big = Render(entry, "--size 16384x16384");
        EXPECT_EQ(1u, big.exitCode) << entry << "\n" << big.errors;
        EXPECT_NE(std::string::npos, big.errors.find("spxcalc render: Not enough memory available"))
            << entry << "\n" << big.errors;
        EXPECT_EQ(std::string::npos, big.output.find("result=")) << entry << "\n" << big.output;
    }

    // The other commands refuse them the same way.
    const std::string tempDir = TempPath("");
    const struct {
        const char* program;
        std::string arguments;
    } others[] = {
        {"spxcalc.exe", "job \"" + EntryFile() + "\" --entry Default --size 8x6 --temp \"" + tempDir + "\" --dest \"" +
                            tempDir + "\" --stop-after-rows 99999999999"},
        {"spxcalc.exe", "job \"" + EntryFile() + "\" --entry Default --size 8x6 --temp \"" + tempDir + "\" --dest \"" +
                            tempDir + "\" --depth 4294967297"},
        {"spxcalc.exe", "task 4294967296"},
        {"spxpar.exe", "view --type Plasma --size 4294967297x2"},
    };
    for (const auto& o : others) {
        ToolRun run = RunSibling(o.program, o.arguments);
        EXPECT_EQ(2u, run.exitCode) << o.arguments << "\n" << run.output << run.errors;
    }
}

}  // namespace
