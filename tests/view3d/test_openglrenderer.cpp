// The OpenGL context of a task: an offscreen render of a known triangle
// read back into 24-bit rows with red and blue in their places (Wine draws
// a 24-bit DIB section with them swapped), the read-back header's padded
// width, no read-back buffer for attractors, a window context whose pixel
// format is set once, and a render job's PNG of a read-back frame. Needs a
// display (tools/test.sh starts Xvfb).
#include <gtest/gtest.h>
#include <stdio.h>
#include <windows.h>

#include <string>
#include <vector>

#include "document/Fractal.h"
#include "document/Parameters3D.h"
#include "files/image/ImageRead.h"
#include "files/renderjob/RenderJob.h"
#include "tests/calc/TaskTestSupport.h"
#include "view3d/OpenGLRenderer.h"

namespace {

// Clears to blue and draws a red triangle over the lower-left half.
void DrawTriangle(int width, int height) {
    g_GL.glViewport(0, 0, width, height);
    g_GL.glMatrixMode(GL_PROJECTION);
    g_GL.glLoadIdentity();
    g_GL.glMatrixMode(GL_MODELVIEW);
    g_GL.glLoadIdentity();
    g_GL.glDisable(GL_LIGHTING);
    g_GL.glDisable(GL_DEPTH_TEST);
    g_GL.glClearColor(0, 0, 1, 1);
    g_GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g_GL.glColor3f(1, 0, 0);
    g_GL.glBegin(GL_TRIANGLES);
    g_GL.glVertex3f(-1, -1, 0);
    g_GL.glVertex3f(1, -1, 0);
    g_GL.glVertex3f(-1, 1, 0);
    g_GL.glEnd();
    g_GL.glFinish();
}

}  // namespace

TEST(OpenGLRenderer, OffscreenTriangleKeepsRedAndBlue) {
    Fractal fractal(FT_IMAGE, 0);
    OpenGLRenderer renderer(&fractal);
    const int width = 21, height = 10;
    ASSERT_TRUE(renderer.Create(width, height, nullptr));
    ASSERT_NE(renderer.bitmapContext, nullptr);
    ASSERT_TRUE(renderer.MakeCurrent());
    DrawTriangle(width, height);
    int rowBytes = (width * 3 + 3) & ~3;
    std::vector<uint8_t> image((size_t)rowBytes * height, 0x77);
    ASSERT_TRUE(renderer.ReadBack(image.data(), width, height));
    renderer.DoneCurrent();
    // Rows are bottom-up: row 1 is near the bottom, where the triangle is.
    const uint8_t* lowerLeft = &image[1 * rowBytes + 1 * 3];
    const uint8_t* upperRight = &image[(height - 2) * rowBytes + (width - 2) * 3];
    EXPECT_EQ(lowerLeft[0], 0);      // blue
    EXPECT_EQ(lowerLeft[1], 0);      // green
    EXPECT_EQ(lowerLeft[2], 255);    // red
    EXPECT_EQ(upperRight[0], 255);
    EXPECT_EQ(upperRight[1], 0);
    EXPECT_EQ(upperRight[2], 0);
    // The padding bytes of a row are left alone.
    EXPECT_EQ(image[rowBytes - 1], 0x77);
    renderer.Release();
    EXPECT_EQ(renderer.bitmapContext, nullptr);
    EXPECT_EQ(renderer.memoryDC, nullptr);
    EXPECT_EQ(renderer.rebuild[0], 1);
}

TEST(OpenGLRenderer, ReadBackHeaderAndBuffer) {
    Fractal image(FT_IMAGE, 0);
    OpenGLRenderer renderer(&image);
    ASSERT_TRUE(renderer.Create(101, 7, nullptr));
    EXPECT_EQ(renderer.readBackHeader.biWidth, 104);
    EXPECT_EQ(renderer.readBackHeader.biHeight, 7);
    EXPECT_EQ(renderer.readBackHeader.biBitCount, 24);
    EXPECT_NE(renderer.readBack, nullptr);

    Fractal attractor(FT_ATTRACTOR, 0);
    OpenGLRenderer points(&attractor);
    ASSERT_TRUE(points.Create(101, 7, nullptr));
    EXPECT_EQ(points.readBack, nullptr);
}

