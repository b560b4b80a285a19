#include <windows.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "app/ServiceBindings.h"
#include "foundation/MessageBox.h"
#include "tests/support/TestFilter.h"

namespace {

// GoogleTest's filter patterns: '*' any text, '?' one character.
bool Matches(const char* pattern, const char* end, const char* name)
{
    if (pattern == end)
        return *name == '\0';
    if (*pattern == '*')
        return Matches(pattern + 1, end, name) || (*name != '\0' && Matches(pattern, end, name + 1));
    if (*name == '\0')
        return false;
    return (*pattern == '?' || *pattern == *name) && Matches(pattern + 1, end, name + 1);
}

// True when one of the ':'-separated patterns of [list, end) matches.
bool MatchesAny(const char* list, const char* end, const char* name)
{
    while (list < end) {
        const char* stop = std::find(list, end, ':');
        if (Matches(list, stop, name))
            return true;
        list = stop + 1;
    }
    return false;
}

}  // namespace

bool FilterSelects(const std::string& filter, const std::string& name)
{
    const char* text = filter.c_str();
    const char* minus = strchr(text, '-');
    const char* positiveEnd = minus ? minus : text + filter.size();
    bool positive = positiveEnd == text || MatchesAny(text, positiveEnd, name.c_str());
    bool negative = minus && MatchesAny(minus + 1, text + filter.size(), name.c_str());
    return positive && !negative;
}

namespace {

// A message box that no test scripted is a failure: it would block a
// headless run, so it is answered with Cancel and reported.
int UnexpectedBox(UINT style, const char* title, const char* text)
{
    ADD_FAILURE() << "unexpected message box (style 0x" << std::hex << style
                  << "): " << title << ": " << text;
    return IDCANCEL;
}

}  // namespace

const char* BaseName(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    return base;
}

namespace {

// The tests of one folder of tests/ form one program; "--source=FILE"
// narrows a run to the tests FILE defines (within any --gtest_filter), and
// "--sources=A,B,..." to those of the files listed, so that CTest runs the
// files in groups (CMakeLists.txt). False, with the file named, when a
// listed file defines no test the filter lets through.
bool SelectSourceFiles(const std::string& list, std::string& unselected)
{
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    std::string given = GTEST_FLAG_GET(filter);
    std::string selected;
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        std::string source = list.substr(start, end - start);
        start = end + 1;
        bool any = false;
        for (int s = 0; s < unit.total_test_suite_count(); ++s) {
            const testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t) {
                const testing::TestInfo& test = *suite.GetTestInfo(t);
                std::string name = std::string(suite.name()) + "." + test.name();
                if (source != BaseName(test.file()) || !FilterSelects(given, name))
                    continue;
                selected += selected.empty() ? name : ":" + name;
                any = true;
            }
        }
        if (!any) {
            unselected = source;
            return false;
        }
    }
    GTEST_FLAG_SET(filter, selected);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    BindApplicationServices();
    g_MessageBoxAnswerer = &UnexpectedBox;
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const char* list = strncmp(argv[i], "--source=", 9) == 0    ? argv[i] + 9
                           : strncmp(argv[i], "--sources=", 10) == 0 ? argv[i] + 10
                                                                     : nullptr;
        std::string unselected;
        if (list && !SelectSourceFiles(list, unselected)) {
            fprintf(stderr, "no test of %s is selected\n", unselected.c_str());
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
