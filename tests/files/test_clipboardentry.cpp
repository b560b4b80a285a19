// The clipboard predicate of the paste commands: which texts count as a
// parameter entry, and of which fractal type.
#include <gtest/gtest.h>

#include <string>

#include "document/FractalType.h"
#include "files/entry/ClipboardEntry.h"

namespace {

// The clipboard predicate: a compressed entry counts only complete and
// longer than 40 characters; old and Fractint types are escape-time.
TEST(ClipboardEntry, TypeFromTheEntryScan)
{
    const std::string compressed =
        "Two  {\n::iDAAAgHnt54SOMIIUU05sKIsBKabi0mwkuFa3AvAI+S5Xhnx6uvqjd69cyNnxKYI\n"
        "  I8gx5ESBnW8eJL4Lolm0X7l8JH6nIdvUyCwqrubagCh5kW8EMf818cyK45CYQaV3\n"
        "  tZGhSBT+DXXicVt8ikHBfS3xGz14cA2hR4HuTHGY5ZqhW3RIVI1G3mbfr8WOgW9t\n"
        "  +BV3dpUdWFvcm8WBndsSx+zYrhEi\n}";
    const std::string forty = "abc { type=mandel corners=-2/2/-1.5/1.5 }";
    ASSERT_EQ(41u, forty.size());
    struct Case {
        std::string text;
        int want;
    } cases[] = {
        {compressed, FT_LAYERED},
        {compressed.substr(0, compressed.size() - 1), -1},
        {forty, FT_ESCAPETIME},
        {forty.substr(0, 34) + "5/1 }", -1},   // 40 characters
        {"name {\n; comment {\n  reset type=julia params=0.3/0.6 maxiter=200\n}", FT_ESCAPETIME},
        {"name { no type item and nothing else of an entry in here }", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, EntryTextFractalType(c.text.c_str())) << c.text;
}

}  // namespace
