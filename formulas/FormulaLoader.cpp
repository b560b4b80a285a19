// Loading formula folders into the four formula trees.
#include "formulas/FormulaLoader.h"

#include <windows.h>
#include <shlobj.h>
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "formulas/FormulaFolderScan.h"
#include "formulas/FormulaNode.h"
#include "formulas/ScanProgress.h"
#include "foundation/FileUtil.h"
#include "foundation/LogFile.h"
#include "foundation/Progress.h"
#include "foundation/Services.h"
#include "foundation/Thread.h"

// Fills the formula trees from disk and keeps the semicolon-separated folder list in
// CompilerFormulaPath. A load stores its request in g_LoaderArguments and runs the scan either on
// the calling thread or on a worker behind the progress dialog. The scan walks a table of kinds,
// finds or makes one root folder node per row and hands AddFormulaFile and AddLoaderFolder to
// ScanFolderTree as callbacks. A node's key carries the result between them: 1.0 for a node just
// made, 0.0 for one already known or finished. WorkerCancelState is the stop signal shared by both
// threads, and the worker clears it to acknowledge a stop.
char* CompilerFormulaPath = NULL;
volatile int ScanFileCode = 0;
// The scan adds to these two counts and does not zero them, so they build up over all rows and
// folders scanned.
volatile int FractintFileCount = 0;
volatile int UltraFractalFileCount = 0;
volatile uint8_t YesToAllFlag = 0;

namespace {

// For a single file, path is the file and rootPath its folder; for a folder load both hold the
// same text.
struct LoaderArguments {
    std::string path;
    std::string rootPath;
    int singleFile;
};

// Static because the worker gets a pointer to it: it must be filled before the thread starts and
// left alone while the scan runs.
LoaderArguments g_LoaderArguments;

struct KindScan {
    int formulaKind;
    const char* caption;
    const char* extension;
    int fileCode;
    const char* progressText;
};

// A folder loaded from the formula windows: the own kinds only (foreign
// files are imported, not loaded).
const KindScan kKindScans[FORMULA_KIND_COUNT] = {
    {FK_TRANSFORMATION, "Spiralix Transformations", ".str", FFC_TRANSFORMATION, "Loading Transformations"},
    {FK_ITERATION, "Spiralix Formulas", ".sfm", FFC_ITERATION, "Loading Formulas"},
    {FK_COLORING, "Spiralix Colorings", ".scl", FFC_COLORING, "Loading Coloring"},
    {FK_LIBRARY, "Spiralix Function Libraries", ".lib", FFC_LIBRARY, "Loading Function Libaries"},
};

// A folder of the search path at start: each tree's foreign kinds follow
// its own kind, so that a foreign file finds its converted twin among the
// files just scanned and counts only when it has none (or an older one):
// the counts decide whether the conversion is offered.
const KindScan kStartupScans[] = {
    {FK_TRANSFORMATION, "Spiralix Transformations", ".str", FFC_TRANSFORMATION, "Loading Compiler Transformations"},
    {FK_TRANSFORMATION, "Spiralix Transformations", ".uxf", FFC_UF_TRANSFORM, "Loading Transformations"},
    {FK_ITERATION, "Spiralix Formulas", ".sfm", FFC_ITERATION, "Loading Formulas"},
    {FK_ITERATION, "Spiralix Formulas", ".ufm", FFC_UF_FORMULA, "Loading Formulas"},
    {FK_ITERATION, "Spiralix Formulas", ".frm", FFC_FRACTINT, "Loading Formulas"},
    {FK_COLORING, "Spiralix Colorings", ".scl", FFC_COLORING, "Loading Coloring"},
    {FK_COLORING, "Spiralix Colorings", ".ucl", FFC_UF_COLORING, "Loading Coloring"},
    {FK_LIBRARY, "Spiralix Function Libraries", ".lib", FFC_LIBRARY, "Loading Function Libraries"},
};

// Scans folder for each row in order below the root folder node of
// rootPath in the row's tree, until the stop state is set.
template <size_t N>
void ScanKinds(const char* folder, const char* rootPath, const KindScan (&scans)[N])
{
    // Without this flag GiveTreeItem returns early and new nodes would get no item in an open tree
    // view.
    g_ScanAddsTreeItems = 1;
    for (const KindScan& scan : scans) {
        // ScanFolderTree leaves on a stop without clearing the flag, so the test here is what
        // keeps the remaining rows from starting.
        if (WorkerCancelState)
            break;
        ProgressMessage(scan.caption, 0);
        // A null root does not end the row: the folder is still walked, but both callbacks then
        // answer null and nothing is added or counted.
        FormulaNode* root = FindOrMakeRootFolder(scan.formulaKind, rootPath);
        ScanFileCode = scan.fileCode;
        ScanFolderTree(folder, scan.extension, &AddFormulaFile, &AddLoaderFolder, scan.progressText, root);
    }
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Paths are equal without case, a run of separators counting as one and a
// trailing separator not counting (a drive root's path ends in one).
bool SamePath(const char* a, const char* b)
{
    // Walks both paths in step. For "C:\Forms\\Sub" and "c:/forms/Sub\" each run of separators is
    // skipped on both sides at once; at the end only the second has a separator left, and since
    // nothing follows it the paths are equal. "ab" and "a\b" differ, because text follows the
    // one-sided separator.
    for (;;) {
        bool sa = IsSeparator(*a), sb = IsSeparator(*b);
        if (sa || sb) {
            if (!(sa && sb)) {
                // A trailing separator on one side only.
                const char* s = sa ? a : b;
                const char* other = sa ? b : a;
                while (IsSeparator(*s))
                    s++;
                return *s == 0 && *other == 0;
            }
            while (IsSeparator(*a))
                a++;
            while (IsSeparator(*b))
                b++;
            continue;
        }
        if (*a == 0 || *b == 0)
            return *a == *b;
        // The cast matters: tolower is undefined for negative values, which a plain char above 127
        // can give.
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b))
            return false;
        a++;
        b++;
    }
}

