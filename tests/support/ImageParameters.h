// Image parameters of formulas under test: a one-grey picture file written
// by the program's PNG encoder, the stored parameter that names it, as a
// fractal's formula slot keeps it, and what the texture cache records of
// it (the texture uses of a fractal, whether the file is loaded).
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>

#include <string>
#include <vector>

#include "calc/Textures.h"
#include "compiler/FormulaSymbol.h"
#include "files/image/ImageWrite.h"
#include "foundation/Buffers.h"
#include "foundation/List.h"
#include "foundation/Thread.h"

// Writes a width x height picture of one grey level to the temporary
// folder under name (again over an earlier one); its path.
inline std::string WriteGreyImage(const char* name, int width, int height, unsigned char level)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + name;
    std::vector<unsigned char> pixels((size_t)width * height * 3, level);
    std::vector<unsigned char*> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(pixels.data() + (size_t)y * width * 3);
    EXPECT_TRUE(WritePngFile(rows.data(), width, height, 3, path.c_str(), nullptr, nullptr, false)) << path;
    return path;
}

// Appends the stored value of "parameter array name[2] of double", an array
// the size of its image, naming the image file at path.
inline FormulaSymbol* AddImageParameter(NodeList* parameters, const char* name, const std::string& path)
{
    FormulaSymbol* s = new FormulaSymbol();
    s->SetName(name);
    s->symbolClass = SYM_PARAMETER;
    s->dataType = DT_ARRAY;
    s->precision = DT_REAL;   // the element type
    s->elementPrecision = PREC_DOUBLE;
    s->value[0] = 2;
    s->enumList = new GrowBuffer((int)path.size() + 1);
    memcpy(s->enumList->GetData(), path.c_str(), path.size() + 1);
    parameters->Append(s);
    return s;
}

// The texture uses recorded for owner, over every texture.
inline int TextureUsesOf(const Fractal* owner)
{
    int count = 0;
    g_TexturesLock.Lock();
    for (ListNode* t = g_Textures.GetHead(); t; t = t->next)
        for (ListNode* u = static_cast<Texture*>(t)->users.GetHead(); u; u = u->next)
            count += static_cast<TextureUser*>(u)->owner == owner;
    g_TexturesLock.Unlock();
    return count;
}

// Whether the cache holds a texture of the file at path.
inline bool TextureLoaded(const std::string& path)
{
    bool loaded = false;
    g_TexturesLock.Lock();
    for (ListNode* t = g_Textures.GetHead(); t; t = t->next)
        loaded |= _stricmp(static_cast<Texture*>(t)->fileName, path.c_str()) == 0;
    g_TexturesLock.Unlock();
    return loaded;
}
