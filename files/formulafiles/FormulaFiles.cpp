// Saving and loading whole IFS and L-system formula files. One formula is
// written first into a backup file beside the chosen one; the chosen file is
// then examined and, after the questions, the entry is appended or replaces
// the entry of the same name. The menu loaders run the file loads on a
// worker while the main thread shows the progress dialog.
#include "files/formulafiles/FormulaFiles.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "document/DefinitionName.h"
#include "files/entry/ParameterFile.h"
#include "files/formulafiles/FormulaBody.h"
#include "files/formulafiles/IfsFile.h"
#include "files/formulafiles/LSystemFile.h"
#include "formulas/FormulaEdit.h"
#include "formulas/ScanProgress.h"
#include "foundation/FileUtil.h"
#include "foundation/List.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "foundation/Progress.h"
#include "foundation/Thread.h"
#include "document/ifs/IfsFormula.h"
#include "document/lsystem/LSystemFormula.h"

// Moves formulas between the in-memory lists and text files, with kind choosing the list, reader
// and writer throughout. A single save renders the entry into a backup file, reads it back as text
// and has PlaceEntryInFile put that text into the target, while saving all streams the whole list
// into one replacement file. A load stores its paths and kind in g_LoadArguments, then runs
// LoadChosenFiles either directly or on a worker. The two threads share WorkerCancelState: set, it
// asks the worker to stop, and the worker clears it as its answer.
SEAM_GLOBAL(FormulaFileRequesters, g_FormulaFileRequesters);

