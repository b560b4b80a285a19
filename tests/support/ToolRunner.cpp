#include "tests/support/ToolRunner.h"
#include "tests/support/Waits.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

std::string TempFile()
{
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "run", 0, path);
    return path;
}

HANDLE OpenInheritable(const std::string& path)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadAndDelete(const std::string& path)
{
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        int c;
        while ((c = fgetc(f)) != EOF)
            if (c != '\r')
                text += static_cast<char>(c);
        fclose(f);
    }
    DeleteFileA(path.c_str());
    return text;
}

// Where the test runner asks for it (SPIRALIX_STARTS, a Unix path), every
// program started is noted there, a line each, for its report of what
// each test cost.
void NoteStart(const std::string& program)
{
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("SPIRALIX_STARTS", path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return;
    if (FILE* f = fopen(("Z:" + std::string(path)).c_str(), "a")) {
        fprintf(f, "%s\n", program.c_str());
        fclose(f);
    }
}

// A tool that serves commands ("TOOL --serve", tools/common/ToolServe.h):
// started once for the test program and asked again and again. Its pipes
// are the only ones this process keeps for it.
struct Server {
    HANDLE process = nullptr;
    HANDLE requests = nullptr;   // the tool's standard input
    HANDLE answers = nullptr;    // its standard output
    bool refused = false;        // the tool does not serve: started anew each time
};

void EndServer(Server& server, bool terminate)
{
    if (server.requests)
        CloseHandle(server.requests);
    if (server.answers)
        CloseHandle(server.answers);
    if (server.process) {
        if (terminate)
            TerminateProcess(server.process, ~0u);
        CloseHandle(server.process);
    }
    server.process = server.requests = server.answers = nullptr;
}

// Closing their input ends the servers when the test program ends.
struct Servers : std::map<std::string, Server> {
    ~Servers()
    {
        for (auto& entry : *this) {
            if (entry.second.requests) {
                CloseHandle(entry.second.requests);
                entry.second.requests = nullptr;
                WaitForSingleObject(entry.second.process, 5000);
            }
            EndServer(entry.second, false);
        }
    }
};
Servers& TheServers()
{
    static Servers servers;
    return servers;
}

// One line from the tool's answers, waiting at most timeoutMs. False when
// the tool ended or the time ran out.
bool ReadAnswer(Server& server, std::string& line, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    line.clear();
    for (;;) {
        DWORD ready = 0;
        if (!PeekNamedPipe(server.answers, nullptr, 0, nullptr, &ready, nullptr))
            return false;
        if (ready > 0) {
            char c;
            DWORD got = 0;
            if (!ReadFile(server.answers, &c, 1, &got, nullptr) || got != 1)
                return false;
            if (c == '\n')
                return true;
            line += c;
            continue;
        }
        if (WaitForSingleObject(server.process, 0) == WAIT_OBJECT_0) {
            // What it wrote before it ended is still in the pipe.
            if (PeekNamedPipe(server.answers, nullptr, 0, nullptr, &ready, nullptr) && ready > 0)
                continue;
            return false;
        }
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(1);
    }
}

bool StartServer(const std::string& program, Server& server)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE requestsRead, requestsWrite, answersRead, answersWrite;
    if (!CreatePipe(&requestsRead, &requestsWrite, &sa, 0))
        return false;
    if (!CreatePipe(&answersRead, &answersWrite, &sa, 0)) {
        CloseHandle(requestsRead);
        CloseHandle(requestsWrite);
        return false;
    }
    SetHandleInformation(requestsWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(answersRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0,
                             nullptr);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = requestsRead;
    si.hStdOutput = answersWrite;
    si.hStdError = nul;
    std::string command = "\"" + SiblingProgram(program) + "\" --serve";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    PROCESS_INFORMATION pi = {};
    bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  nullptr, &si, &pi) != 0;
    CloseHandle(requestsRead);
    CloseHandle(answersWrite);
    CloseHandle(nul);
    if (!started) {
        CloseHandle(requestsWrite);
        CloseHandle(answersRead);
        return false;
    }
    NoteStart(program + " --serve");
    CloseHandle(pi.hThread);
    server.process = pi.hProcess;
    server.requests = requestsWrite;
    server.answers = answersRead;
    return true;
}

// The request of tools/common/ToolServe.h: files, folder, command line and
// this process's environment.
std::string Request(const std::string& outPath, const std::string& errPath, const std::string& arguments)
{
    char folder[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(MAX_PATH, folder);
    std::string fields = outPath + '\0' + errPath + '\0' + std::string(folder, n < MAX_PATH ? n : 0) + '\0' +
                         arguments;
    if (char* block = GetEnvironmentStringsA()) {
        for (const char* p = block; *p; p += strlen(p) + 1)
            if (*p != '=')
                fields += '\0' + std::string(p);
        FreeEnvironmentStringsA(block);
    }
    return std::to_string(fields.size()) + "\n" + fields;
}

// What a test prints of a tool it stopped waiting for: its output so far
// rarely tells where it stood, and an exit code of -1 alone looks like a
// crash.
std::string OverdueNote(const std::string& program, DWORD limitMs)
{
    return "\n" + program + " had not ended after " + std::to_string(limitMs / 1000) + " s and was terminated\n";
}

bool Send(Server& server, const std::string& request)
{
    DWORD written = 0;
    return WriteFile(server.requests, request.data(), (DWORD)request.size(), &written, nullptr) &&
           written == request.size();
}

} // namespace

