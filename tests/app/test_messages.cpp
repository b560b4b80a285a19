/*
 * Adds lines to the global message list and checks what arrives: their types and positions, the
 * limit that drops the oldest, the compiler's switches, and the list box that shows them. The
 * tests share g_Messages and the settings, so the fixture empties the list around each test and
 * puts the settings back afterwards. A message meant to be shown opens the window on the main
 * thread, while a worker only adds its lines and may post a request to the main frame. The last
 * tests let several threads add, trim and clear at once and inspect the list after they have
 * ended.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessageWindow.h"
#include "app/Application.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Messages.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "ui/FrameWindow.h"

namespace {

// Copies the texts from oldest to newest. The walk takes no lock, so call it only while no other
// thread changes the list.
std::vector<std::string> Texts()
{
    std::vector<std::string> texts;
    for (ListNode* node = g_Messages.GetHead(); node; node = node->next)
        texts.push_back(static_cast<MessageNode*>(node)->text);
    return texts;
}

// Index 0 is the oldest line. The cast needs a node that exists, so the index must be below
// g_Messages.Count().
MessageNode* At(int index)
{
    return static_cast<MessageNode*>(g_Messages.GetAt(index));
}

// Adds one line without position and without asking for the window. The null ends the array, which
// is how AddMessage knows the number of lines. The result is the length of the list afterwards.
int Add(const char* text, int type, int source)
{
    const char* lines[2] = {text, nullptr};
    return AddMessage(lines, type, source, 0, 0, 0, 0, 0, false);
}

// Every test starts with an empty list, default settings, no Message
// Window, and an application object whose main thread is this one.
class MessagesTest : public testing::Test {
protected:
    // The environment is shared by the whole suite, which is why TearDown has to close the Message
    // Window after each test.
    static void SetUpTestSuite() { StartToolWindowEnvironment(); }
    static void TearDownTestSuite() { EndToolWindowEnvironment(); }

    void SetUp() override
    {
        DeleteAllMessages();
        savedApp_ = g_App;
        g_App = &app_;
    }
    void TearDown() override
    {
        DeleteAllMessages();
        // These are the defaults the tests rely on; a test can change them without restoring them
        // itself.
        g_NumberOfOutputMessages = 200;
        g_ProduceCompilerWarnings = 1;
        g_ProduceCompilerHints = 1;
        CloseToolWindow(WID_OUTPUT, true);
        // The next test must not find the handle of a list box whose window has been closed.
        g_MessageListBox = NULL;
        // app_ dies with the fixture, so the global must stop pointing at it here.
        g_App = savedApp_;
    }

    PApplication app_{GetModuleHandleA(NULL)};
    PApplication* savedApp_ = nullptr;
};

TEST_F(MessagesTest, FurtherLinesBecomeNotesWithTheSamePosition)
{
    const char* lines[] = {"Error in formula Spiral, line 3 at char 7:", "Unknown symbol 'zz'",
                           "  z = zz * c", nullptr};
    EXPECT_EQ(3, AddMessage(lines, MSG_ERROR, WID_COMPILER, 0, 3, 40, 42, 0x1234, false));
    ASSERT_EQ(3, g_Messages.Count());
    const int expectedTypes[3] = {MSG_ERROR, MSG_NOTE, MSG_NOTE};
    for (int i = 0; i < 3; i++) {
        MessageNode* node = At(i);
        EXPECT_STREQ(lines[i], node->text);
        EXPECT_EQ(expectedTypes[i], node->type) << i;
        EXPECT_EQ(WID_COMPILER, node->sourceWindow);
        EXPECT_EQ(3, node->line);
        EXPECT_EQ(40, node->startOffset);
        EXPECT_EQ(42, node->endOffset);
        EXPECT_EQ(0x1234, node->FormulaRef());
    }
    // Compares the pointers, not the characters: the caller's array may go away after the call.
    EXPECT_NE(lines[0], At(0)->text) << "the node keeps its own copy";
}

TEST_F(MessagesTest, LimitDropsTheOldestLines)
{
    g_NumberOfOutputMessages = 5;
    for (int i = 1; i <= 5; i++)
        Add(std::to_string(i).c_str(), MSG_INFO, 0);
    // The list was exactly full, so the sixth line pushes out "1" and the count stays 5.
    EXPECT_EQ(5, Add("6", MSG_INFO, 0));
    EXPECT_EQ((std::vector<std::string>{"2", "3", "4", "5", "6"}), Texts());

    const char* lines[] = {"a", "b", "c", nullptr};
    // The limit counts lines, not messages: three new lines push out "2", "3" and "4".
    EXPECT_EQ(5, AddMessage(lines, MSG_ERROR, 0, 0, 0, 0, 0, 0, false));
    EXPECT_EQ((std::vector<std::string>{"5", "6", "a", "b", "c"}), Texts());
}

TEST_F(MessagesTest, CompilerWarningsAndTipsFollowTheirSwitches)
{
    // A switch matters only for its own type and only when the compiler is the source. The first
    // four rows set the other switch the opposite way, so mixing the two up would fail.
    struct Case {
        int source, type, warnings, hints;
        bool added;
    } cases[] = {
        {WID_COMPILER, MSG_WARNING, 0, 1, false},
        {WID_COMPILER, MSG_WARNING, 1, 0, true},
        {WID_COMPILER, MSG_TIP, 1, 0, false},
        {WID_COMPILER, MSG_TIP, 0, 1, true},
        {WID_COMPILER, MSG_ERROR, 0, 0, true},
        {WID_COMPILER, MSG_NOTE, 0, 0, true},
        {0, MSG_WARNING, 0, 0, true},
        {460, MSG_TIP, 0, 0, true},
    };
    for (const Case& c : cases) {
        DeleteAllMessages();
        g_ProduceCompilerWarnings = c.warnings;
        g_ProduceCompilerHints = c.hints;
        // The second line would become a note, and notes pass both switches. A result of 0
        // therefore shows that the first line's type decides for the whole message.
        const char* lines[] = {"first", "second", nullptr};
        int result = AddMessage(lines, c.type, c.source, 0, 1, 2, 3, 0, false);
        EXPECT_EQ(c.added ? 2 : 0, result) << "source " << c.source << " type " << c.type;
        EXPECT_EQ(c.added ? 2 : 0, g_Messages.Count());
    }
}

TEST_F(MessagesTest, ClearCompilerMessagesKeepsTheOthersInOrder)
{
    Add("load 1", MSG_INFO, 0);
    Add("compile 1", MSG_ERROR, WID_COMPILER);
    Add("load 2", MSG_WARNING, 0);
    // The note "more" carries the compiler's source too and must go with its first line.
    const char* lines[] = {"compile 2", "more", nullptr};
    AddMessage(lines, MSG_WARNING, WID_COMPILER, 0, 0, 0, 0, 0, false);
    Add("load 3", MSG_ERROR, 0);
    ClearCompilerMessages();
    EXPECT_EQ((std::vector<std::string>{"load 1", "load 2", "load 3"}), Texts());
}

TEST_F(MessagesTest, ShownMessageOpensTheWindowAndFillsItsList)
{
    EXPECT_EQ(0, RefreshMessageList(true)) << "closed window";

    // More lines than the window shows: the list must scroll to the end.
    for (int i = 0; i < 40; i++)
        Add(("line " + std::to_string(i)).c_str(), MSG_INFO, 0);
    EXPECT_FALSE(IsToolWindowOpen(WID_OUTPUT)) << "no show flag, no window";
    // 40 lines plus this one. Unlike Add, this helper asks for the window.
    EXPECT_EQ(41, AddErrorMessage("Fractal X has been removed and deleted..."));
    ASSERT_TRUE(IsToolWindowOpen(WID_OUTPUT));
    ASSERT_TRUE(g_MessageListBox != NULL);
    // Kept to tell later whether the window was refreshed or made again.
    HWND shown = g_MessageListBox;
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_EQ(MSG_ERROR, At(40)->type);
    EXPECT_EQ(0, At(40)->sourceWindow);

    ASSERT_EQ(41, SendMessageA(g_MessageListBox, LB_GETCOUNT, 0, 0));
    // LB_GETTEXT is not told the size of the buffer, so it must hold the longest line and its
    // terminator.
    char item[100];
    SendMessageA(g_MessageListBox, LB_GETTEXT, 40, (LPARAM)item);
    EXPECT_STREQ("Fractal X has been removed and deleted...", item);
    SendMessageA(g_MessageListBox, LB_GETTEXT, 0, (LPARAM)item);
    EXPECT_STREQ("line 0", item);
    // Scrolled to the end: the first line is gone, the last one shows.
    EXPECT_GT(SendMessageA(g_MessageListBox, LB_GETTOPINDEX, 0, 0), 0);
    RECT client, last;
    GetClientRect(g_MessageListBox, &client);
    // A top index above 0 shows only that the list scrolled. The item's rectangle is in client
    // coordinates, so its bottom edge tells whether it scrolled far enough.
    ASSERT_NE(LB_ERR, SendMessageA(g_MessageListBox, LB_GETITEMRECT, 40, (LPARAM)&last));
    EXPECT_LE(last.bottom, client.bottom) << "the last line is not shown";

    // Open window: refreshed, not opened again, and the types follow the helper.
    AddWarningMessage("w");
    AddInfoMessage("i");
    EXPECT_EQ(shown, g_MessageListBox) << "the open window is refreshed, not made again";
    EXPECT_EQ(43, SendMessageA(g_MessageListBox, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(MSG_WARNING, At(41)->type);
    EXPECT_EQ(MSG_INFO, At(42)->type);

    // No compiler line is in the list yet, so nothing goes: 43 lines stay and "x" makes 44. Add
    // does not show its line, hence the explicit refresh.
    ClearCompilerMessages();
    Add("x", MSG_ERROR, WID_COMPILER);
    EXPECT_EQ(1, RefreshMessageList(false));
    EXPECT_EQ(44, SendMessageA(g_MessageListBox, LB_GETCOUNT, 0, 0));
}

// The same call that opens the window on the main thread; from here it must only add the line.
DWORD WINAPI AddShownFromWorker(LPVOID)
{
    AddErrorMessage("from a worker");
    return 0;
}

DWORD WINAPI PostFromWorker(LPVOID)
{
    PostThreadMessageText("Renderjob \"A\" cannot be rendered", "Not enough memory available",
                          MSG_ERROR);
    return 0;
}

TEST_F(MessagesTest, WorkersAddWithoutShowingAndAskTheMainFrame)
{
    PFrameWindow frame;
    // Never shown. It gives the posted message a window whose queue belongs to this thread.
    frame.hwnd = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                               GetModuleHandleA(NULL), NULL);
    app_.mainFrame = &frame;

    HANDLE thread = CreateThread(NULL, 0, AddShownFromWorker, NULL, 0, NULL);
    // This thread handles no messages while it waits. A worker that sent one instead of posting it
    // would block, and the time limit turns that into a failure.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    CloseHandle(thread);
    EXPECT_EQ(1, g_Messages.Count());
    EXPECT_FALSE(IsToolWindowOpen(WID_OUTPUT)) << "a worker must not open windows";

    thread = CreateThread(NULL, 0, PostFromWorker, NULL, 0, NULL);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    CloseHandle(thread);
    // One line from the first worker and two from the second: its first text as the error, its
    // second as a note.
    ASSERT_EQ(3, g_Messages.Count());
    EXPECT_EQ(MSG_ERROR, At(1)->type);
    EXPECT_STREQ("Not enough memory available", At(2)->text);
    EXPECT_EQ(MSG_NOTE, At(2)->type);
    EXPECT_FALSE(IsToolWindowOpen(WID_OUTPUT));

    MSG msg;
    // The request is still in the queue because nothing has dispatched it; the filter picks out
    // just this message.
    EXPECT_TRUE(PeekMessageA(&msg, frame.hwnd, UM_NEW_MESSAGE, UM_NEW_MESSAGE, PM_REMOVE));

    // A single line without a second text adds one node.
    PostThreadMessageText("only line", nullptr, MSG_WARNING);
    EXPECT_EQ(4, g_Messages.Count());
    // Takes out a request this call may have posted, so that none is left for the window.
    PeekMessageA(&msg, frame.hwnd, UM_NEW_MESSAGE, UM_NEW_MESSAGE, PM_REMOVE);

    // frame is a local, so the application must let go of it before the test returns.
    app_.mainFrame = nullptr;
    DestroyWindow(frame.hwnd);
}

// One job is shared by the threads of a test. It lives on the test's stack, so the test must wait
// for them before it returns.
struct AdderJob {
    int messages;
    HANDLE start;  // manual-reset event that lets every thread go at once
};

DWORD WINAPI AddMany(LPVOID parameter)
{
    AdderJob* job = static_cast<AdderJob*>(parameter);
    WaitForSingleObject(job->start, INFINITE);
    const char* lines[] = {"first", "second", nullptr};
    // Odd rounds add as the compiler, even ones with source 0, so ClearMany finds lines to remove
    // and lines to keep. The compiler's warnings must be switched on, or the odd rounds would add
    // nothing.
    for (int i = 0; i < job->messages; i++)
        AddMessage(lines, MSG_WARNING, (i & 1) ? WID_COMPILER : 0, 0, i, 0, 0, 0, false);
    return 0;
}

DWORD WINAPI ClearMany(LPVOID parameter)
{
    AdderJob* job = static_cast<AdderJob*>(parameter);
    WaitForSingleObject(job->start, INFINITE);
    // One clear for ten messages of an adder, 500 for 5000. Sleep(0) offers the processor to the
    // other threads, so that clears and adds mix.
    for (int i = 0; i < job->messages / 10; i++) {
        ClearCompilerMessages();
        Sleep(0);
    }
    return 0;
}

// The list's links and count agree with each other.
void ExpectConsistentList()
{
    // Walks forward and checks the backward links on the way. An empty list passes with a null
    // tail and a count of 0. Takes no lock, so the threads must have ended.
    int walked = 0;
    ListNode* previous = nullptr;
    for (ListNode* node = g_Messages.GetHead(); node; node = node->next) {
        EXPECT_EQ(previous, node->prev);
        previous = node;
        walked++;
    }
    EXPECT_EQ(previous, g_Messages.GetTail());
    EXPECT_EQ(g_Messages.Count(), walked);
}

TEST_F(MessagesTest, ConcurrentAddsKeepACountOfEveryLine)
{
    const int kThreads = 4, kMessages = 5000;
    // Far above the 4 * 5000 * 2 = 40000 lines to come, so nothing is trimmed and one lost line
    // would show in the count.
    g_NumberOfOutputMessages = 1000000;
    AdderJob job = {kMessages, CreateEventA(NULL, TRUE, FALSE, NULL)};
    HANDLE threads[kThreads];
    for (HANDLE& thread : threads)
        thread = CreateThread(NULL, 0, AddMany, &job, 0, NULL);
    SetEvent(job.start);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(kThreads, threads, TRUE, 60000));
    for (HANDLE thread : threads)
        CloseHandle(thread);
    // The threads wait on this event, so it is closed only after they have ended.
    CloseHandle(job.start);
    EXPECT_EQ(kThreads * kMessages * 2, g_Messages.Count());
    ExpectConsistentList();
}

TEST_F(MessagesTest, ConcurrentAddsTrimsAndClearsKeepTheListIntact)
{
    const int kThreads = 4, kMessages = 5000;
    // Small, so that nearly every add has to trim. It is even because each message has two lines:
    // an odd limit would cut a pair in half.
    g_NumberOfOutputMessages = 60;
    AdderJob job = {kMessages, CreateEventA(NULL, TRUE, FALSE, NULL)};
    HANDLE threads[kThreads + 1];
    for (int i = 0; i < kThreads; i++)
        threads[i] = CreateThread(NULL, 0, AddMany, &job, 0, NULL);
    // The extra slot holds the thread that clears while the others add.
    threads[kThreads] = CreateThread(NULL, 0, ClearMany, &job, 0, NULL);
    SetEvent(job.start);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(kThreads + 1, threads, TRUE, 60000));
    for (HANDLE thread : threads)
        CloseHandle(thread);
    CloseHandle(job.start);
    // Not an exact number: a late clear may leave fewer than 60 lines.
    EXPECT_LE(g_Messages.Count(), 60);
    ExpectConsistentList();
    // Every node is a whole pair: a first line followed by its note.
    for (int i = 0; i + 1 < g_Messages.Count(); i += 2) {
        // Pairs begin at even positions. Had two threads' lines mixed, a "first" would stand where
        // a "second" belongs.
        EXPECT_STREQ("first", At(i)->text);
        EXPECT_STREQ("second", At(i + 1)->text);
    }
}

}  // namespace
