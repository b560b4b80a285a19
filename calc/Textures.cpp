// The texture cache with the copy of a texture into a formula's array.
// Every walk of g_Textures holds g_TexturesLock; filling reads a texture
// without it, since a texture with a user is never deleted.
#include "calc/Textures.h"

#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaSymbol.h"
#include "foundation/Buffers.h"
#include "files/image/ImageRead.h"
#include "calc/task/Reports.h"
#include "foundation/Thread.h"

namespace {


enum { ARRAY_HEADER_BYTES = 64, ARRAY_HEADER_MAX_DIMENSIONS = 13 };
static_assert((int)SYMBOL_MAX_DIMENSIONS <= (int)ARRAY_HEADER_MAX_DIMENSIONS, "array sizes fit the block header");

class TexturesLocked {
public:
    TexturesLocked() { g_TexturesLock.Lock(); }
    ~TexturesLocked() { g_TexturesLock.Unlock(); }
};

// The image parameters reported since their fractal's calculation began.
struct ImageReport {
    Fractal* owner;
    const void* key;
    std::string parameter;
};
std::vector<ImageReport> g_ImageReports;   // under g_TexturesLock

// True the first time since ForgetImageReports(owner) that this parameter
// of the formula of key asks: every worker's block fills it again.
bool FirstImageReport(Fractal* owner, const void* key, const char* parameter)
{
    TexturesLocked locked;
    for (const ImageReport& r : g_ImageReports)
        if (r.owner == owner && r.key == key && r.parameter == parameter)
            return false;
    g_ImageReports.push_back(ImageReport{owner, key, parameter});
    return true;
}

void* ArrayBlockAt(uint8_t* dataBlock, const FormulaSymbol* array)
{
    void* block;
    memcpy(&block, dataBlock + array->dataOffset, sizeof block);
    return block;
}

// Width in bytes of one component slot of an element type at a precision.
int ComponentWidth(int elementType, int precision)
{
    if (elementType == DT_COLOR || elementType == DT_INT || elementType == DT_BOOL) return 4;
    return precision == PREC_EXTENDED ? 16 : precision == PREC_DOUBLE ? 8 : 4;
}

// One component: written as a float, then widened in place, so 80-bit and
// double elements hold the float's value as the compiled code expects.
void StoreComponent(uint8_t* slot, float value, int elementType, int precision)
{
    if (elementType == DT_COLOR || precision == PREC_FLOAT) {
        memcpy(slot, &value, 4);
    } else if (precision == PREC_DOUBLE) {
        double d = value;
        memcpy(slot, &d, 8);
    } else {
        long double e = value;
        memcpy(slot, &e, 10);
    }
}

}  // namespace

Texture::Texture(const char* name)
    : pixels(nullptr), width(0), height(0), readError(IMAGE_NO_NAME), blackPixel(true)
{
    fileName[0] = 0;
    if (name && name[0] && strlen(name) >= sizeof fileName) {
        readError = IMAGE_NAME_TOO_LONG;
    } else if (name && name[0]) {
        strcpy(fileName, name);
        ImageReadError why = IMAGE_READ;
        pixels = ReadImageFile(fileName, &width, &height, &why);
        readError = why;
        if (pixels && width > 0 && height > 0) {
            blackPixel = false;
            return;
        }
        delete[] pixels;
        if (readError == IMAGE_READ)
            readError = IMAGE_DAMAGED;
        // A read the thread's stop cut short is no picture of the file: it
        // is never found under its name, and the next use reads the file.
        if (readError == IMAGE_STOPPED)
            fileName[0] = 0;
    }
    // One black pixel (with room to spare for readers of a few pixels).
    pixels = new uint8_t[100]();
    width = height = 1;
}

Texture::~Texture()
{
    delete[] pixels;
    users.DeleteAllNodes();
}

