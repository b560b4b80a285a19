// Putting an entry into a parameter file on disk: the check of an existing
// file before an entry is added (odd bytes, broken structure, an entry of
// the same name), and the writing itself, replacing exactly one entry or
// appending, through a temporary file so that a failed write never leaves
// the file cut short.
#pragma once

#include <string>

// Result bits of CheckParameterFile.
enum {
    PF_NOT_TEXT = 1,       // bytes outside text
    PF_BROKEN = 2,         // not in the entry format
    PF_NAME_EXISTS = 4,    // an entry of the wanted name: *start, *end
    PF_MISSING = 8,        // the file cannot be read (returned alone)
};

// Examines the file at path; *start and *end receive the offsets of the
// first entry named entryName (from its name to its closing brace) when
// bit PF_NAME_EXISTS is set. Braces and ';' inside quoted values belong to
// the value.
int CheckParameterFile(const char* path, const char* entryName, int* start, int* end);
// The same over text already read.
int CheckParameterText(const std::string& text, const char* entryName, int* start, int* end);

// How PlaceEntryInFile adds the entry.
enum EntryPlacement {
    EP_CREATE,   // a new file: a line break and the entry
    EP_APPEND,   // at the end: a line break and the entry
    EP_REPLACE,  // the text from start to end (inclusive) becomes the entry
};
// Writes the file anew with entryText placed as asked. The new text goes
// to a temporary file beside it, which then replaces the file; ask is the
// write-protection question of MakeFileWritable. False when the file could
// not be read or written; the file is then as it was, and the message
// window says why (once).
bool PlaceEntryInFile(const char* path, const std::string& entryText, EntryPlacement placement, int start, int end,
                      int ask);

// One entry of a parameter text: from the end of the previous one (from)
// to its closing brace, found as the reader finds them (outside ';'
// comments and quoted values). False when no complete entry follows.
struct EntryRange {
    int begin;   // where the entry's text starts (the previous end)
    int open;    // its '{'
    int close;   // its '}'
};
bool NextEntryRange(const char* text, int from, EntryRange* range);

// The most entries one parameter file gives: far beyond any real
// collection, low enough that reading them all stays within memory.
enum { MAX_ENTRIES_PER_FILE = 10000 };

// How a walk over the entries of a text ended.
struct EntryWalk {
    int count = 0;          // entries handed to the visitor
    bool unclosed = false;  // an entry without its closing brace follows
    int unclosedFrom = -1;  // ... where its text starts
    int unclosedOpen = -1;  // ... its '{'
    bool tooMany = false;   // more than MAX_ENTRIES_PER_FILE entries
    // The first text after an entry's closing brace that belongs to no
    // entry (-1: none), and the entry it follows.
    int strayAt = -1;
    EntryRange strayAfter = {-1, -1, -1};
};
// The '{' at or after from that no '}' closes, or -1.
int OpenBraceWithoutClose(const char* text, int from);
// Where the name line of the entry whose '{' stands at open begins (not
// before from): the entry's name is the last line above its brace that is
// not blank, or what stands before the brace on its line.
int EntryNameLineStart(const char* text, int from, int open);
// The first character at or after from that belongs to no entry: neither
// a blank nor in a ';' comment, and before the line that names the entry
// whose '{' stands at open (-1: up to the end of the text). -1 when there
// is none. A '}' taken for the end of an entry (a value "}") leaves the
// rest of that entry such text.
int TextOutsideEntries(const char* text, int from, int open);
// Notes in walk the text after the entry last that belongs to no entry,
// up to the entry whose '{' stands at open (-1: the end of the text).
void NoteTextOutsideEntries(EntryWalk& walk, const char* text, const EntryRange& last, int open);
// Calls visit(range) for each complete entry of text in order, at most
// MAX_ENTRIES_PER_FILE times; visit returns false to stop early.
template <class Visit>
EntryWalk WalkEntries(const char* text, Visit visit)
{
    EntryWalk walk;
    EntryRange range, last = {-1, -1, -1};
    int from = 0;
    for (; NextEntryRange(text, from, &range); from = range.close + 1) {
        if (walk.count == MAX_ENTRIES_PER_FILE) {
            walk.tooMany = true;
            return walk;
        }
        if (walk.count > 0)
            NoteTextOutsideEntries(walk, text, last, range.open);
        walk.count++;
        last = range;
        if (!visit(range))
            return walk;
    }
    walk.unclosedFrom = from;
    walk.unclosedOpen = OpenBraceWithoutClose(text, from);
    walk.unclosed = walk.unclosedOpen >= 0;
    if (walk.count > 0)
        NoteTextOutsideEntries(walk, text, last, walk.unclosedOpen);
    return walk;
}
// What a walk could not read, as one line naming the file (and the entry
// without its brace, or the entry that text belonging to no entry
// follows, with the text's first words); empty when it read everything.
// Any of these is a read error: a file that holds one is not written over
// with what was read of it.
std::string EntryWalkProblem(const EntryWalk& walk, const char* text, const char* fileName);

// The whole content of a file (binary), false when it cannot be read.
bool ReadWholeFile(const char* path, std::string& text);
// Drops the UTF-8 byte-order mark that Windows editors start a text with
// (a byte from 0x80 up is text to the tokenizer); false when it has none.
bool DropByteOrderMark(std::string& text);