const char* Extension(const char* name)
{
    const char* dot = strrchr(name, '.');
    return dot != NULL ? dot : "";
}

// The drive and folder of a file path; with the trailing separator when
// keepSeparator is set.
std::string FolderOf(const char* filePath, bool keepSeparator)
{
    // "C:\Forms\a.sfm" gives "C:\Forms\" with keepSeparator and "C:\Forms" without. A bare file
    // name gives an empty string or "." for the current folder.
    std::string path = filePath;
    size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
        return keepSeparator ? std::string() : std::string(".");
    return path.substr(0, keepSeparator ? slash + 1 : slash);
}

// The display name of a root folder: its last component, or "Drive X:\"
// for a drive root.
std::string RootDisplayName(const char* rootPath)
{
    // Trailing separators go first, so "C:\Forms\" gives "Forms", and "D:\" shrinks to "D:", which
    // the two-character test turns into "Drive D:\".
    std::string path = rootPath;
    while (!path.empty() && IsSeparator(path[path.size() - 1]))
        path.erase(path.size() - 1);
    if (path.size() == 2 && path[1] == ':')
        return "Drive " + path + "\\";
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ReadFileFacts(const char* path, FormulaNode* node)
{
    // Sharing for writing lets the file be opened while another program has it open for writing.
    // If the open fails, the node keeps the times and size it had.
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return;
    GetFileTime(h, &node->creationTime, NULL, &node->lastWriteTime);
    node->size = GetFileSize(h, NULL);
    CloseHandle(h);
}

// On false the time is not to be used; AddFormulaFile then skips the twin test.
bool LastWriteTimeOf(const char* path, FILETIME* time)
{
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = GetFileTime(h, NULL, NULL, time) != 0;
    CloseHandle(h);
    return ok;
}

// The range test comes first because the kind is used as an array index.
bool WindowExists(int formulaKind)
{
    return formulaKind >= 0 && formulaKind < FORMULA_KIND_COUNT && g_FormulaTrees[formulaKind] != NULL;
}

char* NewText(const char* text)
{
    return _strdup(text != NULL ? text : "");
}


// Depth first: a folder is compared before its subfolders, and the first match in list order is
// answered. Nodes that are not folders are passed over.
FormulaNode* FindFolderIn(ListNode* first, const char* path, int importFlag)
{
    for (ListNode* n = first; n != NULL; n = n->next) {
        FormulaNode* node = static_cast<FormulaNode*>(n);
        if (node->kind != FNK_FOLDER)
            continue;
        char nodePath[FORMULA_PATH_SIZE];
        node->GetPath(nodePath, sizeof(nodePath));
        if (!importFlag && SamePath(nodePath, path))
            return node;
        if (FormulaNode* found = FindFolderIn(node->children.GetHead(), path, importFlag))
            return found;
    }
    return NULL;
}

void RunLoaderScan(const LoaderArguments* args)
{
    if (args->singleFile)
        ScanFormulaFile(args->path.c_str(), args->rootPath.c_str());
    else
        ScanFormulaFolder(args->path.c_str(), args->rootPath.c_str());
}

}  // namespace

