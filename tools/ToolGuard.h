// The outermost frame of a tool's command: no C++ exception ends the
// process without a word. A failed allocation prints "TOOL: not enough
// memory", any other exception "TOOL: failed: WHAT"; both exit with 3.
#pragma once

#include <stdio.h>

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