TEST(OpenGLRenderer, WindowPixelFormatIsSetOnce) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "SpiralixGLTest";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "SpiralixGLTest", "gl", WS_POPUP, 0, 0, 32, 16, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    Fractal fractal(FT_IMAGE, 0);
    OpenGLRenderer renderer(&fractal);
    ASSERT_TRUE(renderer.Create(32, 16, window));
    EXPECT_EQ(renderer.formatWindow, window);
    HDC dc = GetDC(window);
    int format = GetPixelFormat(dc);
    ReleaseDC(window, dc);
    EXPECT_GT(format, 0);
    // The second Create keeps the window's format (it cannot change anyway)
    // and still gets a context.
    ASSERT_TRUE(renderer.Create(32, 16, window));
    EXPECT_NE(renderer.windowContext, nullptr);
    EXPECT_EQ(renderer.formatWindow, window);
    renderer.Release();
    DestroyWindow(window);
}

TEST(ChooseGLPixelFormat, KindsAndLimits) {
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(LoadOpenGL());
    EXPECT_EQ(ChooseGLPixelFormat(memory, 2, 2001), 0);
    int first = ChooseGLPixelFormat(memory, 2, 1);
    ASSERT_GT(first, 0);
    PIXELFORMATDESCRIPTOR pfd;
    ASSERT_TRUE(DescribePixelFormat(memory, first, sizeof pfd, &pfd));
    EXPECT_TRUE(pfd.dwFlags & PFD_DRAW_TO_BITMAP);
    EXPECT_GE(pfd.cDepthBits, 16);
    // Starting past it finds a later one or none.
    int next = ChooseGLPixelFormat(memory, 2, first + 1);
    EXPECT_TRUE(next == 0 || next > first);
    DeleteDC(memory);
}

// A job of an OpenGL view writes the frame as the renderer read it back,
// row for row: the read-back keeps rows of the padded width, and a width
// that is not a multiple of four sheared the picture into diagonal stripes.
TEST(OpenGLRenderer, RenderJobPngIsTheReadBackFrame) {
    const int width = 21, height = 10;
    TestTask task(width, height, 24, 24, FT_ESCAPETIME);
    Fractal* f = task.fractal;
    f->header->Dims = 1;
    f->params3D->Mode3D = 1;
    OpenGLRenderer renderer(f);
    ASSERT_TRUE(renderer.Create(width, height, nullptr));
    ASSERT_TRUE(renderer.MakeCurrent());
    DrawTriangle(width, height);
    // As a frame reads itself back (view3d/GLScene.cpp).
    ASSERT_TRUE(renderer.ReadBack(renderer.readBack, width, height, renderer.readBackHeader.biWidth * 3));
    renderer.DoneCurrent();
    task.task->renderer = &renderer;

    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    snprintf(g_RenderJobFolder, sizeof g_RenderJobFolder, "%s", folder);
    g_RenderJobTempFolder[0] = 0;
    RenderJob job;
    job.width = width, job.height = height;
    job.fractal = f;
    RenderJob::StoreResult(f, &job);
    const std::string png = std::string(folder) + "spx_gl_job.png";
    EXPECT_TRUE(job.WriteImage(png.c_str()));
    job.fractal = nullptr;   // the task's fractal
    job.DeleteFiles();
    task.task->renderer = nullptr;

    int w = 0, h = 0;
    unsigned char* rgb = ReadPngFile(png.c_str(), &w, &h);
    ASSERT_NE(rgb, nullptr);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    int different = 0, red = 0, blue = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The file's top row is the read-back's last (bottom-up) row.
            const uint8_t* shown = renderer.readBack + (size_t)(height - 1 - y) * renderer.RowBytes() + 3 * x;
            const unsigned char* written = rgb + 3 * ((size_t)y * width + x);
            different += written[0] != shown[2] || written[1] != shown[1] || written[2] != shown[0];
            red += written[0] == 255 && written[2] == 0;
            blue += written[0] == 0 && written[2] == 255;
        }
    delete[] rgb;
    DeleteFileA(png.c_str());
    EXPECT_EQ(different, 0);
    // The triangle fills the lower-left half, the clear colour the rest.
    EXPECT_GT(red, width * height / 3);
    EXPECT_GT(blue, width * height / 3);
}
