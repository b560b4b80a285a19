// The commands of spxanim, one file each in this folder, and what they
// share: the animation read from its file, the printed message boxes and
// the headless stand-ins of the dialogs a run opens.
#pragma once

#include <string>
#include <vector>

class FractalFolder;

int RunFrameCommand(int argc, char** argv);
int RunRunCommand(int argc, char** argv);
int RunVerifyCommand(int argc, char** argv);
int RunConvertCommand(int argc, char** argv);
int RunRewriteCommand(int argc, char** argv);
int RunBenchCommand(int argc, char** argv);

// "spxanim: message" on standard error; returns exit code 2.
int Fail(const char* format, const char* detail = "");

// The formula folders (--path DIR, then the program's own), then FILE read
// as an animation-data file into a new animation folder. Null (with a
// message) when the file holds no animation.
FractalFolder* LoadAnimation(const char* file, const char* formulaPath);

// The progress dialog beside the frame writer and the conversion: it
// stays open (the calling thread waits) until the worker closes it; the
// program's windows the shell would refresh are left alone.
void BindHeadlessProgress();

// Every message box is printed as
//   box "TITLE" "TEXT" -> ANSWER
// with line breaks as \n; questions take the answers in order (default
// no), other boxes are answered ok.
void PrintBoxes(const std::vector<std::string>& answers);

// The arguments after the command word: the first one that is not an
// option is the file; options with a value take the next argument.
struct Arguments {
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> options;
    // The last value of an option, or null.
    const char* Option(const char* name) const;
    std::vector<std::string> All(const char* name) const;
    bool Flag(const char* name) const;
};
// Splits argv; valueOptions lists the options that take a value. False
// (with a message) for an option it does not know.
bool ParseArguments(int argc, char** argv, const std::vector<std::string>& valueOptions,
                    const std::vector<std::string>& flags, Arguments* out);
