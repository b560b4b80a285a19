// The OpenGL context a fractal task owns: on the fractal window or offscreen
// on a memory device context with a 32-bit DIB section (Wine draws a 24-bit
// DIB with red and blue swapped), the read-back into the 24-bit image, and
// the attractor's preview point cloud with its bounding box and sphere.
// opengl32.dll is loaded at run time; its entry points live in g_GL.
#pragma once
#include <windows.h>
#include <GL/gl.h>
#include <stdint.h>
#include "document/FractalTask.h"

class Fractal;

// The OpenGL 1.1 entry points the views use, loaded from opengl32.dll.
#define SPIRALIX_GL_FUNCTIONS(X) \
    X(void, glClearColor, (GLclampf, GLclampf, GLclampf, GLclampf)) \
    X(void, glClear, (GLbitfield)) \
    X(void, glHint, (GLenum, GLenum)) \
    X(void, glViewport, (GLint, GLint, GLsizei, GLsizei)) \
    X(void, glEnable, (GLenum)) \
    X(void, glDisable, (GLenum)) \
    X(GLboolean, glIsEnabled, (GLenum)) \
    X(void, glFogi, (GLenum, GLint)) \
    X(void, glFogf, (GLenum, GLfloat)) \
    X(void, glFogfv, (GLenum, const GLfloat*)) \
    X(void, glLightfv, (GLenum, GLenum, const GLfloat*)) \
    X(void, glLightModelfv, (GLenum, const GLfloat*)) \
    X(void, glLightModeli, (GLenum, GLint)) \
    X(void, glColorMaterial, (GLenum, GLenum)) \
    X(GLuint, glGenLists, (GLsizei)) \
    X(GLboolean, glIsList, (GLuint)) \
    X(void, glNewList, (GLuint, GLenum)) \
    X(void, glEndList, (void)) \
    X(void, glCallList, (GLuint)) \
    X(void, glDeleteLists, (GLuint, GLsizei)) \
    X(void, glDepthFunc, (GLenum)) \
    X(void, glPointSize, (GLfloat)) \
    X(void, glPolygonMode, (GLenum, GLenum)) \
    X(void, glShadeModel, (GLenum)) \
    X(void, glEnableClientState, (GLenum)) \
    X(void, glDisableClientState, (GLenum)) \
    X(void, glVertexPointer, (GLint, GLenum, GLsizei, const GLvoid*)) \
    X(void, glColorPointer, (GLint, GLenum, GLsizei, const GLvoid*)) \
    X(void, glNormalPointer, (GLenum, GLsizei, const GLvoid*)) \
    X(void, glDrawArrays, (GLenum, GLint, GLsizei)) \
    X(void, glFlush, (void)) \
    X(void, glFinish, (void)) \
    X(void, glMatrixMode, (GLenum)) \
    X(void, glLoadIdentity, (void)) \
    X(void, glLoadMatrixd, (const GLdouble*)) \
    X(void, glFrustum, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble)) \
    X(void, glBegin, (GLenum)) \
    X(void, glEnd, (void)) \
    X(void, glVertex3f, (GLfloat, GLfloat, GLfloat)) \
    X(void, glColor3f, (GLfloat, GLfloat, GLfloat)) \
    X(void, glPixelStorei, (GLenum, GLint)) \
    X(void, glReadBuffer, (GLenum)) \
    X(void, glReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*)) \
    X(GLenum, glGetError, (void)) \
    X(void, glMaterialfv, (GLenum, GLenum, const GLfloat*)) \
    X(void, glMaterialf, (GLenum, GLenum, GLfloat)) \
    X(void, glNormal3f, (GLfloat, GLfloat, GLfloat)) \
    X(void, glColor4f, (GLfloat, GLfloat, GLfloat, GLfloat)) \
    X(void, glTexCoord2f, (GLfloat, GLfloat)) \
    X(void, glGenTextures, (GLsizei, GLuint*)) \
    X(void, glBindTexture, (GLenum, GLuint)) \
    X(void, glDeleteTextures, (GLsizei, const GLuint*)) \
    X(void, glTexParameteri, (GLenum, GLenum, GLint)) \
    X(void, glTexEnvi, (GLenum, GLenum, GLint)) \
    X(void, glTexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*)) \
    X(void, glLineWidth, (GLfloat)) \
    X(void, glRotated, (GLdouble, GLdouble, GLdouble, GLdouble)) \
    X(void, glTranslated, (GLdouble, GLdouble, GLdouble)) \
    X(void, glPushMatrix, (void)) \
    X(void, glPopMatrix, (void)) \
    X(void, glMultMatrixd, (const GLdouble*)) \
    X(void, glGetDoublev, (GLenum, GLdouble*)) \
    X(void, glGetIntegerv, (GLenum, GLint*)) \
    X(void, glGetLightfv, (GLenum, GLenum, GLfloat*)) \
    X(void, glGetFloatv, (GLenum, GLfloat*)) \
    X(void, glBlendFunc, (GLenum, GLenum)) \
    X(void, glDepthMask, (GLboolean)) \
    X(void, glScissor, (GLint, GLint, GLsizei, GLsizei)) \
    X(void, glLightModeliv, (GLenum, const GLint*)) \
    X(BOOL, wglSwapBuffers, (HDC)) \
    X(HGLRC, wglCreateContext, (HDC)) \
    X(BOOL, wglDeleteContext, (HGLRC)) \
    X(BOOL, wglMakeCurrent, (HDC, HGLRC)) \
    X(HGLRC, wglGetCurrentContext, (void))

