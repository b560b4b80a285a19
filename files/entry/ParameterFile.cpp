// The structure check walks the bytes as a small state machine: between
// entries, in a name, after a name, in a body. Quotes and ';' comments are
// honoured in bodies so a quoted '}' does not end one early (a quote left
// open ends with its line, as for the reader), and only the
// first entry of the wanted name is reported, so a replacement never
// swallows the entries between two of the same name.
#include "files/entry/ParameterFile.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "files/entry/EntryHead.h"
#include "foundation/EntryTokens.h"
#include "formulas/FormulaEdit.h"
#include "foundation/FileUtil.h"

bool ReadWholeFile(const char* path, std::string& text)
{
    FILE* f = fopen(path, "rb");
    if (f == NULL)
        return false;
    text.clear();
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool DropByteOrderMark(std::string& text)
{
    if (text.compare(0, 3, "\xEF\xBB\xBF") != 0)
        return false;
    text.erase(0, 3);
    return true;
}

namespace {

bool IsTextByte(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c >= 0x20;
}

bool HasOddBytes(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsTextByte((unsigned char)text[i]))
        i++;
    if (i == text.size())
        return false;
    if (text[i] != 0)
        return true;
    // Trailing NUL padding is tolerated; anything after it is not.
    for (; i < text.size(); i++)
        if (text[i] != 0)
            return true;
    return false;
}

std::string TrimmedName(const std::string& text, size_t from, size_t to)
{
    std::string name = text.substr(from, to - from);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

}  // namespace

int CheckParameterText(const std::string& text, const char* entryName, int* start, int* end)
{
    enum State { BETWEEN, NAME, AFTER_NAME, BODY } state = BETWEEN;
    int flags = HasOddBytes(text) ? PF_NOT_TEXT : 0;
    bool broken = false;
    bool found = false;     // the wanted entry's name was seen
    bool finished = false;  // ... and its closing brace
    bool matching = false;  // the current entry has the wanted name
    bool quoted = false;
    bool comment = false;
    size_t nameStart = 0;
    int lineBreaks = 0;
    // The text ends at its first NUL (padding after it was judged above).
    size_t length = strnlen(text.c_str(), text.size());
    for (size_t i = 0; i <= length && !broken; i++) {
        unsigned char c = i < length ? (unsigned char)text[i] : 0;
        switch (state) {
        case BETWEEN:
            if (c == ';') {
                while (i + 1 < length && text[i + 1] != '\n')
                    i++;
            } else if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
            } else if (c == '{') {
                matching = false;
                state = BODY;
            } else if (c > 0x20) {
                nameStart = i;
                state = NAME;
            } else if (c != 0 || i < length) {
                broken = true;
            }
            break;
        case NAME:
            if (c >= 0x20 && c != '(' && c != '{')
                break;
            if (c == '(' || c == '{' || c == '\t' || c == '\n' || c == '\r') {
                matching = !found && strcasecmp(TrimmedName(text, nameStart, i).c_str(), entryName) == 0;
                if (matching) {
                    found = true;
                    if (start)
                        *start = (int)nameStart;
                }
                state = AFTER_NAME;
                lineBreaks = 0;
                i--;  // look at it again
            } else {
                broken = true;
            }
            break;
        case AFTER_NAME:
            // One line break may stand between a name and its brace; a
            // second one (an empty line) breaks the format.
            if (c == '\t' || c == ' ') {
            } else if (c == '(') {
                while (i < length && text[i] != ')')
                    i++;
            } else if (c == '{') {
                quoted = false;
                comment = false;
                state = BODY;
            } else if ((c == '\n' || c == '\r') && ++lineBreaks <= 1) {
            } else {
                broken = true;
            }
            break;
        case BODY:
            if (comment) {
                if (c == '\n' || c == '\r')
                    comment = false;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (quoted) {
                // A quote left open ends with its line (as the reader has it).
                if ((c == '\n' || c == '\r') && !IsContinuedLineBreak(text.c_str(), text.c_str() + i))
                    quoted = false;
            } else if (c == ';') {
                comment = true;
            } else if (c == '}') {
                if (matching && !finished) {
                    finished = true;
                    if (end)
                        *end = (int)i;
                }
                matching = false;
                state = BETWEEN;
            }
            break;
        }
    }
    if (broken || state != BETWEEN)
        flags |= PF_BROKEN;
    if (finished)
        flags |= PF_NAME_EXISTS;
    return flags;
}

int CheckParameterFile(const char* path, const char* entryName, int* start, int* end)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return PF_MISSING;
    // Text mode: the file's CR LF pairs are one line feed to the offsets.
    std::string crlfFree;
    crlfFree.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            crlfFree += text[i];
    return CheckParameterText(crlfFree, entryName, start, end);
}

