// The fractal of one entry of a parameter file, for the spxui commands that
// open a tool window on it (edit, layout --entry).
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "Commands.h"
#include "document/Fractal.h"
#include "files/entry/EntryHead.h"
#include "files/entry/EntryReader.h"
#include "files/entry/ParameterFile.h"
#include "foundation/Messages.h"
#include "tools/common/RenderSupport.h"

Fractal* ReadEntryFractal(const char* path, const char* name)
{
    std::string text;
    if (!ReadWholeFile(path, text)) {
        fprintf(stderr, "spxui: cannot read %s\n", path);
        return nullptr;
    }
    Fractal* fractal = nullptr;
    // What the program's message window would say about the file (the
    // entry's refused values, an entry cut before its closing brace) is
    // printed before anything else.
    PrintReaderMessages([&] {
        EntryWalk walk = WalkEntries(text.c_str(), [&](const EntryRange& range) {
            std::string piece = text.substr(range.begin, range.close + 1 - range.begin);
            if (_stricmp(EntryNameBeforeBrace(piece.c_str(), range.open - range.begin, nullptr).c_str(), name) != 0)
                return true;
            std::vector<char> buffer(piece.begin(), piece.end());
            buffer.push_back(0);
            Fractal* read = new Fractal();
            fractal = ReadParameterEntry(read, buffer.data(), nullptr, false, -1, 0);
            if (fractal == nullptr)
                delete read;
            return false;
        });
        std::string problem = EntryWalkProblem(walk, text.c_str(), path);
        if (!problem.empty())
            AddFileWarning(problem.c_str());
        return fractal != nullptr;
    });
    if (fractal == nullptr)
        fprintf(stderr, "spxui: no fractal \"%s\" in %s\n", name, path);
    return fractal;
}