void SetCompilerFormulaPath(const char* path)
{
    // The old text is freed before the new one is copied, so path must not point into
    // CompilerFormulaPath. An empty path is stored as null.
    free(CompilerFormulaPath);
    CompilerFormulaPath = path != NULL && path[0] != 0 ? _strdup(path) : NULL;
}

bool IsFormulaPathElement(const char* list, const char* folder)
{
    if (list == NULL || folder == NULL || folder[0] == 0)
        return false;
    size_t n = strlen(folder);
    // A hit counts only as a whole element. For "C:\Forms" in "C:\Forms2;C:\Forms" the hit at
    // offset 0 is followed by "2" and fails; the search goes on from offset 1 and finds offset 10,
    // which has ";" before it and the end after it. The texts are compared as written, so a
    // trailing backslash makes a different element.
    for (const char* p = StrStrNoCase(list, folder); p != NULL; p = StrStrNoCase(p + 1, folder)) {
        bool atStart = p == list || p[-1] == ';';
        bool atEnd = p[n] == ';' || p[n] == 0;
        if (atStart && atEnd)
            return true;
    }
    return false;
}

bool AddToCompilerFormulaPath(const char* folder)
{
    if (folder == NULL || folder[0] == 0 || IsFormulaPathElement(CompilerFormulaPath, folder))
        return false;
    // Joined in a separate string, since SetCompilerFormulaPath frees the old list before it
    // copies.
    std::string joined =
        CompilerFormulaPath != NULL && CompilerFormulaPath[0] != 0 ? std::string(CompilerFormulaPath) + ";" + folder
                                                                     : std::string(folder);
    SetCompilerFormulaPath(joined.c_str());
    return true;
}

// Answers when the load is over or stopped, not when it starts. Every way out after
// ShowLibraryWindow(false) must call it again with true.
void LoadFormulaFolder(const char* path, int singleFile)
{
    if (path == NULL || path[0] == 0)
        return;
    ShowLibraryWindow(false);
    std::string folder = singleFile ? FolderOf(path, false) : std::string(path);
    AddToCompilerFormulaPath(folder.c_str());

    WorkerCancelState = 0;
    g_LoaderArguments.path = path;
    g_LoaderArguments.rootPath = folder;
    g_LoaderArguments.singleFile = singleFile;

    if (!g_Progress.shown()) {
        // Nobody to show the progress: the scan runs here.
        RunLoaderScan(&g_LoaderArguments);
        ShowLibraryWindow(true);
        return;
    }
    Thread* thread = new Thread(&FormulaLoaderThread, &g_LoaderArguments, false, 0);
    ProgressName("Loading", 0);
    ProgressName("Directory", 1);
    ProgressName("File", 2);
    thread->Resume();
    // An answer of 2 asks the worker to stop. The worker sets the flag back to 0 when it leaves,
    // so the loop waits for that, at most 4 times 100 ms.
    if (g_Progress.beginScan(&g_LoaderArguments) == 2) {
        WorkerCancelState = 1;
        for (int i = 0; i < 4 && WorkerCancelState; i++)
            Sleep(100);
    }
    delete thread;
    ShowLibraryWindow(true);
}

