// Reading and writing IFS files. An entry's body is prepared (comments out,
// upper case) and read line by line; a line of 7 items is a 2D map (the
// third matrix row becomes "0 0 1" by giving m33 the text "1"), a line of
// 13 items a 3D map. Written maps always have 13 items.
#include "files/formulafiles/IfsFile.h"

#include <stdlib.h>
#include <string.h>
#include <string>

#include "foundation/EntryTokens.h"
#include "files/formulafiles/FormulaBody.h"
#include "formulas/FormulaEdit.h"
#include "formulas/FormulaNode.h"
#include "formulas/ScanProgress.h"
#include "foundation/FileUtil.h"
#include "foundation/LogFile.h"
#include "foundation/Services.h"
#include "document/ifs/IfsFormula.h"

namespace {

// Where the 7 items of a 2D map go.
const int k2DSlots[7] = {IFS_M11, IFS_M12, IFS_M21, IFS_M22, IFS_T1, IFS_T2, IFS_PROBABILITY};

int CountTokens(const char* line)
{
    char token[TOKEN_CAPACITY];
    int count = 0;
    // NextToken returns the position to go on from, and a negative one ends the count.
    for (int position = 0; (position = NextToken(line, token, position)) >= 0;)
        count++;
    return count;
}

void ReadMap(IfsFormula* formula, const char* line)
{
    // Counting first means a line of the wrong length is dropped before anything is allocated.
    int items = CountTokens(line);
    if (items != 7 && items != IFS_COEFFICIENTS)
        return;
    auto* t = new IfsTransformation();
    char token[TOKEN_CAPACITY];
    int position = 0;
    for (int i = 0; i < items; i++) {
        // The item at index 4 of a 2D line is the first vector part and goes to IFS_T1; in a
        // 13-item line each index is its own slot.
        int slot = items == 7 ? k2DSlots[i] : i;
        int size = 0;
        position = NextTokenCopy(line, token, position, &t->Text(slot), &size);
        t->TextSize(slot) = size;
    }
    if (items == 7) {
        // The zeroed 4 bytes already end the string after the '1' is set, and TextSize must match
        // the allocation.
        t->Text(IFS_M33) = static_cast<char*>(calloc(4, 1));
        if (t->Text(IFS_M33)) {
            t->Text(IFS_M33)[0] = '1';
            t->TextSize(IFS_M33) = 4;
        }
    }
    // The formula's list takes the map before it is compiled, so it stays there whatever the
    // compile gives.
    formula->transformations.Append(t);
    CompileIfsTransformation(t, formula->name, 1);
}

}  // namespace

// Frees the old *text first, so it must be null or from the malloc family. When no token is left
// or the allocation fails, *text stays null and *capacity 0.
int NextTokenCopy(const char* line, char* buffer, int position, char** text, int* capacity)
{
    int next = NextToken(line, buffer, position);
    free(*text);
    *text = nullptr;
    *capacity = 0;
    if (next < 0)
        return next;
    // The token "0.5" gets 3 + 10 = 13 bytes, which covers the terminator and leaves room to
    // spare.
    size_t size = strlen(buffer) + 10;
    *text = static_cast<char*>(calloc(size, 1));
    if (*text) {
        strcpy(*text, buffer);
        *capacity = (int)size;
    }
    return next;
}

void ReadIfsFormula(IfsFormula* formula, const char* body)
{
    if (!formula || !body)
        return;
    ForEachFormulaLine(body, [formula](const char* line) { ReadMap(formula, line); });
}

IfsFormula* ReadIfsEntry(const char* text, UniqueNameSet* names)
{
    char name[ListNode::NODE_NAME_SIZE];
    std::string body;
    if (!SplitFormulaEntry(text, name, &body))
        return nullptr;
    auto* formula = new IfsFormula(name);
    ReadIfsFormula(formula, body.c_str());
    // Taken after the parsing, so the lock covers just the naming and the insertion into the
    // shared list.
    LockIfsFormulas();
    if (names) {
        char unique[ListNode::NODE_NAME_SIZE];
        names->Take(formula->name, unique);
        formula->SetName(unique);
    }
    // With names the formula already carries its unique name, so InsertSorted is asked to make one
    // only when names is null.
    g_IfsFormulas.InsertSorted(formula, names == nullptr);
    UnlockIfsFormulas();
    return formula;
}

int LoadIfsFile(const char* directory, const char* fileName)
{
    return LoadFormulaFile(directory, fileName, "Loading IFS from file ", "IFS",
                           g_IfsFormulas, [](const char* text, UniqueNameSet* names, std::string* empty) {
                               auto* formula = ReadIfsEntry(text, names);
                               // A formula without maps is still inserted and counted; the text
                               // set here only supplies the reason for the warning.
                               if (formula && formula->transformations.Count() == 0)
                                   *empty = "IFS " + std::string(formula->name) + ", which has no map (a line of 7 or 13 items)";
                               return formula != nullptr;
                           });
}

void WriteIfsFormula(const IfsFormula* formula, const char* directory, const char* fileName, FILE* file)
{
    if (!formula)
        return;
    FILE* out = OpenFormulaOutput(directory, fileName, file);
    if (!out)
        return;
    fprintf(out, "%s  {\n", formula->name);
    for (const ListNode* n = formula->transformations.GetHead(); n; n = n->next) {
        auto* t = static_cast<const IfsTransformation*>(n);
        for (int i = 0; i < IFS_COEFFICIENTS; i++) {
            const char* item = t->Text(i);
            // An empty item becomes "0", since a gap would leave fewer than 13 items and ReadMap
            // would skip the line or take 7 items for a 2D map.
            fprintf(out, " %s", item && *item ? item : "0");
        }
        fputs("\n", out);
    }
    fputs("}", out);
    FinishFormulaOutput(out, directory, fileName, file);
}
