// Loading a parameter file as a fractal folder. The file is read into one
// buffer with continuation lines joined; each "name { ... }" becomes a
// fractal that holds only its name and the entry text, parsed later when the
// fractal is first used, so loading a large library stays quick. Entries are
// found as the entry reader finds them: a brace inside a quoted value or a
// ';' comment neither opens nor closes one.
#include "files/ParameterLoad.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/entry/EntryHead.h"
#include "files/entry/ParameterFile.h"
#include "foundation/FileUtil.h"
#include "foundation/LogFile.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Messages.h"
#include "foundation/Progress.h"
#include "foundation/Services.h"

const char* const kImageEntryBackupFile = "~tmp0091.bac";
FractalFolder* LastLoadedFolder = NULL;

namespace {

enum { LINE_SIZE = 512 };

// Files read by a worker, waiting for the main thread.
struct ReadQueue {
    ReadQueue() { InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;
    std::vector<ParameterFileEntries*> files;
};
ReadQueue& Queue()
{
    static ReadQueue queue;
    return queue;
}

bool IsLetter(char c)
{
    return isalpha((unsigned char)c) != 0;
}

// "my_fractals.par" -> "My_Fractals.Par": a letter after a non-letter is
// upper case, every other letter lower case.
void CapitaliseWords(char* text)
{
    bool afterLetter = false;
    for (char* p = text; *p; p++) {
        if (IsLetter(*p)) {
            *p = afterLetter ? (char)tolower((unsigned char)*p) : (char)toupper((unsigned char)*p);
            afterLetter = true;
        } else {
            afterLetter = false;
        }
    }
}

// Whether the line holds a ';' outside double quotes.
bool HasComment(const char* line)
{
    bool quoted = false;
    for (const char* p = line; *p; p++) {
        if (*p == '"')
            quoted = !quoted;
        else if (*p == ';' && !quoted)
            return true;
    }
    return false;
}

// Appends one line as read: leading blanks, control characters and bytes
// above 0x7F dropped; a trailing '\' (without a comment on the line) joins
// the next line.
void AppendLine(std::string& buffer, const char* line)
{
    while (*line && ((unsigned char)*line <= 0x20 || (unsigned char)*line >= 0x80))
        line++;
    if (*line == 0)
        return;
    if (HasComment(line)) {
        buffer += line;
        return;
    }
    size_t last = strlen(line);
    while (last > 0 && (unsigned char)line[last - 1] <= 0x1F)
        last--;
    if (last > 0 && line[last - 1] == '\\') {
        buffer.append(line, last - 1);
        return;
    }
    buffer += line;
}

long FileLength(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    if (data.nFileSizeHigh != 0)
        return 0x7FFFFFFF;
    return (long)data.nFileSizeLow;
}

}  // namespace

void FileNameOfPath(const char* path, char* destination)
{
    const char* start = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == ':')
            start = p + 1;
    memmove(destination, start, strlen(start) + 1);
}

void FolderOfPath(const char* path, char* destination)
{
    const char* slash = strrchr(path, '\\');
    const char* colon = strrchr(path, ':');
    size_t length = 0;
    if (colon != NULL && (slash == NULL || colon > slash))
        length = (size_t)(colon - path) + 1;
    else if (slash != NULL)
        length = (size_t)(slash - path);
    memmove(destination, path, length);
    destination[length] = 0;
}

void FolderNameFromFile(char* text)
{
    bool wordStart = true;
    for (char* p = text; *p; p++) {
        if (*p == ' ' || *p == '_') {
            wordStart = true;
            continue;
        }
        if (IsLetter(*p)) {
            *p = wordStart ? (char)toupper((unsigned char)*p) : (char)tolower((unsigned char)*p);
            wordStart = false;
        }
    }
    char* dot = strchr(text, '.');
    if (dot)
        *dot = 0;
}

bool ReadParameterFile(const char* directory, const char* fileName, ParameterFileEntries* file)
{
    return ReadEntryFile(directory, fileName, file, "Loading parameters from file ", true);
}

