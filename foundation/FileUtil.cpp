#include "foundation/FileUtil.h"

#include <windows.h>
#include <fcntl.h>
#include <errno.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"

volatile int WorkerCancelState = 0;

void ShowScanProgress(const char* progressText, const char* name)
{
    if (progressText == NULL)
        return;
    std::string text = progressText;
    text += ' ';
    text += name;
    Services().setSplashText(text.c_str());
}

// Advances a listing; false ends it. Ends quietly at the last entry and
// reports any other failure.
bool NextFolderEntry(HANDLE find, WIN32_FIND_DATAA* data)
{
    if (FindNextFileA(find, data))
        return true;
    if (GetLastError() != ERROR_NO_MORE_FILES)
        AddErrorMessage("Error while scanning directory, FindNextFile");
    return false;
}

void CloseFolderListing(HANDLE find)
{
    if (!FindClose(find))
        AddErrorMessage("Error while scanning directory, FindClose");
}

void ScanFolder(const char* folder, const char* pattern, ScanFileCallback callback,
                const char* progressText)
{
    std::string search = std::string(folder) + "\\" + pattern;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(search.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        ShowScanProgress(progressText, data.cFileName);
        callback(folder, data.cFileName);
        if (WorkerCancelState)
            break;
    } while (NextFolderEntry(find, &data));
    CloseFolderListing(find);
}

std::vector<std::string> FilesInFolder(const char* folder, const char* pattern)
{
    std::vector<std::string> names;
    std::string search = std::string(folder) + "\\" + pattern;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(search.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(data.cFileName);
    } while (NextFolderEntry(find, &data));
    CloseFolderListing(find);
    return names;
}

bool EndsWithNoCase(const char* name, const char* extension)
{
    size_t n = strlen(name), e = strlen(extension);
    return n >= e && _stricmp(name + n - e, extension) == 0;
}

static bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

static char* CopyRange(const char* start, size_t length)
{
    char* s = (char*)malloc(length + 1);
    memcpy(s, start, length);
    s[length] = 0;
    return s;
}

char** SplitPath(const char* path)
{
    if (path == NULL)
        path = "";
    size_t length = strlen(path);

    // Drive: a letter and a colon at the start.
    size_t driveLength = (length >= 2 && path[1] == ':') ? 2 : 0;

    // Directory: from after the drive up to and including the last separator.
    size_t dirEnd = driveLength;
    for (size_t i = driveLength; i < length; i++)
        if (IsSeparator(path[i]))
            dirEnd = i + 1;

    size_t separators = 0;
    for (size_t i = driveLength; i < dirEnd; i++)
        if (IsSeparator(path[i]))
            separators++;

    // Drive, one folder per separator at most, the file, the end mark.
    char** parts = (char**)malloc((separators + 3) * sizeof(char*));
    int n = 0;
    parts[n++] = CopyRange(path, driveLength);

    // Every separator ends a folder name, except one that opens the
    // directory (an absolute path).
    size_t start = driveLength;
    if (start < dirEnd && IsSeparator(path[start]))
        start++;
    for (size_t i = start; i < dirEnd; i++) {
        if (IsSeparator(path[i])) {
            parts[n++] = CopyRange(path + start, i - start);
            start = i + 1;
        }
    }
    parts[n++] = CopyRange(path + dirEnd, length - dirEnd);
    parts[n] = NULL;
    return parts;
}

void FreeSplitPath(char** parts)
{
    if (parts == NULL)
        return;
    for (char** p = parts; *p != NULL; p++)
        free(*p);
    free(parts);
}

// Copies text into a new result, cut to fit.
static char* NewResult(const char* text)
{
    char* result = (char*)calloc(RELATIVE_PATH_SIZE, 1);
    strncpy(result, text, RELATIVE_PATH_SIZE - 1);
    return result;
}

