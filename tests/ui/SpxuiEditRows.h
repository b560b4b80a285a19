// The harness of the spxui edit tables: each case runs spxui edit on one
// control and expects its field's dump line, undo label, commit and (where
// asked) what the refreshed control shows.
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

template <size_t N>
void ExpectEditRows(const EditCase (&cases)[N])
{
    for (const EditCase& c : cases) {
        const std::string arguments = std::string("edit ") + c.window + " " + std::to_string(c.control) + " " +
                                      c.value + " --type " + c.type + (c.shown != nullptr ? " --refresh" : "");
        ToolRun run = RunSibling("spxui.exe", arguments);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(0u, run.exitCode) << arguments << "\n" << run.errors;
        std::string expected;
        if (c.changed != nullptr)
            expected += std::string(c.changed) + "\n";
        expected += c.undo != nullptr ? "undo=\"" + std::string(c.undo) + "\"\nsteps=1\n" : "undo=none\nsteps=0\n";
        expected += std::string("recalculate=") + (c.recalculate ? "yes" : "no") + "\n";
        // Nothing but the row's own field changes.
        EXPECT_EQ(0u, run.output.find(expected)) << arguments << "\n" << run.output;
        if (c.shown != nullptr)
            EXPECT_NE(std::string::npos, run.output.find("\nshown=" + std::string(c.shown) + "\n"))
                << arguments << "\n" << run.output;
    }
}
