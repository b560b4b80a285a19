// Importing foreign formula files: the converter seam of the formula
// library, the conversion of a whole file into a temporary file, and the import
// of files and folders next to (or below) a destination folder, asking
// before a changed twin is replaced.
#include "formulas/convert/ForeignImport.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <errno.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/Messages.h"
#include "formulas/FormulaFolderScan.h"
#include "formulas/ScanProgress.h"
#include "compiler/CodeEmit.h"
#include "compiler/FormulaCompiler.h"
#include "formulas/FormulaLoader.h"
#include "formulas/FormulaNode.h"
#include "formulas/convert/FormulaDownload.h"
#include "formulas/convert/FractintConverter.h"
#include "formulas/convert/UltraFractalConverter.h"
#include "foundation/FileUtil.h"
#include "foundation/Thread.h"
#include "foundation/Services.h"

volatile LONG DownloadRunning = 0;
volatile LONG ImportedFileCount = 0;
SEAM_SLOT(g_OverwriteAnswerer);

namespace {

std::string g_DataFolder;

struct ForeignConverters {
    FractintConverter fractint;
    UltraFractalConverter ultraFractal;
    FormulaCompiler compiler;
};
ForeignConverters* g_Converters = NULL;

// A critical section made on first use, by whichever thread comes first.
struct LazyLock {
    CRITICAL_SECTION section;
    LONG made;
    volatile LONG ready;

    CRITICAL_SECTION* Get()
    {
        if (InterlockedCompareExchange(&made, 1, 0) == 0) {
            InitializeCriticalSection(&section);
            ready = 1;
        }
        while (!ready)
            Sleep(1);
        return &section;
    }
};

CRITICAL_SECTION* ImportLock()
{
    static LazyLock lock;
    return lock.Get();
}

ForeignConverters* Converters()
{
    if (g_Converters == NULL)
        g_Converters = new ForeignConverters();
    return g_Converters;
}

// The shared converters serve one entry at a time: a load on one thread
// and an import on another may convert at once.
CRITICAL_SECTION* ConverterLock()
{
    static LazyLock lock;
    return lock.Get();
}

thread_local std::string t_Failure;

int ForeignFormulaKind(int fileCode)
{
    return fileCode == FFC_UF_COLORING ? FK_COLORING : fileCode == FFC_UF_TRANSFORM ? FK_TRANSFORMATION : FK_ITERATION;
}

// Compiles a converted text as a formula of the kind; freed again at once.
// Without a name the compiler reports nothing.
bool CompileConverted(FormulaCompiler& compiler, const std::string& text, int formulaKind, const char* name)
{
    compiler.setKind(formulaKind);
    bool ok = compiler.compile(text.c_str(), 0, -128, nullptr, nullptr, nullptr, name, SK_PLANE, nullptr, false,
                               false);
    compiler.freeResults();
    return ok;
}

// What a converter writes must compile, or its entry counts as not
// converted; when it does not, a second compile under the entry's name
// lets the compiler's own messages say why. A Fractint text's quiet
// compile also narrows its declarations.
bool ConvertedTextCompiles(FormulaCompiler& compiler, std::string& text, int fileCode)
{
    int formulaKind = ForeignFormulaKind(fileCode);
    bool ok = fileCode == FFC_FRACTINT ? NarrowComplexDeclarations(&compiler, text)
                                       : CompileConverted(compiler, text, formulaKind, nullptr);
    if (ok)
        return true;
    char name[64] = "";
    FindEntryName(text.c_str(), name, NULL, 0);
    CompileConverted(compiler, text, formulaKind, name);
    t_Failure = "its converted text does not compile";
    return false;
}

char* ConvertEntryLocked(int fileCode, const char* entryText)
{
    ForeignConverters* c = Converters();
    std::string text;
    if (fileCode == FFC_FRACTINT) {
        if (!c->fractint.Convert(entryText)) {
            t_Failure = c->fractint.Failure().empty() ? "the converter stopped" : c->fractint.Failure();
            return NULL;
        }
        text = c->fractint.Output();
    } else {
        c->ultraFractal.mode = fileCode == FFC_UF_TRANSFORM ? 0 : fileCode == FFC_UF_COLORING ? 2 : 1;
        if (!c->ultraFractal.Convert(entryText)) {
            t_Failure = c->ultraFractal.Failure().empty() ? "a construct the converter does not know"
                                                          : c->ultraFractal.Failure();
            return NULL;
        }
        text = c->ultraFractal.Output();
    }
    return ConvertedTextCompiles(c->compiler, text, fileCode) ? _strdup(text.c_str()) : NULL;
}

}  // namespace