char* MakeRelativePath(const char* base, const char* target)
{
    if (target == NULL)
        target = "";
    char** b = SplitPath(base);
    char** t = SplitPath(target);

    int baseCount = 0;
    while (b[baseCount] != NULL)
        baseCount++;
    // A base given with a trailing backslash ends in an empty file name,
    // which names no folder of its own.
    if (baseCount > 1 && b[baseCount - 1][0] == 0)
        baseCount--;

    int i = 0;
    while (i < baseCount && t[i] != NULL && _stricmp(b[i], t[i]) == 0)
        i++;

    char* result;
    if (i == 0) {
        result = NewResult(target);
    } else {
        std::string relative;
        for (int k = i; k < baseCount; k++)
            relative += "..\\";
        for (int k = i; t[k] != NULL; k++) {
            if (k > i)
                relative += '\\';
            relative += t[k];
        }
        result = NewResult(relative.size() < (size_t)RELATIVE_PATH_SIZE ? relative.c_str() : target);
    }
    FreeSplitPath(b);
    FreeSplitPath(t);
    return result;
}

// Windows opens a device, not a file, for these names, with any extension
// and in any folder: "NUL.frm" writes nothing anywhere.
bool IsDeviceName(const char* part, size_t length)
{
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    size_t base = 0;
    while (base < length && part[base] != '.')
        base++;
    while (base > 0 && part[base - 1] == ' ')
        base--;
    for (const char* device : kDevices)
        if (base == strlen(device) && _strnicmp(part, device, base) == 0)
            return true;
    // COM1 .. COM9, LPT1 .. LPT9
    return base == 4 && (_strnicmp(part, "COM", 3) == 0 || _strnicmp(part, "LPT", 3) == 0) && part[3] >= '1' &&
           part[3] <= '9';
}

std::string NameBesideDevices(const std::string& name)
{
    if (!IsDeviceName(name.c_str(), name.size()))
        return name;
    std::string beside = name;
    beside.insert(std::min(beside.find('.'), beside.size()), "_");
    return beside;
}

bool SameFilePath(const char* a, const char* b)
{
    char fullA[MAX_PATH], fullB[MAX_PATH];
    if (!GetFullPathNameA(a, sizeof fullA, fullA, nullptr) || !GetFullPathNameA(b, sizeof fullB, fullB, nullptr))
        return _stricmp(a, b) == 0;
    for (char* p = fullA; *p; ++p)
        if (*p == '/')
            *p = '\\';
    for (char* p = fullB; *p; ++p)
        if (*p == '/')
            *p = '\\';
    return _stricmp(fullA, fullB) == 0;
}

