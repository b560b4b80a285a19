// How the test programs pick tests: GoogleTest's filters and the source
// file a test stands in, for tests that start the test program again on a
// part of its own tests (tests/support/TestMain.cpp).
#pragma once

#include <string>

// True when the filter, as --gtest_filter gives it (positive patterns, then
// after '-' the negative ones), selects the test named "Suite.Name".
bool FilterSelects(const std::string& filter, const std::string& name);

// The file name of a path, without its folders.
const char* BaseName(const char* path);