namespace {

// Adds the user to the texture; the caller holds g_TexturesLock.
Texture* AddTextureUser(Texture* texture, Fractal* owner, int slot, const void* key)
{
    TextureUser* user = new TextureUser;
    user->owner = owner;
    user->slot = slot;
    user->key = key;
    texture->users.Append(user);
    return texture;
}

// The loaded texture of that name; the caller holds g_TexturesLock.
Texture* LoadedTexture(const char* name)
{
    for (ListNode* n = g_Textures.GetHead(); n; n = n->next)
        if (_stricmp(static_cast<Texture*>(n)->fileName, name) == 0) return static_cast<Texture*>(n);
    return nullptr;
}

}  // namespace

Texture* AcquireTexture(const char* name, Fractal* owner, int slot, const void* key)
{
    // A name too long for the texture's field is never matched: it gets a
    // texture of its own, as an unnamed one does.
    bool named = name && name[0] && strlen(name) < TEXTURE_NAME_SIZE;
    if (named) {
        TexturesLocked locked;
        if (Texture* loaded = LoadedTexture(name)) return AddTextureUser(loaded, owner, slot, key);
    }
    // Read without the lock: a picture of many megapixels takes seconds,
    // and a thread that wants another texture, or has a stop to answer,
    // must not wait for it. Of two reads of one file at once the first
    // one kept serves both.
    Texture* read = new Texture(name);
    TexturesLocked locked;
    Texture* texture = read->fileName[0] ? LoadedTexture(read->fileName) : nullptr;
    if (texture) {
        delete read;
    } else {
        texture = read;
        g_Textures.Append(texture);
    }
    return AddTextureUser(texture, owner, slot, key);
}

namespace {

// Removes and deletes every user of every texture that matches.
template <class Matches>
void RemoveUsers(Matches matches)
{
    TexturesLocked locked;
    for (ListNode* n = g_Textures.GetHead(); n; n = n->next) {
        NodeList& users = static_cast<Texture*>(n)->users;
        for (ListNode* u = users.GetHead(); u;) {
            ListNode* next = u->next;
            TextureUser* user = static_cast<TextureUser*>(u);
            if (matches(*user)) {
                users.Remove(user);
                delete user;
            }
            u = next;
        }
    }
}

}  // namespace

void ReleaseTextureUser(Fractal* owner, int slot, const void* key)
{
    RemoveUsers([&](const TextureUser& user) { return user.owner == owner && user.slot == slot && user.key == key; });
}

void PurgeUnusedTextures()
{
    TexturesLocked locked;
    for (ListNode* n = g_Textures.GetHead(); n;) {
        ListNode* next = n->next;
        Texture* texture = static_cast<Texture*>(n);
        if (texture->users.IsEmpty()) {
            g_Textures.Remove(texture);
            delete texture;
        }
        n = next;
    }
}

void ReleaseFractalTextures(Fractal* fractal)
{
    RemoveUsers([&](const TextureUser& user) { return user.owner == fractal; });
    PurgeUnusedTextures();
    ForgetImageReports(fractal);
}

void ForgetImageReports(Fractal* fractal)
{
    TexturesLocked locked;
    for (size_t k = g_ImageReports.size(); k-- > 0;)
        if (g_ImageReports[k].owner == fractal)
            g_ImageReports.erase(g_ImageReports.begin() + (long)k);
}

// ---------------------------------------------------------------------------
// Arrays

int AllocateParameterArray(uint8_t* dataBlock, const FormulaSymbol* array)
{
    int d = (int)array->value[0];
    if (d < 1 || d > SYMBOL_MAX_DIMENSIONS || array->dataOffset < 0) return 1;
    double n = 1;
    for (int k = 0; k < d; ++k) n *= array->dimensions[k] > 0 ? array->dimensions[k] : 0;
    double bytes = ArrayElementSize(array) * n + ARRAY_HEADER_BYTES;
    if (bytes >= 2147483648.0) return 1;
    void* block = AllocateParameterArray(array);
    if (!block) return 1;
    // The compiler's allocation falls back to a block without elements.
    const int32_t* header = static_cast<const int32_t*>(block);
    if (n > 0 && header[3] == 0) {
        VirtualFree(block, 0, MEM_RELEASE);
        return 1;
    }
    memcpy(dataBlock + array->dataOffset, &block, sizeof block);
    return 0;
}

