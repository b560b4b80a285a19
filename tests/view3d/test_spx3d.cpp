// spx3d as a user runs it: the software height field against a plain
// reference worked out independently from the tool's own value dump
// (seen from the front and from behind), the OpenGL view of a flat field
// under fog, the OBJ and POV-Ray export files, and the exit codes.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Spline.h"
#include "files/image/ImageRead.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/TestData.h"

namespace {

const std::string kData = SPIRALIX_TEST_DATA;

std::string EntryFile()
{
    return std::string(kData) + "/view3d/view3d.par";
}

std::string FormulaPath()
{
    std::string data = kData;
    return data + "/view3d;" + data.substr(0, data.size() - strlen("/tests/data")) + "/Formulas";
}

std::string TempPath(const std::string& name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

ToolRun Spx3d(const std::string& command, const std::string& entry, const std::string& options)
{
    return RunSibling("spx3d.exe", command + " \"" + EntryFile() + "\" --entry " + entry + " --path \"" +
                                       FormulaPath() + "\" " + options);
}

// The value dump: rows top first; returned bottom-up (row 0 the bottom).
std::vector<std::vector<float>> ReadValues(const std::string& path)
{
    std::vector<std::vector<float>> rows;
    std::ifstream in(path.c_str());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream values(line);
        std::vector<float> row;
        double v;
        while (values >> v)
            row.push_back((float)v);
        rows.insert(rows.begin(), row);
    }
    return rows;
}

// ----- The plain software view: the settings of the fixture entries
// (Drawmode 1 in white, Saturation 0, Value 100, Intensity 1, background
// black, the other view settings at their defaults) and their straight
// height curve.
struct View {
    double observerAngle;
    double yStretch = 1.6, upDown = 0, front = 1.2, back = 1.2;
    double lightH = 10, lightV = 45, diffuse = 0.8, ambient = 0.2;
};

float Light(const View& v, float a, float b, float c)
{
    const double k = 3.1415926535 / 180;
    const double lh = v.lightH * k, lv = v.lightV * k, o = v.observerAngle * k;
    const double L[3] = {sin(lv), -cos(lv) * cos(lh), cos(lv) * sin(lh)};
    const double V[3] = {sin(o), -cos(o), 0};
    const double p = (double)a - b, q = (double)b - c, len = sqrt(p * p + q * q + 1);
    double n[3] = {1 / len, p / len, q / len};
    if (n[0] * V[0] + n[1] * V[1] + n[2] * V[2] < 0)
        for (double& x : n)
            x = -x;
    const double d = 2 * (n[0] * L[0] + n[1] * L[1] + n[2] * L[2]);
    double s = 0;
    for (int i = 0; i < 3; ++i)
        s += V[i] * (d * n[i] - L[i]);
    s = s < 0 ? 0 : s * s;   // Reflection 2
    double i = v.ambient + (1 - v.ambient) * ((1 - v.diffuse) * s + d * v.diffuse / 2);
    return (float)(i < 0 ? 0 : i > 1 ? 1 : i);
}

// Grey levels, rows bottom-up, of the software view of the heights.
std::vector<int> ReferenceView(const std::vector<std::vector<float>>& values, const View& view)
{
    const int H = (int)values.size(), W = (int)values[0].size();
    Spline curve(nullptr, SPLINE_CUBIC);
    curve.SetCount(2);
    curve.X()[0] = 0, curve.Y()[0] = 0, curve.X()[1] = 500, curve.Y()[1] = 50;
    curve.Compute(SPLINE_END_NATURAL);
    const double a = view.observerAngle * 3.1415926535 / 180;
    // Heights and screen rows of every column.
    std::vector<std::vector<float>> h(W, std::vector<float>(H));
    std::vector<std::vector<int>> row(W, std::vector<int>(H));
    for (int x = 0; x < W; ++x)
        for (int i = 0; i < H; ++i) {
            float raw = (float)curve.Evaluate(values[i][x] * 252.0f);
            float f = (float)i / (float)(H - 1);
            float factor = (float)view.front * (1.0f - f) + (float)view.back * f;
            h[x][i] = factor * ((float)view.upDown + raw);
            row[x][i] = (int)(H / 150.0 * cos(a) * h[x][i] + 100.0 / 150.0 * sin(a) * view.yStretch * i);
        }
    long long folded = (long long)view.observerAngle % 360;
    folded = folded > 180 ? folded - 360 : folded;
    const bool behind = folded > 90 || folded < -90;
    std::vector<int> grey((size_t)W * H, 0);
    // Column pair (l, r) colours column l, or r for the columns right of
    // the middle, which are shaded with their inner neighbour on the left.
    auto shade = [&](int l, int r, int target) {
        std::vector<float> in(H, -999.0f);
        const int start = behind ? H - 2 : 0, first = behind ? H - 3 : 1, step = behind ? -1 : 1;
        auto pair = [&](int i) { int m = behind ? i : i - 1; return Light(view, h[l][m], h[l][m + 1], h[r][m + 1]); };
        int G = row[l][start], upper = G, lower = G;
        float gv = pair(first);
        for (int i = first; behind ? i >= 0 : i <= H - 2; i += step) {
            const int y = row[l][i];
            const float v = pair(i);
            int from = 1, to = 0;
            if (y > upper && upper < H && y >= 0) {
                from = upper + 1, to = y - 1 < H - 1 ? y - 1 : H - 1;
                upper = y;
            } else if (y < lower && lower >= 0 && y < H) {
                from = y + 1 > 0 ? y + 1 : 0, to = lower - 1;
                lower = y;
            } else {
                G = y, gv = v;
                continue;
            }
            if (y >= 0 && y < H)
                in[y] = v;
            for (int k = from < 0 ? 0 : from; k <= to && k < H; ++k)
                in[k] = gv + (v - gv) * (float)((k - G) / (double)(y - G));
            G = y, gv = v;
        }
        for (int y = 0; y < H; ++y)
            grey[(size_t)y * W + target] = in[y] == -999.0f ? 0 : (int)(in[y] * 255.0f);
    };
    const int middle = (int)(W / 2.0 - 1);
    for (int j = 1; j <= W / 2 + 1; ++j) {
        if (middle + j < W)
            shade(middle + j - 1, middle + j, middle + j - 1);
        if (middle - j >= 0)
            shade(middle - j, middle - j + 1, middle - j);
    }
    return grey;
}

}  // namespace

