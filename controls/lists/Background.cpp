#include "controls/lists/Background.h"

#include <set>
#include <vector>

namespace {

// UI thread only, as the windows that register.
std::set<CBackground*>& backgroundRegistry()
{
    static std::set<CBackground*> registry;
    return registry;
}

} // namespace

CBackground::CBackground() { backgroundRegistry().insert(this); }

CBackground::~CBackground() { backgroundRegistry().erase(this); }

void CBackground::BroadcastSchemeChange()
{
    // A hook may create or destroy lists: walk a copy and skip what went meanwhile.
    const std::vector<CBackground*> all(backgroundRegistry().begin(), backgroundRegistry().end());
    for (CBackground* object : all)
        if (backgroundRegistry().count(object))
            object->OnSchemeChanged();
}
