// One case of the spxui edit tables: the control given a value, and the
// changed dump line, undo step, recalculation and refreshed text expected.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestData.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/WorkFolder.h"

struct EditCase {
    const char* window;
    int control;
    const char* value;
    const char* type;
    const char* changed;  // the dump line "key: OLD -> NEW"; null: nothing changes
    const char* undo;     // null: no undo step
    bool recalculate;
    const char* shown = nullptr;  // what the control shows after a refresh; null: not asked
};

// The arguments of spxui edit for one case on the fractal the source names
// (--type TYPE or --entry FILE NAME).
inline std::string EditArguments(const EditCase& c, const std::string& source)
{
    return std::string(c.window) + " " + std::to_string(c.control) + " " + c.value + " " + source +
           (c.shown != nullptr ? " --refresh" : "");
}

// Checks what one edit printed against the case.
inline void ExpectEditOutput(const EditCase& c, const std::string& arguments, unsigned exitCode,
                             const std::string& printed, const std::string& errors)
{
    EXPECT_EQ(0u, exitCode) << arguments << "\n" << errors;
    std::string expected;
    if (c.changed != nullptr)
        expected += std::string(c.changed) + "\n";
    expected += c.undo != nullptr ? "undo=\"" + std::string(c.undo) + "\"\nsteps=1\n" : "undo=none\nsteps=0\n";
    expected += std::string("recalculate=") + (c.recalculate ? "yes" : "no") + "\n";
    // Nothing but the row's own field changes (and the credits' date of an
    // entry's fractal, which every change stamps; its line stands where its
    // key sorts, after a new size's lines).
    // What the message window would show about the entry's file (its
    // formulas not loaded here) comes first: the edit's lines follow it.
    std::string output = AfterMessageLines(printed);
    const size_t credits = output.compare(0, 9, "credits: ") == 0 ? 0 : output.find("\ncredits: ");
    if (credits != std::string::npos) {
        const size_t start = credits == 0 ? 0 : credits + 1;
        output.erase(start, output.find('\n', start) + 1 - start);
    }
    EXPECT_EQ(0u, output.find(expected)) << arguments << "\n" << printed;
    if (c.shown != nullptr) {
        EXPECT_NE(std::string::npos, printed.find("\nshown=" + std::string(c.shown) + "\n"))
            << arguments << "\n" << printed;
    }
}

// Runs one case in a spxui process of its own and checks its lines.
inline void ExpectEdit(const EditCase& c, const std::string& source)
{
    const std::string arguments = "edit " + EditArguments(c, source);
    ToolRun run = RunSibling("spxui.exe", arguments);
    ASSERT_TRUE(run.started);
    ExpectEditOutput(c, arguments, run.exitCode, run.output, run.errors);
}

// One case's part of the output of spxui edit --cases.
struct CaseOutput {
    unsigned exitCode;
    std::string output;
    std::string errors;
};

// The parts of a stream of spxui edit --cases, each with the exit code its
// end line gives.
inline std::vector<std::pair<unsigned, std::string>> SplitCaseStream(const std::string& stream)
{
    static const std::string kEnd = "=== end of case exit=";
    std::vector<std::pair<unsigned, std::string>> parts;
    size_t from = 0;
    for (size_t end; (end = stream.find(kEnd, from)) != std::string::npos;) {
        if (end != 0 && stream[end - 1] != '\n') {
            from = end + 1;
            continue;
        }
        const size_t lineEnd = stream.find('\n', end);
        parts.emplace_back((unsigned)atoi(stream.c_str() + end + kEnd.size()), stream.substr(from, end - from));
        from = lineEnd == std::string::npos ? stream.size() : lineEnd + 1;
    }
    return parts;
}

