#include "foundation/Messages.h"

#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Services.h"

int g_NumberOfOutputMessages = 200;
int g_ProduceCompilerWarnings = 1;
int g_ProduceCompilerHints = 1;

namespace {

// Workers add messages while the main thread shows, clears and trims the
// list, so every change and every walk of g_Messages happens under this.
CRITICAL_SECTION* ListLock()
{
    struct Holder {
        CRITICAL_SECTION section;
        Holder() { InitializeCriticalSection(&section); }
    };
    static Holder holder;
    return &holder.section;
}

bool OnMainThread()
{
    return Services().isMainThread();
}

char* CopyText(const char* text)
{
    if (!text)
        text = "";
    size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(size));
    if (copy)
        memcpy(copy, text, size);
    return copy;
}

// The thread's open batches and what they hold back. Plain data: every
// thread that adds a message reads it, the calculation threads too, and a
// thread-local object with a destructor would owe one at each such
// thread's end, run while the runtime takes the thread's storage down.
// The held warnings live on the heap while the outermost batch is open.
struct BatchState {
    int depth;
    int lines;
    bool showPending;
    bool postPending;
    std::vector<std::pair<std::string, int>>* fileWarnings;   // the text and its type
};
thread_local BatchState t_Batch;

// Set by any thread that adds an error line, taken by the main thread's
// showing of the list.
volatile LONG s_UnseenError = 0;

}  // namespace

MessageNode::MessageNode(const char* text, int type, int sourceWindow, int value, int line,
                         int startOffset, int endOffset, intptr_t formulaRef)
    : text(CopyText(text)),
      type(type),
      sourceWindow(sourceWindow),
      value(value),
      line(line),
      startOffset(startOffset),
      endOffset(endOffset)
{
    int1 = (int32_t)formulaRef;
}

MessageNode::~MessageNode()
{
    free(text);
}

void LockMessageList()
{
    EnterCriticalSection(ListLock());
}

void UnlockMessageList()
{
    LeaveCriticalSection(ListLock());
}

int AddMessage(const char* const* lines, int type, int sourceWindow, int value, int line,
               int startOffset, int endOffset, intptr_t formulaRef, bool show)
{
    if (sourceWindow == WID_COMPILER) {
        if (type == MSG_WARNING && !g_ProduceCompilerWarnings)
            return 0;
        if (type == MSG_TIP && !g_ProduceCompilerHints)
            return 0;
    }

    LockMessageList();
    if (lines) {
        if (type == MSG_ERROR && lines[0])
            InterlockedExchange(&s_UnseenError, 1);
        for (int i = 0; lines[i]; i++) {
            g_Messages.Append(new MessageNode(lines[i], i == 0 ? type : MSG_NOTE, sourceWindow,
                                              value, line, startOffset, endOffset, formulaRef));
            if (t_Batch.depth > 0)
                t_Batch.lines++;
        }
    }
    while (g_Messages.Count() > g_NumberOfOutputMessages && g_Messages.GetHead()) {
        ListNode* oldest = g_Messages.GetHead();
        g_Messages.Remove(oldest);
        delete oldest;
    }
    int count = g_Messages.Count();
    UnlockMessageList();

    // Windows belong to the main thread; workers leave the showing to it.
    if (show && OnMainThread()) {
        if (t_Batch.depth > 0)
            t_Batch.showPending = true;
        else
            Services().showMessageWindow();
    }
    return count;
}

bool TakeUnseenError()
{
    return InterlockedExchange(&s_UnseenError, 0) != 0;
}

static int AddShownMessage(const char* text, int type)
{
    const char* lines[2] = {text, NULL};
    return AddMessage(lines, type, 0, 0, 0, 0, 0, 0, true);
}

int AddErrorMessage(const char* text)
{
    return AddShownMessage(text, MSG_ERROR);
}

int AddInfoMessage(const char* text)
{
    return AddShownMessage(text, MSG_INFO);
}

int AddWarningMessage(const char* text)
{
    return AddShownMessage(text, MSG_WARNING);
}

namespace {

void AddFileMessage(const char* text, int type)
{
    if (t_Batch.depth > 0) {
        t_Batch.fileWarnings->push_back({text != NULL ? text : "", type});
    } else if (OnMainThread()) {
        AddShownMessage(text, type);
    } else {
        PostThreadMessageText(text, nullptr, type);
    }
}

}  // namespace

void AddFileWarning(const char* text)
{
    AddFileMessage(text, MSG_WARNING);
}

void AddFileError(const char* text)
{
    AddFileMessage(text, MSG_ERROR);
}

void PostThreadMessageText(const char* text, const char* secondText, int type)
{
    const char* lines[3] = {text, secondText, NULL};
    AddMessage(lines, type, 0, 0, 0, 0, 0, 0, false);
    if (t_Batch.depth > 0)
        t_Batch.postPending = true;
    else
        PostToMainFrame(UM_NEW_MESSAGE, 0, 0);
}

MessageBatch::MessageBatch()
{
    if (t_Batch.depth++ == 0)
        t_Batch.fileWarnings = new std::vector<std::pair<std::string, int>>;
}

MessageBatch::~MessageBatch()
{
    if (--t_Batch.depth > 0)
        return;
    const BatchState held = t_Batch;
    t_Batch = BatchState{};
    std::unique_ptr<std::vector<std::pair<std::string, int>>> warnings(held.fileWarnings);
    for (const auto& said : *warnings) {
        const char* lines[2] = {said.first.c_str(), NULL};
        AddMessage(lines, said.second, 0, 0, 0, 0, 0, 0, false);
    }
    bool said = !warnings->empty();
    if (OnMainThread()) {
        if (said || held.showPending)
            Services().showMessageWindow();
    } else if (said || held.postPending) {
        PostToMainFrame(UM_NEW_MESSAGE, 0, 0);
    }
}

int MessageBatchLines()
{
    return t_Batch.lines;
}

void PostThreadMessageText(Fractal* /*fractal*/, const char* text, const char* secondText,
                           int type)
{
    PostThreadMessageText(text, secondText, type);
}

int RefreshMessageList(bool scrollToEnd)
{
    return Services().refreshMessageList(scrollToEnd);
}

void RaiseMessageWindow()
{
    Services().raiseMessageWindow();
}

void ClearCompilerMessages()
{
    LockMessageList();
    ListNode* node = g_Messages.GetHead();
    while (node) {
        ListNode* next = node->next;
        if (static_cast<MessageNode*>(node)->sourceWindow == WID_COMPILER) {
            g_Messages.Remove(node);
            delete node;
        }
        node = next;
    }
    UnlockMessageList();
}

void DeleteAllMessages()
{
    LockMessageList();
    g_Messages.DeleteAllNodes();
    UnlockMessageList();
}
