// spxcalc render of quaternion entries whose formula keeps a 4D ball: the
// depth plane against the camera equations solved for the ball in closed
// form, repeatable and worker-count-independent results, a stop that
// reaches a ray marching at MaxIter 2,000,000,000, and layered entries with
// a quaternion layer rendered and run as render jobs to their end.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <windows.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/entry/CompressedBlock.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/TestData.h"

namespace {

// What an entry of balls.par sets; everything else is the default camera.
struct Ball {
    const char* entry;
    double normal[4];
    double base[4];
    double radius;
    double observer[3], viewpoint[3], top[3];
};

const Ball kBalls[] = {
    {"Centre", {0, 0, 0, 1}, {0, 0, 0, 0}, 1.0, {0, 0, -3}, {0, 0, 0}, {0, 1, 0}},
    {"Shifted", {0, 0, 0, 1}, {0.25, -0.2, 0.1, 0.6}, 1.0, {0, 0, -3}, {0, 0, 0}, {0, 1, 0}},
    {"Tilted", {1, 1, 0, 1}, {0.2, 0.1, -0.1, 0.3}, 1.1, {0, 0, -3}, {0, 0, 0}, {0, 1, 0}},
    {"FlatK", {0, 0, 1, 0}, {0, 0.3, 0, 0}, 1.0, {0.5, 0.4, -2.8}, {0, 0.1, 0}, {0, 1, 0.2}},
};
const int kWidth = 48, kHeight = 36;
const double kBackPlane = 3.4, kViewAngle = 30, kHighres = 2;

double Dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Unit3(double* v)
{
    double l = sqrt(Dot3(v, v));
    for (int i = 0; i < 3; ++i)
        v[i] /= l;
}

// The slice basis: Gram-Schmidt of the normal and the first three axes,
// a k component of the normal that is 0 taken as 1e-8.
void Basis(const double normal[4], double b[4][4])
{
    double src[4][4] = {{normal[0], normal[1], normal[2], fabs(normal[3]) < 1e-7 ? 1e-8 : normal[3]},
                        {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        double u[4];
        for (int c = 0; c < 4; ++c)
            u[c] = src[i][c];
        for (int j = 0; j < i; ++j) {
            double d = 0;
            for (int c = 0; c < 4; ++c)
                d += src[i][c] * b[j][c];   // b[j] is already a unit vector here
            for (int c = 0; c < 4; ++c)
                u[c] -= d * b[j][c];
        }
        double l = sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2] + u[3] * u[3]);
        for (int c = 0; c < 4; ++c)
            b[i][c] = u[c] / l;
    }
}

// The ray fraction where the ray of pixel (x, y), y from the top, enters
// the slice of the ball, or -1; *chord is the length of the ray inside it
// (as a fraction), 0 for a miss.
double ExpectedDepth(const Ball& ball, int x, int y, double* chord)
{
    const double* o = ball.observer;
    double dir[3] = {ball.viewpoint[0] - o[0], ball.viewpoint[1] - o[1], ball.viewpoint[2] - o[2]};
    Unit3(dir);
    double top[3] = {ball.top[0], ball.top[1], ball.top[2]};
    double right[3] = {top[1] * dir[2] - top[2] * dir[1], top[2] * dir[0] - top[0] * dir[2],
                       top[0] * dir[1] - top[1] * dir[0]};
    Unit3(right);
    Unit3(top);
    double fov = kViewAngle * 5 / 6 * 3.1415926535 / 180;
    double m = 0.75 * kWidth < kHeight ? 0.75 * kWidth : kHeight;
    double k = 2 * kBackPlane * tan(fov) / m;
    int r = kHeight - 1 - y;
    double pixel[3];
    for (int i = 0; i < 3; ++i) {
        double centre = o[i] + dir[i] * kBackPlane;
        double corner = centre - kHeight * 0.5 * top[i] * k - kWidth * 0.5 * right[i] * k;
        pixel[i] = corner + x * right[i] * k + r * top[i] * k;
    }
    double b[4][4];
    Basis(ball.normal, b);
    // the slice point of world point w is base + w.x b1 + w.y b2 + w.z b3
    double a[4], v[4];
    for (int c = 0; c < 4; ++c) {
        a[c] = ball.base[c] + o[0] * b[1][c] + o[1] * b[2][c] + o[2] * b[3][c];
        v[c] = (pixel[0] - o[0]) * b[1][c] + (pixel[1] - o[1]) * b[2][c] + (pixel[2] - o[2]) * b[3][c];
    }
    double av = 0, vv = 0, aa = 0;
    for (int c = 0; c < 4; ++c) {
        av += a[c] * v[c];
        vv += v[c] * v[c];
        aa += a[c] * a[c];
    }
    double disc = av * av - vv * (aa - ball.radius * ball.radius);
    *chord = 0;
    if (disc <= 0)
        return -1;
    double t = (-av - sqrt(disc)) / vv;
    *chord = 2 * sqrt(disc) / vv;
    return t > 0 && t <= 1 ? t : -1;
}