bool ReadEntryFile(const char* directory, const char* fileName, ParameterFileEntries* file, const char* logText,
                   bool showAction)
{
    bool fromImage = directory != NULL && strcmp(directory, kImageEntryBackupFile) == 0;
    std::string path;
    if (fromImage)
        path = kImageEntryBackupFile;
    else if (directory != NULL && fileName != NULL)
        path = std::string(directory) + "\\" + fileName;
    else if (directory != NULL)
        path = directory;
    else if (fileName != NULL)
        path = fileName;
    else
        return false;
    LogFile* log = Services().log();
    if (!fromImage && log != NULL)
        log->WriteJoined(logText, path.c_str());

    // The folder: beside the file and named after it, or, for the entries
    // of an image, beside the image and named after it without extension.
    const char* namedAfter = fromImage ? (fileName ? fileName : "") : path.c_str();
    std::vector<char> part(strlen(namedAfter) + 1);
    FolderOfPath(namedAfter, part.data());
    file->directory = part.data();
    FileNameOfPath(namedAfter, part.data());
    if (fromImage) {
        char* dot = strrchr(part.data(), '.');
        if (dot)
            *dot = 0;
    } else {
        CapitaliseWords(part.data());
    }
    file->name = part.data();
    file->entries.clear();
    file->problem.clear();
    file->skipped.clear();
    file->nulBytes = 0;

    // A file that is not there is no empty one.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
        (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND)) {
        file->problem = "does not exist";
        return false;
    }
    if (FileLength(path.c_str()) < 1) {
        file->problem = "is empty";
        return false;
    }
    // Line ends as text mode gives them (a lone CR is one too); UTF-16
    // text is read as the text it holds.
    std::string raw;
    if (!ReadTextFile(path.c_str(), raw, &file->problem)) {
        if (file->problem != "cannot be opened") {
            AddFileWarning(UnreadTextNote(path, file->problem).c_str());
        }
        return false;
    }
    if (showAction) {
        std::string action = "Loading file " + file->name;
        g_Progress.text(action.c_str());
    }
    // Then whole lines, however long: a line cut in pieces would lose the
    // blanks that start each piece.
    file->nulBytes = ReadNulBytesAsBlanks(raw, path);
    std::string buffer;
    for (size_t start = 0; start < raw.size();) {
        size_t end = raw.find('\n', start);
        end = end == std::string::npos ? raw.size() : end + 1;
        AppendLine(buffer, raw.substr(start, end - start).c_str());
        start = end;
    }

    CutIntoEntries(buffer.c_str(), path, file);
    return true;
}

void CutIntoEntries(const char* text, const std::string& path, ParameterFileEntries* file)
{
    // Each entry runs from the end of the one before, so the name of the
    // first one may start at the very beginning of the text.
    double length = (double)strlen(text);
    EntryRange lastWalked = {-1, -1, -1};
    bool aborted = false;
    EntryWalk walk = WalkEntries(text, [&](const EntryRange& range) {
        lastWalked = range;
        std::string name = EntryNameBeforeBrace(text + range.begin, range.open - range.begin, NULL);
        if (IsDefinitionEntryName(name.c_str()))
            AddFileWarning(DefinitionEntryNote(name, path).c_str());
        if (_stricmp(name.c_str(), "comment") != 0 && name.find(':') == std::string::npos) {
            ParameterFileEntries::Entry entry;
            entry.name = name;
            entry.text.assign(text + range.open, (size_t)(range.close - range.open) + 1);
            file->entries.push_back(entry);
            g_Progress.step((double)(range.close + 1) / length);
        } else {
            file->skipped.push_back(name);
        }
        aborted = WorkerCancelState > 0;
        return !aborted;
    });
    // What was left unread is named, so that a missing entry is never a
    // mystery (the loader runs on a worker: the message is posted): an
    // error, for the file read with errors, which brings the message
    // window into sight.
    std::string problem = EntryWalkProblem(walk, text, path.c_str());
    // An abort that came with the last entry cut nothing off; one before it
    // leaves a folder that holds only the start of its file.
    if (problem.empty() && aborted && TextOutsideEntries(text, lastWalked.close + 1, -1) >= 0) {
        std::string last = EntryNameBeforeBrace(text + lastWalked.begin, lastWalked.open - lastWalked.begin, NULL);
        problem = AbortedLoadNote(path, walk.count, "entry", "entries", last, (lastWalked.close + 1) / length);
    }
    if (!problem.empty())
        AddFileError(problem.c_str());
    file->problem = problem;
    file->path = path;
}

std::string UnreadTextNote(const std::string& path, const std::string& reason)
{
    return "The file " + path + " " + reason + ": nothing is read from it.";
}

