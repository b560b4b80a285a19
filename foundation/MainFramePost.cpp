// Posting a message to the main frame window from any thread, with at most
// one progress message per fractal waiting in the frame's queue.
#include "foundation/MainFramePost.h"

#include "foundation/MainWindowMessages.h"
#include "foundation/Services.h"

namespace {

enum { PENDING_SLOTS = 64, REPOST_MS = 1000 };

// The wParams with a progress message on its way, and when it was posted.
struct PendingProgress {
    CRITICAL_SECTION lock;
    WPARAM key[PENDING_SLOTS];
    DWORD postedAt[PENDING_SLOTS];
    bool used[PENDING_SLOTS];
    PendingProgress()
    {
        InitializeCriticalSection(&lock);
        for (bool& u : used)
            u = false;
    }
};

PendingProgress& Pending()
{
    static PendingProgress pending;
    return pending;
}

// True when a report for key may be posted now; the slot then marks it
// pending. With every slot taken, reports are posted unfolded.
bool ClaimProgressSlot(WPARAM key, int* slot)
{
    PendingProgress& p = Pending();
    EnterCriticalSection(&p.lock);
    int found = -1, free = -1;
    for (int i = 0; i < PENDING_SLOTS; ++i) {
        if (p.used[i] && p.key[i] == key)
            found = i;
        else if (!p.used[i] && free < 0)
            free = i;
    }
    const DWORD now = GetTickCount();
    bool post = true;
    if (found >= 0 && now - p.postedAt[found] < (DWORD)REPOST_MS) {
        post = false;
    } else if (found < 0) {
        found = free;
    }
    if (post && found >= 0) {
        p.used[found] = true;
        p.key[found] = key;
        p.postedAt[found] = now;
    }
    LeaveCriticalSection(&p.lock);
    *slot = post ? found : -1;
    return post;
}

void ReleaseProgressSlot(WPARAM key)
{
    PendingProgress& p = Pending();
    EnterCriticalSection(&p.lock);
    for (int i = 0; i < PENDING_SLOTS; ++i)
        if (p.used[i] && p.key[i] == key)
            p.used[i] = false;
    LeaveCriticalSection(&p.lock);
}

}  // namespace

bool PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != UM_PROGRESS)
        return Services().postToMainFrame(message, wParam, lParam);
    int slot = -1;
    if (!ClaimProgressSlot(wParam, &slot))
        return true;
    bool posted = Services().postToMainFrame(message, wParam, lParam);
    // A report that never arrives must not hold back the next one.
    if (!posted && slot >= 0)
        ReleaseProgressSlot(wParam);
    return posted;
}

void TakeProgressMessage(WPARAM wParam)
{
    ReleaseProgressSlot(wParam);
}
