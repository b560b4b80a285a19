// The list of seams the completeness check walks, and the one word an
// unbound slot says when a test or a tool calls it.
#include "foundation/Seam.h"

#include <windows.h>

#include <mutex>
#include <set>

namespace {

std::vector<SeamRegistration::Lister>& Listers()
{
    static std::vector<SeamRegistration::Lister> listers;
    return listers;
}

} // namespace

SeamRegistration::SeamRegistration(Lister lister)
{
    Listers().push_back(lister);
}

std::vector<std::string> UnboundRequiredSeams()
{
    std::vector<std::string> unbound;
    for (SeamRegistration::Lister lister : Listers())
        lister(unbound);
    return unbound;
}

void ReportUnboundSeam(const char* name)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> hold(lock);
    if (!reported.insert(name).second)
        return;
    std::string text = std::string("unbound seam called: ") + name + "\n";
    OutputDebugStringA(text.c_str());
}
