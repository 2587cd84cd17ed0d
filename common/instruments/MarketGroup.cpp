#include "common/instruments/MarketGroup.h"

#include "common/instruments/MarketTypes.h"
#include "formula/data/FormulaParamInfo.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kGroupStep = 0x10;

// Writes count words from first in steps of step, starting at parameter slot at; the next slot.
int WriteGroupRun(formula::FormulaParamInfo* record, int at, int first, int count, int step)
{
    for (int i = 0; i < count && at < formula::FormulaParamInfo::kParamCount; ++i, ++at)
        record->params[at] = std::int16_t(std::uint16_t(first + i * step));
    return at;
}

} // namespace

void ExpandMarketGroup(formula::FormulaParamInfo* record)
{
    if (!record) return;
    const int m = record->market;
    int count = 0;
    int step = kGroupStep;
    if ((m & 0xFF00) == 0x5100 || (m & 0xFFF0) == 0x5220) {
        const int at = WriteGroupRun(record, 0, 0x5110, 14, kGroupStep);
        WriteGroupRun(record, at, 0x5220, 13, kGroupStep);
        return;
    }
    switch (m) {
    case 0x4110:
    case 0x4210:
    case 0x4310: count = 14; break;
    case 0x4180:
    case 0x4280:
    case 0x4380:
    case 0x4510: count = 8; break;
    case 0x5810: count = 7; break;
    case 0x5D80: count = 5; break;
    case 0x5DD0: count = 2; break;
    case 0x5E10: count = 5; break;
    case 0x5601:
        count = 5;
        step = 1;
        break;
    case 0x5310: count = 2; break;
    default:
        ClearSubMarkets(record);
        return;
    }
    WriteGroupRun(record, 0, m, count, step);
}

void ClearSubMarkets(formula::FormulaParamInfo* record)
{
    if (record) std::fill(std::begin(record->params), std::end(record->params), std::int16_t(0));
}

bool ExpandCategoryCommand(formula::FormulaParamInfo* record, std::uint32_t command)
{
    if (!record) return false;
    if (int(command) == CategoryMenuBaseId(0x8000)) {
        WriteGroupRun(record, 0, 0x8100, 14, 0x100);
        return true;
    }
    if (int(command) == CategoryMenuBaseId(0x4000)) {
        int at = WriteGroupRun(record, 0, 0x4180, 8, kGroupStep);
        at = WriteGroupRun(record, at, 0x4280, 8, kGroupStep);
        WriteGroupRun(record, at, 0x4380, 8, kGroupStep);
        return true;
    }
    return false;
}
