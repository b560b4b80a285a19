#pragma once

#include <functional>
#include <string>
#include <vector>

// Folder scans with progress text and cancellation, and path splitting.

#include <windows.h>
#include <stdio.h>

// Set to 1 (by the Abort buttons of the status and progress dialogs, on the
// main thread) to stop a running scan; the scans poll it after every entry.
// A worker that stops on it sets it back to 0.
extern volatile int WorkerCancelState;

// Called for every entry of a flat scan with the folder and the entry name.
typedef void (*ScanFileCallback)(const char* folder, const char* name);

// Calls callback for every entry that matches folder\pattern, in the order
// the system delivers them. When progressText is not null, the start-up
// splash dialog shows "<progressText> <name>" for each entry. Stops after
// the current entry when WorkerCancelState is set. Listing errors go to the
// message window; a folder that does not exist or matches nothing is
// silently empty.
void ScanFolder(const char* folder, const char* pattern, ScanFileCallback callback,
                const char* progressText);

// The names of the files (not folders) that match folder\pattern, in the
// order the system delivers them; empty for a folder that does not exist.
std::vector<std::string> FilesInFolder(const char* folder, const char* pattern);

// The steps shared by the folder scans: "<progressText> <name>" on the
// splash dialog (nothing for a null progressText); the next entry of a
// listing (false at the end, other failures reported); closing a listing
// (failure reported); a name ending in extension, ignoring case.
void ShowScanProgress(const char* progressText, const char* name);
bool NextFolderEntry(HANDLE find, WIN32_FIND_DATAA* data);
void CloseFolderListing(HANDLE find);
bool EndsWithNoCase(const char* name, const char* extension);

// Splits a path into a newly allocated, null-terminated array of newly
// allocated texts: the drive (empty when there is none), each folder name of
// the directory part, then the file name with its extension (empty when the
// path ends in a separator). Both "\" and "/" separate. So "C:\a\b\f.sfm"
// gives C:, a, b, f.sfm and "C:\a\b" gives C:, a, b. Free it with
// FreeSplitPath.
char** SplitPath(const char* path);
void FreeSplitPath(char** parts);

// Names read from files (archive entries, animation names, formula file
// names in entries) are joined to a folder the program chose; such a name
// must not lead out of it. NameStaysInFolder: true when name is relative,
// without a drive, without a ".." part and without a part that Windows
// takes for a device ("NUL.frm", "COM1"), so folder\name is a file inside
// folder. FileNameInFolder: the name reduced to its last part when that
// part is such a name ("..\..\x" gives "x"), else empty (the caller
// refuses the name and says so).
bool NameStaysInFolder(const char* name);
std::string FileNameInFolder(const char* name);
// Whether Windows takes the path part (length characters) for a device
// rather than a file: NUL, CON, PRN, AUX, COM1-9, LPT1-9, CONIN$ and
// CONOUT$, any case, with any extension ("nul.txt.png" too).
bool IsDeviceName(const char* part, size_t length);
// A file name the program makes of a name (a fractal's, a project's) that
// is never a device: such a name gets a '_' behind its first word
// ("nul.txt" becomes "nul_.txt"), any other stays as it is.
std::string NameBesideDevices(const std::string& name);
// Whether two paths name one file: the same full path, in any case and
// with either slash.
bool SameFilePath(const char* a, const char* b);

// Files of the lists that have no folder of their own (palettes, IFS and
// L-system formulas) whose last reading refused an item or read them in
// part: a save that names one refuses to write over it, since the file
// holds what the list does not. Each reading notes its outcome, so a file
// mended and loaded again may be written. Any thread may call these.
void NoteFileReading(const char* path, bool whole);
bool WasReadInPart(const char* path);
void ForgetFileReadings();

// Size of the text MakeRelativePath answers.
const int RELATIVE_PATH_SIZE = 512;

// target expressed relative to the folder base (given without a trailing
// backslash): "..\" for every component of base below the part both share,
// then the rest of target ("C:\a\b", "C:\a\c\f.sfm" gives "..\c\f.sfm").
// Without a shared drive the result is target itself. The answer is a newly
// allocated text of RELATIVE_PATH_SIZE bytes that the caller frees with
// free(). A relative text that would not fit falls back to target, and a
// target that does not fit either is cut to 511 characters.
char* MakeRelativePath(const char* base, const char* target);

