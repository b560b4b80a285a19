// Editing formula files: writing a loaded file back from its entry nodes,
// adding new entries and copies, deleting entries and files.
#include "formulas/FormulaEdit.h"

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "formulas/FormulaNode.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"

// Changes formula files through the nodes that LoadEntries builds. A file node holds the whole
// text in fileText, while an entry node holds its own entryText and the inclusive range it takes
// up there. Adding or deleting an entry of a loaded file alters fileText and the offsets together;
// WriteFile then merges the entry texts over their ranges and replaces the file on disk, and
// WriteIndexFile follows. The tree views are kept in step with the node lists. A file that is not
// loaded has no such state, so a new entry is appended to it on disk.
int g_ConfirmDeleteFormula = 1;

namespace {

// Indexed by formula kind, so the order must follow the FK_ values. Each text is a printf format,
// so a literal percent sign would have to be doubled. None has a line end after its closing brace,
// which AddNewEntry relies on when it takes the last character as the entry's end.
const char* const kTemplates[FORMULA_KIND_COUNT] = {
    // FK_TRANSFORMATION
    "%s\n{\nparameter complex move;\n\n\tvoid transform(void)\n\t{\n\t\tpixel = pixel - move;\n\t}\n"
    "\tvoid description(void)\n\t{\n\t\tthis.title = \"%s\";\n\t\tthis.helpfile = \"Spiralix.chm\";\n"
    "\t\tthis.helptopic = \"Transformation Formula\";\n\n\t\tmove.caption = \"Movement\";\n"
    "\t\tmove.default = (0,0);\n"
    "\t\tmove.hint = \"Simply adds some complex number to the initial value, thus moves the image...\";\n"
    "\t}\n}",
    // FK_ITERATION
    "%s\n{\nparameter complex perturb;\n\n\tvoid init(void)\n\t{\n\t\tz=perturb;\n\t}\n"
    "\tvoid loop(void)\n\t{\n\t\tz=z*z+pixel;\n\t}\n\tbool bailout(void)\n\t{\n\t\treturn(|z|<16);\n\t}\n"
    "\tvoid description(void)\n\t{\n\t\tthis.title=\"%s\";\n\t\tthis.helpfile = \"Spiralix.chm\";\n"
    "\t\tthis.helptopic = \"Iteration Formula\";\n\t\tthis.center=(1,3);\n\t\tthis.angle=0;\n"
    "\t\tthis.maxiter=250;\n\t\tthis.periodicity=0;\n\t\tthis.helpfile=\"formulas.html\";\n"
    "\t\tperturb.caption=\"Perturbation\";\n\t\tperturb.default=(0,0);\n"
    "\t\tperturb.hint=\"Start value for iteration, also called perturbation\";\n\t}\n}",
    // FK_COLORING
    "%s\n{\n\tvoid init(void)\n\t{\n\t\t// place initialization here\n\t}\n\tvoid loop(void)\n\t{\n"
    "\t\t// place code to be executed in every iteration loop here\n\t}\n\tvoid final(void)\n\t{\n"
    "\t\t// final code...\n\t\tindex=numiter/256;\n\t}\n\tvoid description(void)\n\t{\n"
    "\t\tthis.title = \"%s\";\n\t\tthis.helpfile = \"Spiralix.chm\";\n"
    "\t\tthis.helptopic = \"Coloring Formula\";\n\t}\n}",
    // FK_LIBRARY
    "%s\n{\n\tcomplex func1(complex a,complex b)\n\t{\n\t\t// place function code here\n\t\treturn(0);\n"
    "\t}\n}",
};

// Compares without case, either the identifier in nameText or the displayed name; a NULL field
// never matches.
bool ChildHasName(const FormulaNode* file, const char* name, bool nameText)
{
    for (ListNode* n = file->children.GetHead(); n != NULL; n = n->next) {
        const FormulaNode* child = static_cast<const FormulaNode*>(n);
        const char* childName = nameText ? child->nameText : child->name;
        if (childName != NULL && _stricmp(childName, name) == 0)
            return true;
    }
    return false;
}

// "sx_<number>" from the time of day, made unique among the file's entries
// (two entries added within the same millisecond would otherwise share a
// name, and the second could never be found).
std::string NewEntryName(const FormulaNode* file)
{
    unsigned ms = g_EntryNameClock();
    srand(ms);
    unsigned r = (unsigned)rand();
    // rand() is not negative, so the divisor is at least 99999 and cannot be zero. At noon ms is
    // 43200000; with r = 1 the divisor is 100000 and the first name tried is "sx_0".
    unsigned number = ms % (r + 99999u);
    char name[40];
    for (;;) {
        snprintf(name, sizeof(name), "sx_%u", number);
        if (!ChildHasName(file, name, true))
            return name;
        // With sx_7 and sx_8 taken, 7 counts up to 9; the loop ends because the file has finitely
        // many children.
        number++;
    }
}

// Writes count characters of text; false on a write error.
bool WriteChars(FILE* out, const char* text, size_t count)
{
    return count == 0 || fwrite(text, 1, count, out) == count;
}

void CopyFileCreationTime(const char* path, const FILETIME& creation)
{
    HANDLE h = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return;
    SetFileTime(h, &creation, NULL, NULL);
    CloseHandle(h);
}

TreeItemView* TreeOfKind(int formulaKind)
{
    return formulaKind >= 0 && formulaKind < FORMULA_KIND_COUNT ? g_FormulaTrees[formulaKind] : NULL;
}

}  // namespace

