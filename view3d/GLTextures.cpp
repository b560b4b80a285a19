// The three textures of the OpenGL height field (terrain, water, sky). A
// texture is made when its slot is empty: from the fractal's own image or
// from an image file, its mipmaps built by GLU when glu32 has them, else
// here by halving a power-of-two copy.
#include "view3d/OpenGLRenderer.h"

#include <stdio.h>
#include <string.h>
#include <vector>

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "files/image/ImageRead.h"
#include "foundation/Messages.h"
#include "document/Parameters3D.h"

namespace {

int PowerOfTwoBelow(int n)
{
    int p = 1;
    while (p * 2 <= n && p < 2048)
        p *= 2;
    return p;
}

// Mipmaps of an RGB image (rows bottom-up, no padding) without GLU: a
// nearest-pixel copy of power-of-two size, then each level the box mean of
// the one before.
void BuildMipmaps(const uint8_t* rgb, int width, int height)
{
    int w = PowerOfTwoBelow(width), h = PowerOfTwoBelow(height);
    std::vector<uint8_t> level((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            memcpy(&level[((size_t)y * w + x) * 3], rgb + (((size_t)y * height / h) * width + (size_t)x * width / w) * 3,
                   3);
    g_GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int n = 0;; ++n) {
        g_GL.glTexImage2D(GL_TEXTURE_2D, n, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, level.data());
        if (w == 1 && h == 1)
            break;
        int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        std::vector<uint8_t> next((size_t)nw * nh * 3);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < 3; ++c) {
                    int x0 = x * w / nw, y0 = y * h / nh, x1 = w > 1 ? x0 + 1 : x0, y1 = h > 1 ? y0 + 1 : y0;
                    int sum = level[((size_t)y0 * w + x0) * 3 + c] + level[((size_t)y0 * w + x1) * 3 + c] +
                              level[((size_t)y1 * w + x0) * 3 + c] + level[((size_t)y1 * w + x1) * 3 + c];
                    next[((size_t)y * nw + x) * 3 + c] = (uint8_t)((sum + 2) / 4);
                }
        level.swap(next);
        w = nw;
        h = nh;
    }
}

// The fractal's shown 2D image as RGB rows, bottom-up.
bool FractalImageRgb(Fractal* f, std::vector<uint8_t>& rgb, int* width, int* height)
{
    const FractalTask* t = f->task;
    if (!t || !t->imageBits)
        return false;
    const int w = f->header->Width, h = f->header->Height, stride = f->GetImageStride();
    rgb.resize((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* out = &rgb[((size_t)y * w + x) * 3];
            if (f->header->DisplayDepth == 24) {
                const uint8_t* in = t->imageBits + ((size_t)y * stride + x) * 3;
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            } else {
                const RGBQUAD& q = t->dib.colors[t->imageBits[(size_t)y * stride + x]];
                out[0] = q.rgbRed;
                out[1] = q.rgbGreen;
                out[2] = q.rgbBlue;
            }
        }
    *width = w;
    *height = h;
    return true;
}

// A file image as RGB rows, bottom-up (the files give the top row first).
bool FileImageRgb(const char* name, std::vector<uint8_t>& rgb, int* width, int* height)
{
    unsigned char* pixels = ReadImageFile(name, width, height);
    if (!pixels || *width <= 0 || *height <= 0) {
        delete[] pixels;
        return false;
    }
    const size_t row = (size_t)*width * 3;
    rgb.resize(row * *height);
    for (int y = 0; y < *height; ++y)
        memcpy(&rgb[(size_t)y * row], pixels + (size_t)(*height - 1 - y) * row, row);
    delete[] pixels;
    return true;
}

}  // namespace

bool OpenGLRenderer::LoadTexture(Fractal* f, int slot)
{
    const Parameters3D& p = *f->params3D;
    if (textures[slot])
        g_GL.glDeleteTextures(1, &textures[slot]);
    textures[slot] = 0;
    textureSizes[slot][0] = textureSizes[slot][1] = 0;
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    const char* file = nullptr;
    bool read;
    if (slot == 0 && p.TextureSource == 1) {
        read = FractalImageRgb(f, rgb, &width, &height);
    } else {
        file = slot == 0 ? p.Texturename : slot == 1 ? p.WaterTexName : p.SkyTexName;
        read = file[0] && FileImageRgb(file, rgb, &width, &height);
    }
    g_GL.glGenTextures(1, &textures[slot]);
    g_GL.glBindTexture(GL_TEXTURE_2D, textures[slot]);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    g_GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    g_GL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (!read) {
        // An empty (white) texture: the surface keeps its own colours.
        const uint8_t white[3] = {255, 255, 255};
        BuildMipmaps(white, 1, 1);
        if (file && file[0]) {
            char text[600];
            snprintf(text, sizeof text, "Cannot read the texture image \"%s\"", file);
            PostThreadMessageText(f, text, nullptr, MSG_WARNING);
        }
        return false;
    }
    LoadGLU();
    g_GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!g_GLU.gluBuild2DMipmaps ||
        g_GLU.gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data()) != 0)
        BuildMipmaps(rgb.data(), width, height);
    textureSizes[slot][0] = width;
    textureSizes[slot][1] = height;
    return true;
}
