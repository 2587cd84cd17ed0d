// The detail-report request of the intraday page's F1 and F2 keys, handed to its view under the
// registered message "OST_OPEN_DETAIL_REPORT" (in-process only: it carries a pointer).
#pragma once

#include <cstdint>

#include "formula/data/FormulaParamInfo.h"
#include "platform/ui/Messages.h"

struct StockUserInfo;

struct TrendDetailReportRequest {
    std::int32_t kind = 0;  // 97 (F1) or 98 (F2)
    formula::FormulaParamInfo code;  // the view's current code record
    std::int32_t reserved = 0;
    StockUserInfo* stock = nullptr;  // the page's instrument, not owned
};

inline plat::MsgId TrendDetailReportMessage()
{
    static const plat::MsgId id = plat::registerMessage("OST_OPEN_DETAIL_REPORT");
    return id;
}