// The software renderer of an escape-time field with smooth heights:
// every pixel's grey is the light the equations give (heights through the
// curve and the front/back factors, the oblique projection, the floating
// horizons with the rows between samples interpolated, the column pairs
// outwards from the middle). From behind (120 degrees) the columns are
// walked from the far end. Catches a wrong normal, light or viewer
// vector, a horizon that lets hidden rows through, swapped pairs or
// columns, rows counted from the top, and red/blue swaps (a grey has none,
// so the three bytes must agree). A level may differ by the rounding of
// the x87 unit, rarely.
TEST(Spx3dRender, SoftwareViewMatchesTheEquations)
{
    const struct {
        const char* entry;
        double angle;
    } cases[] = {{"Smooth", 30}, {"Behind", 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string values = TempPath(std::string("spx3d_") + c.entry + ".val");
        const std::string bgr = TempPath(std::string("spx3d_") + c.entry + ".bgr");
        ToolRun run = Spx3d("render", c.entry,
                            "--renderer soft --dump-values \"" + values + "\" --dump-bgr \"" + bgr + "\"");
        ASSERT_EQ(run.exitCode, 0u) << run.errors;
        EXPECT_NE(run.output.find("result=0"), std::string::npos);
        const auto rows = ReadValues(values);
        ASSERT_EQ(rows.size(), 90u);
        ASSERT_EQ(rows[0].size(), 120u);
        View view;
        view.observerAngle = c.angle;
        const std::vector<int> expected = ReferenceView(rows, view);
        const std::string image = ReadWholeFile(bgr);
        ASSERT_EQ(image.size(), expected.size() * 3);
        int different = 0, lit = 0;
        for (size_t k = 0; k < expected.size(); ++k) {
            const unsigned char* px = (const unsigned char*)image.data() + 3 * k;
            EXPECT_TRUE(px[0] == px[1] && px[1] == px[2]) << "pixel " << k;
            // The last column is shaded against the buffer's spare column,
            // which the dump does not show.
            if (k % 120 == 119)
                continue;
            EXPECT_LE(std::abs(px[0] - expected[k]), 1) << "pixel " << k % 120 << "," << k / 120;
            different += px[0] != expected[k];
            lit += expected[k] > 0;
        }
        // The picture is a real surface, not background.
        EXPECT_GT(lit, (int)expected.size() / 2);
        // The x87 unit may round a product once less than the reference
        // does: a grey one level off now and then, never more.
        EXPECT_LT(different, (int)expected.size() / 200);
        DeleteFileA(values.c_str());
        DeleteFileA(bgr.c_str());
    }
}

// A flat field seen from straight above through OpenGL, with linear fog
// that ends at distance 1: where the mesh projects every pixel has exactly
// the fog colour (200, 100, 30), elsewhere the clear colour. Catches a
// wrong camera (eye, look-at or up), a wrong mesh extent or aspect, fog
// not applied, and red and blue swapped on the way back.
TEST(Spx3dRender, OpenGLFogCoversTheMeshExactly)
{
    const std::string bgr = TempPath("spx3d_fog.bgr");
    ToolRun run = Spx3d("render", "FlatFog", "--dump-bgr \"" + bgr + "\"");
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
    const std::string image = ReadWholeFile(bgr);
    const int W = 96, H = 72;
    ASSERT_EQ(image.size(), (size_t)W * H * 3);
    // The mesh spans x -10..10 and z -7.5..7.5 (10 x 72 / 96), at height
    // 6.3 (0.25 x 252 through the curve); the eye is 60 above the origin
    // with a 45 degree vertical field.
    const double distance = 60 - 6.3, halfHeight = distance * tan(22.5 * 3.14159265358979 / 180);
    const double halfWidth = halfHeight * W / H;
    const double x0 = W / 2.0 * (1 - 10 / halfWidth), x1 = W / 2.0 * (1 + 10 / halfWidth);
    const double y0 = H / 2.0 * (1 - 7.5 / halfHeight), y1 = H / 2.0 * (1 + 7.5 / halfHeight);
    int fog = 0, clear = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const unsigned char* px = (const unsigned char*)image.data() + 3 * ((size_t)y * W + x);
            const double cx = x + 0.5, cy = y + 0.5;
            const bool inside = cx > x0 + 1 && cx < x1 - 1 && cy > y0 + 1 && cy < y1 - 1;
            const bool outside = cx < x0 - 1 || cx > x1 + 1 || cy < y0 - 1 || cy > y1 + 1;
            if (inside) {
                EXPECT_TRUE(px[0] == 30 && px[1] == 100 && px[2] == 200) << x << "," << y;
                ++fog;
            } else if (outside) {
                EXPECT_TRUE(px[0] == 0 && px[1] == 0 && px[2] == 0) << x << "," << y;
                ++clear;
            }
        }
    EXPECT_GT(fog, 300);
    EXPECT_GT(clear, 3000);
    DeleteFileA(bgr.c_str());
}

