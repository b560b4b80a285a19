// The animation-data file: an animation's settings as one block
// ("AnimDataSpecification { ... }") followed by one parameter entry
// per key, each named "$N$name" so that keys of equal names stay apart.
// Layer keys are not written: their layered key's entry carries them.
#pragma once

#include <string>
#include <vector>

class Animation;
class FractalFolder;

// The extension the program's Save gives an animation's file (the reader
// takes a file of any name).
#define ANIMATION_FILE_EXTENSION "anim"

// Writes the settings block as the whole file. False when there is no
// animation or the file was not replaced (OpenReplacement).
bool WriteAnimDataFile(const Animation* animation, const char* path);
// The block, then every key's entry; the keys keep their names. The file
// is replaced whole or left as it was; false when it was not replaced. An
// animation of more than MAX_ANIMATION_FRACTALS fractals is not written
// (the reader would refuse it), said in Messages.
bool SaveAnimationDataFile(Animation* animation, const char* path);

// Reads one settings block at the start of text (blanks skipped):
// 1 when it begins with "AnimDataSpecification" (any case) and "{", after
// resetting the animation and applying the items up to "}"; 0 otherwise,
// nothing changed. A quoted value runs to its closing quote (or its line's
// end), any other value is one word. What is not read as the block holds
// it goes to problems (when given), a line each that follows the block's
// name: text that is no item, a quote its line does not close, a double
// quote inside a text (read as an apostrophe), a text longer than its
// field (cut).
int ReadAnimDataSpecification(Animation* animation, const char* text, std::vector<std::string>* problems = nullptr);

// Reads the file directory\fileName (or the one part given) into the
// animation folder: the settings, then every key entry, found as the
// parameter-file reader finds its entries (a quote left open ends with its
// line). A file whose keys would make more than MAX_ANIMATION_FRACTALS
// fractals (document/Animation.h) is refused whole with a message, before
// any key is read. What is not read is said in the message window and
// makes the file the folder's partly read file, which no save writes over:
// a key the entry reader refuses (dropped), NUL bytes (read as blanks, in
// the file or a key's compressed text), a key without its closing brace,
// text outside the keys, blocks before the settings block or none, a
// settings block without its closing brace (it ends before the first
// key's name) and what the settings reader could not take as it stands.
// Stops between blocks when WorkerCancelState is set. Returns the number
// of keys read.
int LoadAnimDataFile(const char* directory, const char* fileName, FractalFolder* folder);

