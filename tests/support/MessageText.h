// The lines of the program's message list as one text, a line each, for
// tests that look for what a reader or a calculation reported.
#pragma once

#include <string>

#include "foundation/Messages.h"

inline std::string AllMessageText()
{
    std::string all;
    LockMessageList();
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
        all += std::string(static_cast<MessageNode*>(n)->text) + "\n";
    UnlockMessageList();
    return all;
}
