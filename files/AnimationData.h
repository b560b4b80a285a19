// The animation-data file: an animation's settings as one block
// ("AnimDataSpecification { ... }") followed by one parameter entry
// per key, each named "$N$name" so that keys of equal names stay apart.
// Layer keys are not written: their layered key's entry carries them.
#pragma once


class Animation;
class FractalFolder;

// Writes the settings block as the whole file. False when there is no
// animation or the file was not replaced (OpenReplacement).
bool WriteAnimDataFile(const Animation* animation, const char* path);
// The block, then every key's entry; the keys keep their names. The file
// is replaced whole or left as it was; false when it was not replaced.
bool SaveAnimationDataFile(Animation* animation, const char* path);

// Reads one settings block at the start of text (blanks skipped):
// 1 when it begins with "AnimDataSpecification" (any case) and "{", after
// resetting the animation and applying the items up to "}"; 0 otherwise,
// nothing changed.
int ReadAnimDataSpecification(Animation* animation, const char* text);

// The most keys one animation-data file gives. Every key is a whole
// fractal of about 215 kB however short its entry, so a file of a few
// thousand short keys would take all of a 32-bit program's memory.
enum { MAX_ANIMATION_KEYS = 1000 };

// Reads the file directory\fileName (or the one part given) into the
// animation folder: the settings, then every key entry (entries the
// reader refuses are dropped). A file of more than MAX_ANIMATION_KEYS
// blocks after its settings is refused whole with a message, before any
// key is read. Stops between blocks when WorkerCancelState is set.
// Returns the number of keys read.
int LoadAnimDataFile(const char* directory, const char* fileName, FractalFolder* folder);