class QuaternionRender : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string data = SPIRALIX_TEST_DATA;
        std::string formulas = data.substr(0, data.size() - strlen("/tests/data")) + "/Formulas";
        SetEnvironmentVariableA("SPIRALIX_FORMULAS", formulas.c_str());
    }

    static std::string Temp(const std::string& name)
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        return std::string(temp) + "spx_quat_" + std::to_string(GetCurrentProcessId()) + "_" + name;
    }

    static std::vector<std::vector<double>> Depths(const std::string& text)
    {
        std::vector<std::vector<double>> rows;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream cells(line);
            std::vector<double> row;
            for (double d; cells >> d;)
                row.push_back(d);
            rows.push_back(row);
        }
        return rows;
    }

    // Renders an entry of balls.par; the depth dump's text, or "" on a failure.
    static std::string Render(const char* entry, int workers, const std::string& tag, std::string* bgr = nullptr,
                              ToolRun* out = nullptr, const char* extra = "")
    {
        std::string data = std::string(SPIRALIX_TEST_DATA) + "/quaternion";
        std::string depth = Temp(tag + ".txt"), image = Temp(tag + ".bgr");
        std::string args = "render \"" + data + "/balls.par\" --entry " + entry + " --path \"" + data +
                           "\" --workers " + std::to_string(workers) + " --stats --dump-depth \"" + depth +
                           "\" --dump-bgr \"" + image + "\" " + extra;
        ToolRun run = RunSibling("spxcalc.exe", args, 400000);
        if (out)
            *out = run;
        EXPECT_EQ(run.exitCode, 0u) << entry << "\n" << run.output << run.errors;
        EXPECT_NE(run.output.find("result=0"), std::string::npos) << run.output;
        if (bgr)
            *bgr = ReadWholeFile(image);
        std::string text = ReadWholeFile(depth);
        DeleteFileA(depth.c_str());
        DeleteFileA(image.c_str());
        return text;
    }
};

}  // namespace

