#include "host/QuickNumbers.h"

#include "host/CommandIds.h"

#include <cstdint>

namespace {

struct QuickNumberRow {
    std::int32_t kind;
    std::int32_t parameter;
    std::uint16_t market;
};

constexpr std::int32_t kQuickIndexKind = 130;
constexpr std::int32_t kQuickIndexParameter = 0x8100;
constexpr std::int32_t kQuickReportKind = 272;
constexpr std::int32_t kQuickReportParameter = 320;
constexpr std::int32_t kQuickRankParameter = 330;
constexpr std::int32_t kQuickPageKind = 80;
constexpr std::int32_t kQuickPageBase = 28443;

// Market words of numbers 1-9, 60-70 and 80-90 (0: no market).
constexpr std::uint16_t kIndexMarkets[10] = {0, 0x1101, 0x1102, 0x1201, 0x1202, 0x1103, 0x1203, 0x1208, 0x120B, 0x1206};
constexpr std::uint16_t kReportMarkets[11] = {0x1141, 0x1101, 0x1102, 0x1201, 0x1202, 0x1103,
                                              0x1203, 0x1104, 0x1204, 0x1206, 0x120B};
constexpr std::uint16_t kRankMarkets[11] = {0x1141, 0x1101, 0x1102, 0x1201, 0x1202, 0x1103,
                                            0x1203, 0x1208, 0,      0x1206, 0x120B};
// The rank pages 8000-9099 take the market of number / 100 (87 and 88 have none there).
constexpr std::uint16_t kRankPageMarkets[11] = {0x1141, 0x1101, 0x1102, 0x1201, 0x1202, 0x1103,
                                                0x1203, 0,      0,      0x1206, 0x120B};

bool quickNumberRow(int number, QuickNumberRow& row)
{
    if (number >= 1 && number <= 9) {
        row = {kQuickIndexKind, kQuickIndexParameter, kIndexMarkets[number]};
        return true;
    }
    if (number == 31) {
        row = {kQuickReportKind, kQuickReportParameter, 0x110E};
        return true;
    }
    if (number >= 60 && number <= 70) {
        row = {kQuickReportKind, kQuickReportParameter, kReportMarkets[number - 60]};
        return true;
    }
    if (number >= 71 && number <= 76) {
        row = {kQuickPageKind, kQuickPageBase + number, kInfoCustomPlaceholder};
        return true;
    }
    if (number >= 80 && number <= 90 && kRankMarkets[number - 80]) {
        row = {kQuickReportKind, kQuickRankParameter, kRankMarkets[number - 80]};
        return true;
    }
    if (number >= 8000 && number <= 9099) {
        const std::uint16_t market = kRankPageMarkets[number / 100 - 80];
        if (!market) return false;
        row = {kQuickReportKind, std::int32_t((std::uint32_t(number % 100) << 24) | kQuickRankParameter), market};
        return true;
    }
    return false;
}

} // namespace

bool MapQuickNumber(formula::FormulaParamInfo* record, int number)
{
    QuickNumberRow row{};
    if (!record || !quickNumberRow(number, row)) return false;
    *record = formula::FormulaParamInfo{};
    record->first = row.kind;
    record->second = row.parameter;
    record->market = row.market;
    return true;
}