std::string SiblingProgram(const std::string& name)
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string self(path, n);
    return self.substr(0, self.find_last_of("\\/") + 1) + name;
}

// Most of spxui's commands build windows and leave them to the process's
// end: it starts anew for each, without first being asked to serve. It
// serves those its command table marks (those whose windows go when they
// end): a test program of those alone starts one spxui.
bool StartsAnewEachTime(const std::string& program, const std::string& arguments)
{
    if (_stricmp(program.c_str(), "spxui.exe") != 0)
        return false;
    static const struct {
        const char* word;
        bool served;
    } kSpxuiCommands[] = {
#define SPXUI_COMMAND(word, function, served, usage) {word, served},
#include "tools/spxui/CommandList.h"
#undef SPXUI_COMMAND
    };
    const std::string command = arguments.substr(0, arguments.find(' '));
    for (const auto& c : kSpxuiCommands)
        if (c.served && command == c.word)
            return false;
    return true;
}

ToolRun RunSibling(const std::string& program, const std::string& arguments, DWORD timeoutMs)
{
    Server& server = TheServers()[program];
    if (server.refused || StartsAnewEachTime(program, arguments))
        return RunSiblingDriven(program, arguments, nullptr, timeoutMs);
    DWORD limit = ScaledTimeout(timeoutMs);
    std::string outPath = TempFile(), errPath = TempFile();
    std::string request = Request(outPath, errPath, arguments);
    // A tool that ended with its last command is started again.
    if (server.process && (WaitForSingleObject(server.process, 0) == WAIT_OBJECT_0 || !Send(server, request)))
        EndServer(server, false);
    if (!server.process) {
        std::string hello;
        if (!StartServer(program, server) || !ReadAnswer(server, hello, limit) || hello != "serving") {
            EndServer(server, true);
            server.refused = true;
            DeleteFileA(outPath.c_str());
            DeleteFileA(errPath.c_str());
            return RunSiblingDriven(program, arguments, nullptr, timeoutMs);
        }
        if (!Send(server, request))
            EndServer(server, true);
    }
    ToolRun run;
    run.started = server.process != nullptr;
    bool overdue = false;
    std::string answer;
    if (run.started && ReadAnswer(server, answer, limit)) {
        if (answer == "fresh") {
            // A command the tool runs only in a process of its own.
            DeleteFileA(outPath.c_str());
            DeleteFileA(errPath.c_str());
            return RunSiblingDriven(program, arguments, nullptr, timeoutMs);
        }
        run.exitCode = strtoul(answer.c_str(), nullptr, 10);
    } else if (run.started) {
        // The command ended the process (exit, a crash): its exit code is
        // the command's. One that is still running ran out of time.
        const bool ended = WaitForSingleObject(server.process, 0) == WAIT_OBJECT_0;
        if (ended)
            GetExitCodeProcess(server.process, &run.exitCode);
        EndServer(server, true);
        overdue = !ended;
    }
    run.output = ReadAndDelete(outPath);
    run.errors = ReadAndDelete(errPath);
    if (overdue)
        run.errors += OverdueNote(program, limit);
    return run;
}

ToolRun RunSiblingDriven(const std::string& program, const std::string& arguments,
                         const std::function<void(const PROCESS_INFORMATION&)>& drive,
                         DWORD timeoutMs)
{
    timeoutMs = ScaledTimeout(timeoutMs);
    ToolRun run;
    bool overdue = false;
    std::string command = "\"" + SiblingProgram(program) + "\"";
    if (!arguments.empty())
        command += " " + arguments;
    std::string outPath = TempFile(), errPath = TempFile();
    HANDLE out = OpenInheritable(outPath);
    HANDLE err = OpenInheritable(errPath);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    run.started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &si, &pi) != 0;
    if (run.started)
        NoteStart(program);
    CloseHandle(out);
    CloseHandle(err);
    if (run.started) {
        if (drive)
            drive(pi);
        const bool ended = WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0;
        if (ended)
            GetExitCodeProcess(pi.hProcess, &run.exitCode);
        else
            TerminateProcess(pi.hProcess, ~0u);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        overdue = !ended;
    }
    run.output = ReadAndDelete(outPath);
    run.errors = ReadAndDelete(errPath);
    if (overdue)
        run.errors += OverdueNote(program, timeoutMs);
    return run;
}

std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;)
            text.append(chunk, n);
        fclose(f);
    }
    return text;
}

bool WriteWholeFile(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
}

std::string AfterMessageLines(const std::string& output)
{
    size_t at = 0;
    while (output.compare(at, 8, "message ") == 0 && output.find('\n', at) != std::string::npos)
        at = output.find('\n', at) + 1;
    return output.substr(at);
}

std::vector<std::string> NewFilesBeside(const std::string& path)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((path + ".~new*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}
