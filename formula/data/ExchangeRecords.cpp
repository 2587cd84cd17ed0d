#include "formula/data/ExchangeRecords.h"

#include "formula/engine/SharedObjectTable.h"

#include <algorithm>

namespace formula {

bool AnchorLookupWindow(const KeyboardPosInfo& pos, int width, int height, int& left, int& top)
{
    if (pos.left == 0 && pos.top == 0)
        return false;
    if (pos.anchors & kAnchorLeft)
        left = pos.left;
    else if (pos.anchors & kAnchorRight)
        left = pos.right - width;
    if (pos.anchors & kAnchorTop)
        top = pos.top;
    else if (pos.anchors & kAnchorBottom)
        top = pos.bottom - height;
    left = std::max(left, 0);
    top = std::max(top, 0);
    return true;
}

bool StartSelStockRun(SelStockRequest& request, uintptr_t code)
{
    return SendCompileData(code, &request) != nullptr;
}

} // namespace formula