namespace {

// Full paths of the files read in part; the loaders run on workers too.
struct PartlyReadFiles {
    PartlyReadFiles() { InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;
    std::vector<std::string> paths;
};

PartlyReadFiles& PartlyRead()
{
    static PartlyReadFiles files;
    return files;
}

}  // namespace

void NoteFileReading(const char* path, bool whole)
{
    PartlyReadFiles& files = PartlyRead();
    EnterCriticalSection(&files.lock);
    files.paths.erase(std::remove_if(files.paths.begin(), files.paths.end(),
                                     [&](const std::string& p) { return SameFilePath(p.c_str(), path); }),
                      files.paths.end());
    // Kept whole: the working folder may change before the save.
    char full[MAX_PATH];
    if (!whole)
        files.paths.push_back(GetFullPathNameA(path, sizeof full, full, nullptr) ? full : path);
    LeaveCriticalSection(&files.lock);
}

bool WasReadInPart(const char* path)
{
    PartlyReadFiles& files = PartlyRead();
    EnterCriticalSection(&files.lock);
    bool found = std::any_of(files.paths.begin(), files.paths.end(),
                             [&](const std::string& p) { return SameFilePath(p.c_str(), path); });
    LeaveCriticalSection(&files.lock);
    return found;
}

void ForgetFileReadings()
{
    PartlyReadFiles& files = PartlyRead();
    EnterCriticalSection(&files.lock);
    files.paths.clear();
    LeaveCriticalSection(&files.lock);
}

bool NameStaysInFolder(const char* name)
{
    if (name == NULL || name[0] == 0 || name[0] == '/' || name[0] == '\\' || strchr(name, ':') != NULL)
        return false;
    const char* part = name;
    for (const char* p = name;; p++) {
        if (*p == '/' || *p == '\\' || *p == 0) {
            size_t length = (size_t)(p - part);
            if ((length == 2 && part[0] == '.' && part[1] == '.') || IsDeviceName(part, length))
                return false;
            if (*p == 0)
                break;
            part = p + 1;
        }
    }
    return true;
}

std::string FileNameInFolder(const char* name)
{
    if (name == NULL)
        return std::string();
    const char* last = name;
    for (const char* p = name; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':')
            last = p + 1;
    std::string part = last;
    // "." and ".." name folders, never a file.
    if (part.find_first_not_of('.') == std::string::npos || !NameStaysInFolder(part.c_str()))
        return std::string();
    return part;
}

int g_RefusedSaveBuffer = -1;

namespace {

// The test hook's buffering: the C runtime meets the system's refusal once
// g_RefusedSaveBuffer bytes are buffered (or when the stream is flushed).
void RefuseWrites(FILE* file)
{
    if (g_RefusedSaveBuffer < 2)
        setvbuf(file, nullptr, _IONBF, 0);
    else
        setvbuf(file, nullptr, _IOFBF, (size_t)g_RefusedSaveBuffer);
}

// The test hook's stream: the system refuses every write to it, and the C
// runtime meets that refusal once g_RefusedSaveBuffer bytes are buffered
// (or when the stream is flushed), as with a disk that is full.
FILE* OpenRefusingStream(const std::string& path, const char* mode)
{
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    int flags = _O_WRONLY | (strchr(mode, 'b') ? _O_BINARY : _O_TEXT) | (mode[0] == 'a' ? _O_APPEND : 0);
    int fd = _open_osfhandle((intptr_t)handle, flags);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* file = _fdopen(fd, mode);
    if (!file) {
        _close(fd);
        return nullptr;
    }
    RefuseWrites(file);
    return file;
}

}  // namespace

std::string SystemErrorText(DWORD code)
{
    char text[256] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                  text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == '.'))
        text[--length] = 0;
    if (length == 0)
        snprintf(text, sizeof text, "system error %lu", (unsigned long)code);
    return text;
}

bool MakeFileWritable(const char* path, int ask)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY))
        return true;
    if (ask == 1) {
        std::string text = std::string("Unable to write to file ") + path +
                           ":\nThe file is write protected.\n\nShould the write protection be removed?";
        PMessageBox box(MB_STYLE_YESNOCANCEL);
        if (box.Show("File Access Error", text.c_str()) != IDYES)
            return false;
    } else if (ask != 2) {
        return false;
    }
    return SetFileAttributesA(path, attributes & ~(DWORD)FILE_ATTRIBUTE_READONLY) != 0;
}

namespace {

// The thread's innermost HeldSaveReports (null: none): any thread may save.
thread_local HeldSaveReports* t_heldSaveReports = nullptr;

}  // namespace

HeldSaveReports::HeldSaveReports(std::vector<std::string>* lines)
    : lines_(lines ? lines : &own_), outer_(t_heldSaveReports)
{
    t_heldSaveReports = this;
}

HeldSaveReports::~HeldSaveReports()
{
    t_heldSaveReports = outer_;
}

void HeldSaveReports::ReportHeld(std::vector<std::string>* lines, bool toldInBox)
{
    if (!toldInBox)
        for (const std::string& line : *lines)
            AddErrorMessage(line.c_str());
    lines->clear();
}

void ReportFailedSave(const char* path, const std::string& reason, const char* outcome)
{
    std::string text = "Could not save " + std::string(path) + ": " + reason + "; " + outcome;
    if (t_heldSaveReports) {
        t_heldSaveReports->Add(text);
        return;
    }
    AddErrorMessage(text.c_str());
}

