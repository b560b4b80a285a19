// Loading a PNG or JPEG with its embedded parameter entry: the picture
// goes into one of two prepared image fractals (one for a normal window,
// one for a fixed-size window with scroll bars, chosen by the image size
// against the screen), and the entry becomes an ordinary fractal linked to
// the image fractal. Runs on the file worker; reports through
// WorkerErrorCode, WorkerText and WorkerProgress (files/image/ImageWrite.h).
#pragma once

#include <string>
#include <vector>

class Fractal;
class FractalFolder;

// The image-fractal pair of one load. The reader clears the member it does
// not use; the caller keeps the other one and deletes the cleared one.
struct ImageFractalPair {
    Fractal* normal = nullptr;
    Fractal* fixedSize = nullptr;
};

// Two FT_IMAGE fractals of 24 bits per pixel named name (cut to 63
// characters); the fixed-size one has the scroll-bar mode. No tasks yet.
void MakeImageFractalPair(const char* name, ImageFractalPair* pair);

// Reads path into the chosen fractal of pair (its task is sized to the
// image; a fractal without task gets a windowless one) and links the
// embedded entry. Codes: 1 cannot open, 2 PNG read error, 3 PNG structures,
// 4 no memory for the image, 5 JPEG error. False on failure or cancel.
bool LoadPngWithParameters(const char* path, ImageFractalPair* pair);
bool LoadJpegWithParameters(const char* path, ImageFractalPair* pair);

// Reads the entries of an embedded text into a new folder named after the
// image (left unmodified: nothing in it differs from the image yet),
// listed unparsed as a parameter file's are, and links the image fractal
// with the first layered entry (told by its type) or else with the first
// one; only the linked entry is parsed (and those the reader refused
// before it). Null when the text holds no entry.
// At most MAX_ENTRIES_PER_FILE entries are read, as from a parameter file;
// entries left unread (too many, or one without its closing brace) are
// named in a posted message.
FractalFolder* LinkEmbeddedEntries(Fractal* image, const char* imagePath, const char* text, int length);

// What an image carries of a parameter entry: the text of its "Parameter"
// chunks (PNG) or of its entry comments without their marks (JPEG), and
// what was found but cannot be read, in the words the load posts.
struct EmbeddedEntryText {
    std::string text;
    bool found = false;
    std::vector<std::string> notes;
    std::string error;  // why the image could not be read
};
// The entry text of the PNG or JPEG at path (told by its content), read as
// the image load reads it, without decoding the picture's colours. False
// when the file is no such image (error empty) or cannot be read as one.
bool ReadEmbeddedEntryText(const char* path, EmbeddedEntryText* out);
