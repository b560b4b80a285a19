// The folder settings behind the Options window's Directories tab. Every
// change is checked against the setting's size first: a folder that would
// not fit is refused with a warning and the setting stays as it was.
#include "toolwindows/OptionsFolders.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "files/image/ImageRead.h"
#include "files/renderjob/RenderJob.h"
#include "files/settings/Settings.h"
#include "formulas/FormulaLoader.h"
#include "foundation/Messages.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "ui/Control.h"
#include "ui/FolderBrowser.h"
#include "ui/controls/OwnerDraw.h"

// Edits folder settings kept as text with semicolons between the entries, and shows them in two
// list boxes. Removing and moving split the text into a vector, change it and join it again, while
// adding works on the text itself; all three end in Store, which alone writes the setting. The
// kind shown last is kept in g_ShownKind, and the buttons act on that kind. They refill the
// directory list only after a change has been stored.
SEAM_SLOT(g_StoreJobTempFolder);

namespace {

// A size of 0 marks the kind whose text is CompilerFormulaPath, read and set through its own
// pointer and function instead of text. Otherwise size is the whole buffer, terminating zero
// included. When list is false, adding a folder replaces the old one.
struct FolderKind {
    const char* name;
    char* text;
    size_t size;
    bool list;
};

#define FOLDER_KIND(name, setting, size, list) {name, setting, size, list},
// The row's index is the kind number used throughout, so the order in the included list must agree
// with constants such as FOLDER_KIND_JOB_TEMP.
const FolderKind kKinds[FOLDER_KIND_COUNT] = {
#include "toolwindows/FolderKindList.h"
};
#undef FOLDER_KIND

int g_ShownKind = 0;

// Empty entries between semicolons are kept, so that a vector index equals the row in the
// directory list.
std::vector<std::string> Entries(const char* text)
{
    std::vector<std::string> entries;
    char entry[SETTINGS_PATH_SIZE];
    for (int n = 0; GetPathEntry(text, n, entry, sizeof entry); n++)
        entries.push_back(entry);
    return entries;
}

bool Store(int kind, const std::string& text)
{
    const FolderKind& k = kKinds[kind];
    if (k.size == 0) {
        SetCompilerFormulaPath(text.c_str());
        return true;
    }
    // The terminating zero needs a place too: a buffer of 260 takes 259 characters and refuses
    // 260.
    if (text.size() >= k.size) {
        char message[200];
        snprintf(message, sizeof message, "The folders of \"%s\" would be longer than %d characters: not added.",
                 k.name, (int)k.size - 1);
        AddWarningMessage(message);
        return false;
    }
    memcpy(k.text, text.c_str(), text.size() + 1);
    if (kind == FOLDER_KIND_JOB_TEMP)
        g_StoreJobTempFolder(k.text);
    return true;
}

std::string Join(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& e : entries)
        text += (text.empty() ? "" : ";") + e;
    return text;
}

}  // namespace

// Skips n semicolons, then copies up to the next one or the end. For "a;b;c" and n = 1, one skip
// lands on "b" and the length is 1.
bool GetPathEntry(const char* text, int n, char* out, int size)
{
    if (text == nullptr || n < 0 || size <= 0)
        return false;
    const char* at = text;
    for (; n > 0; n--) {
        at = strchr(at, ';');
        if (at == nullptr)
            return false;
        at++;
    }
    const char* end = strchr(at, ';');
    size_t length = end != nullptr ? (size_t)(end - at) : strlen(at);
    // Empty text and a closing semicolon yield no entry: "a;" has only entry 0. In "a;;b" entry 1
    // is empty but still returned, so a loop over the entries does not stop before "b".
    if (length == 0 && end == nullptr)
        return false;
    // An entry too long for the buffer is cut to size - 1 characters, leaving room for the zero.
    if (length >= (size_t)size)
        length = size - 1;
    memcpy(out, at, length);
    out[length] = 0;
    return true;
}

const char* FolderKindText(int kind)
{
    if (kind < 0 || kind >= FOLDER_KIND_COUNT)
        return "";
    if (kKinds[kind].size == 0)
        return CompilerFormulaPath != nullptr ? CompilerFormulaPath : "";
    return kKinds[kind].text;
}