namespace {

// The new file of every save in progress, by its stream: FinishReplacement
// is given the stream and the destination, and the new file's name is
// unique to the save.
struct OpenReplacements {
    CRITICAL_SECTION section;
    std::map<FILE*, std::string> files;
    OpenReplacements() { InitializeCriticalSection(&section); }
};

OpenReplacements& Replacements()
{
    static OpenReplacements replacements;
    return replacements;
}

void RememberReplacement(FILE* file, const std::string& temporary)
{
    OpenReplacements& r = Replacements();
    EnterCriticalSection(&r.section);
    r.files[file] = temporary;
    LeaveCriticalSection(&r.section);
}

std::string ForgetReplacement(FILE* file)
{
    OpenReplacements& r = Replacements();
    EnterCriticalSection(&r.section);
    std::string temporary;
    auto found = r.files.find(file);
    if (found != r.files.end()) {
        temporary = found->second;
        r.files.erase(found);
    }
    LeaveCriticalSection(&r.section);
    return temporary;
}

// Makes a new, empty file beside path that no other save uses: its name is
// path with ".~new" and a number, and the system makes it only when no file
// of that name exists, so two saves of one file at once (threads or
// programs) each write their own and whichever takes path's place last
// leaves one whole file. A killed save leaves such a file behind; no reader
// takes it for data, as no data file ends that way. The handle is open for
// writing; INVALID_HANDLE_VALUE with the reason when no file could be made.
HANDLE CreateReplacement(const char* path, std::string* temporary, std::string* reason)
{
    static volatile LONG counter = 0;
    unsigned long numbers = 1;
    for (int digit = 0; digit < REPLACEMENT_NUMBER_DIGITS; digit++)
        numbers *= 10;
    for (int attempt = 0; attempt < 10000; attempt++) {
        // The numbers go round within their digits: a name whose file is
        // still there is passed by.
        char number[16];
        snprintf(number, sizeof number, "%lu", (unsigned long)InterlockedIncrement(&counter) % (numbers - 1) + 1);
        *temporary = std::string(path) + ".~new" + number;
        HANDLE handle = CreateFileA(temporary->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            *reason = SystemErrorText(error);
            return INVALID_HANDLE_VALUE;
        }
    }
    *reason = "no free name for the new file beside it";
    return INVALID_HANDLE_VALUE;
}

// Appending starts from a copy of the old file; the old file itself is
// never opened for writing.
bool CopyOldFile(const char* path, HANDLE to, std::string* reason)
{
    HANDLE from = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (from == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return true;
        *reason = SystemErrorText(error);
        return false;
    }
    char block[65536];
    DWORD got = 0, wrote = 0;
    bool ok = true;
    while (ok && (ok = ReadFile(from, block, sizeof block, &got, nullptr) != 0) && got > 0)
        ok = WriteFile(to, block, got, &wrote, nullptr) && wrote == got;
    if (!ok)
        *reason = SystemErrorText(GetLastError());
    CloseHandle(from);
    return ok;
}

// The last step of every save: the new file takes path's place. A
// write-protected path is kept even where the system's rename would
// replace it (Wine does).
bool PutInPlace(const std::string& temporary, const char* path, std::string* reason)
{
    if (!MakeFileWritable(path, 0)) {
        *reason = kWriteProtected;
        return false;
    }
    // Another save of the same file that has just put its own file in
    // place holds it open for a moment (the system refuses to replace an
    // open file): a short wait lets it go.
    for (int attempt = 0;; attempt++) {
        if (MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 50) {
            *reason = SystemErrorText(error);
            return false;
        }
        Sleep(20);
    }
}

}  // namespace

std::string SavedPathTooLong(const std::string& path)
{
    if (path.size() <= LONGEST_SAVED_PATH)
        return std::string();
    return "it has " + std::to_string(path.size()) + " characters, and a file that is saved may have at most " +
           std::to_string((int)LONGEST_SAVED_PATH) + " (its save writes a new file beside it first, whose name is " +
           std::to_string(5 + REPLACEMENT_NUMBER_DIGITS) + " characters longer, and Windows allows " +
           std::to_string(MAX_PATH - 1) + ").";
}

