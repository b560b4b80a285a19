// Body preparation, path building, the entry loop of a file load and the
// writers' output shared by the IFS and L-system file readers and writers.
#include "files/formulafiles/FormulaBody.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "files/entry/EntryFormat.h"
#include "formulas/FormulaEdit.h"
#include "formulas/FormulaNode.h"
#include "formulas/ScanProgress.h"
#include "foundation/FileUtil.h"
#include "foundation/List.h"
#include "foundation/LogFile.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"

namespace {

// "Loading file NAME.EXT" as the progress action.
void ShowLoadingFile(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    std::string action = std::string("Loading file ") + name;
    if (!strchr(name, '.'))
        action += ".";
    ProgressName(action.c_str(), 0);
}

}  // namespace

std::string PrepareFormulaBody(const char* body, size_t length)
{
    std::string out;
    out.reserve(length);
    bool comment = false;
    for (size_t i = 0; i < length && body[i]; i++) {
        unsigned char c = (unsigned char)body[i];
        // A lone CR ends a line too (files of old Macintosh editors).
        if (c == '\n' || c == '\r') {
            comment = false;
            if (!out.empty() && out.back() != '\n')
                out += '\n';
            continue;
        }
        if (comment)
            continue;
        if (c == ';') {
            comment = true;
            continue;
        }
        if (c < 32 || c == 127)
            c = ' ';
        out += (char)toupper(c);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

std::string FormulaFilePath(const char* directory, const char* fileName)
{
    if (directory && fileName)
        return std::string(directory) + "\\" + fileName;
    if (directory)
        return directory;
    if (fileName)
        return fileName;
    return std::string();
}

int LoadFormulaFile(const char* directory, const char* fileName, const char* logLine, const char* kind,
                    const NodeList& list,
                    bool (*readEntry)(const char* text, UniqueNameSet* names, std::string* empty))
{
    std::string path = FormulaFilePath(directory, fileName);
    if (path.empty())
        return 0;
    if (LogFile* log = Services().log())
        log->WriteJoined(logLine, path.c_str());

    // A file that gives nothing is named with the reason, never passed over.
    auto warn = [&](const std::string& what) {
        std::string text = std::string("The ") + kind + " file " + path + " " + what;
        AddFileWarning(text.c_str());
    };
    // A file that holds text the lists did not take is noted, so that no
    // save writes the lists over it; a missing one holds nothing.
    const int refused = RefusedDecimalItems();
    bool whole = true;
    int length = 0;
    std::string problem;
    char* text = ReadFormulaTextFile(path.c_str(), 10, &length, &problem);
    if (!text || length < 1) {
        free(text);
        warn(problem + ": nothing is loaded.");
        NoteFileReading(path.c_str(), GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES || length == 0);
        return 0;
    }
    ShowLoadingFile(path.c_str());
    // A file may hold one name thousands of times: the names taken are
    // kept in a set, not looked for in the list for each entry.
    UniqueNameSet names;
    for (const ListNode* n = list.GetHead(); n; n = n->next)
        names.Hold(n->name);
    int loaded = 0, position = 0;
    bool entries = false;
    const char* open;
    const char* close;
    while (FindFormulaEntryBraces(text + position, &open, &close)) {
        entries = true;
        char percent[16];
        snprintf(percent, sizeof percent, "%d%%", (int)(100.0 * (close - text) / length));
        ProgressMessage(percent, 0);
        std::string empty;
        if (readEntry(text + position, &names, &empty))
            loaded++;
        else
            whole = false;   // a comment entry or one without a name
        if (!empty.empty())
            warn("holds " + empty + ": it draws nothing.");
        if (WorkerCancelState != 0)
            break;
        position = (int)(close - text) + 1;
    }
    bool cancelled = WorkerCancelState != 0;
    const char* unread = nullptr;
    if (!cancelled && open != nullptr && close == nullptr)
        unread = "has an entry without its closing brace: it and what follows are not loaded.";
    else if (!cancelled && !entries)
        unread = "holds no entry (a name followed by braces): nothing is loaded.";
    else if (!cancelled && loaded == 0)
        unread = "holds no formula, only comments or entries without a name: nothing is loaded.";
    if (unread)
        warn(unread);
    whole = whole && !cancelled && !unread;
    NoteFileReading(path.c_str(), whole && RefusedDecimalItems() == refused);
    free(text);
    return loaded;
}

FILE* OpenFormulaOutput(const char* directory, const char* fileName, FILE* file)
{
    if (file)
        return file;
    std::string path = FormulaFilePath(directory, fileName);
    return path.empty() ? nullptr : OpenReplacement(path.c_str(), "w");
}

bool FinishFormulaOutput(FILE* out, const char* directory, const char* fileName, FILE* file)
{
    return out == file || FinishReplacement(out, FormulaFilePath(directory, fileName).c_str(), true);
}

bool FindFormulaEntryBraces(const char* text, const char** open, const char** close)
{
    *open = *close = nullptr;
    bool comment = false;
    for (const char* p = text; p && *p; p++) {
        if (comment) {
            comment = *p != '\n' && *p != '\r';
        } else if (*p == ';') {
            comment = true;
        } else if (*p == '{' && !*open) {
            *open = p;
        } else if (*p == '}' && *open) {
            *close = p;
            return true;
        }
    }
    return false;
}

bool SplitFormulaEntry(const char* text, char* name, std::string* body)
{
    const char* open;
    const char* close;
    if (!text || !FindFormulaEntryBraces(text, &open, &close))
        return false;
    // The name is looked for in the text before the brace with its
    // comments blanked: a comment line never names an entry.
    std::string head(text, open + 1);
    bool comment = false;
    for (char& c : head) {
        if (c == '\n' || c == '\r')
            comment = false;
        else if (c == ';')
            comment = true;
        if (comment)
            c = ' ';
    }
    int brace = -1;
    if (FindEntryName(head.c_str(), name, &brace, 0) < 0 || brace < 0)
        return false;
    if (_stricmp(name, "COMMENT") == 0)
        return false;
    body->assign(open + 1, close);
    return true;
}