bool AddFolderToKind(int kind, const char* folder)
{
    if (kind < 0 || kind >= FOLDER_KIND_COUNT || folder == nullptr || folder[0] == 0)
        return false;
    const char* old = FolderKindText(kind);
    if (!kKinds[kind].list || old[0] == 0)
        return Store(kind, folder);
    // old may point into the very buffer Store writes, so the new text is built in a string of its
    // own first.
    return Store(kind, std::string(old) + ";" + folder);
}

// An unknown kind gives empty text and thus no entries, so the check of n also keeps Store from
// indexing kKinds out of range.
bool RemoveFolderOfKind(int kind, int n)
{
    std::vector<std::string> entries = Entries(FolderKindText(kind));
    if (n < 0 || n >= (int)entries.size())
        return false;
    entries.erase(entries.begin() + n);
    return Store(kind, Join(entries));
}

bool MoveFolderOfKind(int kind, int n, bool up)
{
    std::vector<std::string> entries = Entries(FolderKindText(kind));
    // The first entry cannot go up nor the last one down: the neighbour falls outside the list and
    // nothing is stored.
    int other = up ? n - 1 : n + 1;
    if (n < 0 || n >= (int)entries.size() || other < 0 || other >= (int)entries.size())
        return false;
    std::swap(entries[n], entries[other]);
    return Store(kind, Join(entries));
}

void ShowFolderKinds()
{
    PControl* list = g_OptionsMain.folderKinds;
    if (list == nullptr)
        return;
    SendMessageA(list->hwnd, LB_RESETCONTENT, 0, 0);
    for (const FolderKind& k : kKinds)
        SendMessageA(list->hwnd, LB_ADDSTRING, 0, (LPARAM)k.name);
    // LB_SETCURSEL sends no selection notice to the parent, so the directory list has to be filled
    // by the call that follows.
    SendMessageA(list->hwnd, LB_SETCURSEL, g_ShownKind, 0);
    ShowDirectoryList(g_ShownKind);
}

void ShowDirectoryList(int kind)
{
    PControl* list = g_OptionsMain.directoryList;
    if (list == nullptr)
        return;
    SendMessageA(list->hwnd, LB_RESETCONTENT, 0, 0);
    int widest = 0;
    HDC dc = GetDC(list->hwnd);
    // A fresh device context holds the system font; the widths are right only when measured in the
    // list's own font.
    HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageA(list->hwnd, WM_GETFONT, 0, 0));
    for (const std::string& entry : Entries(FolderKindText(kind))) {
        SendMessageA(list->hwnd, LB_ADDSTRING, 0, (LPARAM)entry.c_str());
        SIZE extent;
        if (GetTextExtentPoint32A(dc, entry.c_str(), (int)entry.size(), &extent) && extent.cx > widest)
            widest = extent.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(list->hwnd, dc);
    SendMessageA(list->hwnd, LB_SETHORIZONTALEXTENT, widest + 20, 0);
}

void ShowOptionsSetting(int index)
{
    if (index < 0 || index >= FOLDER_KIND_COUNT)
        return;
    g_ShownKind = index;
    ShowDirectoryList(index);
}

// The result tells whether the id is one of the four buttons, not whether anything changed: a
// cancelled folder dialog also returns true.
bool HandleSearchPathButton(int id)
{
    using Ids = OptionsMainControls;
    if (id != Ids::addId && id != Ids::deleteDirectoryId && id != Ids::directoryUpId && id != Ids::directoryDownId)
        return false;
    const int row = ReadSelectionIn(g_OptionsMain.directoryList);
    bool changed = false;
    int select = row;
    if (id == Ids::addId) {
        char folder[2 * MAX_PATH] = "";
        changed = BrowseForFolder("Please select a directory which you want to add to this search path", folder,
                                  sizeof folder) &&
                  AddFolderToKind(g_ShownKind, folder);
        select = -1;
    } else if (id == Ids::deleteDirectoryId) {
        changed = RemoveFolderOfKind(g_ShownKind, row);
    } else {
        changed = MoveFolderOfKind(g_ShownKind, row, id == Ids::directoryUpId);
        // The selection follows the moved folder: row 2 moved up is selected as row 1, so repeated
        // presses carry the same folder on.
        select = row + (id == Ids::directoryUpId ? -1 : 1);
    }
    if (changed) {
        ShowDirectoryList(g_ShownKind);
        ShowSelectionIn(g_OptionsMain.directoryList, select);
    }
    return true;
}
