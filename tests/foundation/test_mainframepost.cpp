// Progress reports to the main frame are folded: a calculation that reports
// faster than the frame shows them must not fill its queue (input, painting
// and timers wait behind posted messages), and no report may be lost for
// good once the frame took the last one.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Services.h"

namespace {

struct Post {
    UINT message;
    WPARAM wParam;
};
std::vector<Post> g_Posts;
bool g_PostSucceeds = true;

bool RecordPost(UINT message, WPARAM wParam, LPARAM)
{
    g_Posts.push_back({message, wParam});
    return g_PostSucceeds;
}

int Count(UINT message, WPARAM wParam)
{
    int n = 0;
    for (const Post& p : g_Posts)
        n += p.message == message && p.wParam == wParam;
    return n;
}

class MainFramePostTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved = Services().postToMainFrame.Get();
        Services().postToMainFrame = &RecordPost;
        g_Posts.clear();
        g_PostSucceeds = true;
    }
    void TearDown() override
    {
        for (WPARAM w : {first, second})
            TakeProgressMessage(w);
        Services().postToMainFrame = saved;
    }
    bool (*saved)(UINT, WPARAM, LPARAM) = nullptr;
    const WPARAM first = 0x1000, second = 0x2000;
};

TEST_F(MainFramePostTest, OneProgressReportPerFractalWaitsUntilTheFrameTakesIt)
{
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(PostToMainFrame(UM_PROGRESS, first, 0));
        PostToMainFrame(UM_PROGRESS, second, 0);
    }
    EXPECT_EQ(1, Count(UM_PROGRESS, first));
    EXPECT_EQ(1, Count(UM_PROGRESS, second)) << "another fractal's report is its own";

    // Once taken, the next report goes out again, and only that one.
    TakeProgressMessage(first);
    for (int i = 0; i < 50; ++i)
        PostToMainFrame(UM_PROGRESS, first, 0);
    EXPECT_EQ(2, Count(UM_PROGRESS, first));
    EXPECT_EQ(1, Count(UM_PROGRESS, second));
}

TEST_F(MainFramePostTest, OtherMessagesAreNeverFolded)
{
    for (int i = 0; i < 5; ++i)
        PostToMainFrame(UM_CALCULATION_DONE, first, 0);
    EXPECT_EQ(5, Count(UM_CALCULATION_DONE, first));
}

TEST_F(MainFramePostTest, AReportThatWasNotPostedHoldsNothingBack)
{
    g_PostSucceeds = false;
    EXPECT_FALSE(PostToMainFrame(UM_PROGRESS, first, 0));
    g_PostSucceeds = true;
    EXPECT_TRUE(PostToMainFrame(UM_PROGRESS, first, 0));
    EXPECT_EQ(2, Count(UM_PROGRESS, first));
}

TEST_F(MainFramePostTest, AReportLostOnTheWayIsRepeatedAfterASecond)
{
    PostToMainFrame(UM_PROGRESS, first, 0);
    PostToMainFrame(UM_PROGRESS, first, 0);
    EXPECT_EQ(1, Count(UM_PROGRESS, first));
    Sleep(1100);
    PostToMainFrame(UM_PROGRESS, first, 0);
    EXPECT_EQ(2, Count(UM_PROGRESS, first));
}

}  // namespace
