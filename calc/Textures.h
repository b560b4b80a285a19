// The texture cache: image files of image parameters, loaded once and
// shared by every fractal under g_TexturesLock, and their copy into the
// array parameters of a formula's value block.
#pragma once
#include <stdint.h>
#include "foundation/List.h"

class Fractal;
class FormulaSymbol;
class FormulaHolder;

enum { TEXTURE_NAME_SIZE = 512 };

// A user of a texture: which fractal, formula slot (0 transformation, 1
// iteration, 2 outside, 3 inside colouring) and formula holder.
class TextureUser : public ListNode {
public:
    TextureUser() : owner(nullptr), slot(-1), key(nullptr) {}
    Fractal* owner;
    int slot;
    const void* key;
};

// A loaded image: width x height pixels of red, green, blue bytes, top row
// first, as the plain image readers give them whatever the file's format.
class Texture : public ListNode {
public:
    // Loads the file (a name without a drive is taken in the texture
    // folder); a missing, unreadable or over-long name gives one black
    // pixel, and readError says why.
    explicit Texture(const char* fileName);
    virtual ~Texture();

    char fileName[TEXTURE_NAME_SIZE];
    uint8_t* pixels;
    int width, height;
    NodeList users;     // TextureUser
    int readError;      // ImageReadError: IMAGE_READ when the file was read whole
    bool blackPixel;    // the one black pixel stands in for the file
};

// The texture of that file name (case ignored), loaded when new, with a
// user {owner, slot, key} added. Without a name (or with one longer than a
// texture keeps) a fresh unnamed black texture each time, and so for a
// read the calling thread's stop cut short (ThreadAsksToStop). The file is
// read without g_TexturesLock.
Texture* AcquireTexture(const char* fileName, Fractal* owner, int slot, const void* key);
// Removes every user of every texture matching owner, slot and key.
void ReleaseTextureUser(Fractal* owner, int slot, const void* key);
// Deletes every texture without users.
void PurgeUnusedTextures();
// Drops every texture use of a fractal's formulas, whatever its type, slot
// or formula, and deletes the textures nobody uses any more: the end of its
// task, after which an image is read again from its file when next used.
void ReleaseFractalTextures(Fractal* fractal);

// Allocates the value block of an array symbol (header and zeroed
// elements) and stores its address at the symbol's slot of dataBlock.
// 0 done; 1 when it would reach 2^31 bytes, has no or more than the
// header's dimensions, or the memory cannot be had.
int AllocateParameterArray(uint8_t* dataBlock, const FormulaSymbol* array);
// Fills an array symbol's elements from a texture (an image-sized array is
// first sized to the texture and allocated). 0 done, also for element types
// without an image form and when the thread's stop ended the filling
// between two rows; 1 when the array cannot be allocated.
int FillTextureParameter(FormulaSymbol* array, uint8_t* dataBlock, const Texture* texture);
// Fills an image parameter from the texture of the image file its enumList
// names, recording owner, slot and the holder of the parameter's formula as
// a user of the texture (the key its ReleaseTextureUser gives):
// FillTextureParameter's answer. A named file that could not be read (or
// only in part) is reported for owner once per calculation
// (ReportUnreadableImage), however many blocks the parameter fills.
int FillImageParameter(FormulaSymbol* parameter, uint8_t* dataBlock, Fractal* owner, int slot,
                       const FormulaHolder* holder);
// A new calculation of the fractal begins: an image its formulas cannot
// read is reported again.
void ForgetImageReports(Fractal* fractal);