// --png of an OpenGL view whose width is not a multiple of four writes the
// rows the window shows (the read-back keeps rows of (width + 4) & ~3
// pixels): the image equals the dump.
TEST(Spx3dRender, OpenGLPngKeepsTheRowsOfThePaddedReadBack)
{
    const std::string png = TempPath("spx3d_plain.png"), bgr = TempPath("spx3d_plain.bgr");
    ToolRun run = Spx3d("render", "Plain", "--size 61x40 --png \"" + png + "\" --dump-bgr \"" + bgr + "\"");
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
    int w = 0, h = 0;
    unsigned char* rgb = ReadPngFile(png.c_str(), &w, &h);
    ASSERT_NE(rgb, nullptr);
    ASSERT_EQ(w, 61);
    ASSERT_EQ(h, 40);
    const std::string dump = ReadWholeFile(bgr);
    ASSERT_EQ(dump.size(), (size_t)61 * 40 * 3);
    int different = 0, coloured = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = rgb + ((size_t)(h - 1 - y) * w + x) * 3;
            const unsigned char* d = (const unsigned char*)dump.data() + ((size_t)y * w + x) * 3;
            different += p[0] != d[2] || p[1] != d[1] || p[2] != d[0];
            coloured += d[0] || d[1] || d[2];
        }
    delete[] rgb;
    EXPECT_EQ(different, 0);
    EXPECT_GT(coloured, 61 * 40 / 2);
    DeleteFileA(png.c_str());
    DeleteFileA(bgr.c_str());
}

