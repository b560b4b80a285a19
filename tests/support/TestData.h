// The folder of the tests' data files (tests/data of the checkout), and the
// folders the program ships (Formulas, Palettes, ...) in the checkout, as
// Windows paths. They are found at run time, not compiled in, so the test
// objects do not depend on where the checkout lies and a compiler cache
// serves every clone (tools/build.sh).
#pragma once

#include <string>

const char* SpiralixTestData();
#define SPIRALIX_TEST_DATA SpiralixTestData()

// The shipped folder of that name, in the program's path form (backslashes):
// what the program reads, never a copy of it.
std::string SpiralixShippedFolder(const char* name);
