// What an image file is, for the load commands: the extension decides
// ("PNG", or "JPG", "JPE", "JIF", "JPEG" in any case), and files named
// otherwise are sniffed for the PNG signature; a file named PNG that lacks
// it is refused. The commands that load parameter files ask the content
// alone, so that an image chosen under any name is never read as text.
#pragma once

enum ImageKind { IMAGE_KIND_UNKNOWN = 0, IMAGE_KIND_PNG = 1, IMAGE_KIND_JPEG = 2 };

// The kind the name gives: the text after the last '.' when that part, dot
// included, has at most 5 characters.
ImageKind ImageKindOfName(const char* path);
// True when the file's first 8 bytes are the PNG signature (a file that
// cannot be read is no PNG).
bool HasPngSignature(const char* path);
// The kind to read the file as: a name of kind PNG must carry the
// signature (else IMAGE_KIND_UNKNOWN: refuse it), other names are PNG when
// they carry it and JPEG otherwise.
ImageKind ImageKindOfFile(const char* path);
// The kind the file's first bytes give: the PNG signature, or the JPEG
// start-of-image marker followed by another marker; anything else (and a
// file that cannot be read) is IMAGE_KIND_UNKNOWN. Neither can begin a
// text file.
ImageKind ImageKindOfContent(const char* path);