std::string AbortedLoadNote(const std::string& path, int read, const char* unit, const char* units,
                            const std::string& lastName, double fraction)
{
    // Whole percents, never rounded up to a file read whole.
    int percent = (int)(fraction * 100);
    std::string reached = read == 0 ? "before its first " + std::string(unit)
                                    : "after its " + std::string(unit) + " " + lastName + " (" + std::to_string(read) +
                                          " " + (read == 1 ? unit : units) + ", " +
                                          (percent < 1 ? "less than 1" : std::to_string(percent)) + "% of its text)";
    return "Loading the file " + path + " was aborted " + reached +
           ": the rest is not read, and the file is not written over with the part that was.";
}

std::string NulBytesNote(const std::string& path, int nuls, int firstLine)
{
    return "The file " + path + " holds " + std::to_string(nuls) + (nuls == 1 ? " NUL byte" : " NUL bytes") +
           " (the first in line " + std::to_string(firstLine) + "), read as blanks.";
}

size_t ReadNulBytesAsBlanks(std::string& text, const std::string& path)
{
    size_t nuls = 0, lineNumber = 1, firstNulLine = 0;
    for (char& c : text) {
        if (c == '\n') {
            lineNumber++;
        } else if (c == '\0') {
            if (nuls++ == 0)
                firstNulLine = lineNumber;
            c = ' ';
        }
    }
    if (nuls > 0)
        AddFileWarning(NulBytesNote(path, (int)nuls, (int)firstNulLine).c_str());
    return nuls;
}

std::string DefinitionEntryNote(const std::string& name, const std::string& path)
{
    return "The entry " + name + " in " + path + " is a Fractint formula or definition, not a fractal: it is not listed.";
}

bool IsDefinitionEntryName(const char* name)
{
    static const char* const kPrefixes[] = {"frm:", "ifs:", "lsys:"};
    for (const char* prefix : kPrefixes)
        if (_strnicmp(name, prefix, strlen(prefix)) == 0)
            return true;
    return false;
}

FractalFolder* MakeParameterFolder(const ParameterFileEntries& file)
{
    FractalFolder* folder = NULL;
    std::vector<Fractal*> listed;
    listed.reserve(file.entries.size());
    for (const ParameterFileEntries::Entry& entry : file.entries) {
        Fractal* fractal = new Fractal();
        fractal->SetName(entry.name.c_str());
        fractal->pendingEntryText = static_cast<char*>(calloc(entry.text.size() + 10, 1));
        memcpy(fractal->pendingEntryText, entry.text.data(), entry.text.size());
        // Just read: nothing differs from the file yet.
        FractalModified(fractal) = 0;
        listed.push_back(fractal);
    }
    if (!listed.empty()) {
        folder = new FractalFolder(file.directory.c_str(), file.name.c_str(), FOLDER_PARAMETERS, true, true);
        // All at once: one by one, each entry's unique name and place would
        // be found by a walk over those before it.
        folder->AddFractals(listed);
        folder->readFile = file.path;
        // Text read otherwise than it stands (NUL bytes as blanks) is no
        // file to write over either: the save would drop what was there.
        if (!file.problem.empty() || file.nulBytes > 0)
            folder->partlyReadFile = file.path;
        folder->int2 = 0;
        folder->UpdateListings();
        folder->MakeCurrent(false);
    }
    LastLoadedFolder = folder;
    return folder;
}

void QueueReadParameterFile(ParameterFileEntries* file)
{
    ReadQueue& queue = Queue();
    EnterCriticalSection(&queue.lock);
    queue.files.push_back(file);
    LeaveCriticalSection(&queue.lock);
    PostToMainFrame(UM_PARAMETER_FILES_READ, 0, 0);
}

int MakeQueuedParameterFolders()
{
    ReadQueue& queue = Queue();
    EnterCriticalSection(&queue.lock);
    std::vector<ParameterFileEntries*> files;
    files.swap(queue.files);
    LeaveCriticalSection(&queue.lock);
    int made = 0;
    for (ParameterFileEntries* file : files) {
        if (MakeParameterFolder(*file) != NULL)
            made++;
        delete file;
    }
    return made;
}

void LoadParameterFile(const char* directory, const char* fileName)
{
    ParameterFileEntries file;
    if (ReadParameterFile(directory, fileName, &file))
        MakeParameterFolder(file);
}
