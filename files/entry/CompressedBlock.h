// Compressed parameter entries: the body after "::" is base64 text whose
// six-bit groups are packed little-endian, holding four bytes and then a
// zlib stream of the entry's body. Other programs' layered files come so;
// the program itself writes only a layered fractal that is a layer of
// another one this way, since its own "layer:" sections written plainly
// would read back as the outer fractal's.
#pragma once

#include <string>

// The most text a compressed body may inflate to, and an entry's bodies
// (its own and its layer fractals') in all. Real entries are a few
// kilobytes; a small stream that inflates beyond this is refused, so a
// hostile file cannot take the program's memory or minutes of its time.
enum { MAX_INFLATED_BYTES = 8 * 1024 * 1024 };

// The decoded body followed by CR LF "}" as a new heap text (free()), or
// null when the text is not well-formed, the stream does not inflate or
// it inflates beyond MAX_INFLATED_BYTES (*tooLarge set then, when given).
// text is what follows the entry's opening brace. budget, when given, is
// what the whole entry may still inflate: a lower limit than
// MAX_INFLATED_BYTES, lessened by what this body inflated. NUL bytes of
// the inflated text are blanks in it, *nulBytes (when given) their count:
// read as a C string, the first would end the body there.
char* DecodeCompressedBlock(const char* text, bool* tooLarge = nullptr, size_t* budget = nullptr,
                            size_t* nulBytes = nullptr);
// Whether text (what follows an entry's opening brace) is a compressed
// body that has lost its "::": up to the closing brace nothing but sextet
// lines, padded only at their end, whose bytes after the first four open a
// zlib stream. No body of items looks so: each item holds an '=' between
// its key and its value.
bool HoldsUnmarkedBlock(const char* text);
// Decodes the sextet text into out (room for length * 3 / 4 + 1 bytes),
// NUL-terminated; returns the byte count, or -1 for a length that is not a
// multiple of 4 or a character outside the alphabet.
int DecodeBase64(const char* text, unsigned char* out);
// Inflates a zlib stream into a new heap text ending in CR LF "}" (free()),
// or null on a zlib error or beyond MAX_INFLATED_BYTES or *budget
// (*tooLarge set); *budget loses what it inflated. NUL bytes become blanks,
// counted in *nulBytes.
char* InflateText(const unsigned char* data, int length, bool* tooLarge = nullptr, size_t* budget = nullptr,
                  size_t* nulBytes = nullptr);
// The body text (an entry's inside, without braces) as the text of a
// compressed body: "::", then the sextets of four bytes (the text's length,
// little-endian) and its zlib stream, in lines of at most 64 characters,
// each after a line break and two blanks. No line starts with "reset" in
// any case, which a scan of the entry's type would take for Fractint's
// key. Empty when zlib fails.
std::string EncodeCompressedBlock(const std::string& text);
