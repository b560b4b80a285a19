#include <windows.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "app/ServiceBindings.h"
#include "foundation/MessageBox.h"
#include "tests/support/ToolRunner.h"

namespace {

// A message box that no test scripted is a failure: it would block a
// headless run, so it is answered with Cancel and reported.
int UnexpectedBox(UINT style, const char* title, const char* text)
{
    ADD_FAILURE() << "unexpected message box (style 0x" << std::hex << style
                  << "): " << title << ": " << text;
    return IDCANCEL;
}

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

// A filter as --gtest_filter gives it: positive patterns, then after '-'
// the negative ones.
bool FilterSelects(const std::string& filter, const std::string& name)
{
    const char* text = filter.c_str();
    const char* minus = strchr(text, '-');
    const char* positiveEnd = minus ? minus : text + filter.size();
    bool positive = positiveEnd == text || MatchesAny(text, positiveEnd, name.c_str());
    bool negative = minus && MatchesAny(minus + 1, text + filter.size(), name.c_str());
    return positive && !negative;
}

const char* BaseName(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    return base;
}

// The tests of one folder of tests/ form one program; "--source=FILE"
// narrows a run to the tests FILE defines (within any --gtest_filter), so
// that each file stays a test of its own for CTest. False when FILE
// defines no test the filter lets through.
bool SelectSourceFile(const char* source)
{
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    std::string given = GTEST_FLAG_GET(filter);
    std::string selected;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            std::string name = std::string(suite.name()) + "." + test.name();
            if (strcmp(BaseName(test.file()), source) != 0 || !FilterSelects(given, name))
                continue;
            selected += selected.empty() ? name : ":" + name;
        }
    }
    if (selected.empty())
        return false;
    GTEST_FLAG_SET(filter, selected);
    return true;
}

// "--sources=A,B,...": the tests of each file run one file after the
// other, each in a process of its own (started from this one, with the
// other arguments), as CTest would run them one by one; their output is
// passed on. A file whose process ended without GoogleTest's verdict, or
// with a failure, gets a "[  FAILED  ]" line of its own here, so that the
// run fails however its process ended. Exit code 1 when any failed.
int RunSourcesApart(const std::string& list, int argc, char** argv)
{
    char self[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string program = BaseName(std::string(self, n).c_str());
    std::string others;
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], "--sources=", 10) != 0)
            others += std::string(" \"") + argv[i] + "\"";
    int failed = 0;
    for (size_t start = 0; start < list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        std::string source = list.substr(start, end - start);
        start = end + 1;
        printf("[ SOURCE   ] %s\n", source.c_str());
        fflush(stdout);
        ToolRun run = RunSiblingDriven(program, "--source=" + source + others, nullptr, INFINITE);
        fputs(run.output.c_str(), stdout);
        fputs(run.errors.c_str(), stdout);
        bool passed = run.exitCode == 0 && run.output.find("[  PASSED  ]") != std::string::npos &&
                      run.output.find("[  FAILED  ]") == std::string::npos;
        if (!passed) {
            printf("[  FAILED  ] %s (exit code %lu)\n", source.c_str(), (unsigned long)run.exitCode);
            ++failed;
        }
        fflush(stdout);
    }
    if (failed == 0)
        printf("[  PASSED  ] every file: %s\n", list.c_str());
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    BindApplicationServices();
    SetMessageBoxAnswerer(&UnexpectedBox);
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], "--sources=", 10) == 0)
            return RunSourcesApart(argv[i] + 10, argc, argv);
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], "--source=", 9) != 0)
            continue;
        if (!SelectSourceFile(argv[i] + 9)) {
            fprintf(stderr, "no test of %s is selected\n", argv[i] + 9);
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
