// Formula files: finding the entries of a file, their names, titles and
// flags, and loading and unloading them as entry nodes.
//
// A formula file is a sequence of entries "name (group) { ... }" with
// arbitrary text (comment) between them. Files are always read whole in
// text mode, so every offset counts characters of the text with LF line
// ends.
#include "formulas/FormulaNode.h"
#include "formulas/convert/ForeignImport.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"

namespace {

// Splits the text of a formula file into entries and makes child nodes of them. LoadEntries reads
// the file whole, pairs each opening brace with its closing one and hands that stretch to
// ParseFormulaEntry, which finds the name backwards from the brace, reads group and title and
// converts foreign formats. The nodes keep offsets into fileText, on which WriteFile relies, so
// text that yields no node is not lost. UnloadEntries undoes the load, after a write if asked.
// FindEntryText answers from the nodes of a loaded file and otherwise scans the file on disk.
bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A name character: anything from "!" up, bytes from 0x80 included.
bool IsNameChar(char c)
{
    // The cast matters where char is signed: a byte such as 0xE4 would be negative there and fail
    // the test.
    return (unsigned char)c >= '!';
}

// The first "{" at depth 0 outside quoted text and ";" comments
// (UltraFractal files), or -1.
int FindTopLevelBrace(const char* text)
{
    int depth = 0;
    for (int p = 0; text[p] != 0; p++) {
        char c = text[p];
        if (c == ';') {
            while (text[p + 1] != 0 && text[p + 1] != '\n')
                p++;
        } else if (c == '"') {
            // A quote left open ends with its line, so a stray one in free text cannot hide the
            // braces on later lines.
            while (text[p + 1] != 0 && text[p + 1] != '"' && text[p + 1] != '\n')
                p++;
            if (text[p + 1] == '"')
                p++;
        } else if (c == '{') {
            if (depth == 0)
                return p;
            depth++;
        } else if (c == '}') {
            if (depth > 0)
                depth--;
        }
    }
    return -1;
}

// Does the text that ends at last (inclusive) end with word (without case)?
bool EndsWithWord(const char* text, int last, const char* word)
{
    int n = (int)strlen(word);
    // The length test comes first, so the start index cannot fall below 0. For "a (XAXIS" with
    // last = 7 the compare starts at 7 + 1 - 5 = 3.
    return last + 1 >= n && _strnicmp(text + last + 1 - n, word, (size_t)n) == 0;
}

// Gives the index of the last non-white character at or before p, or -1 when there is none.
int SkipWhiteBack(const char* text, int p)
{
    while (p >= 0 && IsWhite(text[p]))
        p--;
    return p;
}

// The entry name before the brace: offset of its first character, its last
// character into *nameEnd; -1 when there is none.
int FindEntryNameRange(const char* text, int brace, int* nameEnd)
{
    static const char* const groupWords[] = {
        "XAXIS_NOPARM", "YAXIS_NOPARM", "XYAXIS_NOPARM", "ORIGIN_NOPARM", "QUATERNION",
        "ATTRACTOR",    "OUTSIDE",      "XYAXIS",        "ORIGIN",        "INSIDE",
        "XAXIS",        "YAXIS",        "BOTH",          "3D",
    };
    // Works leftwards from the brace. In "Mandel (XAXIS) {" the brace is at 15, p stops on the ")"
    // at 13, the "(" is found at 7, and the name runs from 0 to 5.
    int p = SkipWhiteBack(text, brace - 1);
    if (p < 0)
        return -1;
    int end = p;
    if (text[p] == ')') {
        int q = SkipWhiteBack(text, p - 1);
        int open = -1;
        for (const char* word : groupWords) {
            if (q >= 0 && EndsWithWord(text, q, word)) {
                int r = SkipWhiteBack(text, q - (int)strlen(word));
                if (r >= 0 && text[r] == '(')
                    open = r;
                // The first word that fits ends the search. "(XYAXIS_NOPARM)" fits YAXIS_NOPARM
                // with an X before it, so open stays -1 and the plain search below finds the
                // parenthesis.
                break;
            }
        }
        if (open < 0) {
            // The nearest "(" to the left; without one the token that ends
            // in ")" is the name.
            for (int r = p - 1; r >= 0; r--) {
                if (text[r] == '(') {
                    open = r;
                    break;
                }
            }
        }
        if (open >= 0)
            end = SkipWhiteBack(text, open - 1);
    }
    if (end < 0 || !IsNameChar(text[end]))
        return -1;
    // Only white space and control characters end the name, so a "}" directly before it would be
    // taken in. LoadEntries and FindEntryText therefore pass the text from behind the previous
    // closing brace on.
    int start = end;
    while (start > 0 && IsNameChar(text[start - 1]))
        start--;
    *nameEnd = end;
    return start;
}

bool IsCommentName(const char* name)
{
    return _stricmp(name, "COMMENT") == 0;
}

// Both ends are inclusive, so 3 to 7 gives 5 characters; a reversed range gives an empty string.
// The caller frees the copy.
char* CopyRange(const char* text, int from, int to)
{
    int n = to - from + 1;
    if (n < 0)
        n = 0;
    char* copy = static_cast<char*>(malloc((size_t)n + 1));
    if (copy == NULL)
        return NULL;
    memcpy(copy, text + from, (size_t)n);
    copy[n] = 0;
    return copy;
}

// A name text buffer of an entry: 100 bytes holding the name.
char* NewNameText(const char* name)
{
    char* buffer = static_cast<char*>(calloc(100, 1));
    if (buffer != NULL)
        CopyCut(buffer, 100, name);
    return buffer;
}

bool IsOwnFileCode(int code)
{
    return code < FFC_UF_FORMULA || code == FFC_LIBRARY;
}

}  // namespace

