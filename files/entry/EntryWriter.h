// Turning a Fractal into the text of a parameter entry, and the two save
// commands that put entries into parameter files. Every producer of entry
// text (files, undo, clipboard, images, render jobs, presets, layers) goes
// through WriteParameterEntry.
#pragma once

#include <stdio.h>

#include <string>

class Fractal;
class FractalFolder;
class TextWriter;

// Writes fractal's entry into stream; without a stream it opens path and
// fileName joined by '\' (or whichever of the two is given) with mode "a"
// (append) or "w", and the entry then always has its braces, and three
// line breaks follow an appended one. withInfo asks for the info items,
// mask selects the parts (-1 everything), presetType is a nonzero preset
// kind for presets, withBraces asks for the name line, version= and "}".
// Sets the header's save time. The file is replaced whole (OpenReplacement):
// one that cannot be written is left as it was. A fractal (or a layer's
// fractal) whose type has no name to store in Type= is refused: false,
// nothing written, and the Messages window names it, since its entry
// would read back as another type or not at all.
bool WriteParameterEntry(FILE* stream, Fractal* fractal, const char* path, const char* fileName, bool append,
                         bool withInfo, int mask, int presetType, bool withBraces);

// The name as its entry's name line holds it: the characters that would
// open, close or quote the entry or start a comment ("{", "}", a double
// quote, ";") become "(", ")", an apostrophe and ",", control characters
// blanks; "No name" for a name without any other character.
std::string EntryNameForFile(const char* name);

// Every layer of a layered fractal, in list order, with its fractal.
void WriteLayers(TextWriter& writer, Fractal* layered);

// The fractal's comment lines, tags replaced by the values of now.
void WriteCommentLines(Fractal* fractal, TextWriter& writer);

// The entry text as WriteParameterEntry makes it (no file involved); null
// when it refuses the fractal.
char* MakeParameterText(Fractal* fractal, bool withInfo, int mask, bool withBraces);

// File > Save Fractal: adds fractal to the parameter file at path
// (already chosen), asking about odd files and an existing entry of the
// same name. True when the entry was written; the fractal is then marked
// saved. A file that cannot be read or written is told once, in the error
// box "Error while writing to file ..." (the user is at the program, and
// a line in the message window may be rolled up out of sight).
bool SaveFractalToParameterFile(Fractal* fractal, const char* path);

// File > Save Folder: writes every fractal of folder (layer fractals
// inside their layered fractal) into a new parameter file at path. True
// when written; a fractal WriteParameterEntry refuses leaves the file as
// it was. A file not written is told in the error box, as above; so is
// the file the folder was read from when it read with errors, which is
// never written over.
bool SaveFolderAsParameterFile(FractalFolder* folder, const char* path);
// The same save for a caller without a user at the screen (a tool): a
// file not written is said once in the message window, with why.
bool WriteFolderToParameterFile(FractalFolder* folder, const char* path);
// True, after saying so in the error box, when path is the file the
// folder was read from with errors (its partly read file, parameters or
// an animation's): a save of the folder there would lose what the reading
// left out.
bool RefusesToWriteOverPartlyReadFile(const FractalFolder* folder, const char* path);

// A new parameter file written one fractal at a time, as the folder save
// writes it: each entry with its info items and braces, followed by three
// line breaks, into the replacement beside path, which takes path's place
// only at Finish. So a caller may read, write and drop one entry after
// another and still leave path as it was when anything fails.
class ParameterFileWriter {
public:
    // Opens the replacement, asking about a write-protected file; a
    // failure is said in the message window and leaves IsOpen false.
    explicit ParameterFileWriter(const char* path);
    ~ParameterFileWriter();  // an unfinished file is dropped
    bool IsOpen() const { return file != nullptr; }
    // False when the writer refuses the fractal (or after an earlier
    // refusal): Finish then keeps path as it was.
    bool Add(Fractal* fractal);
    // With keep, and when every Add succeeded, path is replaced (a failure
    // is said in the message window); otherwise the new file is dropped.
    // True when path was replaced.
    bool Finish(bool keep);

private:
    ParameterFileWriter(const ParameterFileWriter&) = delete;
    ParameterFileWriter& operator=(const ParameterFileWriter&) = delete;
    std::string path;
    FILE* file = nullptr;
    bool written = true;
};
