// One case of the spxui edit tables: the control given a value, and the
// changed dump line, undo step, recalculation and refreshed text expected.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ToolRunner.h"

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

// Runs one case on the fractal the source names (--type TYPE or --entry
// FILE NAME) and checks its lines.
inline void ExpectEdit(const EditCase& c, const std::string& source)
{
    const std::string arguments = std::string("edit ") + c.window + " " + std::to_string(c.control) + " " + c.value +
                                  " " + source + (c.shown != nullptr ? " --refresh" : "");
    ToolRun run = RunSibling("spxui.exe", arguments);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(0u, run.exitCode) << arguments << "\n" << run.errors;
    std::string expected;
    if (c.changed != nullptr)
        expected += std::string(c.changed) + "\n";
    expected += c.undo != nullptr ? "undo=\"" + std::string(c.undo) + "\"\nsteps=1\n" : "undo=none\nsteps=0\n";
    expected += std::string("recalculate=") + (c.recalculate ? "yes" : "no") + "\n";
    // Nothing but the row's own field changes (and the credits' date of an
    // entry's fractal, which every change stamps; its line stands where its
    // key sorts, after a new size's lines).
    std::string output = run.output;
    const size_t credits = output.compare(0, 9, "credits: ") == 0 ? 0 : output.find("\ncredits: ");
    if (credits != std::string::npos) {
        const size_t start = credits == 0 ? 0 : credits + 1;
        output.erase(start, output.find('\n', start) + 1 - start);
    }
    EXPECT_EQ(0u, output.find(expected)) << arguments << "\n" << run.output;
    if (c.shown != nullptr) {
        EXPECT_NE(std::string::npos, run.output.find("\nshown=" + std::string(c.shown) + "\n"))
            << arguments << "\n" << run.output;
    }
}

// Runs every case of a table on a new fractal of the case's type.
template <size_t N>
void ExpectEditRows(const EditCase (&cases)[N])
{
    for (const EditCase& c : cases)
        ExpectEdit(c, std::string("--type ") + c.type);
}
