// The message list shown by the Message Window: notes, tips, notices,
// warnings and errors from the compiler, the loaders and the workers.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "foundation/List.h"

class Fractal;

// Source window id of compiler diagnostics.
enum { WID_COMPILER = 1800 };

enum MessageType {
    MSG_NOTE = 0,
    MSG_TIP = 1,
    MSG_INFO = 2,
    MSG_WARNING = 3,
    MSG_ERROR = 4,
};

// One line of the message list (an element of g_Messages). The formula
// reference is kept in ListNode::int1.
class MessageNode : public ListNode {
public:
    MessageNode(const char* text, int type, int sourceWindow, int value, int line,
                int startOffset, int endOffset, intptr_t formulaRef);
    virtual ~MessageNode();  // frees the text

    intptr_t FormulaRef() const { return int1; }

    char* text;         // heap copy of one line
    int type;           // MessageType
    int sourceWindow;   // WID_COMPILER, or 0
    int value;          // 0 from every current caller
    int line;           // line in the formula text
    int startOffset;    // marked region in the formula text
    int endOffset;
};

// Settings of the message list (registry "Properties").
extern int g_NumberOfOutputMessages;    // most lines kept (default 200)
extern int g_ProduceCompilerWarnings;   // 0 drops compiler warnings (default 1)
extern int g_ProduceCompilerHints;      // 0 drops compiler tips (default 1)


// Adds one node per text of lines (ended by a null entry): the first with
// the given type, the others as MSG_NOTE, all with the same source and
// position; then drops the oldest nodes beyond g_NumberOfOutputMessages.
// Compiler warnings and tips are dropped (result 0) when switched off.
// With show, and only on the main thread, the Message Window is opened
// when closed and refreshed, scrolled to the end. Returns the list's count.
// Any thread may call it.
int AddMessage(const char* const* lines, int type, int sourceWindow, int value, int line,
               int startOffset, int endOffset, intptr_t formulaRef, bool show);

// True once after an error line has been added (by any thread, shown or
// not): the Message Window, when it next shows the list, brings itself
// into sight (an error on a rolled-up window would go unseen).
bool TakeUnseenError();

// One line of type MSG_ERROR / MSG_INFO / MSG_WARNING, no source, shown.
int AddErrorMessage(const char* text);
int AddInfoMessage(const char* text);
int AddWarningMessage(const char* text);

// A reader's word about a file it cannot read, or not whole: a warning,
// shown at once on the main thread, posted to it from any other (held to
// the end of a MessageBatch of the thread).
void AddFileWarning(const char* text);
// The same for text of a file that is left unread (the file read with
// errors): an error, which brings the message window into sight.
void AddFileError(const char* text);

// While one lives on a thread, what that thread says is listed but not
// shown line by line: the Message Window is refilled (or, from a worker,
// the main frame told) once, when the outermost batch of the thread ends,
// and the words about whole files (AddFileWarning) are listed then, after
// the lines said meanwhile. A run of readers over many files (a folder's
// conversion) would otherwise refill the window for every line, and the
// lines about single entries would push the names of the files out of the
// list's limit.
class MessageBatch {
public:
    MessageBatch();
    ~MessageBatch();
    MessageBatch(const MessageBatch&) = delete;
    MessageBatch& operator=(const MessageBatch&) = delete;
};

// The lines the calling thread has added to the list since its outermost
// open batch began (0 outside a batch), compiler lines among them and the
// held file warnings not: what a run in a batch has already said.
int MessageBatchLines();

// For worker threads: adds one or two lines (secondText may be null)
// without showing them and posts UM_NEW_MESSAGE to the main frame, which
// shows them on the main thread.
void PostThreadMessageText(const char* text, const char* secondText, int type);
// The same for a calculation thread of a fractal (the fractal is not used).
void PostThreadMessageText(Fractal* fractal, const char* text, const char* secondText,
                           int type = MSG_ERROR);

// Refills the Message Window's list box, one line per node; with
// scrollToEnd the last line is shown. Returns 0 when the window is closed,
// 1 otherwise. Main thread only. (Through the message-window service.)
int RefreshMessageList(bool scrollToEnd);

// Brings the Message Window to the top of the z order without moving,
// sizing or activating it; nothing when it is closed.
void RaiseMessageWindow();

// Removes and deletes every node from the compiler (WID_COMPILER).
void ClearCompilerMessages();
// Removes and deletes every node (shutdown).
void DeleteAllMessages();

// Holds the list's lock for code that walks g_Messages itself (the
// compiler window reading a node's position). The lock is recursive on one
// thread; don't open windows or wait for other threads while holding it.
void LockMessageList();
void UnlockMessageList();