unsigned long FormulaLoaderThread(Thread* thread)
{
    const LoaderArguments* args = static_cast<const LoaderArguments*>(thread->userData);
    // The worker ends the dialog, so it waits until the dialog runs (or it
    // is told to stop before that).
    while (!ProgressOpen()) {
        // Clearing the flag here tells the waiting LoadFormulaFolder that the worker has left.
        if (WorkerCancelState || thread->state == THREAD_STATE_STOP) {
            WorkerCancelState = 0;
            return 0;
        }
        Sleep(100);
    }
    RunLoaderScan(args);
    // After a stop the dialog has already answered, so the flag is cleared as the acknowledgement;
    // otherwise closing the dialog is what lets beginScan return.
    if (WorkerCancelState)
        WorkerCancelState = 0;
    else
        ProgressClose();
    return 0;
}

FormulaNode* FindOrMakeRootFolder(int formulaKind, const char* rootPath)
{
    NodeList* root = FormulaRoot(formulaKind);
    if (root == NULL || rootPath == NULL)
        return NULL;
    if (FormulaNode* known = FormulaNode::FindChild(root->GetHead(), rootPath))
        return known;
    FormulaNode* node = new FormulaNode(formulaKind, FNK_FOLDER);
    // A root keeps its whole path in nameText and shows a shorter name, while the folders below it
    // keep just their own name there.
    node->nameText = NewText(rootPath);
    node->SetName(RootDisplayName(rootPath).c_str());
    root->Append(node);
    // A root is not answered by a scan callback, so GiveTreeItem never sees it and its item is
    // made here. Append must come first, because the item is placed after node->prev.
    if (WindowExists(formulaKind))
        g_FormulaTrees[formulaKind]->InsertItem(node, NULL, node->prev, 1, FNK_FOLDER, -1);
    return node;
}

// Starts afresh: a stop or a "yes to all" left from an earlier load does not carry over.
void ScanFormulaFolder(const char* folder, const char* rootPath)
{
    WorkerCancelState = 0;
    YesToAllFlag = 0;
    ScanKinds(folder, rootPath, kKindScans);
}

// Unlike ScanFormulaFolder this leaves the stop flag alone, so a stop already set skips the
// folder. The folder serves as its own root.
void ScanSearchPathFolder(const char* folder)
{
    ScanKinds(folder, folder, kStartupScans);
}

// Takes the four own kinds, with the extension compared without case; any other file answers null
// before a root is made.
FormulaNode* ScanFormulaFile(const char* filePath, const char* rootPath)
{
    WorkerCancelState = 0;
    g_ScanAddsTreeItems = 1;
    const char* extension = Extension(filePath);
    const KindScan* scan = NULL;
    for (const KindScan& s : kKindScans) {
        if (_stricmp(extension, s.extension) == 0)
            scan = &s;
    }
    if (scan == NULL)
        return NULL;
    FormulaNode* root = FindOrMakeRootFolder(scan->formulaKind, rootPath);
    ScanFileCode = scan->fileCode;
    std::string folder = FolderOf(filePath, true);
    std::string path = filePath;
    size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    FormulaNode* node = AddFormulaFile(folder.c_str(), name.c_str(), root);
    if (node != NULL) {
        // Does for one file what the tree scan does for each: the item is made while key is still
        // 1.0, and key is cleared afterwards.
        if (node->key == 1.0 && WindowExists(scan->formulaKind))
            g_FormulaTrees[scan->formulaKind]->InsertItem(node, root, node->prev, 2, node->kind, -1);
        node->key = 0.0;
    }
    return node;
}