char* ConvertEntry(int fileCode, const char* entryText)
{
    t_Failure.clear();
    EnterCriticalSection(ConverterLock());
    char* converted = ConvertEntryLocked(fileCode, entryText);
    LeaveCriticalSection(ConverterLock());
    return converted;
}

namespace {

const char* Extension(const char* name)
{
    const char* dot = strrchr(name, '.');
    return dot != NULL && strpbrk(dot, "\\/") == NULL ? dot : "";
}

// The end of a ";" comment, or of a quoted text in UltraFractal files
// (a quote ends at its partner or the line end), that starts at p: the
// offset of its last character. p itself when neither starts there.
int SkipForeignComment(const char* text, int p, bool quotes)
{
    if (text[p] == ';' || (quotes && text[p] == '"')) {
        char end = text[p] == ';' ? '\n' : '"';
        while (text[p + 1] != 0 && text[p + 1] != end && text[p + 1] != '\n')
            p++;
        if (end == '"' && text[p + 1] == '"')
            p++;
    }
    return p;
}

bool StartsComment(const char* text, int p, bool quotes)
{
    return text[p] == ';' || (quotes && text[p] == '"');
}

// The next "{" from from on, outside comments (and quotes).
int FindForeignBrace(const char* text, int from, bool quotes)
{
    for (int p = from; text[p] != 0; p++) {
        if (StartsComment(text, p, quotes))
            p = SkipForeignComment(text, p, quotes);
        else if (text[p] == '{')
            return p;
    }
    return -1;
}

// Does the "{" at brace open an entry: only a name (and a symmetry group
// in parentheses) stands before it on its line?
bool OpensFractintEntry(const char* text, int brace)
{
    // No name line is this long (names hold at most 63 characters): a
    // brace further into its line opens no entry, and a line of many braces
    // is not searched back to its start for each.
    const int kLongestNameLine = 300;
    int start = brace;
    while (start > 0 && text[start - 1] != '\n') {
        if (brace - start >= kLongestNameLine)
            return false;
        start--;
    }
    std::string head(text + start, (size_t)(brace - start));
    size_t paren = head.find('(');
    if (paren != std::string::npos) {
        size_t close = head.find(')', paren);
        if (close == std::string::npos || head.find_first_not_of(" \t\r", close + 1) != std::string::npos)
            return false;
        head.erase(paren);
    }
    size_t first = head.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return false;
    size_t end = head.find_last_not_of(" \t\r");
    return head.find_first_of(" \t", first) == std::string::npos || head.find_first_of(" \t", first) > end;
}

// The "}" that ends the entry opened at open, or -1. Fractint ends an
// entry at its first "}" outside comments; a "{" in between belongs to a
// comment entry's text, unless a name stands before it on its line: then
// this entry's "}" was written inside its comment ("name { ; note }"), and
// the last "}" before that line ends it. In UltraFractal files braces nest
// and quoted text holds none.
int FindForeignClosingBrace(const char* text, int open, bool fractint)
{
    int depth = 0;
    int lastBrace = -1;   // the last "}" seen, comments included
    for (int p = open; text[p] != 0; p++) {
        if (StartsComment(text, p, !fractint)) {
            int end = SkipForeignComment(text, p, !fractint);
            for (int k = p; k <= end; k++)
                if (text[k] == '}')
                    lastBrace = k;
            p = end;
        } else if (text[p] == '{') {
            if (fractint && p > open && OpensFractintEntry(text, p))
                return lastBrace;
            depth = fractint ? 1 : depth + 1;
        } else if (text[p] == '}') {
            if (--depth == 0)
                return p;
            lastBrace = p;
        }
    }
    return -1;
}

// The text between entries as a comment entry: braces become brackets, and
// quotes and block-comment openers are defused so that the own loader's
// brace search cannot run past the comment entry's closing brace.
std::string CommentEntry(const char* text, int length)
{
    int p = 0;
    while (p < length && isBlank(text[p]))
        p++;
    std::string body;
    for (; p < length; p++) {
        char c = text[p];
        if (c == '{')
            c = '[';
        else if (c == '}')
            c = ']';
        else if (c == '"')
            c = '\'';
        else if (c == '*' && !body.empty() && body.back() == '/')
            body += ' ';
        body += c;
    }
    return "comment\n{\n" + body + "\n}\n\n";
}

bool HasCommentText(const char* text, int length)
{
    int count = 0;
    for (int p = 0; p < length; p++)
        if ((unsigned char)text[p] >= '!' && (unsigned char)text[p] < 0x80)
            count++;
    return count >= 2;
}

// What a run over the compiler search path says about its files and
// entries, kept while the run lasts: when its lines would push one another
// out of the Messages list, every one is written to a file of its own and
// the list says where.
struct ConversionRecord {
    bool active;
    std::vector<std::string> lines;        // every line about a file or entry, in order
    std::vector<std::pair<std::string, std::string>> fileWords;   // file, the line about it; held to the end
    std::set<std::string> files;                                   // the files they name
};
thread_local ConversionRecord* t_Record = NULL;

void ReportUnconverted(const char* name, const char* sourcePath, const char* reason)
{
    std::string line = std::string("Formula ") + name + " in " + sourcePath + " does not convert";
    line += reason != NULL && reason[0] != 0 ? std::string(": ") + reason + "." : std::string(".");
    if (t_Record != NULL)
        t_Record->lines.push_back(line);
    const char* lines[] = {line.c_str(), NULL};
    AddMessage(lines, MSG_WARNING, 0, 0, 0, 0, 0, 0, false);
}

// A word about a whole file that does not convert, or not whole.
void ReportFile(const char* sourcePath, const std::string& text)
{
    if (t_Record == NULL) {
        AddFileWarning(text.c_str());
        return;
    }
    t_Record->lines.push_back(text);
    t_Record->fileWords.push_back({sourcePath, text});
    t_Record->files.insert(sourcePath);
}

bool ReadTimes(const char* path, FILETIME* creation, FILETIME* lastWrite, uint32_t* size)
{
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = GetFileTime(h, creation, NULL, lastWrite) != 0;
    if (size != NULL)
        *size = GetFileSize(h, NULL);
    CloseHandle(h);
    return ok;
}

uint32_t FileSizeOf(const char* path)
{
    FILETIME c, w;
    uint32_t size = 0;
    return ReadTimes(path, &c, &w, &size) ? size : 0;
}

struct ForeignKind {
    const char* extension;
    const char* caption;
    int fileCode;
    int formulaKind;
    const char* progressText;
};

const ForeignKind kForeignKinds[] = {
    {".uxf", "UltraFractal Transformations", FFC_UF_TRANSFORM, FK_TRANSFORMATION, "Loading Transformations"},
    {".ufm", "UltraFractal Formulas", FFC_UF_FORMULA, FK_ITERATION, "Loading Formulas"},
    {".frm", "FractInt Formulas", FFC_FRACTINT, FK_ITERATION, "Loading Formulas"},
    {".ucl", "UltraFractal Colorings", FFC_UF_COLORING, FK_COLORING, "Loading Coloring"},
};

const ForeignKind* ForeignKindOf(const char* fileName)
{
    for (const ForeignKind& k : kForeignKinds)
        if (_stricmp(Extension(fileName), k.extension) == 0)
            return &k;
    return NULL;
}

FormulaNode* FileChild(FormulaNode* folder, const char* name)
{
    if (folder != NULL)
        for (ListNode* n = folder->children.GetHead(); n != NULL; n = n->next) {
            FormulaNode* child = static_cast<FormulaNode*>(n);
            if (child->kind == FNK_FILE && child->nameText != NULL && _stricmp(child->nameText, name) == 0)
                return child;
        }
    return NULL;
}

}  // namespace

