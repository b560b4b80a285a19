// A TextWriter over a temporary file, and everything written through it.
#pragma once

#include <stdio.h>

#include <stdexcept>
#include <string>

#include "files/entry/TextWriter.h"
#include "foundation/FileUtil.h"

class WrittenText {
public:
    // The C runtime's tmpfile() has been seen to return no stream while
    // other tests ran side by side: a scratch file of this process alone.
    WrittenText() : file_(OpenScratchFileOrThrow()), writer(file_) {}
    ~WrittenText() { fclose(file_); }
    WrittenText(const WrittenText&) = delete;
    WrittenText& operator=(const WrittenText&) = delete;

    std::string Text()
    {
        fflush(file_);
        rewind(file_);
        std::string text;
        for (int c; (c = fgetc(file_)) != EOF;)
            text += (char)c;
        return text;
    }

private:
    static FILE* OpenScratchFileOrThrow()
    {
        FILE* file = OpenScratchFile();
        if (!file)
            throw std::runtime_error("no scratch file could be made");
        return file;
    }

    FILE* file_;

public:
    TextWriter writer;
};
