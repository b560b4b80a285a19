// Posting a message to the main frame window from any thread.
#include "foundation/MainFramePost.h"

#include "foundation/Services.h"

bool PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Services().postToMainFrame(message, wParam, lParam);
}