void SetImportDataFolder(const char* folder)
{
    g_DataFolder = folder != NULL ? folder : "";
    while (!g_DataFolder.empty() && (g_DataFolder.back() == '\\' || g_DataFolder.back() == '/'))
        g_DataFolder.pop_back();
}

const char* ImportDataFolder()
{
    if (g_DataFolder.empty()) {
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        SetImportDataFolder(temp);
    }
    return g_DataFolder.c_str();
}

void DeleteForeignConverters()
{
    EnterCriticalSection(ConverterLock());
    delete g_Converters;
    g_Converters = NULL;
    LeaveCriticalSection(ConverterLock());
}

const char* LastConversionFailure()
{
    return t_Failure.c_str();
}

bool TryLockForeignImport()
{
    return TryEnterCriticalSection(ImportLock()) != 0;
}

void LockForeignImport()
{
    EnterCriticalSection(ImportLock());
}

void UnlockForeignImport()
{
    LeaveCriticalSection(ImportLock());
}

char* ConvertForeignFile(const char* sourcePath, int fileCode, int* convertedCount)
{
    if (convertedCount != NULL)
        *convertedCount = 0;
    int length = 0;
    std::string problem;
    char* text = ReadFormulaTextFile(sourcePath, 10, &length, &problem);
    if (text == NULL) {
        ReportFile(sourcePath, std::string("The file ") + sourcePath + " " + problem + ": nothing converts.");
        return NULL;
    }
    // A file of its own for every conversion: two programs (or threads)
    // converting at once never share one.
    char tempPath[MAX_PATH];
    if (GetTempFileNameA(ImportDataFolder(), "spx", 0, tempPath) == 0) {
        free(text);
        return NULL;
    }
    FILE* out = fopen(tempPath, "w");
    if (out == NULL) {
        DeleteFileA(tempPath);
        free(text);
        return NULL;
    }
    if (fileCode < 0)
        fileCode = FormulaFileCode(sourcePath);
    bool fractint = fileCode == FFC_FRACTINT;
    FormulaNode scratch(ForeignFormulaKind(fileCode), FNK_FILE);
    // The entry search sees the text with comments and quotes blanked, so
    // that a brace inside them is never taken for an entry's (the text
    // between Fractint entries may quote braces too).
    std::string masked(text, (size_t)length);
    for (int p = 0; p < length; p++) {
        if (!StartsComment(text, p, true))
            continue;
        int q = SkipForeignComment(text, p, true);
        for (int k = p; k <= q; k++)
            if (masked[k] != '\n')
                masked[k] = ' ';
        p = q;
    }

    int position = 0, formulas = 0;
    bool unclosed = false;
    while (position < length) {
        if (fractint) {
            for (;;) {
                while (position < length && strchr(" \t\r\n", text[position]) != NULL)
                    position++;
                if (position >= length || text[position] != ';')
                    break;
                while (position < length && text[position] != '\n')
                    position++;
            }
        }
        int open = FindForeignBrace(text, position, true);
        int close = open >= 0 ? FindForeignClosingBrace(text, open, fractint) : -1;
        if (close < 0) {
            unclosed = open >= 0;
            break;
        }
        // The entry itself is taken from the unmasked text.
        std::string segment = masked.substr((size_t)position, (size_t)(open - position)) +
                              std::string(text + open, (size_t)(close - open + 1));
        // A "}" written inside the entry's last comment goes on a line of
        // its own, so that the comment ends before it.
        if (masked[close] != '}')
            segment.insert(segment.size() - 1, "\n");
        int nameOffset = -1;
        char* entry = NULL;
        FormulaNode* node = ParseFormulaEntry(&scratch, segment.c_str(), (int)segment.size() - 1, fileCode, &entry,
                                              &nameOffset);
        if (nameOffset >= 0 && HasCommentText(text + position, nameOffset))
            fputs(CommentEntry(text + position, nameOffset).c_str(), out);
        if (node != NULL) {
            std::string converted = entry != NULL ? entry : "";
            // A Fractint comment entry may hold braces of any kind: its
            // text goes in as a comment entry whose braces cannot count.
            if (fractint && _stricmp(node->name, "comment") == 0) {
                size_t open = converted.find('{'), close = converted.rfind('}');
                if (open != std::string::npos && close != std::string::npos && close > open)
                    fputs(CommentEntry(converted.c_str() + open + 1, (int)(close - open - 1)).c_str(), out);
            } else if (entry != NULL) {
                fputs(entry, out);
                fputs("\n\n\n", out);
                formulas++;
            }
            delete node;
        } else if (nameOffset >= 0) {
            char name[64];
            FindEntryName(segment.c_str(), name, NULL, 0);
            ReportUnconverted(name, sourcePath, LastConversionFailure());
        }
        free(entry);
        if (WorkerCancelState)
            break;
        position = close + 1;
    }
    bool written = !ferror(out);
    written = fclose(out) == 0 && written;
    free(text);
    if (!written) {
        DeleteFileA(tempPath);
        return NULL;
    }
    // What converts nothing is said, with the reason when it is the file's.
    std::string file = std::string("The file ") + sourcePath;
    if (unclosed && !WorkerCancelState)
        ReportFile(sourcePath, file + " has an entry without its closing brace: it and what follows do not convert.");
    if (formulas == 0 && !WorkerCancelState)
        ReportFile(sourcePath, file + " holds no formula that converts.");
    if (convertedCount != NULL)
        *convertedCount = formulas;
    return _strdup(tempPath);
}