FILE* OpenWritableFile(const char* path, const char* mode, int ask)
{
    if (!path || !*path)
        return nullptr;
    if (!MakeFileWritable(path, ask)) {
        ReportFailedSave(path, kWriteProtected);
        return nullptr;
    }
    std::string temporary, reason;
    HANDLE handle = CreateReplacement(path, &temporary, &reason);
    if (handle == INVALID_HANDLE_VALUE) {
        ReportFailedSave(path, reason);
        return nullptr;
    }
    bool ok = mode[0] != 'a' || CopyOldFile(path, handle, &reason);
    if (ok && g_RefusedSaveBuffer >= 0) {
        CloseHandle(handle);
        handle = CreateFileA(temporary.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        ok = handle != INVALID_HANDLE_VALUE;
        if (!ok)
            reason = SystemErrorText(GetLastError());
    }
    FILE* file = nullptr;
    if (ok) {
        int flags = _O_WRONLY | (strchr(mode, 'b') ? _O_BINARY : _O_TEXT) | (mode[0] == 'a' ? _O_APPEND : 0);
        int fd = _open_osfhandle((intptr_t)handle, flags);
        file = fd < 0 ? nullptr : _fdopen(fd, mode[0] == 'a' ? (strchr(mode, 'b') ? "ab" : "a")
                                                              : (strchr(mode, 'b') ? "wb" : "w"));
        if (file) {
            if (g_RefusedSaveBuffer >= 0)
                RefuseWrites(file);
        } else {
            reason = strerror(errno);
            if (fd >= 0)
                _close(fd);
            else
                CloseHandle(handle);
        }
        handle = INVALID_HANDLE_VALUE;
    }
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    if (!file) {
        ReportFailedSave(path, reason);
        DeleteFileA(temporary.c_str());
        return nullptr;
    }
    RememberReplacement(file, temporary);
    return file;
}

FILE* OpenReplacement(const char* path, const char* mode)
{
    return OpenWritableFile(path, mode, 1);
}

FILE* OpenInPlace(const char* path, const char* mode)
{
    return g_RefusedSaveBuffer >= 0 ? OpenRefusingStream(path, mode) : fopen(path, mode);
}

namespace {

// Flushes, closes and puts the new file in path's place; else deletes the
// new file and gives the reason of a failed write ("" when the caller gave
// up for a reason of its own).
bool CompleteReplacement(FILE* file, const char* path, bool ok, std::string* reason)
{
    std::string temporary = ForgetReplacement(file);
    // A small file lives in the stream's buffer until here: the one write
    // that can fail is the flush, so it is made and checked before the
    // close, and the system is asked to put the data on the disk (a full
    // disk may show only then).
    bool failed = fflush(file) != 0 || ferror(file);
    if (failed)
        *reason = strerror(errno);
    else if (ok && !FlushFileBuffers((HANDLE)_get_osfhandle(_fileno(file))))
        *reason = SystemErrorText(GetLastError());
    if (fclose(file) != 0 && reason->empty())
        *reason = strerror(errno);
    if (temporary.empty()) {
        *reason = "the stream is not a save in progress";
        return false;
    }
    if (ok && reason->empty() && PutInPlace(temporary, path, reason))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}

}  // namespace

bool FinishReplacement(FILE* file, const char* path, bool ok)
{
    std::string reason;
    if (CompleteReplacement(file, path, ok, &reason))
        return true;
    // A save its caller gave up on (cancelled, or failed for its own reason
    // that it reports) is not a failed write.
    if (!reason.empty())
        ReportFailedSave(path, reason);
    return false;
}

bool FinishReplacementOrRemove(FILE* file, const char* path, bool ok, const char* removedOutcome)
{
    std::string reason;
    if (CompleteReplacement(file, path, ok, &reason))
        return true;
    bool removed = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES && DeleteFileA(path);
    if (!reason.empty())
        ReportFailedSave(path, reason, removed ? removedOutcome : kUnchangedOutcome);
    return false;
}

std::string CreateReplacementFile(const char* path)
{
    if (!MakeFileWritable(path, 1)) {
        ReportFailedSave(path, kWriteProtected);
        return std::string();
    }
    std::string temporary, reason;
    HANDLE handle = CreateReplacement(path, &temporary, &reason);
    if (handle == INVALID_HANDLE_VALUE) {
        ReportFailedSave(path, reason);
        return std::string();
    }
    CloseHandle(handle);
    return temporary;
}

bool FinishWrittenReplacement(const char* path, const std::string& temporary, bool ok,
                              const std::function<std::string(HANDLE)>& check)
{
    std::string reason;
    if (ok) {
        DWORD access = g_RefusedSaveBuffer >= 0 ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
        HANDLE file = CreateFileA(temporary.c_str(), access, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            reason = SystemErrorText(GetLastError());
        } else {
            reason = check(file);
            // The data may reach the disk only now: a full disk can show here.
            if (reason.empty() && !FlushFileBuffers(file))
                reason = SystemErrorText(GetLastError());
            if (!CloseHandle(file) && reason.empty())
                reason = SystemErrorText(GetLastError());
        }
        if (reason.empty() && PutInPlace(temporary, path, &reason))
            return true;
    }
    DeleteFileA(temporary.c_str());
    if (!reason.empty())
        ReportFailedSave(path, reason);
    return false;
}

bool ReplaceWithCopyOf(const char* path, const char* source)
{
    FILE* in = fopen(source, "rb");
    if (!in) {
        ReportFailedSave(path, std::string(source) + ": " + strerror(errno));
        return false;
    }
    FILE* out = OpenReplacement(path, "wb");
    bool ok = out != nullptr;
    char block[8192];
    size_t n;
    while (ok && (n = fread(block, 1, sizeof block, in)) > 0)
        ok = fwrite(block, 1, n, out) == n;
    bool readFailed = ferror(in) != 0;
    fclose(in);
    if (readFailed && out)
        ReportFailedSave(path, std::string("cannot read ") + source);
    return out && FinishReplacement(out, path, ok && !readFailed);
}

FILE* OpenScratchFile()
{
    char folder[MAX_PATH];
    char path[MAX_PATH];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder || !GetTempFileNameA(folder, "spx", 0, path))
        return nullptr;
    HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DeleteFileA(path);
        return nullptr;
    }
    int fd = _open_osfhandle((intptr_t)handle, _O_RDWR | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* file = _fdopen(fd, "w+b");
    if (!file)
        _close(fd);
    return file;
}

