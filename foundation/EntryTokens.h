// Tokenizer, searches and keyword lookups of parameter entries and the other
// brace-structured text files. Blanks are the control characters and the
// space; a byte from 0x80 up is text (an accented letter of a name or an
// author), never a blank. Nothing here keeps state between calls.
#pragma once

#include <string>

enum { TOKEN_CAPACITY = 511, LONG_TOKEN_CAPACITY = 1025 };

// Copies the next token at or after position into out (TOKEN_CAPACITY
// bytes, at most 510 characters kept); returns the position just past the
// token, or -1 when only blanks remain. Blanks inside double quotes stay in
// the token, quotes included.
int NextToken(const char* text, char* out, int position);
// The same for tokens of up to 1024 characters (out needs
// LONG_TOKEN_CAPACITY bytes). In every form a quote left open ends with
// its line, so a stray quote never takes the lines after it.
int NextLongToken(const char* text, char* out, int position);
// Like NextLongToken, but keeps the whole token however long it is.
int NextWholeToken(const char* text, char** out, int position);
int NextWholeToken(const char* text, std::string& out, int position);

// Whether the line break at text[at] ends a line that goes on: the line's
// last character is '\' (the writer's continuation mark), so a quote open
// on it stays open.
bool IsContinuedLineBreak(const char* text, const char* at);

// The first ch outside double quotes, or null.
const char* FindUnquoted(const char* text, char ch);
// The first ch outside double quotes and outside ';' comments (a ';'
// outside quotes starts a comment that runs to the end of its line), or
// null. The entry searches use it so that braces in quoted values never
// open or close an entry.
const char* FindUncommentedUnquoted(const char* text, char ch);
// The '}' that closes the first '{' of a text with ';' comments, quoted
// text skipped; null when the text ends first.
const char* FindClosingBrace(const char* text);
// The first ch at brace depth 0, outside quotes and ';' comments; a '}'
// never lowers the depth below 0.
const char* FindCharAtTopLevel(const char* text, char ch);

// Replaces every occurrence of pattern in text, in place. The caller leaves
// room for the longer text; replacement must not contain pattern.
void ReplaceAll(char* text, const char* pattern, const char* replacement);

// The index of word in the null-terminated table (without case); else the
// whole number of 32 bits the word spells whole (NumberSpelling.h), or 0.
int LookupKeyword(const char* word, const char* const* table);
// kind 1: value = the index in table; kind 2: value = the whole number the
// word spells whole; kind 0: neither, value untouched.
void LookupKeywordOrNumber(const char* word, const char* const* table, int* value, int* kind);
