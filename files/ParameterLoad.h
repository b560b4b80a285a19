// Loading a parameter file into the library: the file becomes a fractal
// folder whose fractals hold only their names and entry texts (parsed when
// first used). Reading and splitting make no document object, so a worker
// thread may read while the main thread alone makes and lists the folder.
// Also the small path functions the loaders share.
#pragma once


#include <string>
#include <vector>

class FractalFolder;

// The backup file an image reader writes its embedded entries to; as the
// directory argument it makes fileName the image's path.
extern const char* const kImageEntryBackupFile;

// The folder the last LoadParameterFile or MakeParameterFolder made (null
// when the file held no entry); set by every load that got past the length
// test.
extern FractalFolder* LastLoadedFolder;

// One file as read: the folder it becomes and its entries in file order.
struct ParameterFileEntries {
    struct Entry {
        std::string name;  // at most 63 characters
        std::string text;  // from the '{' to its '}' inclusive
    };
    std::string path;       // the file whose text was cut into the entries
    std::string directory;  // the folder part of the path (image: the image's)
    std::string name;       // the folder's name
    std::vector<Entry> entries;
    // Why nothing was read ("does not exist", "cannot be opened", "is
    // empty", or a reason of the text's own), or the warning that named
    // what was left unread (an entry without its closing brace). The
    // text's own reasons and that warning are said at once; the first three
    // are the caller's to say.
    std::string problem;
    // The entries left out, in file order: notes named "comment" and
    // names holding ':' (Fractint's definitions among them). A writer that
    // puts the entries back into the file would lose these.
    std::vector<std::string> skipped;
    // NUL bytes read as blanks (said in the message window).
    size_t nulBytes = 0;
};

// Reads directory + "\" + fileName (or the one that is given) and cuts it
// into entries: leading blanks dropped, a line ending in '\' (without a ';'
// comment) joined to the next; braces inside ';' comments and double
// quotes do not count; entries named "comment" and entries whose name
// holds ':' are skipped; an entry without its closing brace ends the walk,
// and so does WorkerCancelState after an entry (a file then read in part,
// said as AbortedLoadNote in problem). False when there is no
// path or the file is missing, empty or undecodable (nothing is read then).
// A UTF-16 file (with its byte-order mark) is read as its text.
bool ReadParameterFile(const char* directory, const char* fileName, ParameterFileEntries* file);
// Cuts text, as prepared for the walk (or an image's entry text), into
// file's entries as ReadParameterFile does, with the same entries left out
// and said; path names the source in the messages. Sets file->problem to
// what was left unread ("" when nothing was).
void CutIntoEntries(const char* text, const std::string& path, ParameterFileEntries* file);
// The same walk for other files made of entries (gradient files): logs
// logText and the path, and shows the action only with showAction.
bool ReadEntryFile(const char* directory, const char* fileName, ParameterFileEntries* file, const char* logText,
                   bool showAction);
// True for the names Fractint gives formulas and definitions it keeps in a
// parameter file ("frm:NAME", "ifs:NAME", "lsys:NAME"): they are no
// fractals (the reader leaves them out with a message).
bool IsDefinitionEntryName(const char* name);
// The message window's words for what reading a parameter file met: text
// that cannot be decoded (reason as the text reader gives it), NUL bytes
// read as blanks, a Fractint definition left out of the list.
std::string UnreadTextNote(const std::string& path, const std::string& reason);
std::string NulBytesNote(const std::string& path, int nuls, int firstLine);
// A NUL byte would end text read as a C string and drop the rest of its
// line unseen: each is read as a blank, and the file's NulBytesNote said
// (a file that holds any is read with errors). The number of them.
size_t ReadNulBytesAsBlanks(std::string& text, const std::string& path);
std::string DefinitionEntryNote(const std::string& name, const std::string& path);
// The words for a load the user aborted part-way: the file is read in part
// (how many were read, named as unit or units, the last of them and the
// share of the text they reach), so its folder never saves over it.
std::string AbortedLoadNote(const std::string& path, int read, const char* unit, const char* units,
                            const std::string& lastName, double fraction);

// Makes the folder of a file read (main thread): null when it holds no
// entry; else the folder is added to the folder list and listed with its
// fractals (unparsed), left unmodified and made current (not forced); a
// file that read with errors is kept as the folder's partly read file.
// Sets LastLoadedFolder.
FractalFolder* MakeParameterFolder(const ParameterFileEntries& file);

// The hand-over from a loading worker to the main thread: the worker queues
// each file it has read and posts UM_PARAMETER_FILES_READ to the main frame;
// the main thread makes the folders of everything queued, in order (also
// when the post could not be made, once the worker has ended). The number
// of folders made.
void QueueReadParameterFile(ParameterFileEntries* file);  // takes ownership
int MakeQueuedParameterFolders();

// Both in one go, for callers that own the library while they load (the
// start-up loader, the image readers).
void LoadParameterFile(const char* directory, const char* fileName);

// The part of path after its last '\' or ':' (all of it when it has none).
void FileNameOfPath(const char* path, char* destination);
// path cut before its last '\', or just after its last ':' when that comes
// later; "" when it has neither.
void FolderOfPath(const char* path, char* destination);
// In place: each word's first letter upper case, the others lower case
// (words end at a blank or '_'), then cut at the first '.'.
void FolderNameFromFile(char* text);