// Writing a file whole or not at all; every writer of the program saves
// through these. OpenReplacement opens a new file beside the destination,
// made for this save alone ("<path>.~newN", N a number that no file
// beside it has: two saves of one file at once never share one), mode as
// fopen takes it; an "a" mode starts from a copy of the destination. A
// write-protected destination is kept unless the user removes the
// protection when asked ("File Access Error", MakeFileWritable with ask
// 1). FinishReplacement flushes and closes that stream and, when ok holds
// and no write, flush or close failed, puts the new file in the
// destination's place in one step (MoveFileEx, replacing; never over a
// write-protected file); otherwise it deletes the new file and the
// destination stays as it was. True when the destination was replaced. A
// failure to open, write or replace goes to the message window as "Could
// not save <path>: <reason>; ..."; a caller that passes ok false for a
// reason of its own (cancelled, its own check) reports that itself. A
// killed save leaves its "<path>.~newN" behind; no reader takes it for
// data.
FILE* OpenReplacement(const char* path, const char* mode);
// The number N of a new file has at most REPLACEMENT_NUMBER_DIGITS digits,
// so that the longest name a save writes is known beforehand: a path of
// more than LONGEST_SAVED_PATH characters cannot be saved, though it fits
// Windows itself, as its new file does not. A work whose end is a save (a
// render job, an animation's pictures) asks SavedPathTooLong before it
// begins: "" when path can be saved, else why not, as the end of a
// sentence that names path ("... is too long to be saved: it has ...").
enum { REPLACEMENT_NUMBER_DIGITS = 4, LONGEST_SAVED_PATH = MAX_PATH - 1 - 5 - REPLACEMENT_NUMBER_DIGITS };
std::string SavedPathTooLong(const std::string& path);
// OpenReplacement with the write-protection rule of MakeFileWritable's ask
// (0: a write-protected file is refused, 1: asked, 2: the protection is
// removed without asking); finished with FinishReplacement.
FILE* OpenWritableFile(const char* path, const char* mode, int ask);
bool FinishReplacement(FILE* file, const char* path, bool ok);
// As FinishReplacement, for a file that misleads its readers once it is
// out of date (the index of a library): when the new file does not take
// its place, the old one is deleted as well, and a failed write says so
// with removedOutcome in place of "the file on disk is unchanged".
bool FinishReplacementOrRemove(FILE* file, const char* path, bool ok, const char* removedOutcome);
// Saves the bytes of the file source as path through the two above (a
// converter's scratch file taking the place of its target). True when path
// was replaced; source stays.
bool ReplaceWithCopyOf(const char* path, const char* source);
// A writer whose library writes the file itself (Video for Windows writes
// the AVI files) asks CreateReplacementFile for the new file (made empty
// for this save alone, after the write-protection question; "" when the
// save cannot go on, reported), lets the library write it and, once the
// library has closed it, hands it to FinishWrittenReplacement: with ok,
// check reads the new file (and may write to it) through the handle and
// answers "" or why the file is not whole; the file is then flushed to the
// disk, closed and put in path's place as FinishReplacement does.
// Otherwise, or when a step fails, the new file is deleted and path stays;
// a failure is reported as there. Under the test hook below the handle
// refuses writes.
std::string CreateReplacementFile(const char* path);
bool FinishWrittenReplacement(const char* path, const std::string& temporary, bool ok,
                              const std::function<std::string(HANDLE)>& check);