int AskOverwrite(const char* sourceName, const char* targetName, uint32_t newSize, uint32_t oldSize,
                 FILETIME newCreation, FILETIME oldCreation, FILETIME newWrite, FILETIME oldWrite)
{
    OverwriteQuestion q = {sourceName, targetName, newSize, oldSize, newCreation, oldCreation, newWrite, oldWrite};
    return g_OverwriteAnswerer(q);
}

FormulaNode* ImportFormulaFile(const char* sourceFolder, const char* fileName, FormulaNode* destination)
{
    std::string twin = TwinFileName(fileName);
    const char* target = twin.c_str();
    FormulaNode* existing = FileChild(destination, target);
    if (DownloadRunning && DownloadCancel) {
        WorkerCancelState = 1;
        return NULL;
    }
    ProgressMessage(sourceFolder, 1);
    if (ForeignKindOf(fileName) == NULL || destination == NULL)
        return NULL;
    // The name may come from a parameter entry: its twin stays beside the
    // other formula files.
    if (!NameStaysInFolder(fileName)) {
        AddErrorMessage(("Not importing " + std::string(fileName) + ": the name leads out of its folder").c_str());
        return NULL;
    }
    ProgressMessage(fileName, 2);

    std::string folder = sourceFolder;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    std::string source = folder + fileName;
    FILETIME creation = {0, 0}, lastWrite = {0, 0};
    if (!ReadTimes(source.c_str(), &creation, &lastWrite, NULL))
        return NULL;
    if (existing != NULL && CompareFileTime(&existing->lastWriteTime, &lastWrite) == 0) {
        ProgressMessage("", 2);
        return NULL;
    }
    char* temp = ConvertForeignFile(source.c_str());
    if (temp == NULL)
        return NULL;
    if (existing != NULL && !YesToAllFlag) {
        int answer = AskOverwrite(fileName, existing->name, FileSizeOf(temp), existing->size, creation,
                                  existing->creationTime, lastWrite, existing->lastWriteTime);
        if (answer == 2) {
            WorkerCancelState = 1;
            free(temp);
            return NULL;
        }
        if (answer == 5) {
            free(temp);
            return NULL;
        }
        if (answer == 4)
            YesToAllFlag = 1;
    }

    char destinationPath[FORMULA_PATH_SIZE];
    destination->GetPath(destinationPath, sizeof destinationPath);
    std::string targetPath = std::string(destinationPath) + "\\" + target;
    // A loaded twin drops its entries unsaved, so its old text is never
    // written over the new file.
    if (existing != NULL && existing->loaded)
        existing->UnloadEntries(g_FormulaTrees[existing->formulaKind], 0);
    // The twin is replaced whole or not at all: a failed write keeps the
    // old one and says so.
    bool replaced = ReplaceWithCopyOf(targetPath.c_str(), temp);
    DeleteFileA(temp);
    free(temp);
    if (!replaced) {
        ProgressMessage("", 2);
        return NULL;
    }
    InterlockedIncrement(&ImportedFileCount);
    HANDLE h = CreateFileA(targetPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    uint32_t size = 0;
    if (h != INVALID_HANDLE_VALUE) {
        SetFileTime(h, &creation, NULL, &lastWrite);
        size = GetFileSize(h, NULL);
        CloseHandle(h);
    }
    ProgressMessage("", 2);
    if (existing != NULL) {
        existing->creationTime = creation;
        existing->lastWriteTime = lastWrite;
        existing->size = size;
        return NULL;
    }
    FormulaNode* node = new FormulaNode(destination->formulaKind, FNK_FILE);
    node->nameText = _strdup(target);
    node->SetName(target);
    node->parent = destination;
    node->creationTime = creation;
    node->lastWriteTime = lastWrite;
    node->size = size != 0 ? size : FileSizeOf(targetPath.c_str());
    destination->children.Append(node);
    node->key = 1.0;
    return node;
}

FormulaNode* AddImportFolder(const char* parentPath, const char* folderName, FormulaNode* parentNode)
{
    if (parentNode == NULL)
        return NULL;
    // A folder imported before keeps its node, so a second import finds the
    // twins already there.
    for (ListNode* n = parentNode->children.GetHead(); n != NULL; n = n->next) {
        FormulaNode* child = static_cast<FormulaNode*>(n);
        if (child->kind == FNK_FOLDER && child->nameText != NULL && _stricmp(child->nameText, folderName) == 0)
            return child;
    }
    FormulaNode* node = new FormulaNode(parentNode->formulaKind, FNK_FOLDER);
    node->nameText = _strdup(folderName);
    node->SetName(folderName);
    node->parent = parentNode;
    parentNode->InsertChild(node);
    char path[FORMULA_PATH_SIZE];
    node->GetPath(path, sizeof path);
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryA(path, NULL);
    node->key = 1.0;
    return node;
}

int ImportForeignFolder(const char* folder, const char* destination)
{
    // The folder's files are named in Messages once it is done, after what
    // their entries said.
    MessageBatch batch;
    if (!DownloadRunning)
        YesToAllFlag = 0;
    WorkerCancelState = 0;
    g_ScanAddsTreeItems = 1;
    for (const ForeignKind& kind : kForeignKinds) {
        ProgressMessage(kind.caption, 0);
        FormulaNode* root = FindOrMakeRootFolder(kind.formulaKind, destination);
        ScanFileCode = kind.fileCode;
        ScanFolderTree(folder, kind.extension, &ImportFormulaFile, &AddImportFolder, kind.progressText, root);
        if (WorkerCancelState)
            return 1;
    }
    return 0;
}

FormulaNode* ImportForeignFile(const char* filePath, const char* destination)
{
    WorkerCancelState = 0;
    g_ScanAddsTreeItems = 1;
    const ForeignKind* kind = ForeignKindOf(filePath);
    if (kind == NULL)
        return NULL;
    FormulaNode* root = FindOrMakeRootFolder(kind->formulaKind, destination);
    ProgressMessage(kind->caption, 0);
    ScanFileCode = kind->fileCode;
    std::string path = filePath;
    size_t slash = path.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    FormulaNode* node = ImportFormulaFile(folder.c_str(), name.c_str(), root);
    if (node != NULL && node->key == 1.0) {
        if (g_FormulaTrees[kind->formulaKind] != NULL)
            g_FormulaTrees[kind->formulaKind]->InsertItem(node, root, node->prev, 2, node->kind, -1);
        node->key = 0.0;
    }
    return node;
}

namespace {

// Lists the held words about files when they fit beside what the run has
// said; otherwise writes every line of the run to the conversion's log
// and lists as many words as leave room for a last line that says how
// many files did not convert and where they are named.
void ListConversionRecord(const ConversionRecord& record)
{
    int limit = g_NumberOfOutputMessages;
    if (MessageBatchLines() + (int)record.fileWords.size() <= limit) {
        for (const auto& word : record.fileWords)
            AddFileWarning(word.second.c_str());
        return;
    }
    std::string path = ConversionLogPath();
    std::string failure;
    FILE* out = fopen(path.c_str(), "w");
    if (out == NULL) {
        failure = strerror(errno);
    } else {
        for (const std::string& line : record.lines)
            fprintf(out, "%s\n", line.c_str());
        bool written = !ferror(out);
        if (fclose(out) != 0 || !written)
            failure = strerror(errno);
    }
    size_t room = limit > 1 ? (size_t)(limit - 1) : 0;
    std::set<std::string> listed;
    for (size_t i = 0; i < record.fileWords.size() && i < room; i++) {
        AddFileWarning(record.fileWords[i].second.c_str());
        listed.insert(record.fileWords[i].first);
    }
    char counts[256];
    snprintf(counts, sizeof counts,
             "The conversion said more than the Messages list keeps (%d lines): of the %d files that did not "
             "convert, or not whole, %d are named above; ",
             limit, (int)record.files.size(), (int)listed.size());
    std::string last = counts;
    if (failure.empty())
        last += "all of them and every formula that did not convert are named in " + path + ".";
    else
        last += "the list of them could not be written to " + path + ": " + failure + ".";
    AddFileWarning(last.c_str());
}

}  // namespace

std::string ConversionLogPath()
{
    const char* folder = Services().dataFolder();
    return std::string(folder != NULL && folder[0] != 0 ? folder : ImportDataFolder()) + "\\Conversion.log";
}

void LoadForeignFormulaPaths(const char* list)
{
    if (list == NULL)
        return;
    MessageBatch batch;
    ConversionRecord record = {};
    ConversionRecord* outer = t_Record;
    t_Record = &record;
    const char* p = list;
    while (*p != 0) {
        const char* semicolon = strchr(p, ';');
        size_t n = semicolon != NULL ? (size_t)(semicolon - p) : strlen(p);
        std::string element(p, n < 999 ? n : 999);
        if (!element.empty())
            ImportForeignFolder(element.c_str(), element.c_str());
        if (WorkerCancelState || semicolon == NULL)
            break;
        p = semicolon + 1;
    }
    t_Record = outer;
    ListConversionRecord(record);
}