unsigned LocalMillisecondsOfDay()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    // 01:02:03.004 gives 3723 * 1000 + 4 = 3723004. The value starts again at midnight, so it
    // cannot make a name unique by itself.
    return ((unsigned)t.wHour * 3600u + t.wMinute * 60u + t.wSecond) * 1000u + t.wMilliseconds;
}

SEAM_SLOT(g_EntryNameClock);


const char* NewEntryTemplate(int formulaKind)
{
    return formulaKind >= 0 && formulaKind < FORMULA_KIND_COUNT ? kTemplates[formulaKind] : NULL;
}

// Walks fileText once: text between the parts is copied as it stands, and the old range of each
// part is replaced by its current entryText, which may have another length. The new offsets are
// stored only after the replacement has succeeded, so on false the nodes still match the old
// fileText.
bool FormulaNode::WriteFile()
{
    if (kind != FNK_FILE || !loaded || fileText == NULL)
        return false;
    char path[FORMULA_PATH_SIZE];
    GetPath(path, sizeof(path));
    // The new text replaces the file whole: an interrupted write leaves
    // the old file. A write-back that fails leaves the user's edits only
    // in memory.
    FILE* out = OpenReplacement(path, "w");
    if (out == NULL)
        return false;

    // The parts in text order, each with its new offsets.
    struct Part {
        FormulaNode* node;   // an entry, or this file for its comment
        int newStart;
        int newEnd;
    };
    std::vector<FormulaNode*> entries;
    for (ListNode* n = children.GetHead(); n != NULL; n = n->next)
        entries.push_back(static_cast<FormulaNode*>(n));
    // The flags guarantee that the loop ends: a range whose end lies before its start would not
    // move readPosition past the entry, which could then be chosen again.
    std::vector<bool> done(entries.size(), false);
    bool commentDone = false;
    std::vector<Part> parts;

    int oldLength = (int)strlen(fileText);
    int readPosition = 0;
    int written = 0;
    bool ok = true;
    for (;;) {
        int chosen = -1;
        // Picks the lowest start not yet passed, so the order of the child list does not matter.
        // An entry that starts inside a range already replaced is left out.
        for (size_t i = 0; i < entries.size(); i++) {
            FormulaNode* e = entries[i];
            if (done[i] || e->entryText == NULL || e->startOffset < readPosition)
                continue;
            if (chosen < 0 || e->startOffset < entries[(size_t)chosen]->startOffset)
                chosen = (int)i;
        }
        // The file's comment block goes first when it starts before the chosen entry. That entry
        // is not marked done then and comes up again in the next round.
        bool comment = !commentDone && entryText != NULL && startOffset < endOffset &&
                       startOffset >= readPosition &&
                       (chosen < 0 || startOffset < entries[(size_t)chosen]->startOffset);
        FormulaNode* part;
        if (comment) {
            part = this;
            commentDone = true;
        } else if (chosen >= 0) {
            part = entries[(size_t)chosen];
            done[(size_t)chosen] = true;
        } else {
            break;
        }
        int partStart = part->startOffset < oldLength ? part->startOffset : oldLength;
        if (partStart > readPosition) {
            ok = ok && WriteChars(out, fileText + readPosition, (size_t)(partStart - readPosition));
            written += partStart - readPosition;
        }
        int length = (int)strlen(part->entryText);
        ok = ok && WriteChars(out, part->entryText, (size_t)length);
        // Ends are inclusive: 50 characters written at 200 give the range 200 to 249.
        parts.push_back(Part{part, written, written + length - 1});
        written += length;
        readPosition = part->endOffset + 1;
    }
    if (readPosition < oldLength) {
        ok = ok && WriteChars(out, fileText + readPosition, (size_t)(oldLength - readPosition));
        written += oldLength - readPosition;
    }
    WIN32_FILE_ATTRIBUTE_DATA old;
    // Must be read before FinishReplacement, after which the path names the new file with its own
    // creation time.
    bool hadFile = GetFileAttributesExA(path, GetFileExInfoStandard, &old) != 0;
    if (!FinishReplacement(out, path, ok))
        return false;
    if (hadFile)
        CopyFileCreationTime(path, old.ftCreationTime);

    int length = 0;
    // Reads the result back so that fileText is what the file now holds. The offsets counted above
    // fit it because writing and reading both use text mode, where a line end is one character.
    char* text = ReadFormulaTextFile(path, 10, &length);
    if (text == NULL)
        text = static_cast<char*>(calloc((size_t)written + 11, 1));
    free(fileText);
    fileText = text;
    for (const Part& p : parts) {
        p.node->startOffset = p.newStart;
        p.node->endOffset = p.newEnd;
    }
    return true;
}

