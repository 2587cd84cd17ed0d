#include "formula/data/ExchangeRecords.h"

#include "formula/engine/SharedObjectTable.h"

#include <algorithm>

namespace formula {

bool AnchorLookupWindow(const KeyboardPosInfo& pos, int width, int height, int& left, int& top)
{
    const plat::Rect& r = pos.rect;
    if (r.left == 0 && r.top == 0)
        return false;
    if (pos.flags & kAnchorLeft)
        left = r.left;
    else if (pos.flags & kAnchorRight)
        left = r.right - width;
    if (pos.flags & kAnchorTop)
        top = r.top;
    else if (pos.flags & kAnchorBottom)
        top = r.bottom - height;
    left = std::max(left, 0);
    top = std::max(top, 0);
    return true;
}

bool StartSelStockRun(SelStockRequest& request, uintptr_t code)
{
    return SendCompileData(code, &request) != nullptr;
}

std::string FieldDictionary::NameOf(const std::string& group, uint16_t id) const
{
    const auto g = groups.find(group);
    if (g == groups.end())
        return {};
    const auto f = g->second.find(id);
    return f == g->second.end() ? std::string() : f->second;
}

} // namespace formula
