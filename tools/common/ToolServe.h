// "TOOL --serve": one process that runs command after command for a test
// program, which would otherwise start the tool once per command (each
// start of a Windows program costs about a second where Wine runs under
// an emulator). The tests' side is tests/support/ToolRunner.cpp.
//
// The tool first answers "serving" and a line break. Each request, on
// standard input, is a decimal byte count and a line
// break, then that many bytes: NUL-separated fields, the file for standard
// output, the file for standard error, the working folder, the command
// line (the arguments after the program's name, as on a command line), and
// then the caller's environment, one NAME=VALUE a field (none: the tool
// keeps its own). The command runs with the caller's environment and folder, its two streams written to the
// two files (in text mode, as a started program's are), and its standard
// input empty. The answer, on standard output, is its exit code and a line
// break, or "fresh" for a command the tool runs only in a process of its
// own. A command that ends the process (exit, a crash) ends the serving;
// the caller then takes the process's exit code as the command's.
#pragma once

#include <functional>

// True when the only argument is "--serve".
bool ServeRequested(int argc, char** argv);

// Answers requests until standard input ends; each command runs through
// RunToolCommand(tool, ...) as a started tool's would. A command for which
// servable (when given) says no is answered "fresh" and not run: the
// caller runs it in a process of its own. Returns 0.
int ServeToolCommands(const char* tool, const std::function<int(int argc, char** argv)>& command,
                      bool (*servable)(int argc, char** argv) = nullptr);
