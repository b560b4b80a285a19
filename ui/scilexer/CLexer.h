// Styling and folding of C-like text (the SCLEX_CPP lexer): comments,
// numbers, strings, characters, operators, identifiers and the words of
// three keyword lists get their style; brace blocks and multi-line block
// comments become fold blocks.
#pragma once

#include <string>
#include <vector>

class EditorText;

struct LexerWords {
    // Sets 0, 1 and 3 colour words; each is a blank-separated list.
    std::vector<std::string> sets[9];
    void Set(int index, const char* list);
    bool Contains(int index, const std::string& word) const;
};

// One style byte per character of the text.
void StyleCText(const std::string& text, const LexerWords& words, std::vector<unsigned char>& styles);

// Fold level of every line (SC_FOLDLEVEL* flags), from the styled text:
// braces in operator style open and close blocks; with foldComments a block
// comment spanning lines is a block too; with compact, blank lines take the
// level of the line after them.
void FoldCText(const EditorText& text, bool foldComments, bool compact, std::vector<int>& levels);