bool PlaceEntryInFile(const char* path, const std::string& entryText, EntryPlacement placement, int start, int end,
                      int ask)
{
    std::string old;
    if (placement != EP_CREATE) {
        if (!ReadWholeFile(path, old)) {
            ReportFailedSave(path, "The file could not be read");
            return false;
        }
        // Offsets are those of the text as read in text mode.
        std::string plain;
        for (size_t i = 0; i < old.size(); i++)
            if (!(old[i] == '\r' && i + 1 < old.size() && old[i + 1] == '\n'))
                plain += old[i];
        old.swap(plain);
    }
    std::string text;
    if (placement == EP_REPLACE) {
        if (start < 0 || end < start || (size_t)end >= old.size()) {
            ReportFailedSave(path, "The file changed while it was saved");
            return false;
        }
        text = old.substr(0, start) + entryText + old.substr(end + 1);
    } else {
        text = old + "\n" + entryText;
    }
    FILE* f = OpenWritableFile(path, "w", ask);  // text mode: CR LF on disk
    if (f == NULL)
        return false;
    return FinishReplacement(f, path, fwrite(text.data(), 1, text.size(), f) == text.size());
}

bool NextEntryRange(const char* text, int from, EntryRange* range)
{
    const char* open = FindUncommentedUnquoted(text + from, '{');
    if (open == NULL)
        return false;
    const char* close = FindUncommentedUnquoted(open + 1, '}');
    if (close == NULL)
        return false;
    range->begin = from;
    range->open = (int)(open - text);
    range->close = (int)(close - text);
    return true;
}

int OpenBraceWithoutClose(const char* text, int from)
{
    const char* open = FindUncommentedUnquoted(text + from, '{');
    return open ? (int)(open - text) : -1;
}

int EntryNameLineStart(const char* text, int from, int open)
{
    int last = open - 1;
    while (last >= from && (unsigned char)text[last] <= ' ')
        last--;
    int start = last;
    while (start > from && (unsigned char)text[start - 1] >= ' ')
        start--;
    return start;
}

int TextOutsideEntries(const char* text, int from, int open)
{
    // Text above the entry's name line is outside every entry.
    int end = open >= 0 ? EntryNameLineStart(text, from, open) : from + (int)strlen(text + from);
    for (int i = from; i < end; i++) {
        if (text[i] == ';') {
            while (i + 1 < end && text[i + 1] != '\n' && text[i + 1] != '\r')
                i++;
        } else if ((unsigned char)text[i] > ' ') {
            return i;
        }
    }
    return -1;
}

void NoteTextOutsideEntries(EntryWalk& walk, const char* text, const EntryRange& last, int open)
{
    if (walk.strayAt >= 0)
        return;
    walk.strayAt = TextOutsideEntries(text, last.close + 1, open);
    if (walk.strayAt >= 0)
        walk.strayAfter = last;
}

std::string EntryWalkProblem(const EntryWalk& walk, const char* text, const char* fileName)
{
    char line[400];
    if (walk.tooMany) {
        snprintf(line, sizeof line, "The file %s holds more than %d entries: the rest is not read.", fileName,
                 (int)MAX_ENTRIES_PER_FILE);
        return line;
    }
    if (walk.unclosed) {
        std::string name = EntryNameBeforeBrace(text + walk.unclosedFrom, walk.unclosedOpen - walk.unclosedFrom, nullptr);
        snprintf(line, sizeof line, "The entry %s of file %s has no closing brace: it is not read.", name.c_str(),
                 fileName);
        return line;
    }
    if (walk.strayAt >= 0) {
        const EntryRange& entry = walk.strayAfter;
        std::string name = EntryNameBeforeBrace(text + entry.begin, entry.open - entry.begin, nullptr);
        // Named by its first words: the rest of its line, at most 40
        // characters.
        std::string words(text + walk.strayAt, strcspn(text + walk.strayAt, "\r\n"));
        while (!words.empty() && (unsigned char)words.back() <= ' ')
            words.pop_back();
        if (words.size() > 40)
            words = words.substr(0, 40) + "...";
        return "The file " + std::string(fileName) + " holds text after the entry " + name +
               " that belongs to no entry (\"" + words + "\"): it is not read.";
    }
    return std::string();
}
