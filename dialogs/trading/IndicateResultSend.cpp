#include "dialogs/trading/IndicateResultSend.h"

#include "common/instruments/StockUserInfo.h"
#include "dialogs/trading/RadarEvent.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cstring>

void IndicateResultSend::SetStock(const StockUserInfo& info)
{
    plat::RecordWriter out(kStockBytes);
    info.StockUserInfo::WriteImage(out);
    stock.fill(0);
    std::memcpy(stock.data(), out.data().data(), std::min(out.size(), kStockBytes));
}

CodeInfo IndicateResultSend::GetCode() const { return CodeInfo::fromBytes(stock.data() + kCodeAt); }

std::string IndicateResultSend::GetName() const
{
    return std::string(plat::trimWhite(plat::readGbkField(stock.data() + kNameAt, kNameBytes)));
}

IndicateResultSend IndicateResultFromRadarEvent(const RadarEventItem& item)
{
    IndicateResultSend r;
    r.SetStock(item.stock);
    r.strCondition = item.strEvent;
    r.strTime = item.strTime;
    r.strValue = item.strPrice;
    r.nFlag = item.nUp;
    return r;
}