// Adds an entry under a fresh "sx_" name, as a copy of source or, when that is NULL, from the
// template of the file's kind. title serves the template only; a copy derives its title from the
// source.
int FormulaNode::AddNewEntry(int flag, const char* title, const char* source)
{
    if (kind != FNK_FILE)
        return 0;
    std::string name = NewEntryName(this);
    std::string text;
    std::string display;
    if (source != NULL) {
        char sourceName[ListNode::NODE_NAME_SIZE];
        int brace = -1;
        int nameOffset = FindEntryName(source, sourceName, &brace, 0);
        // The source text after its name (the whole text when it has none).
        const char* rest = source;
        if (nameOffset >= 0) {
            rest = source + nameOffset;
            // Steps over the old name only, so a group survives: "Julia(XAXIS) {...}" becomes
            // "sx_5(XAXIS) {...}". The test against "!" also stops at the terminating NUL.
            while ((unsigned char)*rest >= '!' && *rest != '(' && *rest != '{')
                rest++;
        }
        text = name + rest;
        display = name;
        char oldTitle[ListNode::NODE_NAME_SIZE];
        int titleOffset = ReadEntryTitle(text.c_str(), oldTitle, sizeof(oldTitle));
        if (titleOffset >= 0) {
            std::string full;
            int counter = 1;
            char prefix[40];
            // Tries prefixes until no sibling shows the same title: "Swirl" becomes "Copy of
            // Swirl", then "Copy (2) of Swirl", then "Copy (3) of Swirl".
            for (;; counter++) {
                if (counter == 1)
                    snprintf(prefix, sizeof(prefix), "Copy of ");
                else
                    snprintf(prefix, sizeof(prefix), "Copy (%d) of ", counter);
                full = std::string(prefix) + oldTitle;
                char candidate[ListNode::NODE_NAME_SIZE];
                CopyCut(candidate, sizeof(candidate), full.c_str());
                if (!ChildHasName(this, candidate, false))
                    break;
            }
            // titleOffset lies just behind the opening quote, so the prefix lands inside the
            // quoted title.
            text.insert((size_t)titleOffset, prefix);
            display = full;
        }
    } else {
        const char* pattern = NewEntryTemplate(formulaKind);
        if (pattern == NULL)
            return 0;
        const char* t = title != NULL ? title : "";
        // This call only measures the text. The library template has a single "%s", and printf
        // ignores the surplus argument.
        int n = snprintf(NULL, 0, pattern, name.c_str(), t);
        std::vector<char> buffer((size_t)n + 1);
        snprintf(buffer.data(), buffer.size(), pattern, name.c_str(), t);
        text = buffer.data();
        display = t[0] != 0 ? t : name;
    }

    char path[FORMULA_PATH_SIZE];
    GetPath(path, sizeof(path));
    if (loaded && fileText != NULL) {
        FormulaNode* entry = new FormulaNode(formulaKind, FNK_TRANSFORMATION + formulaKind);
        entry->nameText = static_cast<char*>(calloc(100, 1));
        CopyCut(entry->nameText, 100, name.c_str());
        entry->int1 = flag;
        entry->SetName(display.c_str());
        entry->entryText = _strdup(text.c_str());
        int oldLength = (int)strlen(fileText);
        std::string joined = std::string(fileText) + "\n\n" + text + "\n";
        char* newFileText = static_cast<char*>(calloc(joined.size() + 11, 1));
        // Checked before fileText is touched, so running out of memory leaves the loaded file as
        // it was.
        if (entry->entryText == NULL || newFileText == NULL) {
            free(newFileText);
            delete entry;
            return 0;
        }
        memcpy(newFileText, joined.c_str(), joined.size());
        free(fileText);
        fileText = newFileText;
        // The 2 stands for the two line ends put before the entry: after 500 old characters an
        // entry of 80 takes the range 502 to 581.
        entry->startOffset = oldLength + 2;
        entry->endOffset = entry->startOffset + (int)text.size() - 1;
        InsertChild(entry);
        if (TreeItemView* tree = TreeOfKind(formulaKind))
            tree->InsertItem(entry, this, entry->prev, 2, entry->kind, -1);
        WriteFile();
    } else {
        // A write-protected file is left alone, as the system would refuse
        // to open it.
        FILE* file = OpenWritableFile(path, "a", 0);
        if (file != NULL) {
            fprintf(file, "\n\n%s\n", text.c_str());
            FinishReplacement(file, path, true);
        }
    }
    return WriteIndexFile();
}