// Every slice kind: the marched depth agrees with the closed form off the
// silhouette, and a ray that misses the ball stays -1. One and two workers
// share a tile layout and give the same file.
TEST_F(QuaternionRender, BallSlicesMatchTheCameraEquations)
{
    const double step = 1.0 / (kWidth * kHighres);
    for (const Ball& ball : kBalls) {
        std::string one = Render(ball.entry, 1, std::string(ball.entry) + "_1");
        std::vector<std::vector<double>> depth = Depths(one);
        ASSERT_EQ(depth.size(), (size_t)kHeight) << ball.entry;
        int hits = 0, compared = 0;
        for (int y = 0; y < kHeight; ++y) {
            ASSERT_EQ(depth[y].size(), (size_t)kWidth) << ball.entry << " row " << y;
            for (int x = 0; x < kWidth; ++x) {
                double chord;
                double expected = ExpectedDepth(ball, x, y, &chord);
                if (expected < 0) {
                    EXPECT_EQ(depth[y][x], -1) << ball.entry << " pixel " << x << "," << y;
                    continue;
                }
                ++hits;
                if (chord < 4 * step)   // the silhouette: a fixed step may pass the ball
                    continue;
                ++compared;
                EXPECT_NEAR(depth[y][x], expected, 1e-4) << ball.entry << " pixel " << x << "," << y;
            }
        }
        EXPECT_GT(compared, 200) << ball.entry;
        EXPECT_LT(hits, kWidth * kHeight / 2) << ball.entry;   // the picture shows background too
        EXPECT_EQ(Render(ball.entry, 2, std::string(ball.entry) + "_2"), one) << ball.entry;
    }
}

// The same entry twice gives the same depths and the same shaded image;
// four workers cut the rows differently but agree within 1e-4.
TEST_F(QuaternionRender, RepeatsExactlyAndWorkersAgree)
{
    std::string bgrA, bgrB;
    std::string a = Render("Tilted", 2, "twice_a", &bgrA);
    std::string b = Render("Tilted", 2, "twice_b", &bgrB);
    EXPECT_EQ(a, b);
    ASSERT_EQ(bgrA.size(), (size_t)kWidth * kHeight * 3);
    EXPECT_EQ(bgrA, bgrB);

    std::vector<std::vector<double>> two = Depths(a), four = Depths(Render("Tilted", 4, "four"));
    ASSERT_EQ(two.size(), four.size());
    for (size_t y = 0; y < two.size(); ++y) {
        ASSERT_EQ(two[y].size(), four[y].size());
        for (size_t x = 0; x < two[y].size(); ++x)
            EXPECT_NEAR(two[y][x], four[y][x], 1e-4) << x << "," << y;
    }
}

// A ball at MaxIter 2,000,000,000 keeps each ray inside the compiled loop
// for seconds: the stop after 500 ms is answered while the sender still
// polls for it, the result is 3 and the process ends by itself.
TEST_F(QuaternionRender, StopReachesWorkersInsideCompiledCode)
{
    ToolRun run;
    std::string data = std::string(SPIRALIX_TEST_DATA) + "/quaternion";
    run = RunSibling("spxcalc.exe",
                     "render \"" + data + "/balls.par\" --entry Endless --path \"" + data +
                         "\" --workers 2 --stats --stop-after 500",
                     400000);
    ASSERT_EQ(run.exitCode, 0u) << run.output << run.errors;
    EXPECT_NE(run.output.find("result=3"), std::string::npos) << run.output;
    size_t at = run.output.find("ms=");
    ASSERT_NE(at, std::string::npos) << run.output;
    long ms = atol(run.output.c_str() + at + 3);
    EXPECT_GE(ms, 500);   // the stop, not an early end, ended the run
    EXPECT_NE(run.output.find("stop_ms="), std::string::npos) << run.output;
    // A ray inside the ball takes 2,000,000,000 iterations, far longer than
    // the sender polls for its answer: a stop that waited for the compiled
    // code to return would end in the deadlock box, whatever the machine's
    // speed.
    EXPECT_EQ(run.errors.find("Critical Error"), std::string::npos) << run.errors;
}

