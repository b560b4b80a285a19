// Posting a message to the main frame window from any thread, through the
// posting service the application binds (tests bind a recorder instead).
// Progress messages are folded: a calculation reports every few
// milliseconds, and where the frame takes longer to show a report (a
// maximised child's title redraws the frame) a queue of them would grow
// without end; input, painting and timers, which a thread takes only after
// its posted messages, would then wait for minutes.
#pragma once

#include <windows.h>

// Posts message with wParam and lParam to the main frame window. False when
// there is no main frame or no posting service (nothing is posted then) or
// the post fails. A UM_PROGRESS whose wParam already has one waiting is
// not posted again (true) until the receiver took it, or for at most a
// second, should the waiting one be lost.
bool PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam);

// The receiver of a UM_PROGRESS calls this first: the next report for the
// same wParam is posted again.
void TakeProgressMessage(WPARAM wParam);