void SkipByteOrderMark(FILE* file)
{
    unsigned char head[3];
    if (fread(head, 1, 3, file) == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return;
    fseek(file, 0, SEEK_SET);
}

namespace {

// UTF-16 that some editors save without its byte-order mark: in the first
// characters (up to 512) every high byte is 0 and nearly every low one
// is not, as in text of Latin letters. 1 little endian, 2 big endian, 0
// neither (8-bit text, with a stray NUL byte or two, has no such rhythm).
int UnmarkedUtf16(const unsigned char* head, size_t size)
{
    size_t pairs = size / 2 < 512 ? size / 2 : 512;
    if (pairs < 2)
        return 0;
    size_t zeroEven = 0, zeroOdd = 0;
    for (size_t i = 0; i < pairs; i++) {
        zeroEven += head[2 * i] == 0;
        zeroOdd += head[2 * i + 1] == 0;
    }
    if (zeroOdd == pairs && zeroEven * 4 < pairs)
        return 1;
    if (zeroEven == pairs && zeroOdd * 4 < pairs)
        return 2;
    return 0;
}

// DecodeTextBytes; utf16 tells whether the bytes were UTF-16.
bool DecodeText(std::string& bytes, std::string* problem, bool* utf16)
{
    *utf16 = false;
    const unsigned char* head = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        bytes.erase(0, 3);
        return true;
    }
    bool little = bytes.size() >= 2 && head[0] == 0xFF && head[1] == 0xFE;
    bool big = bytes.size() >= 2 && head[0] == 0xFE && head[1] == 0xFF;
    size_t mark = 2;
    if (!little && !big) {
        int unmarked = UnmarkedUtf16(head, bytes.size());
        little = unmarked == 1;
        big = unmarked == 2;
        mark = 0;
    }
    if (!little && !big)
        return true;
    *utf16 = true;
    if (bytes.size() % 2 != 0) {
        if (problem)
            *problem = "ends in half a UTF-16 character";
        return false;
    }
    std::wstring wide((bytes.size() - mark) / 2, L'\0');
    for (size_t i = 0; i < wide.size(); i++) {
        unsigned char a = head[mark + 2 * i], b = head[mark + 1 + 2 * i];
        wide[i] = (wchar_t)(little ? (a | b << 8) : (b | a << 8));
    }
    if (wide.empty()) {
        bytes.clear();
        return true;
    }
    int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    std::string narrow((size_t)(size > 0 ? size : 0), '\0');
    if (size <= 0 || WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), &narrow[0], size, nullptr,
                                         nullptr) != size) {
        if (problem)
            *problem = "holds UTF-16 text that cannot be converted";
        return false;
    }
    bytes.swap(narrow);
    return true;
}

}  // namespace

