// The text between the braces of an IFS or L-system entry made ready for
// reading line by line: comments out, control characters blanked, upper
// case, line ends (LF, CR LF or a lone CR) as line feeds, runs of them
// collapsed and none at either end.
#pragma once
#include <stdio.h>
#include <string.h>
#include <string>

class NodeList;
class UniqueNameSet;

std::string PrepareFormulaBody(const char* body, size_t length);

// Calls read(line) for every line of the prepared body.
template <class ReadLine>
void ForEachFormulaLine(const char* body, ReadLine read)
{
    std::string text = PrepareFormulaBody(body, strlen(body));
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        read(text.substr(start, end - start).c_str());
        start = end + 1;
    }
}

// The first '{' of text and the first '}' after it, both outside ';'
// comments (comments never hold structure); false when there is no pair.
bool FindFormulaEntryBraces(const char* text, const char** open, const char** close);

// The name (ListNode::NODE_NAME_SIZE bytes) and the text between the
// braces of the entry text starts with, braces and name found outside
// comments; false for an entry named COMMENT or one without its name or
// braces.
bool SplitFormulaEntry(const char* text, char* name, std::string* body);

// The path of a formula file: directory + "\" + fileName, or whichever of
// the two is given; empty when neither is.
std::string FormulaFilePath(const char* directory, const char* fileName);

// Reads each braced entry of the formula file directory\fileName with
// readEntry (true when the entry made a formula; *empty then says what the
// formula lacks to draw anything, or stays empty), showing "Loading file
// NAME" and the share read as the progress; stops when the worker is
// cancelled. logLine starts the log line that names the file, kind ("IFS",
// "L-system") its warnings: a file that gives no formula, an entry without
// its closing brace and a formula that draws nothing are named with the
// reason. The entries get unique names among those of list and of each
// other through names, which knows the list's names when readEntry is
// first called. The number of formulas read; 0 when the file cannot be
// read. The file is noted as read in part (NoteFileReading) when an entry
// gave no formula, a statement was refused or the reading stopped short,
// so that Save All does not write the lists over it.
int LoadFormulaFile(const char* directory, const char* fileName, const char* logLine, const char* kind,
                    const NodeList& list,
                    bool (*readEntry)(const char* text, UniqueNameSet* names, std::string* empty));

// Where a formula writer writes: file when given, else a new file that
// replaces directory\fileName when FinishFormulaOutput succeeds (text mode;
// OpenReplacement); null when neither works. FinishFormulaOutput leaves a
// given file open and is true for it.
FILE* OpenFormulaOutput(const char* directory, const char* fileName, FILE* file);
bool FinishFormulaOutput(FILE* out, const char* directory, const char* fileName, FILE* file);