// Returns the offset of the name before the first entry's brace, or -1. *braceOffset is set even
// when no name precedes the brace, so a caller can tell that case from a text without a brace.
// name receives at most NODE_NAME_MAX characters, while the offset belongs to the full name.
int FindEntryName(const char* text, char* name, int* braceOffset, int topLevel)
{
    if (name != NULL)
        name[0] = 0;
    if (braceOffset != NULL)
        *braceOffset = -1;
    if (text == NULL)
        return -1;
    int brace;
    if (topLevel) {
        brace = FindTopLevelBrace(text);
    } else {
        const char* b = strchr(text, '{');
        brace = b != NULL ? (int)(b - text) : -1;
    }
    if (brace < 0)
        return -1;
    if (braceOffset != NULL)
        *braceOffset = brace;
    int end = -1;
    int start = FindEntryNameRange(text, brace, &end);
    if (start < 0)
        return -1;
    if (name != NULL) {
        int n = end - start + 1;
        if (n > ListNode::NODE_NAME_MAX)
            n = ListNode::NODE_NAME_MAX;
        memcpy(name, text + start, (size_t)n);
        name[n] = 0;
    }
    return start;
}

int FindClosingBrace(const char* text, int open)
{
    if (text == NULL || open < 0 || text[open] != '{')
        return -1;
    int depth = 0;
    for (int p = open; text[p] != 0; p++) {
        char c = text[p];
        if (c == '/' && text[p + 1] == '/') {
            while (text[p + 1] != 0 && text[p + 1] != '\n')
                p++;
        } else if (c == '/' && text[p + 1] == '*') {
            p += 2;
            while (text[p] != 0 && !(text[p] == '*' && text[p + 1] == '/'))
                p++;
            if (text[p] == 0)
                return -1;
            p++;
        } else if (c == '"') {
            // Quoted text ends at its closing quote or, like the compiler's
            // strings, at the end of its line.
            while (text[p + 1] != 0 && text[p + 1] != '"' && text[p + 1] != '\n')
                p++;
            if (text[p + 1] == '"')
                p++;
        } else if (c == '{') {
            depth++;
        } else if (c == '}') {
            if (--depth == 0)
                return p;
        }
    }
    return -1;
}

// Returns the offset of the title's first character, behind the opening quote, which is where
// AddNewEntry inserts its prefix; for this.title = "Swirl" that is 14. An empty title still gives
// an offset. Matches not followed by "=" and a quote are passed over.
int ReadEntryTitle(const char* text, char* title, size_t titleSize)
{
    if (title != NULL && titleSize > 0)
        title[0] = 0;
    if (text == NULL)
        return -1;
    static const char kTitle[] = "this.title";
    for (const char* p = strstr(text, kTitle); p != NULL; p = strstr(p + 1, kTitle)) {
        const char* q = p + sizeof(kTitle) - 1;
        while (*q == ' ' || *q == '\t')
            q++;
        if (*q != '=')
            continue;
        q++;
        while (*q == ' ' || *q == '\t')
            q++;
        if (*q != '"')
            continue;
        q++;
        const char* close = strchr(q, '"');
        if (close == NULL)
            return -1;
        if (title != NULL && titleSize > 0) {
            size_t n = (size_t)(close - q);
            if (n >= titleSize)
                n = titleSize - 1;
            memcpy(title, q, n);
            title[n] = 0;
        }
        return (int)(q - text);
    }
    return -1;
}

