#include "tests/support/TestData.h"

#include <string>

// Only this file is compiled with the checkout's path.
const char* SpiralixTestData()
{
    static const std::string folder = "Z:" SPIRALIX_SOURCE_DIR "/tests/data";
    return folder.c_str();
}
