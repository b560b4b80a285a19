// The task's OpenGL context: pixel-format choice, creation on the fractal
// window or offscreen, resizing, release and the read-back of a frame. The
// offscreen target is a 32-bit DIB section, since Wine draws into a 24-bit
// one with red and blue swapped; the frame is copied into 24-bit rows.
#include "view3d/OpenGLRenderer.h"

#include <stdlib.h>
#include <string.h>

#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"

// The entries are null until LoadOpenGL or LoadGLU has run. After a failed LoadOpenGL some may be
// set and others not, so its result decides whether g_GL can be used.
GLFunctions g_GL;
GLUFunctions g_GLU;

namespace {

// Pixel-format kinds of ChooseGLPixelFormat.
enum { FORMAT_WINDOW = 1, FORMAT_BITMAP = 2, FORMAT_TRIES = 999 };

}  // namespace

bool LoadOpenGL() {
    static int loaded = 0;   // 0 not tried, 1 good, -1 failed
    if (loaded)
        return loaded > 0;
    HMODULE library = LoadLibraryA("opengl32.dll");
    // Failure is noted before the entry points are fetched, because the macro returns from the
    // function at the first one missing. Later calls then answer false without another attempt.
    loaded = -1;
    if (!library)
        return false;
#define SPIRALIX_GL_LOAD(result, name, arguments)                                             \
    g_GL.name = reinterpret_cast<result(WINAPI*) arguments>(GetProcAddress(library, #name)); \
    if (!g_GL.name)                                                                           \
        return false;
    SPIRALIX_GL_FUNCTIONS(SPIRALIX_GL_LOAD)
#undef SPIRALIX_GL_LOAD
    loaded = 1;
    return true;
}

// Unlike LoadOpenGL, a missing entry point does not stop the loading and nothing is reported:
// callers test the pointer they need.
void LoadGLU() {
    static bool tried = false;
    if (tried)
        return;
    tried = true;
    HMODULE library = LoadLibraryA("glu32.dll");
    if (!library)
        return;
#define SPIRALIX_GLU_LOAD(result, name, arguments) \
    g_GLU.name = reinterpret_cast<result(WINAPI*) arguments>(GetProcAddress(library, #name));
    SPIRALIX_GLU_FUNCTIONS(SPIRALIX_GLU_LOAD)
#undef SPIRALIX_GLU_LOAD
}

void DeleteAttractorDisplay(unsigned int displayList, void* quadric) {
    // LoadOpenGL comes before the context test because wglGetCurrentContext is itself called
    // through the table it fills.
    if (displayList && LoadOpenGL() && g_GL.wglGetCurrentContext())
        g_GL.glDeleteLists(displayList, 1);
    if (quadric) {
        LoadGLU();
        if (g_GLU.gluDeleteQuadric)
            g_GLU.gluDeleteQuadric(quadric);
    }
}

// Arrays of the right size are kept with their old contents; new ones start zeroed.
bool PreviewCloud::Allocate(int n) {
    if (n == count && vertices)
        return true;
    Free();
    // A point takes 12 bytes in each array, three floats of 4; the bound keeps n x 12 within
    // size_t.
    if (n <= 0 || (size_t)n > ((size_t)-1) / 12)
        return false;
    vertices = (float*)calloc(n, 12);
    colours = (float*)calloc(n, 12);
    normals = (float*)calloc(n, 12);
    if (!vertices || !colours || !normals) {
        Free();
        return false;
    }
    count = n;
    return true;
}

// The box and the sphere are left as they are, so the measured bounds outlive the points, also
// when Release drops the cloud.
void PreviewCloud::Free() {
    free(vertices);
    free(colours);
    free(normals);
    vertices = colours = normals = nullptr;
    count = 0;
}

int ChooseGLPixelFormat(HDC dc, int kind, int start) {
    if (start > 2000)
        return 0;
    PIXELFORMATDESCRIPTOR pfd;
    // DescribePixelFormat returns the highest format index of the device, which bounds the loop;
    // on failure it is 0 and the loop does not run.
    int last = DescribePixelFormat(dc, 1, sizeof pfd, &pfd);
    for (int i = start < 1 ? 1 : start; i <= last; ++i) {
        if (!DescribePixelFormat(dc, i, sizeof pfd, &pfd))
            continue;
        if (pfd.iPixelType != PFD_TYPE_RGBA || pfd.iLayerType != PFD_MAIN_PLANE || pfd.cDepthBits < 16)
            continue;
        DWORD need = kind == FORMAT_WINDOW ? (PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER)
                                           : (PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI | PFD_DRAW_TO_BITMAP);
        int colourBits = kind == FORMAT_WINDOW ? 16 : 24;
        // All needed flags must be present; further flags do no harm.
        if (pfd.cColorBits >= colourBits && (pfd.dwFlags & need) == need)
            return i;
    }
    return 0;
}

OpenGLRenderer::OpenGLRenderer(Fractal* ownerIn) : owner(ownerIn) {
    memset(&readBackHeader, 0, sizeof readBackHeader);
    rebuild[0] = rebuild[1] = rebuild[2] = 1;
}

// The shadow maps are freed here and not in Release, so they survive when the context is built
// again.
OpenGLRenderer::~OpenGLRenderer() {
    Release();
    cloud.Free();
    for (Array2D& map : shadowMaps)
        map.Free();
}

void OpenGLRenderer::TakeCalculated(const RendererLink& other) {
    // The other renderer may be of another class behind the same interface; there is then nothing
    // to take over.
    const OpenGLRenderer* source = dynamic_cast<const OpenGLRenderer*>(&other);
    if (!source)
        return;
    memcpy(cloud.boxMin, source->cloud.boxMin, sizeof cloud.boxMin);
    memcpy(cloud.boxMax, source->cloud.boxMax, sizeof cloud.boxMax);
    memcpy(cloud.sphereCentre, source->cloud.sphereCentre, sizeof cloud.sphereCentre);
    cloud.sphereRadius = source->cloud.sphereRadius;
    for (int n = 0; n < 8; ++n) {
        const Array2D& map = source->shadowMaps[n];
        Array2D& copy = shadowMaps[n];
        // A light without a map in the source must not keep an older one here.
        if (!map.data) {
            copy.Free();
        } else if (copy.Allocate(map.width, map.height, map.cellSize)) {
            memcpy(copy.data, map.data, (size_t)map.width * map.height * map.cellSize);
        }
    }
}

// Leaves the new context not current: MakeCurrent must be called before drawing. Each failure path
// goes through Release, so no half-built state remains.
bool OpenGLRenderer::Create(int w, int h, HWND window) {
    if (!LoadOpenGL())
        return false;
    Release();
    if (!window) {
        memoryDC = CreateCompatibleDC(nullptr);
        // The DIB section must be selected into the memory context before a pixel format is
        // chosen, as bitmap formats are set for the bitmap in it.
        if (!memoryDC || !Resize(w, h, true)) {
            Release();
            return false;
        }
        int format = 0;
        for (int tries = 0; tries < FORMAT_TRIES && !bitmapContext; ++tries) {
            // A format that meets the criteria can still be refused by SetPixelFormat or
            // wglCreateContext, so the search goes on behind it: after a refused 7 it starts again
            // at 8.
            format = ChooseGLPixelFormat(memoryDC, FORMAT_BITMAP, format + 1);
            if (!format)
                break;
            PIXELFORMATDESCRIPTOR pfd;
            DescribePixelFormat(memoryDC, format, sizeof pfd, &pfd);
            if (SetPixelFormat(memoryDC, format, &pfd))
                bitmapContext = g_GL.wglCreateContext(memoryDC);
        }
        if (!bitmapContext) {
            Release();
            return false;
        }
        return true;
    }
    windowDC = GetDC(window);
    if (!windowDC) {
        Release();
        return false;
    }
    if (formatWindow != window) {
        // Of the suitable formats the one with the most accumulation bits wins, the first on a
        // tie. Starting from -1 lets a format with no accumulation bits win if there is nothing
        // better.
        int best = 0, bestAccum = -1, format = 0;
        for (int tries = 0; tries < FORMAT_TRIES; ++tries) {
            format = ChooseGLPixelFormat(windowDC, FORMAT_WINDOW, format + 1);
            if (!format)
                break;
            PIXELFORMATDESCRIPTOR pfd;
            DescribePixelFormat(windowDC, format, sizeof pfd, &pfd);
            if (pfd.cAccumBits > bestAccum) {
                best = format;
                bestAccum = pfd.cAccumBits;
            }
        }
        PIXELFORMATDESCRIPTOR pfd;
        if (!best || !DescribePixelFormat(windowDC, best, sizeof pfd, &pfd) || !SetPixelFormat(windowDC, best, &pfd)) {
            Release();
            return false;
        }
        // This survives Release, so a later Create on the same window skips the choice of format.
        formatWindow = window;
    }
    // The pixel format must be set by now, since wglCreateContext takes it from the device
    // context.
    windowContext = g_GL.wglCreateContext(windowDC);
    if (!windowContext || !Resize(w, h, false)) {
        Release();
        return false;
    }
    return true;
}

bool OpenGLRenderer::Resize(int w, int h, bool createBitmap) {
    width = w;
    height = h;
    imageWidth = w;
    imageHeight = h;
    free(readBack);
    readBack = nullptr;
    if (createBitmap) {
        if (!CreateBitmap(w, h))
            return false;
    } else {
        DeleteBitmap();
    }
    memset(&readBackHeader, 0, sizeof readBackHeader);
    readBackHeader.biSize = sizeof readBackHeader;
    readBackHeader.biWidth = PaddedWidth(w);
    readBackHeader.biHeight = h;
    readBackHeader.biPlanes = 1;
    readBackHeader.biBitCount = 24;
    if (!HasOpenGLView(owner)) {
        // The extra byte keeps the request above zero when the height is 0, so a null result means
        // a lack of memory. For 100 x 50 the padded width is 104 and the size 104 x 50 x 3 + 1 =
        // 15601.
        readBack = (uint8_t*)calloc((size_t)PaddedWidth(w) * (h > 0 ? h : 0) * 3 + 1, 1);
        if (!readBack) {
            DeleteBitmap();
            return false;
        }
    }
    // data is a second pointer to the same buffer, not an owner; Release frees readBack and clears
    // both.
    data = readBack;
    return true;
}

bool OpenGLRenderer::CreateBitmap(int w, int h) {
    if (!memoryDC || w <= 0 || h <= 0)
        return false;
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;   // bottom-up, as the task's images
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memoryDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return false;
    HBITMAP previous = (HBITMAP)SelectObject(memoryDC, bitmap);
    // The new bitmap is already selected, so the older one can be deleted: GDI does not delete a
    // bitmap that is selected into a device context. oldBitmap is stored the first time alone, as
    // it must remain the context's original bitmap for DeleteBitmap.
    if (dibSection)
        DeleteObject(dibSection);
    else
        oldBitmap = previous;
    dibSection = bitmap;
    dibBits = bits;
    return true;
}

// False means there was no bitmap, not that deleting it failed.
bool OpenGLRenderer::DeleteBitmap() {
    if (!dibSection)
        return false;
    // The original bitmap goes back first, which frees the DIB section for deletion.
    if (memoryDC && oldBitmap)
        SelectObject(memoryDC, oldBitmap);
    DeleteObject(dibSection);
    dibSection = nullptr;
    oldBitmap = nullptr;
    dibBits = nullptr;
    return true;
}

bool OpenGLRenderer::MakeCurrent() {
    if (windowContext)
        return g_GL.wglMakeCurrent(windowDC, windowContext) != FALSE;
    if (bitmapContext)
        return g_GL.wglMakeCurrent(memoryDC, bitmapContext) != FALSE;
    return false;
}

void OpenGLRenderer::DoneCurrent() {
    // Without a context the g_GL table may not be loaded, so nothing is called through it.
    if (windowContext || bitmapContext)
        g_GL.wglMakeCurrent(nullptr, nullptr);
}

bool OpenGLRenderer::ReadBack(uint8_t* image, int w, int h, int rowBytes) {
    if (!image || w <= 0 || h <= 0)
        return false;
    // Rows are rounded up to whole groups of 4 bytes: a width of 5 needs 15 bytes and gets 16.
    if (rowBytes <= 0)
        rowBytes = (w * 3 + 3) & ~3;
    if (bitmapContext && dibBits) {
        // The pixels are read straight from memory, so OpenGL and GDI must both have finished
        // drawing into them.
        g_GL.glFinish();
        GdiFlush();
        if (w > width || h > height)
            return false;
        for (int y = 0; y < h; ++y) {
            // Both images are bottom-up, so row y goes to row y. Source rows are width x 4 bytes
            // with no padding, and the fourth byte of each pixel is dropped.
            const uint8_t* source = (const uint8_t*)dibBits + (size_t)y * width * 4;
            uint8_t* target = image + (size_t)y * rowBytes;
            for (int x = 0; x < w; ++x, source += 4, target += 3) {
                target[0] = source[0];
                target[1] = source[1];
                target[2] = source[2];
            }
        }
        return true;
    }
    if (windowContext) {
        g_GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        g_GL.glPixelStorei(GL_PACK_ROW_LENGTH, rowBytes / 3);
        // Wine draws child windows without XComposite into a pixmap that
        // has no back buffer: the frame is then in the front one.
        GLint doubleBuffered = 0;
        g_GL.glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
        g_GL.glReadBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
        g_GL.glReadPixels(0, 0, w, h, GL_BGR_EXT, GL_UNSIGNED_BYTE, image);
        // Back to the default, so that later pixel reads in this context do not inherit this row
        // length.
        g_GL.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        return g_GL.glGetError() == GL_NO_ERROR;
    }
    return false;
}

bool OpenGLRenderer::CreateView(int w, int h, HWND window) {
    if (window && Create(w, h, window))
        return true;
    // A failed Create has released everything, so the offscreen attempt starts from nothing.
    return Create(w, h, nullptr);
}

// Works from the inside out: first the objects that live in the context, then the context, then
// the bitmap and device contexts. Handles are cleared on the way, so a repeated call finds nothing
// to free twice.
void OpenGLRenderer::Release() {
    if (windowContext || bitmapContext) {
        bool current = MakeCurrent();
        if (current) {
            // The scene's lists and textures live in this context.
            if (meshListCount)
                g_GL.glDeleteLists(meshLists, meshListCount);
            if (waterList)
                g_GL.glDeleteLists(waterList, 1);
            if (skyList)
                g_GL.glDeleteLists(skyList, 1);
            for (unsigned& texture : textures)
                if (texture)
                    g_GL.glDeleteTextures(1, &texture);
        }
        if (nurbs && g_GLU.gluDeleteNurbsRenderer)
            g_GLU.gluDeleteNurbsRenderer(nurbs);
        // Null when the fractal has no attractor parameters.
        AttractorParameters* b = TypeParameters<AttractorParameters>(owner);
        if (current && b != nullptr) {
            // The point display lives in this context: it goes with it.
            if (b->displayList)
                g_GL.glDeleteLists(b->displayList, 1);
            // Zeroed so that DeleteAttractorDisplay does not later delete a list of the same
            // number in another context.
            b->displayList = 0;
        }
        // The context is taken off this thread before it is deleted below.
        g_GL.wglMakeCurrent(nullptr, nullptr);
    }
    nurbs = nullptr;
    // The names are dropped even if the context could not be made current: they mean nothing
    // outside it.
    meshLists = waterList = skyList = 0;
    meshListCount = 0;
    for (int i = 0; i < 3; ++i) {
        textures[i] = 0;
        textureSizes[i][0] = textureSizes[i][1] = 0;
    }
    loadedTexture[0] = waterTexture[0] = skyTexture[0] = 0;
    rebuild[0] = rebuild[1] = rebuild[2] = 1;
    rebuildWater = rebuildSky = 1;
    // -1 is neither above (1) nor below (0) the water.
    observerSide = -1;
    rebuildPoints = 1;
    cloud.Free();
    free(vertices);
    free(normals);
    free(colours);
    vertices = normals = colours = nullptr;
    gridCapacity = 0;
    free(readBack);
    readBack = nullptr;
    data = nullptr;
    if (windowContext)
        g_GL.wglDeleteContext(windowContext);
    if (bitmapContext)
        g_GL.wglDeleteContext(bitmapContext);
    windowContext = bitmapContext = nullptr;
    // Must come before DeleteDC, because it selects the original bitmap back into memoryDC.
    DeleteBitmap();
    if (memoryDC)
        DeleteDC(memoryDC);
    memoryDC = nullptr;
    if (windowDC && formatWindow)
        ReleaseDC(formatWindow, windowDC);
    windowDC = nullptr;
}
