// The outermost frame of a tool's command: no C++ exception ends the
// process without a word. A failed allocation prints "TOOL: not enough
// memory", any other exception "TOOL: failed: WHAT"; both exit with 3.
#pragma once

#include <io.h>
#include <stdio.h>
#include <string.h>

#include <exception>
#include <new>

enum { TOOL_EXIT_EXCEPTION = 3 };

template <class Command>
int RunToolCommand(const char* tool, Command command)
{
    try {
        return command();
    } catch (const std::bad_alloc&) {
        fprintf(stderr, "%s: not enough memory\n", tool);
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: failed: %s\n", tool, e.what());
    } catch (...) {
        fprintf(stderr, "%s: failed\n", tool);
    }
    fflush(stdout);
    return TOOL_EXIT_EXCEPTION;
}

// "TOOL --help" (or "-h") as the only argument.
inline bool HelpRequested(int argc, char** argv)
{
    return argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0);
}

// Answers --help: the tool's usage, which its usage function writes to
// standard error for a wrong call, goes to standard output here, followed
// by where the tool's manual is. Exit code 0.
template <class UsageFunction>
int ShowToolHelp(const char* tool, UsageFunction usage)
{
    fflush(stdout);
    fflush(stderr);
    int savedError = _dup(2);
    _dup2(1, 2);
    usage();
    fflush(stderr);
    _dup2(savedError, 2);
    _close(savedError);
    printf("Manual: docs/tools/%s.md\n", tool);
    fflush(stdout);
    return 0;
}
