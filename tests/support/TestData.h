// The folder of the tests' data files (tests/data of the checkout), as a
// Windows path. It is found at run time, not compiled in, so the test
// objects do not depend on where the checkout lies and a compiler cache
// serves every clone (tools/build.sh).
#pragma once

const char* SpiralixTestData();
#define SPIRALIX_TEST_DATA SpiralixTestData()