bool DecodeTextBytes(std::string& bytes, std::string* problem)
{
    bool wide;
    return DecodeText(bytes, problem, &wide);
}

namespace {

// The code point of the UTF-8 sequence at text[i] (i moved past it), or
// -1 for a byte that begins no sequence, an overlong form, a surrogate or
// a code point beyond U+10FFFF.
long NextCodePoint(const std::string& text, size_t& i)
{
    const unsigned char lead = (unsigned char)text[i++];
    if (lead < 0x80)
        return lead;
    int more = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (more < 0 || lead > 0xF4)
        return -1;
    long code = lead & (0x3F >> more);
    for (int k = 0; k < more; k++) {
        if (i >= text.size() || ((unsigned char)text[i] & 0xC0) != 0x80)
            return -1;
        code = code << 6 | ((unsigned char)text[i++] & 0x3F);
    }
    static const long kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    return code;
}

void AppendUtf16(std::wstring& wide, long code)
{
    if (code < 0x10000) {
        wide += (wchar_t)code;
    } else {
        wide += (wchar_t)(0xD800 + ((code - 0x10000) >> 10));
        wide += (wchar_t)(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
}

// The characters in the system's code page, '?' for one it lacks; true
// when every one was there.
bool WideToCodePage(const std::wstring& wide, std::string& narrow)
{
    narrow.clear();
    if (wide.empty())
        return true;
    BOOL defaulted = FALSE;
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), (int)wide.size(), nullptr, 0, "?",
                                   &defaulted);
    if (size <= 0)
        return false;
    narrow.assign((size_t)size, '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), (int)wide.size(), &narrow[0], size, "?",
                        &defaulted);
    return !defaulted;
}

}  // namespace

bool Utf8ToCodePage(std::string& text, Utf8Conversion* result)
{
    *result = Utf8Conversion();
    // Each character's line, for the first the code page lacks.
    std::wstring wide;
    std::vector<int> lines;
    lines.reserve(text.size());
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        long code = NextCodePoint(text, i);
        if (code < 0) {
            result->badLine = line;
            return false;
        }
        AppendUtf16(wide, code);
        lines.resize(wide.size(), line);
        if (code == '\n')
            line++;
    }
    std::string narrow;
    if (!WideToCodePage(wide, narrow)) {
        // Character by character only when some are lacking: which, and
        // where the first stands.
        std::string one;
        for (size_t k = 0; k < wide.size(); k++) {
            const size_t units = wide[k] >= 0xD800 && wide[k] < 0xDC00 && k + 1 < wide.size() ? 2 : 1;
            if (!WideToCodePage(wide.substr(k, units), one)) {
                if (result->lost++ == 0)
                    result->firstLostLine = lines[k];
            }
            k += units - 1;
        }
    }
    text.swap(narrow);
    return true;
}

bool ReadTextFile(const char* path, std::string& text, std::string* problem)
{
    text.clear();
    FILE* file = fopen(path, "rb");
    if (!file) {
        if (problem)
            *problem = "cannot be opened";
        return false;
    }
    char piece[4096];
    size_t got;
    while ((got = fread(piece, 1, sizeof piece, file)) > 0)
        text.append(piece, got);
    bool failed = ferror(file) != 0;
    fclose(file);
    if (failed) {
        if (problem)
            *problem = "cannot be read";
        return false;
    }
    bool wide;
    if (!DecodeText(text, problem, &wide))
        return false;
    // Text mode ends a file at Ctrl-Z; a character of UTF-16 text holds
    // that byte without ending anything.
    size_t end = wide ? std::string::npos : text.find('\x1A');
    if (end != std::string::npos)
        text.resize(end);
    size_t out = 0;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            text[out++] = '\n';
        } else {
            text[out++] = text[i];
        }
    }
    text.resize(out);
    return true;
}
