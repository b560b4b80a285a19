// The load commands' rule for the kind of an image file.
#include "files/image/ImageKind.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include <png.h>

ImageKind ImageKindOfName(const char* path)
{
    const char* dot = strrchr(path, '.');
    if (!dot || strlen(dot) > 5)
        return IMAGE_KIND_UNKNOWN;
    std::string extension;
    for (const char* p = dot + 1; *p; p++)
        extension += (char)toupper((unsigned char)*p);
    if (extension == "PNG")
        return IMAGE_KIND_PNG;
    if (extension == "JPG" || extension == "JPE" || extension == "JIF" || extension == "JPEG")
        return IMAGE_KIND_JPEG;
    return IMAGE_KIND_UNKNOWN;
}

bool HasPngSignature(const char* path)
{
    unsigned char signature[8];
    FILE* file = fopen(path, "rb");
    bool png = file && fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
    if (file)
        fclose(file);
    return png;
}

ImageKind ImageKindOfFile(const char* path)
{
    ImageKind kind = ImageKindOfName(path);
    if (kind == IMAGE_KIND_JPEG)
        return kind;
    bool png = HasPngSignature(path);
    if (kind == IMAGE_KIND_PNG)
        return png ? IMAGE_KIND_PNG : IMAGE_KIND_UNKNOWN;
    return png ? IMAGE_KIND_PNG : IMAGE_KIND_JPEG;
}