// Builds a node, not yet linked, for the first entry in text; closeBrace counts from text, not
// from the start of the file. The entry text goes to the caller through entryTextOut, who then
// owns it, or is freed here when that is NULL. Without a name, or when the conversion fails, the
// answer is NULL.
FormulaNode* ParseFormulaEntry(FormulaNode* file, const char* text, int closeBrace, int fileCode,
                               char** entryTextOut, int* nameOffsetOut)
{
    if (entryTextOut != NULL)
        *entryTextOut = NULL;
    char name[ListNode::NODE_NAME_SIZE];
    int brace = -1;
    int topLevel = fileCode >= FFC_UF_FORMULA && fileCode <= FFC_UF_TRANSFORM;
    int nameOffset = FindEntryName(text, name, &brace, topLevel);
    if (nameOffsetOut != NULL)
        *nameOffsetOut = nameOffset;
    if (nameOffset < 0 || closeBrace < nameOffset)
        return NULL;

    // The group after the name tells quaternion and attractor formulas.
    int nameEnd = nameOffset;
    // The end is looked up again because name may have been cut, so its length does not tell where
    // the group begins.
    FindEntryNameRange(text, brace, &nameEnd);
    int p = nameEnd + 1;
    while (IsWhite(text[p]))
        p++;
    int flag = ENTRY_PLANE;
    if (text[p] == '(') {
        p++;
        while (IsWhite(text[p]))
            p++;
        if (_strnicmp(text + p, "QUATERNION", 10) == 0)
            flag = ENTRY_QUATERNION;
        else if (_strnicmp(text + p, "ATTRACTOR", 9) == 0)
            flag = ENTRY_ATTRACTOR;
    }

    FormulaNode* node = new FormulaNode(file->formulaKind, FNK_TRANSFORMATION + file->formulaKind);
    node->nameText = NewNameText(name);
    char* entry = CopyRange(text, nameOffset, closeBrace);
    if (entry == NULL) {
        delete node;
        return NULL;
    }

    // Stays empty for a COMMENT entry, whose node is then named COMMENT; LoadEntries recognises it
    // by that. Such an entry is not converted either.
    char title[ListNode::NODE_NAME_SIZE] = "";
    if (!IsCommentName(name)) {
        if (!IsOwnFileCode(fileCode)) {
            char* converted = ConvertEntry(fileCode, entry);
            free(entry);
            if (converted == NULL) {
                delete node;
                return NULL;
            }
            entry = converted;
        }
        ReadEntryTitle(entry, title, sizeof(title));
    }
    // The node shows the title, while nameText keeps the identifier by which FindEntryText looks
    // entries up.
    node->SetName(title[0] != 0 ? title : name);
    node->int1 = flag;
    if (entryTextOut != NULL)
        *entryTextOut = entry;
    else
        free(entry);
    return node;
}

// Tells the message list why a file's entries end early.
static void ReportCutShort(const char* path, const char* reason)
{
    std::string first = std::string("Formula file ") + path + ": " + reason;
    const char* lines[3] = {first.c_str(), "Entries after that point are not loaded.", NULL};
    AddMessage(lines, MSG_ERROR, 0, 0, 0, 0, 0, 0, true);
}