struct GLFunctions {
#define SPIRALIX_GL_POINTER(result, name, arguments) result(WINAPI* name) arguments;
    SPIRALIX_GL_FUNCTIONS(SPIRALIX_GL_POINTER)
#undef SPIRALIX_GL_POINTER
};
extern GLFunctions g_GL;

// The GLU entry points the views use when glu32.dll has them (Wine's has no
// NURBS renderer: gluNewNurbsRenderer answers null there). Each may be null.
#define SPIRALIX_GLU_FUNCTIONS(X) \
    X(GLint, gluBuild2DMipmaps, (GLenum, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)) \
    X(void*, gluNewNurbsRenderer, (void)) \
    X(void, gluDeleteNurbsRenderer, (void*)) \
    X(void, gluNurbsProperty, (void*, GLenum, GLfloat)) \
    X(void, gluBeginSurface, (void*)) \
    X(void, gluEndSurface, (void*)) \
    X(void, gluNurbsSurface, (void*, GLint, GLfloat*, GLint, GLfloat*, GLint, GLint, GLfloat*, GLint, GLint, GLenum)) \
    X(void, gluDeleteQuadric, (void*))

struct GLUFunctions {
#define SPIRALIX_GLU_POINTER(result, name, arguments) result(WINAPI* name) arguments;
    SPIRALIX_GLU_FUNCTIONS(SPIRALIX_GLU_POINTER)
#undef SPIRALIX_GLU_POINTER
};
extern GLUFunctions g_GLU;
// Loads glu32.dll once (when present) and fills g_GLU with what it has.
void LoadGLU();
// Loads opengl32.dll once (it stays loaded) and fills g_GL; false when the
// library or one of the entry points is missing.
bool LoadOpenGL();
// Deletes an attractor's point display (its display list and quadric).
// The list lives in the context that made it: while none is current it is
// left to that context, whose teardown deletes it with the renderer.
void DeleteAttractorDisplay(unsigned int displayList, void* quadric);

// The attractor's preview points (Part of the renderer so they survive
// between calculations): vertices (x, y, -z), colours and a third array of
// the same size, n x 3 floats each, with the measured bounds.
struct PreviewCloud {
    float* vertices = nullptr;
    float* colours = nullptr;
    float* normals = nullptr;
    int count = 0;
    double boxMin[3] = {0, 0, 0};
    double boxMax[3] = {0, 0, 0};
    double sphereCentre[3] = {0, 0, 0};   // a world point (the z negation undone)
    double sphereRadius = 0;
    // Frees and re-allocates the arrays for n points when n differs or
    // they are missing; false (nothing allocated, count 0) on failure.
    bool Allocate(int n);
    void Free();
};

// The index of the first pixel format from start on (start <= 2000) with
// RGBA, the main plane and at least 16 depth bits and, for kind 1 (window),
// 16 colour bits, OpenGL, window drawing and double buffering, or for kind 2
// (bitmap) 24 colour bits, OpenGL, GDI and bitmap drawing. 0 when none.
int ChooseGLPixelFormat(HDC deviceContext, int kind, int start);

class OpenGLRenderer : public RendererLink {
public:
    explicit OpenGLRenderer(Fractal* owner);
    virtual ~OpenGLRenderer();   // Release
    OpenGLRenderer(const OpenGLRenderer&) = delete;
    OpenGLRenderer& operator=(const OpenGLRenderer&) = delete;

