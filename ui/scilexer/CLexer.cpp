// The C-like lexer as a plain pass over the whole text: formula files are
// short enough that restyling everything after a change costs nothing one
// can see, and a single pass never leaves stale states behind an edit.
#include "CLexer.h"

#include <ctype.h>
#include <string.h>

#include "EditorText.h"
#include "SciMessages.h"

namespace {

// Splits C-like text into tokens, giving each character a style byte, then works out a fold level
// per line from those bytes. StyleCText has to run before FoldCText, which counts a brace only
// when it carries the operator style and so passes over braces in strings and comments. The lists
// filled by LexerWords::Set decide which identifiers are styled as keywords. Apart from those
// lists nothing is kept between calls.
bool IsWordChar(unsigned char c)
{
    return c < 0x80 && (isalnum(c) || c == '_' || c == '.');
}

// A dot may continue a word but not start one: "a.b" is one word, while ".5" is left to the number
// branch.
bool IsWordStart(unsigned char c)
{
    return c < 0x80 && (isalpha(c) || c == '_');
}

bool IsOperator(unsigned char c)
{
    // strchr also finds the terminating zero of its string, so a zero byte must be ruled out first
    // or it would pass for an operator.
    return c != 0 && strchr("%^&*()-+=|{}[]:;<>,/?!.~", c) != NULL;
}

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool IsComment(int style)
{
    return style == SCE_C_COMMENT || style == SCE_C_COMMENTDOC;
}

}  // namespace

void LexerWords::Set(int index, const char* list)
{
    if (index < 0 || index >= 9)
        return;
    // A new list replaces the old one; a NULL list just empties the set.
    sets[index].clear();
    std::string word;
    // The terminating zero is handled inside the loop so that a last word with no blank after it
    // is stored too: "if for" stores "if" at the blank and "for" at the zero.
    for (const char* p = list != NULL ? list : ""; ; p++) {
        if (*p == 0 || isspace((unsigned char)*p)) {
            if (!word.empty())
                sets[index].push_back(word);
            word.clear();
            if (*p == 0)
                break;
        } else {
            word += *p;
        }
    }
}

// Compares whole words, case included. The index is not checked here, so it must be 0 to 8.
bool LexerWords::Contains(int index, const std::string& word) const
{
    for (const std::string& w : sets[index])
        if (w == word)
            return true;
    return false;
}

