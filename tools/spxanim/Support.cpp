// What the spxanim commands share: arguments, the animation read from its
// file into an animation folder, and message boxes printed with scripted
// answers.
#include "tools/spxanim/Commands.h"

#include <windows.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "animation/AnimationShell.h"
#include "document/FractalFolder.h"
#include "files/AnimationData.h"
#include "foundation/MessageBox.h"
#include "foundation/Progress.h"
#include "tools/common/RenderSupport.h"

namespace {

// Answers for the questions still to come; PrintBoxes replaces the list and rewinds the index, and
// PrintBox moves the index on.
std::vector<std::string> g_Answers;
size_t g_NextAnswer = 0;

// Null text gives an empty string. Carriage returns are dropped, so a CR LF pair comes out as a
// single \n.
std::string OneLine(const char* text)
{
    std::string out;
    for (const char* p = text ? text : ""; *p; p++) {
        if (*p == '\n')
            out += "\\n";
        else if (*p != '\r')
            out += *p;
    }
    return out;
}

bool IsQuestion(UINT style)
{
    // The style also carries icon and default-button bits, so only the button field is compared:
    // MB_YESNO | MB_ICONQUESTION is 0x24, which masks to 4, MB_YESNO.
    UINT buttons = style & MB_TYPEMASK;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
}

int PrintBox(UINT style, const char* title, const char* text)
{
    int answer = IDOK;
    const char* word = "ok";
    if (IsQuestion(style)) {
        // Only the exact word "yes" counts as yes. With the single answer "yes", the first
        // question returns IDYES and the second, past the end of the list, IDNO.
        bool yes = g_NextAnswer < g_Answers.size() && g_Answers[g_NextAnswer] == "yes";
        if (g_NextAnswer < g_Answers.size())
            g_NextAnswer++;
        answer = yes ? IDYES : IDNO;
        word = yes ? "yes" : "no";
    }
    printf("box \"%s\" \"%s\" -> %s\n", OneLine(title).c_str(), OneLine(text).c_str(), word);
    fflush(stdout);
    return answer;
}

// The progress dialog beside a worker: open until the worker closes it.
HANDLE g_ProgressEnded = nullptr;
volatile bool g_ProgressOpen = false;

// Blocks the calling thread until CloseProgress signals, or for ten minutes at most; the result is
// 1 either way. The event is reset before the flag goes up, so a worker that waits for
// IsProgressOpen before closing cannot have its signal erased.
int RunProgress(const char*)
{
    ResetEvent(g_ProgressEnded);
    g_ProgressOpen = true;
    WaitForSingleObject(g_ProgressEnded, 600000);
    g_ProgressOpen = false;
    return 1;
}

void CloseProgress()
{
    SetEvent(g_ProgressEnded);
}

bool IsProgressOpen()
{
    return g_ProgressOpen;
}

std::string FullPath(const char* path)
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    // On success n is the length without the terminator; for a buffer too small it is the size
    // needed, and for a failure 0. Both of these fall back to the path as given.
    return n > 0 && n < sizeof full ? std::string(full) : std::string(path);
}

}  // namespace

// The fixed result lets a command end with "return Fail(...)". The format may hold one %s at most;
// without one, detail is ignored.
int Fail(const char* format, const char* detail)
{
    fprintf(stderr, "spxanim: ");
    fprintf(stderr, format, detail);
    fprintf(stderr, "\n");
    return 2;
}

void BindHeadlessProgress()
{
    // RunProgress and CloseProgress need this event, so it exists before they are bound. It is
    // manual-reset and kept for later calls.
    if (!g_ProgressEnded)
        g_ProgressEnded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_Progress.begin = &RunProgress;
    g_Progress.shown = [] { return true; };
    g_Progress.end = &CloseProgress;
    g_Progress.isOpen = &IsProgressOpen;
    g_Progress.text = nullptr;
    g_Progress.step = nullptr;
    g_AnimationShell.closeFractalTree = nullptr;
    g_AnimationShell.openFractalTree = nullptr;
    g_AnimationShell.showFrame = nullptr;
}

void PrintBoxes(const std::vector<std::string>& answers)
{
    g_Answers = answers;
    g_NextAnswer = 0;
    g_MessageBoxAnswerer = &PrintBox;
}

FractalFolder* LoadAnimation(const char* file, const char* formulaPath)
{
    LoadRenderFormulaFolders(formulaPath);
    std::string path = FullPath(file);
    size_t slash = path.find_last_of("\\/");
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    FractalFolder* folder = new FractalFolder(directory.c_str(), name.c_str(), FOLDER_ANIMATION, true, true);
    LoadAnimDataFile(directory.c_str(), name.c_str(), folder);
    // Printed before the check for keys, so that the reader's messages also appear when the load
    // fails.
    PrintMessageLines();
    if (folder->fractals.IsEmpty()) {
        Fail("no animation keys read from %s", file);
        return nullptr;
    }
    return folder;
}

// The pointer refers to text inside options and holds only while that list is unchanged.
const char* Arguments::Option(const char* name) const
{
    const char* value = nullptr;
    for (const auto& o : options)
        if (o.first == name)
            value = o.second.c_str();
    return value;
}

std::vector<std::string> Arguments::All(const char* name) const
{
    std::vector<std::string> values;
    for (const auto& o : options)
        if (o.first == name)
            values.push_back(o.second);
    return values;
}

bool Arguments::Flag(const char* name) const
{
    // ParseArguments stores a flag as a pair too, so its presence alone gives a non-null pointer.
    return Option(name) != nullptr;
}

bool ParseArguments(int argc, char** argv, const std::vector<std::string>& valueOptions,
                    const std::vector<std::string>& flags, Arguments* out)
{
    for (int i = 0; i < argc; i++) {
        std::string a = argv[i];
        // Only a leading "--" marks an option; "-" or "-x" is taken as a file.
        if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
            out->files.push_back(a);
            continue;
        }
        bool takesValue = false, known = false;
        for (const std::string& v : valueOptions)
            if (v == a)
                known = takesValue = true;
        for (const std::string& f : flags)
            if (f == a)
                known = true;
        if (!known) {
            Fail("unknown option %s", a.c_str());
            return false;
        }
        if (takesValue && i + 1 >= argc) {
            Fail("%s needs a value", a.c_str());
            return false;
        }
        // The value is taken unseen, even if it starts with "--", and skipped by the loop:
        // "--frame 12 a" gives the option --frame with 12, and the file a.
        out->options.push_back({a, takesValue ? argv[++i] : ""});
    }
    return true;
}