    // Builds the context on window, or offscreen (memory context and DIB
    // section) when window is null. Releases any earlier context first;
    // false (everything released) on failure. A window's pixel format is
    // set once: a second Create on it keeps the one it has.
    bool Create(int width, int height, HWND window);
    // Stores the size and (re)creates the DIB section when createBitmap,
    // else deletes it; sets the read-back header to the padded width
    // ((width + 4) & ~3) and, except for attractors, allocates the zeroed
    // read-back buffer. False on failure.
    bool Resize(int width, int height, bool createBitmap);
    // Frees every GL and GDI resource; the rebuild flags are set again.
    void Release();
    // A 32-bit bottom-up DIB section of width x height selected into the
    // memory context, replacing an older one.
    bool CreateBitmap(int width, int height);
    bool DeleteBitmap();

    // Makes the context current on this thread (false without one) and
    // takes it back.
    bool MakeCurrent();
    void DoneCurrent();
    // After a frame: width x height pixels into a 24-bit bottom-up image,
    // blue, green, red, rows rowBytes apart (0: padded to 4 bytes); from
    // the DIB section offscreen, from the back buffer on a window.
    bool ReadBack(uint8_t* image24, int width, int height, int rowBytes = 0);

    // The task's view: offscreen when window is null, else on the window,
    // falling back to offscreen when the window gives no context.
    bool CreateView(int width, int height, HWND window) override;
    void ReleaseView() override { Release(); }
    // The attractor's measured object (the sphere its shadow cameras frame)
    // and its shadow maps; the preview's points stay to be gathered again.
    void TakeCalculated(const RendererLink& other) override;
    // Loads texture slot 0 (terrain: the fractal's own image for
    // TextureSource 1, the file Texturename for 2), 1 (water) or 2 (sky)
    // into a new texture object with mipmaps. A file that cannot be read
    // leaves an empty texture and a message; false then. The context must
    // be current.
    bool LoadTexture(Fractal* fractal, int slot);
    // The device context the frames draw through (the memory context
    // offscreen), null without a context.
    HDC FrameDC() const { return bitmapContext ? memoryDC : windowContext ? windowDC : nullptr; }

    Fractal* owner;
    HWND formatWindow = nullptr;     // the window whose pixel format is set
    HDC windowDC = nullptr;
    HDC memoryDC = nullptr;
    HGLRC windowContext = nullptr;
    HGLRC bitmapContext = nullptr;
    HBITMAP dibSection = nullptr;
    HBITMAP oldBitmap = nullptr;
    void* dibBits = nullptr;         // 32-bit pixels of the DIB section
    int width = 0, height = 0;
    uint8_t* readBack = nullptr;     // 24-bit rows of the padded width
    BITMAPINFOHEADER readBackHeader;
    uint8_t rebuildPoints = 1;       // the preview must gather its points again
    uint8_t drawingAllowed = 1;
    // The image holds the attractor's preview frame: the accumulation leaves
    // it standing until its first composition replaces it.
    uint8_t previewInImage = 0;
    PreviewCloud cloud;

    // ----- The height-field scene (GLScene.cpp and its neighbours)
    uint8_t rebuildWater = 1, rebuildSky = 1;
    volatile uint8_t frameDone = 0;
    uint8_t readBackRequest = 0;     // the next window frame is read back
    int observerSide = -1;           // 1 above, 0 below the water level the mesh was built for
    void* nurbs = nullptr;           // GLU's NURBS renderer, null when glu32 has none
    unsigned meshLists = 0;          // first of meshListCount display lists
    int meshListCount = 0;
    unsigned waterList = 0, skyList = 0;
    // Grid points of the mesh: vertices and normals (3 floats), colours
    // (4 floats), for gridCapacity points.
    float* vertices = nullptr;
    float* normals = nullptr;
    float* colours = nullptr;
    int gridCapacity = 0;
    char waterTexture[512] = "";
    char skyTexture[512] = "";
    unsigned textures[3] = {0, 0, 0};   // terrain, water, sky
    int textureSizes[3][2] = {};        // width, height of each loaded texture (0 when empty)

    // The attractor's shadow maps, one float map per light that casts
    // shadows (unallocated otherwise), sized by the task's TB_SHADOW_MAPS
    // row; they live with the task like the preview's sphere they frame.
    Array2D shadowMaps[8];
};