bool DeleteFormula(FormulaNode* node)
{
    if (node == NULL)
        return true;
    if (node->kind >= FNK_TRANSFORMATION && node->kind <= FNK_LIBRARY) {
        if (g_ConfirmDeleteFormula) {
            PMessageBox box(MB_STYLE_YESNOCANCEL);
            if (box.Show("Deleting Formula",
                         "Are you sure you want to delete that formula? This operation cannot be "
                         "undone.") != IDYES)
                return false;
        }
        FormulaNode* file = node->parent;
        if (file != NULL) {
            // Unlinked first, so that WriteFile does not put the entry's text back and the offset
            // loop below does not meet it.
            file->children.Remove(node);
            int start = node->startOffset;
            int end = node->endOffset;
            int fileLength = file->fileText != NULL ? (int)strlen(file->fileText) : 0;
            if (file->fileText != NULL && start >= 0 && end >= start && end < fileLength) {
                int cut = end - start + 1;
                // The count includes the terminating NUL: with 100 characters and the range 20 to
                // 39, the 61 bytes from 40 on move to 20. An entry at 50 to 69 is then shifted to
                // 30 to 49.
                memmove(file->fileText + start, file->fileText + end + 1, (size_t)(fileLength - end));
                for (ListNode* n = file->children.GetHead(); n != NULL; n = n->next) {
                    FormulaNode* other = static_cast<FormulaNode*>(n);
                    if (other->startOffset > end) {
                        other->startOffset -= cut;
                        other->endOffset -= cut;
                    }
                }
                // The comment block has its offsets in the same text but is not among the
                // children, so it needs its own shift.
                if (file->startOffset > end) {
                    file->startOffset -= cut;
                    file->endOffset -= cut;
                }
            }
            file->WriteFile();
            file->WriteIndexFile();
        }
        if (TreeItemView* tree = TreeOfKind(node->formulaKind))
            tree->DeleteItem(node);
        delete node;
        return true;
    }
    if (node->kind == FNK_FILE) {
        PMessageBox box(MB_STYLE_YESNOCANCEL);
        if (box.Show("Delete Formula Folder",
                     "You are about to delete a compiler formula file.\nAre you sure you want to "
                     "delete this file and all formulas contained in it?") != IDYES)
            return false;
        TreeItemView* tree = TreeOfKind(node->formulaKind);
        // Nothing is saved, since the file itself is about to go. The entries leave the tree
        // before the file's own item does.
        node->UnloadEntries(tree, 0);
        if (tree != NULL)
            tree->DeleteItem(node);
        char path[FORMULA_PATH_SIZE];
        node->GetPath(path, sizeof(path));
        // The parent link stays, so the index path can still be built.
        if (node->parent != NULL)
            node->parent->children.Remove(node);
        DeleteFileA(path);
        node->WriteIndexFile();
        delete node;
        return true;
    }
    return true;
}