// Answers a known node with key 0.0, a new node with key 1.0, or null for a foreign file, which is
// at most counted.
FormulaNode* AddFormulaFile(const char* folder, const char* fileName, FormulaNode* folderNode)
{
    ProgressMessage(folder, 1);
    ProgressMessage(fileName, 2);
    LogFile* log = Services().log();
    if (log != NULL)
        log->WriteJoined("Loading compiler file ", fileName);
    if (folderNode == NULL)
        return NULL;

    // A file already in the folder keeps its node, and its times and size are not read again. Key
    // 0.0 keeps it from getting a second tree item.
    for (ListNode* n = folderNode->children.GetHead(); n != NULL; n = n->next) {
        FormulaNode* child = static_cast<FormulaNode*>(n);
        if (child->kind == FNK_FILE && child->nameText != NULL && strcmp(child->nameText, fileName) == 0) {
            child->key = 0.0;
            ProgressMessage("", 2);
            return child;
        }
    }

    const char* extension = Extension(fileName);
    bool fractint = _stricmp(extension, ".frm") == 0;
    bool ultraFractal = _stricmp(extension, ".uxf") == 0 || _stricmp(extension, ".ucl") == 0 ||
                        _stricmp(extension, ".ufm") == 0;
    // "C:\" and "a.sfm" join to "C:\a.sfm" without a second backslash; an empty folder adds none,
    // which leaves the bare name relative to the current folder.
    std::string separator = folder[0] != 0 && !IsSeparator(folder[strlen(folder) - 1]) ? "\\" : "";
    std::string path = std::string(folder) + separator + fileName;
    if (!fractint && !ultraFractal) {
        FormulaNode* node = new FormulaNode(folderNode->formulaKind, FNK_FILE);
        node->nameText = NewText(fileName);
        node->SetName(fileName);
        node->parent = folderNode;
        ReadFileFacts(path.c_str(), node);
        folderNode->InsertChild(node);
        node->key = 1.0;
        ProgressMessage("", 2);
        return node;
    }

    // A foreign file counts unless its converted twin is there with the
    // same last-write time.
    bool counts = true;
    // A foreign file whose time cannot be read still counts.
    FILETIME foreignTime;
    if (LastWriteTimeOf(path.c_str(), &foreignTime)) {
        std::string twin = TwinFileName(fileName);
        for (ListNode* n = folderNode->children.GetHead(); n != NULL; n = n->next) {
            FormulaNode* child = static_cast<FormulaNode*>(n);
            if (child->kind != FNK_FILE || child->nameText == NULL)
                continue;
            // The twin of a ".frm" file must match in case; the twins of the other foreign kinds
            // need not.
            bool same = fractint ? strcmp(child->nameText, twin.c_str()) == 0
                                 : _stricmp(child->nameText, twin.c_str()) == 0;
            if (same) {
                // Any difference counts, older or newer, so a foreign file edited after its
                // conversion counts again.
                counts = CompareFileTime(&child->lastWriteTime, &foreignTime) != 0;
                break;
            }
        }
    }
    if (counts) {
        if (fractint)
            FractintFileCount++;
        else
            UltraFractalFileCount++;
    }
    return NULL;
}

FormulaNode* AddLoaderFolder(const char* parentPath, const char* folderName, FormulaNode* parentNode)
{
    std::string path = std::string(parentPath) + "\\" + folderName;
    ProgressMessage(path.c_str(), 1);
    if (parentNode == NULL)
        return NULL;
    // Searches the whole tree of this kind, not just parentNode, so a folder already loaded under
    // another root is reused and the scan adds its new files there.
    if (FormulaNode* existing = FindFolderNodeByPath(parentNode, path.c_str(), 1, 0)) {
        existing->key = 0.0;
        return existing;
    }
    FormulaNode* node = new FormulaNode(parentNode->formulaKind, FNK_FOLDER);
    node->nameText = NewText(folderName);
    node->SetName(folderName);
    node->parent = parentNode;
    parentNode->InsertChild(node);
    // In a scan the folder has just been listed, so this matters to a caller that names a new one.
    // Only the last component is created; the parent folder must exist.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryA(path.c_str(), NULL);
    node->key = 1.0;
    return node;
}

