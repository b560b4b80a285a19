#include "tools/common/ToolServe.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "document/FractalFolder.h"
#include "document/colour/Palette.h"
#include "formulas/FormulaLoader.h"
#include "formulas/FormulaNode.h"
#include "foundation/List.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "tools/ToolGuard.h"

namespace {

bool ReadAll(int fd, char* data, size_t size)
{
    while (size > 0) {
        int n = _read(fd, data, size > 65536 ? 65536 : (unsigned)size);
        if (n <= 0)
            return false;
        data += n;
        size -= (size_t)n;
    }
    return true;
}

// One request's bytes; false at the end of the input.
bool ReadRequest(int fd, std::string& request)
{
    std::string count;
    char c;
    while (_read(fd, &c, 1) == 1) {
        if (c == '\n') {
            request.assign(strtoul(count.c_str(), nullptr, 10), '\0');
            return ReadAll(fd, &request[0], request.size());
        }
        if (c < '0' || c > '9' || count.size() > 9)
            return false;
        count += c;
    }
    return false;
}

std::vector<std::string> Fields(const std::string& request)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= request.size()) {
        size_t end = request.find('\0', start);
        if (end == std::string::npos)
            end = request.size();
        fields.push_back(request.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// The caller's environment replaces this process's: variables it lacks are
// removed. _putenv keeps the C runtime's copy and Windows' in step.
void TakeEnvironment(const std::vector<std::string>& given)
{
    std::map<std::string, std::string> wanted;
    for (const std::string& entry : given) {
        size_t eq = entry.find('=', 1);
        if (entry.empty() || entry[0] == '=' || eq == std::string::npos)
            continue;
        wanted[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    std::vector<std::string> stale;
    if (char* block = GetEnvironmentStringsA()) {
        for (const char* p = block; *p; p += strlen(p) + 1) {
            const char* eq = strchr(p + 1, '=');
            if (*p == '=' || !eq)
                continue;
            std::string name(p, eq);
            auto it = wanted.find(name);
            if (it == wanted.end())
                stale.push_back(name);
            else if (it->second == eq + 1)
                wanted.erase(it);
        }
        FreeEnvironmentStringsA(block);
    }
    for (const std::string& name : stale)
        _putenv((name + "=").c_str());
    for (const auto& [name, value] : wanted)
        _putenv((name + "=" + value).c_str());
}

// The command line split as a started program's runtime splits it.
std::vector<std::string> SplitCommandLine(const char* tool, const std::string& line)
{
    std::string whole = std::string(tool) + " " + line;
    int wide = MultiByteToWideChar(CP_ACP, 0, whole.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> text(wide > 0 ? wide : 1);
    MultiByteToWideChar(CP_ACP, 0, whole.c_str(), -1, text.data(), wide);
    int count = 0;
    std::vector<std::string> args;
    if (wchar_t** argv = CommandLineToArgvW(text.data(), &count)) {
        for (int i = 0; i < count; ++i) {
            int n = WideCharToMultiByte(CP_ACP, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
            std::string arg(n > 0 ? n - 1 : 0, '\0');
            if (n > 1)
                WideCharToMultiByte(CP_ACP, 0, argv[i], -1, &arg[0], n, nullptr, nullptr);
            args.push_back(arg);
        }
        LocalFree(argv);
    }
    if (args.empty())
        args.push_back(tool);
    args[0] = tool;
    return args;
}

// What a command leaves loaded is not the next one's: each starts as in a
// fresh process, with no messages, fractal folders, formulas, search path,
// palettes, IFS and L-system definitions or image filters, nor the files
// whose reading left them in part.
void ForgetCommand()
{
    DeleteAllMessages();
    ForgetFileReadings();
    while (ListNode* n = FolderList.GetHead())
        DeleteFolder(static_cast<FractalFolder*>(n), false, false);
    for (NodeList* tree : {&g_IterationFormulas, &g_ColoringFormulas, &g_Transformations, &g_FunctionLibraries})
        DeleteFormulaNodes(tree);
    SetCompilerFormulaPath(nullptr);
    while (ListNode* n = g_Palettes.GetHead())
        DeletePalette(static_cast<Palette*>(n), false);
    for (NodeList* list : {&g_IfsFormulas, &g_LSystemFormulas, &g_ImageFilters}) {
        while (ListNode* n = list->GetHead()) {
            list->Remove(n);
            delete n;
        }
    }
}

// Points descriptor fd (and the Windows handle std) at file, in text mode.
void Redirect(int fd, DWORD std, const std::string& file)
{
    int opened = _open(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT, _S_IREAD | _S_IWRITE);
    if (opened < 0)
        opened = _open("NUL", _O_WRONLY | _O_TEXT);
    _dup2(opened, fd);
    _close(opened);
    SetStdHandle(std, (HANDLE)_get_osfhandle(fd));
}

}  // namespace

bool ServeRequested(int argc, char** argv)
{
    return argc == 2 && strcmp(argv[1], "--serve") == 0;
}

int ServeToolCommands(const char* tool, const std::function<int(int, char**)>& command,
                      bool (*servable)(int, char**))
{
    // The requests and answers keep descriptors of their own; the three
    // standard ones are the commands'.
    int requests = _dup(0), answers = _dup(1);
    _setmode(requests, _O_BINARY);
    _setmode(answers, _O_BINARY);
    int nul = _open("NUL", _O_RDONLY);
    _dup2(nul, 0);
    _close(nul);
    SetStdHandle(STD_INPUT_HANDLE, (HANDLE)_get_osfhandle(0));
    // The caller learns that this tool serves (another takes "--serve" for
    // a wrong call and ends).
    if (_write(answers, "serving\n", 8) != 8)
        return 0;
    std::string request;
    while (ReadRequest(requests, request)) {
        std::vector<std::string> fields = Fields(request);
        if (fields.size() < 4)
            break;
        std::vector<std::string> args = SplitCommandLine(tool, fields[3]);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        if (servable && !servable((int)args.size(), argv.data())) {
            if (_write(answers, "fresh\n", 6) != 6)
                break;
            continue;
        }
        // A request without an environment (a script's, tools/wine-env.sh)
        // keeps the tool's own.
        if (fields.size() > 4)
            TakeEnvironment(std::vector<std::string>(fields.begin() + 4, fields.end()));
        SetCurrentDirectoryA(fields[2].c_str());
        fflush(stdout);
        fflush(stderr);
        Redirect(1, STD_OUTPUT_HANDLE, fields[0]);
        Redirect(2, STD_ERROR_HANDLE, fields[1]);
        clearerr(stdout);
        clearerr(stderr);
        ForgetCommand();
        int code = RunToolCommand(tool, [&] { return command((int)args.size(), argv.data()); });
        fflush(stdout);
        fflush(stderr);
        Redirect(1, STD_OUTPUT_HANDLE, "NUL");
        Redirect(2, STD_ERROR_HANDLE, "NUL");
        std::string answer = std::to_string((unsigned)code) + "\n";
        if (_write(answers, answer.data(), (unsigned)answer.size()) != (int)answer.size())
            break;
    }
    return 0;
}
