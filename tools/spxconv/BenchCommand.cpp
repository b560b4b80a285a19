// spxconv bench: the start-up scan of the compiler search path over a
// folder of damaged foreign formula files, then their conversion as when
// the start's offer is taken, at N files, at 2N files and at N files of
// twice the size. What the program cannot read must be named, each file:
// in its message list, or in the conversion's log its last line points to
// when the run said more than the list keeps.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "app/StartupLoader.h"
#include "formulas/FormulaLoader.h"
#include "formulas/convert/ForeignImport.h"
#include "files/entry/ParameterFile.h"
#include "foundation/List.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"
#include "toolwindows/MessageWindow.h"
#include "tools/common/BenchClock.h"
#include "tools/spxconv/Commands.h"

namespace {

const char* const kExtensions[] = {".frm", ".ufm", ".ucl", ".uxf"};

// A small generator of its own, so that every run writes the same bytes.
struct Noise {
    unsigned state;
    unsigned Next()
    {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

// Entries of the file's kind, written until the size is reached; the
// last loses its closing brace.
std::string CutEntries(bool fractint, size_t bytes)
{
    std::string text;
    for (int n = 0; text.size() < bytes; n++) {
        char entry[200];
        if (fractint)
            snprintf(entry, sizeof entry, "Cut%d (XAXIS) {\n  z = pixel:\n  z = z*z + pixel,\n  |z| <= 4\n}\n", n);
        else
            snprintf(entry, sizeof entry,
                     "Cut%d {\ninit:\n  z = #pixel\nloop:\n  z = z^2 + #pixel\nbailout:\n  |z| < 4\n}\n", n);
        text += entry;
    }
    text.resize(text.size() - 2);
    return text;
}

// Entries whose statements no converter knows.
std::string BadStatements(size_t bytes)
{
    std::string text;
    for (int n = 0; text.size() < bytes; n++)
        text += "Bad" + std::to_string(n) + " {\n  z = ((((( pixel ^^ ## :\n  @@ }{ ,,\n}\n";
    text.resize(bytes);
    return text;
}

// The damage of file number i: cut entries, bytes of every value (NULs and
// braces among them), one line of opening braces without an end, or
// statements that do not convert.
std::string DamagedText(int i, const char* extension, size_t bytes)
{
    bool fractint = strcmp(extension, ".frm") == 0;
    Noise noise = {(unsigned)i * 2654435761u + 1};
    std::string text;
    switch ((i + i / 4) % 4) {
    case 0:
        return CutEntries(fractint, bytes);
    case 1:
        while (text.size() < bytes)
            text += (char)(noise.Next() & 0xFF);
        return text;
    case 2:
        while (text.size() < bytes)
            text += "Line" + std::to_string(noise.Next() % 1000) + " { z = z*z { ";
        text.resize(bytes);
        return text;
    default:
        return BadStatements(bytes);
    }
}

bool WriteFile(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (f == NULL)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
}

void EmptyFolder(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileA((folder + "\\" + data.cFileName).c_str());
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

// The program's own formula files, which the damaged ones share their
// folder with, as in the data folder's compiler folder the program
// installs: the start scans them and the conversion compiles against them.
void CopyShippedFormulas(const std::string& folder)
{
    char program[MAX_PATH];
    GetModuleFileNameA(NULL, program, sizeof program);
    std::string shipped = program;
    shipped = shipped.substr(0, shipped.find_last_of('\\')) + "\\Formulas";
    for (const char* pattern : {"*.sfm", "*.scl", "*.str", "*.lib"}) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((shipped + "\\" + pattern).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do
            CopyFileA((shipped + "\\" + data.cFileName).c_str(), (folder + "\\" + data.cFileName).c_str(), FALSE);
        while (FindNextFileA(find, &data));
        FindClose(find);
    }
}

// The message list holds a line naming path.
bool Named(const std::string& path)
{
    bool found = false;
    LockMessageList();
    for (ListNode* n = g_Messages.GetHead(); n != NULL && !found; n = n->next)
        found = strstr(static_cast<MessageNode*>(n)->text, path.c_str()) != NULL;
    UnlockMessageList();
    return found;
}

// The conversion's log when the message list's last line points to it
// (the run said more than the list keeps), else nothing.
std::string ConversionLogText()
{
    std::string log = ConversionLogPath(), text;
    LockMessageList();
    ListNode* last = g_Messages.GetTail();
    bool pointed = last != NULL && strstr(static_cast<MessageNode*>(last)->text, log.c_str()) != NULL;
    UnlockMessageList();
    if (pointed)
        ReadWholeFile(log.c_str(), text);
    return text;
}

struct Figures {
    double scan, scanCpu, convert, convertCpu;
    int counted, named, logged;
};

Figures Measure(int files, size_t bytes)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + "spxconv-bench-" + std::to_string(files) + "-" + std::to_string(bytes);
    CreateDirectoryA(folder.c_str(), NULL);
    EmptyFolder(folder);
    CopyShippedFormulas(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < files; i++) {
        const char* extension = kExtensions[i % 4];
        char name[40];
        snprintf(name, sizeof name, "\\damaged%03d%s", i, extension);
        paths.push_back(folder + name);
        if (!WriteFile(paths.back(), DamagedText(i, extension, bytes)))
            fprintf(stderr, "spxconv: cannot write %s\n", paths.back().c_str());
    }
    DeleteAllMessages();
    Figures f = {};
    SetCompilerFormulaPath(folder.c_str());
    LARGE_INTEGER start = BenchStart();
    double cpu = ThreadSeconds();
    LoadRenderJobsAndFormulas();
    f.scan = Seconds(start);
    f.scanCpu = ThreadSeconds() - cpu;
    f.counted = FractintFileCount + UltraFractalFileCount;
    start = BenchStart();
    cpu = ThreadSeconds();
    LoadForeignFormulaPaths(CompilerFormulaPath);
    f.convert = Seconds(start);
    f.convertCpu = ThreadSeconds() - cpu;
    std::string logged = ConversionLogText();
    DeleteFileA(ConversionLogPath().c_str());
    for (const std::string& path : paths) {
        if (Named(path))
            f.named++;
        else if (logged.find(path) != std::string::npos)
            f.logged++;
        else
            fprintf(stderr, "spxconv: named neither in the message list nor in the conversion's log: %s\n",
                    path.c_str());
    }
    SetCompilerFormulaPath(NULL);
    EmptyFolder(folder);
    RemoveDirectoryA(folder.c_str());
    return f;
}

void Print(int files, size_t bytes, const Figures& f)
{
    printf("files=%d bytes=%u scan=%.3f s cpu.scan=%.3f s convert=%.3f s cpu.convert=%.3f s counted=%d named=%d "
           "logged=%d\n",
           files, (unsigned)bytes, f.scan, f.scanCpu, f.convert, f.convertCpu, f.counted, f.named, f.logged);
}

}  // namespace

int RunBenchCommand(int argc, char** argv)
{
    // The program converts on its main thread with the Messages window
    // open: each message shown there refills its list box. The bench runs
    // as the main thread and gives the messages a shown list box of its
    // own in a window (none without a display).
    Services().isMainThread = [] { return true; };
    HWND window = CreateWindowA("STATIC", "spxconv bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 320, NULL,
                                NULL, GetModuleHandleA(NULL), NULL);
    if (window != NULL)
        g_MessageListBox = CreateWindowA("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_HASSTRINGS,
                                         0, 0, 400, 280, window, NULL, GetModuleHandleA(NULL), NULL);
    int files = 8;
    long bytes = 16384;
    for (int i = 0; i < argc; i++) {
        if (strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            files = atoi(argv[++i]);
        else if (strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            bytes = atol(argv[++i]);
        else
            return -1;
    }
    if (files < 1 || files > 10000 || bytes < 1 || bytes > 16 * 1024 * 1024)
        return -1;
    // The converters and the compiler are made on first use: a small run
    // first, so the first figures do not carry that.
    Measure(4, 1024);
    Figures one = Measure(files, (size_t)bytes);
    Print(files, (size_t)bytes, one);
    Figures twice = Measure(2 * files, (size_t)bytes);
    Print(2 * files, (size_t)bytes, twice);
    Figures larger = Measure(files, 2 * (size_t)bytes);
    Print(files, 2 * (size_t)bytes, larger);
    printf("ratio.files.scan=%s\nratio.files.convert=%s\nratio.size.scan=%s\nratio.size.convert=%s\n",
           BenchRatio(twice.scanCpu, one.scanCpu).c_str(), BenchRatio(twice.convertCpu, one.convertCpu).c_str(),
           BenchRatio(larger.scanCpu, one.scanCpu).c_str(), BenchRatio(larger.convertCpu, one.convertCpu).c_str());
    auto all = [](const Figures& f, int files) { return f.named + f.logged == files; };
    return all(one, files) && all(twice, 2 * files) && all(larger, files) ? 0 : 1;
}