// The OBJ of the software view's grid (every pixel, 120 x 90): one face per
// quad with four normal and four vertex lines of its own, vn before v,
// faces numbering the four vertices just written, and each vertex where
// its height puts it (x = c x 20 / 120 - 10, y = curve(value x 252), z from
// E / 2 down, E = 20 x 90 / 120).
TEST(Spx3dExport, ObjHasAFaceWithItsOwnVerticesPerQuad)
{
    const std::string obj = TempPath("spx3d_smooth.obj"), values = TempPath("spx3d_obj.val");
    ToolRun dump = Spx3d("render", "Smooth", "--dump-values \"" + values + "\"");
    ASSERT_EQ(dump.exitCode, 0u) << dump.errors;
    const auto rows = ReadValues(values);
    ToolRun run = Spx3d("export", "Smooth", "--obj \"" + obj + "\"");
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
    EXPECT_NE(run.output.find("error=0"), std::string::npos);
    std::ifstream in(obj.c_str(), std::ios::binary);
    std::string line;
    int normals = 0, vertices = 0, faces = 0, wrong = 0, misplaced = 0;
    std::vector<std::string> pending;
    const int n = 120, m = 90;
    const double E = 20.0 * m / n;
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r') << "text lines end with CR LF";
        line.pop_back();
        if (line.compare(0, 3, "vn ") == 0) {
            wrong += normals != vertices;   // a normal precedes each vertex
            ++normals;
        } else if (line.compare(0, 2, "v ") == 0) {
            ++vertices;
            pending.push_back(line);
        } else if (line.compare(0, 2, "f ") == 0) {
            int a[8];
            ASSERT_EQ(sscanf(line.c_str(), "f %d//%d %d//%d %d//%d %d//%d", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5],
                             &a[6], &a[7]),
                      8);
            for (int k = 0; k < 4; ++k)
                wrong += a[2 * k] != vertices - 3 + k || a[2 * k + 1] != a[2 * k];
            wrong += pending.size() != 4;
            const int c = faces % (n - 1), r = faces / (n - 1);
            const int corners[4][2] = {{c, r}, {c + 1, r}, {c + 1, r + 1}, {c, r + 1}};
            for (int k = 0; k < 4 && pending.size() == 4; ++k) {
                double x, y, z;
                sscanf(pending[k].c_str(), "v %lf %lf %lf", &x, &y, &z);
                const int gc = corners[k][0], gr = corners[k][1];
                const double ex = gc * 20.0 / n - 10, ey = rows[gr][gc] * 252.0f * 0.1, ez = E / 2 - E * gr / (m - 1);
                misplaced += fabs(x - ex) > 0.006 || fabs(y - ey) > 0.006 || fabs(z - ez) > 0.006;
            }
            pending.clear();
            ++faces;
        }
    }
    EXPECT_EQ(faces, (n - 1) * (m - 1));
    EXPECT_EQ(vertices, 4 * faces);
    EXPECT_EQ(normals, vertices);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(misplaced, 0);
    DeleteFileA(obj.c_str());
    DeleteFileA(values.c_str());
}

// POV-Ray: the folder "<name>_files" beside the scene with the colour image
// and the height image, whose heights run from 0 to 65535 (red the high,
// green the low byte); the scene refers to them. Whether POV-Ray renders it
// is tests/view3d/povray.sh.
TEST(Spx3dExport, PovWritesItsFolderAndAFullRangeHeightImage)
{
    const std::string pov = TempPath("spx3d_scene.pov");
    const std::string folder = TempPath("spx3d_scene_files");
    ToolRun run = Spx3d("export", "Smooth", "--pov \"" + pov + "\"");
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
    int w = 0, h = 0;
    unsigned char* heights = ReadPngFile((folder + "\\spx3d_scene_fld.png").c_str(), &w, &h);
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 90);
    unsigned low = 65535, high = 0;
    for (int k = 0; k < w * h; ++k) {
        const unsigned v = heights[3 * k] * 256u + heights[3 * k + 1];
        low = v < low ? v : low;
        high = v > high ? v : high;
        EXPECT_EQ(heights[3 * k + 2], 0);
    }
    delete[] heights;
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 65535u);
    unsigned char* colours = ReadPngFile((folder + "\\spx3d_scene_img.png").c_str(), &w, &h);
    EXPECT_NE(colours, nullptr);
    delete[] colours;
    const std::string scene = ReadWholeFile(pov);
    EXPECT_NE(scene.find("\t\"spx3d_scene_files\\spx3d_scene_fld.png\""), std::string::npos);
    EXPECT_NE(scene.find("image_map { png \"spx3d_scene_files\\spx3d_scene_img.png\""), std::string::npos);
    EXPECT_NE(scene.find("\tlocation <0,0,-20>\r\n\tsky <0,1,0>\r\n\tlook_at <0,0,0>\r\n\trotate <20.00,0,0>\r\n"),
              std::string::npos);
}

