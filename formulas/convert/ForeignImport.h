// Importing foreign formula files: Fractint ".frm" and UltraFractal ".ufm",
// ".ucl" and ".uxf" files are converted entry by entry into a twin in the
// own language (".sfm", ".scl", ".str") that carries the source's file
// times, so that a later scan can tell whether the twin is current.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>

#include "foundation/Seam.h"

class FormulaNode;
class Thread;

// Set while the formula download runs: its import asks nothing and keeps
// YesToAllFlag.
extern volatile LONG DownloadRunning;
// Files an import moved into place since the counter was last cleared.
extern volatile LONG ImportedFileCount;

// The folder that receives the temporary files of conversions and, below
// "Formulas", the imported folders: the per-version data folder. Set by the
// application at start-up (and by tools and tests).
void SetImportDataFolder(const char* folder);
const char* ImportDataFolder();

// Converts one entry of a foreign formula file (Fractint and UltraFractal,
// file codes 4 to 7): a newly allocated converted text, or null when the
// conversion fails (the entry is then left out of the tree).
char* ConvertEntry(int fileCode, const char* entryText);
// Frees the shared converters (made again on demand).
void DeleteForeignConverters();

// Only one import (a user's or the download's) converts at a time: they
// share YesToAllFlag and the cancel state.
bool TryLockForeignImport();
void LockForeignImport();
void UnlockForeignImport();

// Converts a whole foreign file into a temporary file of its own in the
// import data folder: the text between entries as comment entries, each
// entry converted, each entry that does not convert named in a message
// with the reason. The file code (FFC_FRACTINT ...) is taken from the
// source's extension unless given; UTF-16 and lone CR line ends are read
// as text. Returns the temporary file's path (malloc), or null when the
// source cannot be read or is empty; *convertedCount (when given) gets the
// number of formulas converted. A file that converts nothing, or has an
// entry without its closing brace, is named in a warning.
char* ConvertForeignFile(const char* sourcePath, int fileCode = -1, int* convertedCount = NULL);
// Why the last entry converted on this thread did not convert ("" when
// the converter cannot name it).
const char* LastConversionFailure();


// The overwrite question: answers 3 yes, 4 yes to all, 5 no, 2 abort.
struct OverwriteQuestion {
    const char* sourceName;
    const char* targetName;
    uint32_t newSize, oldSize;
    FILETIME newCreation, oldCreation, newWrite, oldWrite;
};
// The dialog itself (resource 113), modal.
int RunOverwriteDialog(const OverwriteQuestion& question);
// Stand-in for the dialog, set by tests and tools that script the answers;
// the program leaves it unbound and the dialog asks the user.
extern Optional<int(const OverwriteQuestion& question), &RunOverwriteDialog> g_OverwriteAnswerer;
int AskOverwrite(const char* sourceName, const char* targetName, uint32_t newSize, uint32_t oldSize,
                 FILETIME newCreation, FILETIME oldCreation, FILETIME newWrite, FILETIME oldWrite);

// File callback of the importer's scan: converts one file into the folder
// of destination; the new file node, or null when the twin was current,
// the file was skipped, had a node already or the import was aborted.
FormulaNode* ImportFormulaFile(const char* sourceFolder, const char* fileName, FormulaNode* destination);
// Folder callback: the folder node below parentNode named folderName (found
// or made, its folder created on disk).
FormulaNode* AddImportFolder(const char* parentPath, const char* folderName, FormulaNode* parentNode);
// Imports every foreign file below folder into destination (a root path of
// the trees); 1 when cancelled, else 0.
int ImportForeignFolder(const char* folder, const char* destination);
// Imports one foreign file into destination.
FormulaNode* ImportForeignFile(const char* filePath, const char* destination);
// For each element of a ";"-separated list: its foreign files converted
// beside them. The words about files that do not convert come last; when
// they and the lines said before them would not fit in the Messages list,
// every line of the run goes to ConversionLogPath() and the list ends with
// a line saying how many files did not convert and that they are named
// there.
void LoadForeignFormulaPaths(const char* list);
// "Conversion.log" beside the program's log in the data folder (or, while
// there is none, in the folder of the conversion's temporary files).
std::string ConversionLogPath();

// The name an imported folder gets below "Formulas": the source folder's
// name, walking up over "formula", "formulas" and "Public"; "Imported
// Formulas" for a name shorter than two characters or a drive.
void ImportFolderName(const char* path, int singleFile, char* out, size_t size);
// Imports a folder (or one file) into a new folder below the data folder's
// "Formulas" on the import thread, with the progress dialog.
void ImportFormulaFolder(const char* path, int singleFile);
unsigned long FormulaImportThread(Thread* thread);