// Runs the argument lines of spxui edit (without "edit") through one spxui
// process (spxui edit --cases), each as a process of its own would run it.
// The outputs in the lines' order; empty after a failure was reported.
inline std::vector<CaseOutput> RunCaseLines(const std::vector<std::string>& lines)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string file = std::string("spxui_cases_") + test->test_suite_name() + "_" + test->name() + ".txt";
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    std::vector<CaseOutput> outputs;
    EXPECT_TRUE(WriteWholeFile(file, text)) << file;
    ToolRun run = RunSibling("spxui.exe", "edit --cases " + file, 60000 + 20000 * (DWORD)lines.size());
    DeleteFileA(file.c_str());
    EXPECT_TRUE(run.started);
    EXPECT_EQ(0u, run.exitCode) << run.errors;
    const auto out = SplitCaseStream(run.output);
    const auto err = SplitCaseStream(run.errors);
    EXPECT_EQ(lines.size(), out.size()) << run.output << "\n" << run.errors;
    EXPECT_EQ(lines.size(), err.size()) << run.errors;
    if (out.size() != lines.size() || err.size() != lines.size())
        return outputs;
    for (size_t i = 0; i < out.size(); i++)
        outputs.push_back({out[i].first, out[i].second, err[i].second});
    return outputs;
}

// Runs the argument lines of a table whose cases carry them as arguments
// through one spxui process (RunCaseLines).
template <typename Case, size_t N>
std::vector<CaseOutput> RunCaseArguments(const Case (&cases)[N])
{
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(c.arguments);
    return RunCaseLines(lines);
}

// Runs the cases, each on the fractal its source names, through one spxui
// process: each case gets a fresh fractal and prints what a process of its
// own would.
inline std::vector<CaseOutput> RunEditCases(const std::vector<std::pair<const EditCase*, std::string>>& cases)
{
    std::vector<std::string> lines;
    for (const auto& c : cases)
        lines.push_back(EditArguments(*c.first, c.second));
    return RunCaseLines(lines);
}

// The fractals whose formula slots make a control of every kind: an
// escape-time formula with a parameter of each type and an attractor
// transformation with its header rows (tests/data/ui/formularows). The
// arguments for one entry of them, and the folder their formulas are in.
inline std::string FormulaRowsFolder()
{
    return std::string(SPIRALIX_TEST_DATA) + "/ui/formularows";
}
inline std::string FormulaRowsEntry(const std::string& name)
{
    return "--entry " + FormulaRowsFolder() + "/FormulaRows.par " + name;
}

// Every table of cases a test file runs, listed by LIST_EDIT_CASES beside
// it, so that a test can see which rows no case edits.
struct EditCaseTable {
    const EditCase* cases;
    size_t count;
};
inline std::vector<EditCaseTable>& EditCaseTables()
{
    static std::vector<EditCaseTable> tables;
    return tables;
}
struct EditCaseListing {
    EditCaseListing(const EditCase* cases, size_t count) { EditCaseTables().push_back({cases, count}); }
};
#define LIST_EDIT_CASES(table) \
    const EditCaseListing table##Listing(table, sizeof(table) / sizeof((table)[0]))

// Runs the cases, each on the fractal its source names, through one spxui
// process, and checks each case's lines.
inline void ExpectEdits(const std::vector<std::pair<const EditCase*, std::string>>& runs)
{
    const std::vector<CaseOutput> outputs = RunEditCases(runs);
    for (size_t i = 0; i < outputs.size(); i++)
        ExpectEditOutput(*runs[i].first, "edit " + EditArguments(*runs[i].first, runs[i].second),
                         outputs[i].exitCode, outputs[i].output, outputs[i].errors);
}

// Runs every case of a table on a fresh fractal, of the case's type or (with
// an entry, "--entry FILE") the case's entry of that file, through one
// spxui process, and checks each case's lines.
template <size_t N>
void ExpectEditRows(const EditCase (&cases)[N], const std::string& entryFile = std::string())
{
    std::vector<std::pair<const EditCase*, std::string>> runs;
    for (const EditCase& c : cases)
        runs.emplace_back(&c, (entryFile.empty() ? std::string("--type ") : "--entry " + entryFile + " ") + c.type);
    ExpectEdits(runs);
}