// A flat field maps every height of its height image to 0 (it divided 0 by
// 0 once, which put garbage into the image).
TEST(Spx3dExport, FlatFieldHeightsAreZero)
{
    const std::string pov = TempPath("spx3d_flat.pov");
    ToolRun run = Spx3d("export", "Flat", "--pov \"" + pov + "\"");
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
    int w = 0, h = 0;
    unsigned char* heights = ReadPngFile(TempPath("spx3d_flat_files\\spx3d_flat_fld.png").c_str(), &w, &h);
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 9);
    for (int k = 0; k < w * h * 3; ++k)
        EXPECT_EQ(heights[k], 0) << k;
    delete[] heights;
    // The OpenGL view's scene: its camera, water switched off and a light.
    const std::string glScene = TempPath("spx3d_fog.pov");
    ToolRun gl = Spx3d("export", "FlatFog", "--pov \"" + glScene + "\"");
    ASSERT_EQ(gl.exitCode, 0u) << gl.errors;
    const std::string scene = ReadWholeFile(glScene);
    EXPECT_NE(scene.find("\tlocation <0.00, 60.00, -0.00>\r\n"), std::string::npos);
    EXPECT_NE(scene.find("// No water enabled in Spiralix."), std::string::npos);
    EXPECT_NE(scene.find("light_source {\r\n\t<10.00,10.00,-10.00>"), std::string::npos);
}

// Bad input: an entry without a height field is named with exit 1, a
// path that cannot be written reports code 1 and writes nothing, a texture
// file that cannot be read leaves the surface untextured with a message,
// a mesh grid too large to have shows no mesh and exports with code 2,
// a grid size below two points is named (first, as the message window's
// line) and not exported, bad arguments exit 2.
TEST(Spx3dExport, RefusalsAndCodes)
{
    ToolRun noField = Spx3d("render", "NoHeights", "");
    EXPECT_EQ(noField.exitCode, 1u);
    EXPECT_NE(noField.errors.find("NoHeights has no height field"), std::string::npos);
    ToolRun unwritable = Spx3d("export", "Smooth", "--obj \"Z:\\no\\such\\folder\\x.obj\"");
    EXPECT_EQ(unwritable.exitCode, 1u);
    EXPECT_NE(unwritable.output.find("error=1"), std::string::npos);
    ToolRun sceneUnwritable = Spx3d("export", "Smooth", "--pov \"Z:\\no\\such\\folder\\x.pov\"");
    EXPECT_NE(sceneUnwritable.output.find("error=1"), std::string::npos);
    ToolRun texture = Spx3d("render", "MissingTexture", "");
    EXPECT_EQ(texture.exitCode, 0u) << texture.errors;
    EXPECT_NE(texture.output.find("message Cannot read the texture image \"Z:\\no\\such\\texture.png\""),
              std::string::npos)
        << texture.output;
    EXPECT_EQ(Spx3d("render", "HugeGrid", "").exitCode, 0u);
    ToolRun huge = Spx3d("export", "HugeGrid", "--obj \"" + TempPath("spx3d_huge.obj") + "\"");
    EXPECT_NE(huge.output.find("error=2"), std::string::npos) << huge.output;
    EXPECT_EQ(Spx3d("render", "Smooth", "--renderer wire").exitCode, 2u);
    // A height field needs two samples each way; sides beyond 8192 are refused.
    for (const char* size : {"--size 1x0", "--size 1x40", "--size 40x1", "--size 8193x40", "--size 40x"})
        EXPECT_EQ(Spx3d("render", "Smooth", size).exitCode, 2u) << size;
    EXPECT_EQ(Spx3d("export", "Smooth", "").exitCode, 2u);
    EXPECT_EQ(RunSibling("spx3d.exe", "spin").exitCode, 2u);
    // A grid of no points or fewer is named as read and nothing exported
    // (not a one-face object reported as success).
    const struct {
        const char* entry;
        const char* item;
    } grids[] = {{"ZeroGrid", "xSize=0"}, {"NegativeGrid", "ySize=-7"}};
    for (const auto& g : grids) {
        std::string obj = TempPath("spx3d_grid.obj");
        DeleteFileA(obj.c_str());
        ToolRun run = Spx3d("export", g.entry, "--obj \"" + obj + "\"");
        EXPECT_EQ(run.exitCode, 1u) << g.entry << run.output;
        EXPECT_EQ(run.output.find(std::string("message Entry ") + g.entry + ": " + g.item +
                                  " is outside the range of its 3D setting"),
                  0u)
            << run.output;
        EXPECT_NE(run.errors.find("read with warnings: nothing is exported"), std::string::npos) << run.errors;
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(obj.c_str())) << g.entry;
    }
}
