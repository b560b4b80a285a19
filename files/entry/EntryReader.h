// Reading a parameter entry back into a Fractal: the own form with its
// sections and nested layer fractals, the entries of older versions (old
// type numbers, turned into escape-time fractals with the shipped
// formulas), Fractint entries and the layered form of other programs'
// parameter files, also compressed.
#pragma once

#include "document/Layers.h"   // MAX_LAYERS, MAX_ENTRY_NESTING

class Fractal;

// Parses text (from anywhere before the name to the closing brace; joined
// in place where lines were continued) into fractal. folderName (64 bytes
// or null) receives FOLDER of a name "[FOLDER].NAME" when the fractal has
// no name yet; keepType keeps the fractal's type and renews only its
// block; mask goes to the base-key reader; versionOverride, when above 0,
// is the version assumed before a version= item. Returns fractal, or null
// when the text has no braces, names a type no table holds, its compressed
// body does not decode, it goes beyond MAX_LAYERS or MAX_ENTRY_NESTING,
// its compressed bodies (its own and its layer fractals' at every depth)
// inflate beyond MAX_INFLATED_BYTES in all, or one of its layer fractals
// would be refused so (a warning each; the fractal is left as it was, and
// no layer fractal is made). What its bodies hold that is not read as it
// stands is said, each body by its place: NUL bytes in compressed text
// (read as blanks), compressed text that lost its "::" (read all the
// same), text that is no item (a token without '=' that is neither a
// lone brace, a section header nor "reset"; passed by), a heading that
// names no section of the own form (passed by with the items after it, up
// to the next section) and an item of the view's decimals whose text is
// no number (left out). *readWithErrors
// (when given) tells whether there was any: the text read is not the
// file's.
Fractal* ReadParameterEntry(Fractal* fractal, char* text, char* folderName, bool keepType, int mask,
                            double versionOverride, bool* readWithErrors = nullptr);
// The fractals reading the entry at text makes (joined in place where
// lines were continued): one, and one per "layer:" section at any depth,
// compressed bodies inflated (up to the first the reader would refuse);
// 0 when the text has no braces. Counted by tokens alone, without making
// any.
int FractalsOfEntry(char* text);
// The type number of the entry at text as its items name it (joined in
// place), without parsing it: -1 for a Fractint entry, FT_LAYERED for the
// layered forms, -2 without braces or for a type no table holds.
int EntryTypeOfText(char* text);
// Reads the entry over the fractal without renewing anything: its type,
// block, palette and 3D settings stay, and the entry's items and sections
// replace only what they name (a transformation section adds one, maps
// replace the maps). For presets, which hold only some sections. Returns
// fractal, or null as ReadParameterEntry.
Fractal* ApplyEntryOver(Fractal* fractal, char* text, int mask);