void StyleCText(const std::string& text, const LexerWords& words, std::vector<unsigned char>& styles)
{
    const int n = (int)text.size();
    styles.assign((size_t)n, (unsigned char)SCE_C_DEFAULT);
    bool lineStart = true;  // only blanks so far on this line
    int i = 0;
    while (i < n) {
        const unsigned char c = (unsigned char)text[i];
        const unsigned char next = i + 1 < n ? (unsigned char)text[i + 1] : 0;
        int start = i;
        int style = SCE_C_DEFAULT;
        if (c == '/' && next == '/') {
            const unsigned char third = i + 2 < n ? (unsigned char)text[i + 2] : 0;
            style = third == '/' || third == '!' ? SCE_C_COMMENTLINEDOC : SCE_C_COMMENTLINE;
            while (i < n && !IsLineEnd(text[i]))
                i++;
        } else if (c == '/' && next == '*') {
            const unsigned char third = i + 2 < n ? (unsigned char)text[i + 2] : 0;
            const unsigned char fourth = i + 3 < n ? (unsigned char)text[i + 3] : 0;
            style = (third == '*' && fourth != '/') || third == '!' ? SCE_C_COMMENTDOC : SCE_C_COMMENT;
            i += 2;
            while (i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/'))
                i++;
            i = i < n ? i + 2 : n;
        } else if (c == '#' && lineStart) {
            style = SCE_C_PREPROCESSOR;
            while (i < n && !IsLineEnd(text[i])) {
                // A backslash before a line end carries the directive on. For "\r\n" i moves by 2
                // onto the '\n' and the i++ below leaves it, so the pair counts as one break.
                if (text[i] == '\\' && i + 1 < n && IsLineEnd(text[i + 1]))
                    i += text[i + 1] == '\r' && i + 2 < n && text[i + 2] == '\n' ? 2 : 1;
                i++;
            }
        } else if (c == '"' || c == '\'') {
            style = c == '"' ? SCE_C_STRING : SCE_C_CHARACTER;
            i++;
            while (i < n && text[i] != (char)c && !IsLineEnd(text[i])) {
                // An escaped quote must not close the string. A line end is not skipped, so the
                // string stops there and is marked SCE_C_STRINGEOL.
                if (text[i] == '\\' && i + 1 < n && !IsLineEnd(text[i + 1]))
                    i++;
                i++;
            }
            if (i < n && text[i] == (char)c)
                i++;
            else
                style = SCE_C_STRINGEOL;
        } else if (isdigit(c) || (c == '.' && isdigit(next))) {
            style = SCE_C_NUMBER;
            while (i < n) {
                const unsigned char d = (unsigned char)text[i];
                // A sign belongs to the number only right after an e: "1.5e-3" is one number,
                // "1+2" is three tokens.
                const bool sign = (d == '+' || d == '-') && i > start &&
                                  (text[i - 1] == 'e' || text[i - 1] == 'E');
                if (!IsWordChar(d) && !sign)
                    break;
                i++;
            }
        } else if (IsWordStart(c)) {
            while (i < n && IsWordChar((unsigned char)text[i]))
                i++;
            const std::string word = text.substr((size_t)start, (size_t)(i - start));
            // The first list that holds the word wins, so a word in both set 0 and set 1 gets
            // SCE_C_WORD.
            style = words.Contains(0, word)   ? SCE_C_WORD
                    : words.Contains(1, word) ? SCE_C_WORD2
                    : words.Contains(3, word) ? SCE_C_GLOBALCLASS
                                              : SCE_C_IDENTIFIER;
        } else if (IsOperator(c)) {
            style = SCE_C_OPERATOR;
            i++;
        } else {
            i++;
        }
        for (int k = start; k < i; k++)
            styles[k] = (unsigned char)style;
        // A token may span lines, so its characters are replayed: the last line end and what
        // follows it decide whether a '#' may start a directive next.
        for (int k = start; k < i; k++) {
            if (IsLineEnd(text[k]))
                lineStart = true;
            else if (text[k] != ' ' && text[k] != '\t')
                lineStart = false;
        }
    }
}

void FoldCText(const EditorText& text, bool foldComments, bool compact, std::vector<int>& levels)
{
    const int lines = text.LineCount();
    levels.assign((size_t)lines, SC_FOLDLEVELBASE);
    int level = SC_FOLDLEVELBASE;
    for (int line = 0; line < lines; line++) {
        const int start = text.LineStart(line), end = text.LineEnd(line);
        // next is the level after the characters read so far; lowest becomes the line's own level.
        int next = level, lowest = level;
        bool blank = true;
        for (int i = start; i < end; i++) {
            const char c = text.Text()[i];
            const int style = text.styles[i];
            if (c != ' ' && c != '\t')
                blank = false;
            // Only an opening after a closing on the same line lowers the
            // line's own level ("} else {").
            bool opens = style == SCE_C_OPERATOR && c == '{';
            bool closes = style == SCE_C_OPERATOR && c == '}';
            if (foldComments && IsComment(style)) {
                // A comment opens where its style begins and closes where it stops. Line ends
                // inside it carry the style too, so its middle lines change nothing, and a comment
                // within one line opens and closes to no effect.
                opens = i == 0 || text.styles[i - 1] != style;
                closes = i + 1 >= text.Length() || text.styles[i + 1] != style;
            }
            // With levels counted from the base, "} else {" at level 1 goes to 0 at the '}', sets
            // lowest to 0 at the '{' and ends at 1: a header of level 0.
            if (opens) {
                if (next < lowest)
                    lowest = next;
                next++;
            }
            if (closes)
                next--;
        }
        // A stray '}' must not push the level under the base, or the lines after it would inherit
        // the error.
        if (next < SC_FOLDLEVELBASE)
            next = SC_FOLDLEVELBASE;
        if (lowest < SC_FOLDLEVELBASE)
            lowest = SC_FOLDLEVELBASE;
        // A "} else {" line is the header of the block it opens.
        int value = lowest;
        if (next > lowest)
            value |= SC_FOLDLEVELHEADERFLAG;
        if (blank && compact)
            value |= SC_FOLDLEVELWHITEFLAG;
        levels[line] = value;
        level = next;
    }
}