// Bad input ends with a result code and a message, never a crash: orbit
// buffers too large for memory (MaxIter 2,000,000,000 with a formula that
// reads oldz), a formula that is missing or does not compile, a camera whose
// observer is its viewpoint, a 1 x 1 image.
TEST_F(QuaternionRender, BadInputGivesAResultAndAMessage)
{
    struct Case {
        const char* entry;
        const char* result;
        const char* message;   // in the output or the errors; "" for none
    } cases[] = {
        {"OrbitHuge", "result=2", "Not enough memory"},
        {"Missing", "result=1", "Unable to find formula Nowhere"},
        {"Broken", "result=1", "Compiler error"},
        {"Degenerate", "result=0", ""},
        {"Tiny", "result=0", ""},
    };
    std::string data = std::string(SPIRALIX_TEST_DATA) + "/quaternion";
    for (const Case& c : cases) {
        ToolRun run = RunSibling("spxcalc.exe",
                                 "render \"" + data + "/balls.par\" --entry " + c.entry + " --path \"" + data + "\"",
                                 400000);
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << c.entry << " exit " << run.exitCode;
        EXPECT_NE(run.output.find(c.result), std::string::npos) << c.entry << "\n" << run.output << run.errors;
        EXPECT_NE((run.output + run.errors).find(c.message), std::string::npos) << c.entry << "\n" << run.errors;
    }
}

namespace {

// The "Centre" ball as a layer, and a plain escape-time layer, both 16 x 12.
const char kBallLayer[] =
    "layer:\r\n caption=\"Ball\"\r\nlayerfractal:\r\n Type=Quaternion Width=16 Height=12 DisplayDepth=24\r\n"
    "formula:\r\n filename=\"Ball.sfm\" entry=\"Ball\" p_radius=1 maxiter=4\r\n"
    "inside:\r\n filename=\"Quaternions.scl\" entry=\"SX_None\"\r\n";
const char kPlaneLayer[] =
    "layer:\r\n caption=\"Plane\" opacity=50\r\nlayerfractal:\r\n Type=Escapetime Width=16 Height=12\r\n"
    "formula:\r\n maxiter=40 percheck=\"off\"\r\n";
const char kLayeredHead[] = " Type=Layered_Fractal Width=16 Height=12\r\n";

// The bytes of a 16 x 12 picture (three a pixel) that are neither grey of
// the checkerboard; 0 for a picture of another size.
int BallBytes(const std::string& picture)
{
    int ball = 0;
    for (unsigned char grey : picture)
        ball += grey != 160 && grey != 255;
    return picture.size() == 16u * 12 * 3 ? ball : 0;
}

std::string Entry(const char* name, const std::string& body)
{
    return std::string(name) + "  {\r\n" + body + "}\r\n\r\n";
}

}  // namespace

