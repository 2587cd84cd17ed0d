#include "common/TradeRecords.h"

#include <map>
#include <string>
#include <tuple>

namespace {

using TradeKey = std::tuple<std::uint16_t, std::string, std::uint16_t, std::uint16_t, int, int>;

std::map<TradeKey, std::vector<TradeRecord>>& Lists()
{
    static std::map<TradeKey, std::vector<TradeRecord>> lists;
    return lists;
}

TradeKey KeyOf(const CodeInfo& code, std::uint16_t unit, std::uint16_t multiple, int kind, int side)
{
    return {code.market, std::string(code.code, sizeof code.code), unit, multiple, kind, side};
}

} // namespace

const std::vector<TradeRecord>* GetTradeRecordList(const CodeInfo& code, std::uint16_t unit, std::uint16_t multiple,
                                                   int kind, int side)
{
    const auto it = Lists().find(KeyOf(code, unit, multiple, kind, side));
    return it == Lists().end() || it->second.empty() ? nullptr : &it->second;
}

void SetTradeRecordList(const CodeInfo& code, std::uint16_t unit, std::uint16_t multiple, int kind, int side,
                        std::vector<TradeRecord> records)
{
    if (records.empty())
        Lists().erase(KeyOf(code, unit, multiple, kind, side));
    else
        Lists()[KeyOf(code, unit, multiple, kind, side)] = std::move(records);
}

void ClearTradeRecordLists() { Lists().clear(); }
