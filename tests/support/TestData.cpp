#include "tests/support/TestData.h"

// Only this file is compiled with the checkout's path.
const char* SpiralixTestData()
{
    static const std::string folder = "Z:" SPIRALIX_SOURCE_DIR "/tests/data";
    return folder.c_str();
}

std::string SpiralixShippedFolder(const char* name)
{
    std::string folder = "Z:" SPIRALIX_SOURCE_DIR "/" + std::string(name);
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    return folder;
}
