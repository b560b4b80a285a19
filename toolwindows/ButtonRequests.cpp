// Asks the tool-window families, then the program's own handlers, until one
// takes the id.
#include "toolwindows/ButtonRequests.h"

#include <vector>

// The family list is expanded twice, here to declare the handlers and in HandleButtonRequest to
// call them in row order, so one new row does both. The first handler to return true ends the
// search.
#define BUTTON_HANDLER(function) bool function(int id);
#include "toolwindows/ButtonRequestList.h"
#undef BUTTON_HANDLER

namespace {

// Being a local static, the vector is built on first use, even if that comes during start-up
// initialisation.
std::vector<bool (*)(int)>& AddedHandlers()
{
    static std::vector<bool (*)(int)> handlers;
    return handlers;
}

}  // namespace

bool HandleButtonRequest(int id)
{
#define BUTTON_HANDLER(function) \
    if (function(id))            \
        return true;
#include "toolwindows/ButtonRequestList.h"
#undef BUTTON_HANDLER
    for (bool (*handler)(int) : AddedHandlers())
        if (handler(id))
            return true;
    return false;
}

void AddButtonHandler(bool (*handler)(int id))
{
    // A handler added twice is kept once, at its first place.
    for (bool (*known)(int) : AddedHandlers())
        if (known == handler)
            return;
    AddedHandlers().push_back(handler);
}