// With fromRoot, node merely selects the tree by its kind. Without it the search covers the
// folders below node, but not node itself.
FormulaNode* FindFolderNodeByPath(FormulaNode* node, const char* path, int fromRoot, int importFlag)
{
    if (node == NULL || path == NULL)
        return NULL;
    ListNode* first;
    if (fromRoot) {
        NodeList* root = FormulaRoot(node->formulaKind);
        first = root != NULL ? root->GetHead() : NULL;
    } else {
        first = node->children.GetHead();
    }
    return FindFolderIn(first, path, importFlag);
}

namespace {

int CALLBACK BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data)
{
    if (message == BFFM_INITIALIZED && data != 0) {
        // TRUE says that data is a path text and not an item list. data is the initialPath given
        // to BrowseForFolder.
        SendMessageA(hwnd, BFFM_SETSELECTIONA, TRUE, data);
    } else if (message == BFFM_SELCHANGED) {
        char path[MAX_PATH];
        // Items without a file system path leave the status text as it was.
        if (SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
            SendMessageA(hwnd, BFFM_SETSTATUSTEXTA, 0, (LPARAM)path);
    }
    return 0;
}

}  // namespace

// The caller owns the answered text and releases it with free. Null means that the dialog was
// cancelled, the chosen item has no path or memory ran out.
char* BrowseForFolder(const char* initialPath, const char* title)
{
    char display[MAX_PATH] = "";
    BROWSEINFOA info;
    memset(&info, 0, sizeof(info));
    info.hwndOwner = Services().mainWindow();
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_STATUSTEXT | BIF_EDITBOX;
    info.lpfn = &BrowseCallback;
    info.lParam = (LPARAM)initialPath;
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (item == NULL)
        return NULL;
    char* result = static_cast<char*>(calloc(MAX_PATH + 100, 1));
    if (result != NULL && !SHGetPathFromIDListA(item, result)) {
        free(result);
        result = NULL;
    }
    IMalloc* shellMalloc = NULL;
    if (SUCCEEDED(SHGetMalloc(&shellMalloc)) && shellMalloc != NULL) {
        // The item list was allocated by the shell, so it goes back through the shell's allocator
        // and not through free.
        shellMalloc->Free(item);
        shellMalloc->Release();
    }
    return result;
}

void LoadFormulaSearchPath(const char* list)
{
    // Works on a copy, so list may be CompilerFormulaPath itself, which is replaced at the end.
    // list must not be null.
    std::string folders, rest = list;
    while (!rest.empty()) {
        size_t semicolon = rest.find(';');
        // With the current folder "C:\Work", "Forms;;D:\Lib" yields "Forms", an empty element that
        // is skipped, and "D:\Lib"; the stored list becomes "C:\Work\Forms;D:\Lib".
        std::string folder = rest.substr(0, semicolon);
        rest = semicolon == std::string::npos ? std::string() : rest.substr(semicolon + 1);
        if (folder.empty())
            continue;
        char full[MAX_PATH];
        DWORD n = GetFullPathNameA(folder.c_str(), sizeof full, full, NULL);
        // 0 means failure and a value of the buffer size or more means that the path did not fit;
        // in both cases the folder stays as written.
        if (n > 0 && n < sizeof full)
            folder = full;
        ScanFormulaFolder(folder.c_str(), folder.c_str());
        folders += folders.empty() ? folder : ";" + folder;
    }
    SetCompilerFormulaPath(folders.c_str());
}
