// The IFS formula records: compiling a coefficient (quiet or with its error
// box, variables refused) and an edited coefficient's place. The formula
// window's use of them is tested with the window (tests/toolwindows).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include "document/ifs/IfsFormula.h"
#include "tests/support/ScriptedBoxes.h"

TEST(IfsFormula, CompileIfsExpression)
{
    struct Case {
        const char* text;
        int result;
        bool stream;
        const char* box;   // null: no box
    } cases[] = {
        {nullptr, 0, false, nullptr},
        {"", 0, false, nullptr},
        {"0.85", 0, true, nullptr},
        {"cos(p1)*0.5", 0, true, nullptr},
        {"0.5 * p1", 1, false,
         "Formula Fern: Parsing Probability:\nOffending line: 0.5 * p1\n          Illegal character encountered..."},
        // The calculation has no variable slots: variables are refused.
        {"v=p3*2", 1, false, "Formula Fern: Parsing Probability:\nOffending line: v=p3*2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        for (int quiet : {0, 1}) {
            ScriptedBoxes boxes;
            uint32_t* stream = reinterpret_cast<uint32_t*>(1);
            int32_t size = -1;
            EXPECT_EQ(CompileIfsExpression("Fern", "Parsing Probability", c.text, &stream, &size, quiet), c.result);
            EXPECT_EQ(stream != nullptr, c.stream);
            EXPECT_EQ(size > 0, c.stream);
            if (c.box && !quiet) {
                ASSERT_EQ(boxes.Count(), 1u);
                EXPECT_EQ(boxes.Shown()[0].text, c.box);
            } else {
                EXPECT_EQ(boxes.Count(), 0u);
            }
            free(stream);
        }
    }
}

// Coefficients are 0..12: any other index stores nothing (and writes
// nowhere).
TEST(IfsFormula, SetIfsCoefficientOutsideTheMap)
{
    IfsTransformation t;
    for (int i : {-1, (int)IFS_COEFFICIENTS, 1000}) {
        SetIfsCoefficient(&t, i, "9");
        for (int c = 0; c < IFS_COEFFICIENTS; c++)
            EXPECT_EQ(t.Text(c), nullptr) << i;
    }
    SetIfsCoefficient(&t, IFS_PROBABILITY, "9");
    EXPECT_STREQ(t.Text(IFS_PROBABILITY), "9");
}