// A layered fractal with a quaternion layer (alone, beside an escape-time
// layer, and inside a layered layer) calculates to its end, rendered and as
// a render job. The quaternion's calculation once stopped its layered
// parent before replacing its opacity cells; where the parent had no task
// yet (spxcalc render calculates the layers first) the stop failed, the
// parent stayed blocked and the render never ended, and a job waited for
// ever, as did a job of a layered fractal nested in another. The time
// limit only ends such a run. The ball shows over the checkerboard behind
// the layers (greys 160 and 255) in every picture. A layered layer's
// picture is opaque (its own checkerboard is behind its layers) and is
// merged once with its layer's opacity: the inner layer at 100 % shows the
// ball exactly as it is alone. (A layer without an opacity item is at
// 50 %, which at each level of nesting takes the ball halfway to the
// checkerboard again.)
TEST_F(QuaternionRender, LayeredEntriesWithAQuaternionLayerFinish)
{
    const std::string nested = std::string(kLayeredHead) +
                               "layer:\r\n caption=\"Inner\" opacity=100\r\nlayerfractal:\r\n " +
                               EncodeCompressedBlock(std::string(kLayeredHead) + kBallLayer) + "\r\n";
    const std::string file = Temp("layers.par");
    ASSERT_TRUE(WriteWholeFile(file, Entry("Alone", std::string(kLayeredHead) + kBallLayer) +
                                         Entry("Beside", std::string(kLayeredHead) + kBallLayer + kPlaneLayer) +
                                         Entry("Nested", nested)));
    const std::string data = std::string(SPIRALIX_TEST_DATA) + "/quaternion";
    const std::string temp = Temp("jobs"), dest = Temp("pictures");
    std::map<std::string, std::string> pictures, composed;
    for (const char* entry : {"Alone", "Beside", "Nested"}) {
        const std::string bgr = Temp(std::string(entry) + ".bgr");
        ToolRun render = RunSibling("spxcalc.exe",
                                    "render \"" + file + "\" --entry " + entry + " --path \"" + data +
                                        "\" --dump-bgr \"" + bgr + "\"",
                                    60000);
        EXPECT_EQ(render.exitCode, 0u) << entry << "\n" << render.output << render.errors;
        EXPECT_NE(render.output.find("result=0"), std::string::npos) << entry << "\n" << render.output;
        pictures[entry] = ReadWholeFile(bgr);
        DeleteFileA(bgr.c_str());
        EXPECT_GT(BallBytes(pictures[entry]), 20) << entry;

        ToolRun job = RunSibling("spxcalc.exe",
                                 "job \"" + file + "\" --entry " + entry + " --size 16x12 --temp \"" + temp +
                                     "\" --dest \"" + dest + "\" --path \"" + data + "\" --id Q" + entry,
                                 60000);
        EXPECT_EQ(job.exitCode, 0u) << entry << "\n" << job.output << job.errors;
        EXPECT_NE(job.output.find("id=Q" + std::string(entry) + " result=0 "), std::string::npos)
            << entry << "\n" << job.output << job.errors;
        // The rows the layered job composed from its layer jobs' files.
        composed[entry] = ReadWholeFile(temp + "\\Q" + entry + ".bits");
        EXPECT_GT(BallBytes(composed[entry]), 20) << entry;
    }
    EXPECT_NE(pictures["Beside"], pictures["Alone"]);
    EXPECT_TRUE(pictures["Nested"] == pictures["Alone"]) << "rendered";
    EXPECT_TRUE(composed["Nested"] == composed["Alone"]) << "composed by the jobs";
}

