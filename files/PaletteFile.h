// Palette and gradient files: Fractint maps (plain, or with knot marks),
// the program's own gradient text and UltraFractal gradients (".ugr") are
// read into the sorted list of loaded palettes (g_Palettes); a palette that
// duplicates a loaded one is reported and left out. One palette is written
// back as gradient text. The loaders run on worker threads too.
#pragma once

#include <stdio.h>

#include <string>

class Palette;

// Loads one palette file (directory\fileName, or whichever is given);
// names ending in ".ugr" (any case) go to LoadGradientFile. A file that
// cannot be opened, is empty or whose first line is no colour is skipped
// with a warning naming it and the reason; a later line that is no colour
// ends the colours with a warning. False after such a warning, and after
// an item refused (a knot beyond its channel, a name no row takes): the
// file is then noted as read in part (NoteFileReading), and no save
// writes a palette over it.
bool LoadPaletteFile(const char* directory, const char* fileName);
// Loads every entry of an UltraFractal gradient file. A file that cannot
// be opened, is empty, holds no entry or an entry without its closing
// brace is named with the reason; false then.
bool LoadGradientFile(const char* directory, const char* fileName);
// One ".ugr" entry (text from its '{' to its '}', length characters) read
// through the entry's gradient: section into a palette named name, added
// unless it is a duplicate.
void ReadGradientEntry(const char* name, const char* text, int length);
// Gradient text from position on (key=value items after the "version"
// line) into palette; no rebuild.
void ReadGradientKeys(const std::string& text, size_t position, Palette* palette);

// The first loaded palette that duplicates palette: of the same name
// (without case) with every channel's sum over the 256 colours within 1500,
// or of another name with the first 252 colours equal. Null when none.
Palette* FindDuplicatePalette(const Palette* palette);
// A palette just read: reported as "Duplicate palette: %s loaded as %s"
// when FindDuplicatePalette finds one, else a copy (offset included, each
// channel's first knot selected) goes into g_Palettes in name order under
// a unique name. The copy, or null for a duplicate.
Palette* AddLoadedPalette(const Palette& palette);

// Writes palette as gradient text: "version=4.0", then the switches and
// the knots, two blanks before every item, CR LF line ends, no line break
// after the last item. False when the file cannot be opened (a write-
// protected file is asked about first).
bool SavePaletteFile(const Palette* palette, const char* directory, const char* fileName);
