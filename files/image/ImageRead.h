// The plain image readers used by textures, interface images and the 3D
// views: a PNG or JPEG file becomes a buffer of width x height pixels of
// red, green, blue (top row first, no row padding), whatever the file's
// colour type. PNG and JPEG give the same byte order, so a caller never
// needs to know which file it read.
#pragma once

// The folder that texture names without a drive are taken from (the
// "TexturePath" setting); empty means the current folder.
extern char g_TexturePath[260];

// Why a read gave no picture (or, for a JPEG, only part of one), with the
// words a message gives for it.
#define IMAGE_READ_ERRORS(X)                                                     \
    X(IMAGE_READ, "the picture was read")                                        \
    X(IMAGE_NO_NAME, "no file is named")                                         \
    X(IMAGE_NAME_TOO_LONG, "its name is too long for a path")                    \
    X(IMAGE_MISSING, "there is no such file")                                    \
    X(IMAGE_FOLDER, "it is a folder, not a file")                                \
    X(IMAGE_UNOPENED, "the file cannot be opened")                               \
    X(IMAGE_EMPTY, "the file is empty")                                          \
    X(IMAGE_NOT_PNG, "the file is not a PNG picture")                            \
    X(IMAGE_NOT_JPEG, "the file is not a JPEG picture")                          \
    X(IMAGE_CUT, "the file ends before its picture does")                        \
    X(IMAGE_DAMAGED, "the picture's data is damaged")                            \
    X(IMAGE_TOO_LARGE, "the picture is larger than can be read")                 \
    X(IMAGE_NO_MEMORY, "there is not enough memory for the picture")            \
    X(IMAGE_STOPPED, "its reading was stopped")
#define IMAGE_READ_ERROR_CODE(code, text) code,
enum ImageReadError { IMAGE_READ_ERRORS(IMAGE_READ_ERROR_CODE) IMAGE_READ_ERROR_COUNT };
#undef IMAGE_READ_ERROR_CODE
// The words for an error ("there is no such file").
const char* ImageReadErrorText(int error);

// Reads name: a name of more than two characters beginning with a letter
// and a colon is used as it is, any other name is taken in g_TexturePath.
// ".png" in any case reads PNG, everything else JPEG. Width and height are
// set to 0 first. The buffer is the caller's (free with delete[]); null on
// any failure and for an empty name, and when the reading thread's stop
// question (ThreadAsksToStop) says so between two rows. A path that does
// not fit is never cut to another file's name: it is refused. With why,
// the reason is written there (IMAGE_READ when the picture was read whole).
unsigned char* ReadImageFile(const char* name, int* width, int* height, ImageReadError* why = nullptr);
// PNG: palettes and low bit depths are expanded, 16-bit samples cut to 8
// bits, grey goes into all three channels; pixels with alpha 0 become white,
// the others keep their colour. Null on any failure.
unsigned char* ReadPngFile(const char* path, int* width, int* height, ImageReadError* why = nullptr);
// JPEG, decoded to RGB; the height is the number of scanlines read. Null
// on any failure. A file that ends early or holds damaged data gives what
// could be decoded (the rest grey) with why set to IMAGE_CUT or
// IMAGE_DAMAGED.
unsigned char* ReadJpegFile(const char* path, int* width, int* height, ImageReadError* why = nullptr);