// A job whose rows come from pictures calculated whole, a quaternion alone
// and a layered entry of quaternion layers at three depths (also with
// escape-time layers beside them), stops before its row 5 as the program's
// exit stops it: result 3, and each job that makes rows (the layer jobs at
// every depth) has its checkpoint there with the five rows of a run never
// stopped before it. The same command again goes on to the rows of that
// run. Such a job once ran through its stop to the end (result 0), since
// only escape-time rows were held; and the layers of a stopped layered job
// kept calculating (or waiting at their row) while the tool ended, which
// now fails the tool (exit 1), so every run must exit 0.
TEST_F(QuaternionRender, StoppedQuaternionJobsResumeToTheRowsOfAStraightRun)
{
    const std::string innermost = std::string(kLayeredHead) + kBallLayer;
    const std::string middle = std::string(kLayeredHead) + kBallLayer +
                               "layer:\r\n caption=\"Inner\" opacity=100\r\nlayerfractal:\r\n " +
                               EncodeCompressedBlock(innermost) + "\r\n";
    const std::string deep = std::string(kLayeredHead) + kBallLayer +
                             "layer:\r\n caption=\"Mid\" opacity=100\r\nlayerfractal:\r\n " +
                             EncodeCompressedBlock(middle) + "\r\n";
    const std::string mixedMiddle = std::string(kLayeredHead) + kBallLayer +
                                    "layer:\r\n caption=\"Inner\" opacity=100\r\nlayerfractal:\r\n " +
                                    EncodeCompressedBlock(innermost + kPlaneLayer) + "\r\n";
    const std::string mixed = std::string(kLayeredHead) + kBallLayer + kPlaneLayer +
                              "layer:\r\n caption=\"Mid\" opacity=100\r\nlayerfractal:\r\n " +
                              EncodeCompressedBlock(mixedMiddle) + "\r\n";
    const std::string file = Temp("stopped.par");
    ASSERT_TRUE(WriteWholeFile(file, Entry("Plain", " Type=Quaternion Width=16 Height=12 DisplayDepth=24\r\n"
                                                    "formula:\r\n filename=\"Ball.sfm\" entry=\"Ball\" p_radius=1 "
                                                    "maxiter=4\r\ninside:\r\n filename=\"Quaternions.scl\" "
                                                    "entry=\"SX_None\"\r\n") +
                                         Entry("Deep", EncodeCompressedBlock(deep) + "\r\n") +
                                         Entry("Mixed", EncodeCompressedBlock(mixed) + "\r\n")));
    const std::string data = std::string(SPIRALIX_TEST_DATA) + "/quaternion";
    const std::string temp = Temp("stopjobs"), dest = Temp("stoppictures");
    auto job = [&](const char* entry, const std::string& id, const std::string& more) {
        return RunSibling("spxcalc.exe",
                          "job \"" + file + "\" --entry " + entry + " --size 16x12 --temp \"" + temp + "\" --dest \"" +
                              dest + "\" --path \"" + data + "\" --id " + id + more,
                          60000);
    };
    const size_t rowBytes = 16 * 3;
    const struct {
        const char* entry;
        std::vector<std::string> rowJobs;   // the ids of the jobs that store rows, less the job's id
    } cases[] = {{"Plain", {""}},
                 {"Deep", {"1_", "1_2_", "1_2_2_"}},
                 {"Mixed", {"1_", "2_", "1_3_", "1_2_3_", "2_2_3_"}}};
    for (const auto& c : cases) {
        const std::string straight = std::string("S") + c.entry, stopped = std::string("T") + c.entry;
        ToolRun run = job(c.entry, straight, "");
        EXPECT_EQ(run.exitCode, 0u) << c.entry << "\n" << run.errors;
        ASSERT_NE(run.output.find("id=" + straight + " result=0 "), std::string::npos)
            << c.entry << "\n" << run.output << run.errors;
        const std::string rows = ReadWholeFile(temp + "\\" + straight + ".bits");
        ASSERT_EQ(rows.size(), 12 * rowBytes) << c.entry;
        EXPECT_GT(BallBytes(rows), 20) << c.entry;

        ToolRun first = job(c.entry, stopped, " --stop-after-rows 5");
        EXPECT_EQ(first.exitCode, 0u) << c.entry << "\n" << first.output << first.errors;
        EXPECT_NE(first.output.find("id=" + stopped + " result=3"), std::string::npos)
            << c.entry << "\n" << first.output << first.errors;
        EXPECT_EQ(first.output.find("output="), std::string::npos) << c.entry << "\n" << first.output;
        for (const std::string& prefix : c.rowJobs) {
            const std::string raw = temp + "\\" + prefix + stopped + ".";
            const std::string held = ReadWholeFile(raw + "bits");
            EXPECT_EQ(held.size(), 5 * rowBytes) << prefix << stopped;
            EXPECT_TRUE(held == ReadWholeFile(temp + "\\" + prefix + straight + ".bits").substr(0, 5 * rowBytes))
                << prefix << stopped;
            EXPECT_NE(GetFileAttributesA((raw + "hist").c_str()), INVALID_FILE_ATTRIBUTES) << prefix << stopped;
        }

        ToolRun second = job(c.entry, stopped, "");
        EXPECT_EQ(second.exitCode, 0u) << c.entry << "\n" << second.errors;
        EXPECT_NE(second.output.find("id=" + stopped + " result=0 "), std::string::npos)
            << c.entry << "\n" << second.output << second.errors;
        EXPECT_TRUE(ReadWholeFile(temp + "\\" + stopped + ".bits") == rows) << c.entry;
        for (const std::string& prefix : c.rowJobs)
            EXPECT_EQ(GetFileAttributesA((temp + "\\" + prefix + stopped + ".hist").c_str()), INVALID_FILE_ATTRIBUTES)
                << prefix << stopped;
    }
}