// Does nothing for a node already loaded. When the file cannot be read, loaded stays unset and a
// later call tries again. A file cut short still counts as loaded, with the entries found up to
// that point.
void FormulaNode::LoadEntries(TreeItemView* tree)
{
    if (kind != FNK_FILE || loaded)
        return;
    char path[FORMULA_PATH_SIZE];
    GetPath(path, sizeof(path));
    int length = 0;
    char* text = ReadFormulaTextFile(path, 10, &length);
    if (text == NULL)
        return;
    free(fileText);
    fileText = text;
    cutShort = 0;
    // The text-mode read keeps a NUL byte, but every scan below stops at it.
    const char* nul = static_cast<const char*>(memchr(text, 0, (size_t)length));
    if (nul != NULL) {
        char reason[80];
        snprintf(reason, sizeof(reason), "a NUL byte at character %d", (int)(nul - text));
        ReportCutShort(path, reason);
        cutShort = 1;
        // From here on the position tests end where the string functions do.
        length = (int)(nul - text);
    }

    int code = FormulaFileCode(nameText != NULL ? nameText : name);
    int topLevel = code >= FFC_UF_FORMULA && code <= FFC_UF_TRANSFORM;
    int position = 0;
    while (position < length) {
        // Passing over these lines keeps a brace in one of them, as in "; uses {x}", from being
        // paired up as an entry.
        if (code == FFC_FRACTINT) {
            // Blank lines and ";" comment lines before an entry.
            for (;;) {
                while (position < length && IsWhite(text[position]))
                    position++;
                if (position >= length || text[position] != ';')
                    break;
                while (position < length && text[position] != '\n')
                    position++;
            }
            if (position >= length)
                break;
        }
        int open;
        if (topLevel) {
            open = FindTopLevelBrace(text + position);
            if (open >= 0)
                open += position;
        } else {
            const char* b = strchr(text + position, '{');
            open = b != NULL ? (int)(b - text) : -1;
        }
        if (open < 0)
            break;
        int close = FindClosingBrace(text, open);
        if (close < 0) {
            char name[ListNode::NODE_NAME_SIZE] = "";
            int brace = 0;
            FindEntryName(text + position, name, &brace, topLevel);
            std::string reason = std::string("the entry \"") + name + "\" has no closing brace";
            ReportCutShort(path, reason.c_str());
            cutShort = 1;
            break;
        }

        char* entry = NULL;
        int nameOffset = -1;
        FormulaNode* node =
            ParseFormulaEntry(this, text + position, close - position, code, &entry, &nameOffset);
        // A block without a name or with a failed conversion gives no node, but its text stays in
        // fileText and WriteFile copies it unchanged.
        if (node != NULL) {
            node->entryText = entry;
            // The range covers the characters in the file even when entry was converted, so a
            // write-back replaces the old text with the converted one.
            node->startOffset = position + nameOffset;
            node->endOffset = close;
            node->parent = this;
            if (IsCommentName(node->name)) {
                // The first COMMENT block moves to the file node; clearing node->entryText hands
                // the text over before the node is deleted. Later COMMENT blocks remain in
                // fileText only.
                if (entryText == NULL) {
                    entryText = node->entryText;
                    node->entryText = NULL;
                    startOffset = node->startOffset;
                    endOffset = node->endOffset;
                }
                delete node;
            } else {
                InsertChild(node);
                if (tree != NULL)
                    tree->InsertItem(node, this, node->prev, 2, node->kind, -1);
            }
        }
        // Tested after the entry is linked, so a cancel leaves whole entries only. The text not
        // yet split up stays in fileText.
        if (WorkerCancelState)
            break;
        position = close + 1;
    }
    loaded = 1;
}

// Answers 0 when nothing was loaded or the save failed; in the second case the entries and the
// text stay as they are.
int FormulaNode::UnloadEntries(TreeItemView* tree, int save)
{
    if (kind != FNK_FILE || !loaded)
        return 0;
    // Entries that could not be written stay: the edits in them would
    // otherwise be gone with no copy anywhere.
    if (save) {
        if (!WriteFile())
            return 0;
        WriteIndexFile();
    }
    // Each entry leaves the list and the tree before it is freed, so neither is left pointing to a
    // deleted node.
    while (ListNode* n = children.GetHead()) {
        children.Remove(n);
        if (tree != NULL)
            tree->DeleteItem(n);
        delete static_cast<FormulaNode*>(n);
    }
    loaded = 0;
    free(fileText);
    fileText = NULL;
    free(entryText);
    entryText = NULL;
    startOffset = endOffset = -1;
    return 1;
}

// Looks an entry up by its identifier, without case, and gives a copy that the caller frees; the
// first of several equal names wins. title, when given, must hold NODE_NAME_SIZE characters and is
// empty when nothing is found.
char* FormulaNode::FindEntryText(const char* entryName, char* title) const
{
    if (title != NULL)
        title[0] = 0;
    if (kind != FNK_FILE || entryName == NULL)
        return NULL;
    char* result = NULL;
    // A loaded file is searched in memory, because its nodes may hold edits not yet on disk.
    if (loaded) {
        for (ListNode* n = children.GetHead(); n != NULL; n = n->next) {
            const FormulaNode* entry = static_cast<const FormulaNode*>(n);
            if (entry->nameText != NULL && entry->entryText != NULL &&
                _stricmp(entry->nameText, entryName) == 0) {
                result = _strdup(entry->entryText);
                break;
            }
        }
    } else {
        char path[FORMULA_PATH_SIZE];
        GetPath(path, sizeof(path));
        int length = 0;
        char* text = ReadFormulaTextFile(path, 10, &length);
        if (text == NULL)
            return NULL;
        int position = 0;
        while (result == NULL && position < length) {
            const char* b = strchr(text + position, '{');
            if (b == NULL)
                break;
            int close = FindClosingBrace(text, (int)(b - text));
            if (close < 0)
                break;
            char name[ListNode::NODE_NAME_SIZE];
            int nameOffset = FindEntryName(text + position, name, NULL, 0);
            // nameOffset counts from position, but close counts from the start of the text, so
            // only the first needs position added.
            if (nameOffset >= 0 && _stricmp(name, entryName) == 0)
                result = CopyRange(text, position + nameOffset, close);
            position = close + 1;
        }
        free(text);
    }
    if (result != NULL && title != NULL)
        ReadEntryTitle(result, title, ListNode::NODE_NAME_SIZE);
    return result;
}