// True when path does not exist or may be written. An existing read-only
// file becomes writable only when its write protection is removed: with
// ask 1 when the user agrees ("File Access Error", Yes/No/Cancel), with
// ask 2 without asking; otherwise the result is false.
bool MakeFileWritable(const char* path, int ask);
// The system's text for an error code (GetLastError), without the closing
// period: the reason of a failed save.
std::string SystemErrorText(DWORD code);
// The message window's line for a save that failed: "Could not save PATH:
// REASON; OUTCOME", by default "the file on disk is unchanged". For a
// writer that refuses before it opens the new file (a write-protected file
// the user keeps so).
constexpr const char* kUnchangedOutcome = "the file on disk is unchanged";
// The reason of a save refused for a write-protected file.
constexpr const char* kWriteProtected = "The file is write protected";
void ReportFailedSave(const char* path, const std::string& reason, const char* outcome = kUnchangedOutcome);
// While one lives, the failed saves its thread reports are collected
// rather than added to the message window: for a caller that tells a
// failure in a box of its own, which is then its one report (the menu's
// saves of a fractal or a folder, the frame writer; the writer adds the
// lines of a failure it does not report itself). Nested, the innermost one
// collects.
class HeldSaveReports {
public:
    // Into *lines, or into a list of its own without one.
    explicit HeldSaveReports(std::vector<std::string>* lines = nullptr);
    ~HeldSaveReports();
    HeldSaveReports(const HeldSaveReports&) = delete;
    HeldSaveReports& operator=(const HeldSaveReports&) = delete;
    // A save on the thread failed since this one began.
    bool Failed() const { return !lines_->empty(); }
    void Add(const std::string& line) { lines_->push_back(line); }
    // The lines a worker's reports were held in, once it has ended: unless
    // the caller's box has said why the save failed (toldInBox), each
    // becomes an error line of the Messages window. The list is emptied.
    static void ReportHeld(std::vector<std::string>* lines, bool toldInBox);

private:
    std::vector<std::string> own_;
    std::vector<std::string>* lines_;
    HeldSaveReports* outer_;
};

// Test hook, -1 in the program: when not negative, the system refuses every
// write to the new files of OpenReplacement, and the stream finds out once
// this many bytes are buffered (0: at the first write) or at the flush of
// FinishReplacement, as on a full disk; FinishWrittenReplacement's handle
// refuses every write.
extern int g_RefusedSaveBuffer;
// A file written in place rather than replaced whole (a render job's raw
// rows, appended as they are finished): opened as fopen opens it, and its
// writes refused by the test hook above as those of a replacement are.
FILE* OpenInPlace(const char* path, const char* mode);

// A scratch stream of this process alone, opened for writing and reading
// in binary mode: a file of a unique name in the user's temporary folder
// that the system deletes when the stream is closed. The C runtime's
// tmpfile() makes its file in the root of the drive, where ordinary users
// may not write. Null when no file could be made.
FILE* OpenScratchFile();

// Windows editors start UTF-8 text with a byte-order mark; the readers of
// text files pass over it. Leaves a file just opened after the mark, or at
// its start when it has none.
void SkipByteOrderMark(FILE* file);

// Turns the bytes of a text file into the program's 8-bit text: a UTF-8
// byte-order mark is dropped, and text that starts with the mark of UTF-16
// (little or big endian), or that has no mark but the rhythm of UTF-16 (a
// zero high byte in every one of its first characters), is converted to
// the system's code page, with '?' for a character it lacks. False, with
// the reason ("...: ends in half a UTF-16 character"), when the bytes
// cannot be converted; the text is then left as it was.
bool DecodeTextBytes(std::string& bytes, std::string* problem);
// UTF-8 text (its mark already dropped) in the program's 8-bit text, the
// system's code page. A character the code page lacks becomes '?' and is
// counted in the result (lost; firstLostLine: the line of the first, from
// 1). False, with badLine the line of the first byte that is no UTF-8,
// when the text is no UTF-8: it is then left as it was.
struct Utf8Conversion {
    int lost = 0;
    int firstLostLine = 0;
    int badLine = 0;
};
bool Utf8ToCodePage(std::string& text, Utf8Conversion* result);
// Reads a text file whole as the readers of text files take it: decoded as
// above, each CR LF and each lone CR (the line end of old Macintosh
// editors) read as LF, the text ending at a Ctrl-Z as in the C runtime's
// text mode. False, with the reason, when the file cannot be opened or
// decoded.
bool ReadTextFile(const char* path, std::string& text, std::string* problem);