namespace {

const char kSaveTitle[] = "Saving formula entry";
const char kNotTextQuestion[] =
    "The file you chose already exists. I'd like\nto append the parameters at the end of the file,\nbut after "
    "looking more closely at it I found out\nthat it contains non standard characters.\nThus I assume that this "
    "file is not a valid\nformula file.\n\nShould I really append your formula to this file?";
const char kBrokenAgainQuestion[] =
    "I'm very sorry to annoy you again, but after\nchecking the internal format of the file I still\nthink that it "
    "is not a valid formula file.\n\nAgain, should I really append YOUR formula\nto THIS file?";
const char kBrokenQuestion[] =
    "The file you chose already exists. I'd like\nto append the parameters at the end of the file,\nbut after "
    "looking quite closely at it I found\nout that it does not conform to the format of a\nlegal formula file.\nThus "
    "I assume that this file is not a valid\nformula file.\n\nShould I really append your formula to this file?";
const char kSameNameQuestion[] =
    "The formula file you chose already contains\nan entry with the same name as that to be\nadded. Should I replace "
    "that entry or\nshould I just add the new entry to the file?\n\nChoose:\n- YES to overwrite the existing "
    "entry.\n- NO to add the entry\n- CANCEL to abort without saving anything.";

// The append questions accept IDYES alone, so No and Cancel both end the save there; just the
// same-name question tells those two apart.
int Ask(const char* question)
{
    return PMessageBox(MB_STYLE_YESNOCANCEL).Show(kSaveTitle, question);
}

// The casts are unchecked, so kind must match the real type of formula. A caller passes either a
// file already open or a path for the writer to open itself.
void WriteFormula(ListNode* formula, int kind, const char* directory, const char* fileName, FILE* file)
{
    if (kind == FORMULA_KIND_IFS)
        WriteIfsFormula(static_cast<IfsFormula*>(formula), directory, fileName, file);
    else
        WriteLSystemFormula(static_cast<LSystemFormula*>(formula), directory, fileName, file);
}

std::string DirectoryOf(const std::string& path)
{
    // "C:\a\b.ifs" gives "C:\a". A bare "b.ifs" gives an empty directory, and the backup path is
    // then the backup's name alone.
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string WithoutCarriageReturns(const std::string& text)
{
    std::string plain;
    // Drops a carriage return only when a line feed follows: "a\r\nb" becomes "a\nb", while a lone
    // one stays in the text.
    for (size_t i = 0; i < text.size(); i++)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            plain += text[i];
    return plain;
}

NodeList& ListOfKind(int kind)
{
    return kind == FORMULA_KIND_IFS ? g_IfsFormulas : g_LSystemFormulas;
}

// A formula whose name the file cannot hold would come back under another
// name, or cut: the save is refused with the reason instead.
bool NameFitsFile(const ListNode* formula, int kind, const char* path)
{
    std::string problem = DefinitionNameProblem(formula->name, false);
    if (problem.empty())
        return true;
    std::string text = std::string(path) + " is not saved: the " + (kind == FORMULA_KIND_IFS ? "IFS" : "L-system") +
                       " formula \"" + formula->name + "\" cannot be written to it, since " + problem + ".";
    AddErrorMessage(text.c_str());
    return false;
}

// The files the menu loader's worker loads.
struct LoadArguments {
    std::vector<std::string> paths;
    int kind;
};
// Has static storage because the worker reads it through a pointer; it must not change while a
// load runs.
LoadArguments g_LoadArguments;

void LoadChosenFiles(const LoadArguments* args)
{
    for (const std::string& path : args->paths) {
        // Checked before each file, so a cancel skips the remaining files but keeps the formulas
        // already read in the lists.
        if (WorkerCancelState)
            break;
        if (args->kind == FORMULA_KIND_IFS)
            LoadIfsFile(nullptr, path.c_str());
        else
            LoadLSystemFile(nullptr, path.c_str());
    }
}

unsigned long LoadFormulasThread(Thread* thread)
{
    const LoadArguments* args = static_cast<const LoadArguments*>(thread->userData);
    // The loading waits for the dialog, since the ProgressClose at the end needs an open one to
    // close.
    while (!ProgressOpen()) {
        if (WorkerCancelState || thread->state == THREAD_STATE_STOP) {
            // Cancelled before the dialog came up: the flag is cleared as the answer to the
            // waiting main thread, and no file is loaded.
            WorkerCancelState = 0;
            return 0;
        }
        Sleep(100);
    }
    LoadChosenFiles(args);
    // After a cancel the flag is cleared instead of closing the dialog, which ends the wait in
    // LoadFormulaFiles. A full run closes the dialog so that beginScan can return.
    if (WorkerCancelState)
        WorkerCancelState = 0;
    else
        ProgressClose();
    return 0;
}

void LoadFormulas(int kind)
{
    std::vector<std::string> paths;
    if (!g_FormulaFileRequesters.chooseOpen(kind, &paths))
        return;
    LoadFormulaFiles(kind, paths);
}

}  // namespace

void LoadFormulaFiles(int kind, const std::vector<std::string>& paths)
{
    g_LoadArguments.paths = paths;
    g_LoadArguments.kind = kind;
    // A cancel left over from earlier work would make LoadChosenFiles stop before its first file,
    // so the flag is reset before either path starts.
    WorkerCancelState = 0;
    if (!g_Progress.shown()) {
        // Without a progress display the files load on the calling thread, and the call returns
        // when they are done.
        LoadChosenFiles(&g_LoadArguments);
    } else {
        Thread* thread = new Thread(kind == FORMULA_KIND_IFS ? &LoadIfsFormulasThread : &LoadLSystemFormulasThread,
                                    &g_LoadArguments, false, 0);
        ProgressName(kind == FORMULA_KIND_IFS ? "Loading IFS formulas" : "Loading LSystem formulas", 0);
        thread->Resume();
        // A result of 2 counts as a cancel. The worker then gets up to four waits of 100 ms, 400
        // ms in all, cut short once it clears the flag.
        if (g_Progress.beginScan(&g_LoadArguments) == 2) {
            WorkerCancelState = 1;
            for (int i = 0; i < 4 && WorkerCancelState; i++)
                Sleep(100);
        }
        delete thread;
    }
    // The refresh also follows a cancelled load, as the files read before the cancel have already
    // added formulas.
    if (kind == FORMULA_KIND_IFS) {
        g_FormulaFileRequesters.refreshIfsLists();
    } else {
        g_FormulaFileRequesters.refreshLSystemLists();
    }
}

void SaveFormulaEntryToFile(ListNode* formula, int kind, const char* path)
{
    // The name is checked before anything is written, so a refusal leaves neither a backup nor a
    // changed target.
    if (!formula || !path || !*path || !NameFitsFile(formula, kind, path))
        return;
    std::string backup = FormulaFilePath(DirectoryOf(path).c_str(), "~tmp0091.bac");
    WriteFormula(formula, kind, nullptr, backup.c_str(), nullptr);
    std::string entry;
    // When the backup cannot be read back, proceed starts false: no question is asked and the
    // target stays untouched, but the backup is still deleted below.
    bool haveEntry = ReadWholeFile(backup.c_str(), entry);
    entry = WithoutCarriageReturns(entry);
    int start = -1, end = -1;
    // Besides the flags this yields start and end, the place of the entry with the same name,
    // which the replace case hands on.
    int flags = CheckParameterFile(path, formula->name, &start, &end);
    bool proceed = haveEntry;
    if (proceed && (flags & PF_NOT_TEXT))
        proceed = Ask(kNotTextQuestion) == IDYES;
    // The wording depends on whether the first question was already asked. A file with both flags
    // needs two Yes answers before anything is added.
    if (proceed && (flags & PF_BROKEN))
        proceed = Ask((flags & PF_NOT_TEXT) ? kBrokenAgainQuestion : kBrokenQuestion) == IDYES;
    if (proceed && flags != PF_MISSING && (flags & PF_NAME_EXISTS)) {
        switch (Ask(kSameNameQuestion)) {
        case IDYES: PlaceEntryInFile(path, entry, EP_REPLACE, start, end, 1); break;
        case IDNO: PlaceEntryInFile(path, entry, EP_APPEND, 0, 0, 1); break;
        // Cancel places nothing, yet control still reaches the deletion of the backup.
        default: break;
        }
    } else if (proceed) {
        // No entry has this name here, so a missing file is created and an existing one gets the
        // entry appended.
        PlaceEntryInFile(path, entry, flags == PF_MISSING ? EP_CREATE : EP_APPEND, 0, 0, 1);
    }
    DeleteFileA(backup.c_str());
}

void SaveFormulaEntry(ListNode* formula, int kind)
{
    std::string path;
    // A null formula returns before the requester opens. confirmOverwrite is false because an
    // existing file is added to, with questions of its own later.
    if (!formula ||
        !g_FormulaFileRequesters.chooseSave(kind, "Please select a formula file to save the formula in...", false,
                                            &path) ||
        path.empty())
        return;
    SaveFormulaEntryToFile(formula, kind, path.c_str());
}

bool SaveAllFormulasToFile(int kind, const char* path)
{
    // An empty list would leave an empty file in place of what the file
    // held.
    if (ListOfKind(kind).IsEmpty()) {
        std::string text = std::string("There are no ") + (kind == FORMULA_KIND_IFS ? "IFS" : "L-system") +
                           " formulas to save: " + path + " is left as it was.";
        AddErrorMessage(text.c_str());
        return false;
    }
    // The lists lack what the reading of that file refused or passed by.
    if (WasReadInPart(path)) {
        std::string text = std::string("The file ") + path +
                           " was read with errors or only in part: the Messages window names what of it could not "
                           "be read, and the formulas do not hold that text. It is not written over: please save the "
                           "formulas into another file.";
        AddErrorMessage(text.c_str());
        return false;
    }
    // All names are checked before the replacement is opened, so one unfit name refuses the whole
    // save and the old file remains.
    for (ListNode* n = ListOfKind(kind).GetHead(); n; n = n->next)
        if (!NameFitsFile(n, kind, path))
            return false;
    FILE* file = OpenReplacement(path, "w");
    if (!file)
        return false;
    for (ListNode* n = ListOfKind(kind).GetHead(); n; n = n->next) {
        // With file given the writer leaves it open, so every entry goes into the same
        // replacement.
        WriteFormula(n, kind, nullptr, nullptr, file);
        // An entry ends at its "}" without a line end; the first line feed ends that line and the
        // second leaves a blank one between entries.
        fputs("\n\n", file);
    }
    return FinishReplacement(file, path, true);
}

void SaveAllFormulas(int kind)
{
    std::string path;
    // confirmOverwrite is true here because the chosen file is replaced whole rather than added
    // to.
    if (!g_FormulaFileRequesters.chooseSave(kind, "Please select a formula file to save all formulas in...", true,
                                            &path) ||
        path.empty())

        return;
    SaveAllFormulasToFile(kind, path.c_str());
}

void LoadIfsFormulas() { LoadFormulas(FORMULA_KIND_IFS); }
void LoadLSystemFormulas() { LoadFormulas(FORMULA_KIND_LSYSTEM); }
// Both thread entries run the same body; the kind that decides the reader comes from the
// arguments, not from the entry used.
unsigned long LoadIfsFormulasThread(Thread* thread) { return LoadFormulasThread(thread); }
unsigned long LoadLSystemFormulasThread(Thread* thread) { return LoadFormulasThread(thread); }

bool LoadFormulaFileByExtension(const char* path)
{
    // The directory is null because path is already complete.
    if (EndsWithNoCase(path, ".ifs"))
        return LoadIfsFile(nullptr, path) > 0;
    if (EndsWithNoCase(path, ".l"))
        return LoadLSystemFile(nullptr, path) > 0;
    return false;
}

int LoadOwnFormulaFiles(const char* folder)
{
    // The counts are added, so a file that cannot be read contributes 0 and the other still loads.
    return LoadIfsFile(folder, "Spiralix.ifs") + LoadLSystemFile(folder, "Spiralix.l");
}
