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
    // The length counts the dot, so ".jpeg" with 5 passes and ".jpegs" with 6 is unknown.
    if (!dot || strlen(dot) > 5)
        return IMAGE_KIND_UNKNOWN;
    std::string extension;
    // The cast keeps bytes above 127 from reaching toupper as negative values.
    for (const char* p = dot + 1; *p; p++)
        extension += (char)toupper((unsigned char)*p);
    if (extension == "PNG")
        return IMAGE_KIND_PNG;
    if (extension == "JPG" || extension == "JPE" || extension == "JIF" || extension == "JPEG")
        return IMAGE_KIND_JPEG;
    return IMAGE_KIND_UNKNOWN;
}

namespace {

// The first bytes of path; fewer when the file is shorter or unreadable.
size_t FileHead(const char* path, unsigned char* head, size_t size)
{
    // Binary mode matters: text mode on Windows would turn the signature's CR LF into LF.
    FILE* file = fopen(path, "rb");
    if (!file)
        return 0;
    size_t got = fread(head, 1, size, file);
    fclose(file);
    return got;
}

}  // namespace

bool HasPngSignature(const char* path)
{
    unsigned char signature[8];
    // The count is tested first, since a shorter file leaves the rest of the array unset.
    return FileHead(path, signature, 8) == 8 && png_sig_cmp(signature, 0, 8) == 0;
}

ImageKind ImageKindOfContent(const char* path)
{
    unsigned char head[8];
    size_t got = FileHead(path, head, sizeof head);
    if (got == 8 && png_sig_cmp(head, 0, 8) == 0)
        return IMAGE_KIND_PNG;
    // Three bytes are enough here, so a file too short for the PNG test can still be JPEG.
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return IMAGE_KIND_JPEG;
    return IMAGE_KIND_UNKNOWN;
}

ImageKind ImageKindOfFile(const char* path)
{
    ImageKind kind = ImageKindOfName(path);
    // A JPEG name settles the kind without opening the file.
    if (kind == IMAGE_KIND_JPEG)
        return kind;
    bool png = HasPngSignature(path);
    if (kind == IMAGE_KIND_PNG)
        return png ? IMAGE_KIND_PNG : IMAGE_KIND_UNKNOWN;
    // Only names of unknown kind get here; an unreadable file also counts as JPEG.
    return png ? IMAGE_KIND_PNG : IMAGE_KIND_JPEG;
}