int FillTextureParameter(FormulaSymbol* array, uint8_t* dataBlock, const Texture* texture)
{
    if (array->dataType == DT_ARRAY) {
        array->value[0] = 2;
        array->dimensions[0] = texture->width;
        array->dimensions[1] = texture->height;
        if (AllocateParameterArray(dataBlock, array)) return 1;
    } else if (!ArrayBlockAt(dataBlock, array) && AllocateParameterArray(dataBlock, array)) {
        return 1;
    }
    uint8_t* block = static_cast<uint8_t*>(ArrayBlockAt(dataBlock, array));
    const int32_t* header = reinterpret_cast<const int32_t*>(block);
    int elementType = array->precision, precision = array->elementPrecision;
    int components;
    switch (elementType) {
    case DT_COMPLEX: components = 2; break;
    case DT_REAL: case DT_INT: case DT_BOOL: components = 1; break;
    case DT_QUATERNION: case DT_COLOR: components = 4; break;
    default: return 0;
    }
    int dims = header[2];
    int W = dims >= 1 ? header[3 + dims - 1] : 0;
    int H = dims >= 2 ? header[3 + dims - 2] : 1;
    int elementSize = header[1];
    int width = ComponentWidth(elementType, precision);
    int w = texture->width, h = texture->height;
    for (int y = 0; y < H; ++y) {
        // An array of many megapixels takes long: a stop of the filling
        // thread leaves it filled in part, for a calculation that ends.
        if (ThreadAsksToStop()) return 0;
        for (int x = 0; x < W; ++x) {
            uint8_t* element = block + ARRAY_HEADER_BYTES + (size_t)(x + y * W) * elementSize;
            float c[4] = {0, 0, 0, 0};
            bool pixel = x < w && y < h;
            if (pixel) {
                const uint8_t* p = texture->pixels + ((size_t)y * w + x) * 3;
                uint8_t brightest = p[0] > p[1] ? p[0] : p[1];
                if (p[2] > brightest) brightest = p[2];
                switch (elementType) {
                case DT_REAL: c[0] = brightest / 255.0f; break;
                case DT_INT: case DT_BOOL: break;
                default:
                    c[0] = p[0] / 255.0f, c[1] = p[1] / 255.0f, c[2] = p[2] / 255.0f, c[3] = 1.0f;
                    break;
                }
                if (elementType == DT_INT || elementType == DT_BOOL) {
                    int32_t bit = brightest >> 7;
                    memcpy(element, &bit, 4);
                    continue;
                }
            }
            if (elementType == DT_INT || elementType == DT_BOOL) {
                memset(element, 0, 4);
                continue;
            }
            for (int k = 0; k < components; ++k) {
                memset(element + k * width, 0, width);
                StoreComponent(element + k * width, c[k], elementType, precision);
            }
        }
    }
    return 0;
}

int FillImageParameter(FormulaSymbol* parameter, uint8_t* dataBlock, Fractal* owner, int slot,
                       const FormulaHolder* holder)
{
    const char* fileName = parameter->enumList ? static_cast<const char*>(parameter->enumList->GetData()) : nullptr;
    Texture* texture = AcquireTexture(fileName, owner, slot, holder);
    // An image parameter left without a file is no failure to read one,
    // nor is a read the calculation's stop cut short.
    const int error = texture->readError;
    if (error != IMAGE_READ && error != IMAGE_NO_NAME && error != IMAGE_STOPPED &&
        FirstImageReport(owner, holder, parameter->name))
        ReportUnreadableImage(owner, holder, parameter->name, fileName, texture->readError, texture->blackPixel);
    return FillTextureParameter(parameter, dataBlock, texture);
}
