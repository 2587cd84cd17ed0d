#include "quote/GridTableMoneyFlow.h"

#include "quote/KtGridTable.h"

#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/NumberText.h"
#include "data/comm/QuoteListRequest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMoneyFlowEventKind = 4;
constexpr std::uint16_t kMoneyFlowAnswer = 0x0509;
constexpr std::size_t kMoneyFlowSubKindAt = 16;
constexpr std::size_t kMoneyFlowCountAt = 32;
constexpr std::size_t kMoneyFlowRecordsAt = 36;
constexpr std::size_t kMoneyFlowValuesAt = 8;
constexpr std::uint16_t kMoneyFlowFlags = 0x18;

enum MoneyFlowSubKind : std::int16_t {
    kFlowIncrease = 100,
    kFlowSignals = 101,
    kFlowOrder = 102,
    kFlowDdx = 106,
    kFlowInvestors = 107,
    kFlowOrders = 108,
};

// Record size by sub-kind; 0 for the ones the grid doesn't take.
int MoneyFlowRecordSize(std::int16_t kind)
{
    switch (kind) {
    case kFlowIncrease: return 20;
    case kFlowSignals: return 18;
    case kFlowOrder: return 8;
    case kFlowDdx:
    case kFlowInvestors: return 56;
    case kFlowOrders: return 44;
    default: return 0;
    }
}

std::int16_t FlowI16(const std::uint8_t* at) { return static_cast<std::int16_t>(GetAnswerU16(at)); }
std::int32_t FlowI32(const std::uint8_t* at) { return GetAnswerI32(at); }

float FlowF32(const std::uint8_t* at)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(FlowI32(at));
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The records that lie whole in the answer, at most the count it gives.
std::int64_t WholeFlowRecords(std::size_t length, std::int32_t count, int size)
{
    if (length < kMoneyFlowRecordsAt || size <= 0) return 0;
    const std::int64_t room = static_cast<std::int64_t>((length - kMoneyFlowRecordsAt) / static_cast<std::size_t>(size));
    return count < room ? count : room;
}

} // namespace

void GridTableMoneyFlow::Take(const CommEventRecord* event)
{
    if (!event || event->word4 != kMoneyFlowEventKind || !event->data || event->received < 0) return;
    const std::uint8_t* answer = event->data;
    const std::size_t length = static_cast<std::size_t>(event->received);
    if (length < kMoneyFlowRecordsAt) return;
    const std::uint16_t type = static_cast<std::uint16_t>(answer[0] | answer[1] << 8);
    const std::int32_t count = FlowI32(answer + kMoneyFlowCountAt);
    const std::int16_t kind = FlowI16(answer + kMoneyFlowSubKindAt);
    if (type != kMoneyFlowAnswer || count <= 0 || kind < kFlowIncrease) return;
    const int size = MoneyFlowRecordSize(kind);
    if (size == 0) return;
    if (kind == kFlowOrder) {
        ApplyOrder(answer, length);
        return;
    }
    const std::int64_t records = WholeFlowRecords(length, count, size);
    for (std::int64_t i = 0; i < records; ++i) {
        const std::uint8_t* record = answer + kMoneyFlowRecordsAt + static_cast<std::size_t>(i) * size;
        const CodeInfo code = CodeInfo::fromBytes(record);
        int row = -1;
        StockUserInfo* stock = m_table.FindRowByCode(&code, &row);
        if (!stock) continue;
        if (row >= m_table.m_nRowCount) break;
        FillRow(row, answer, record, nullptr, kMoneyFlowFlags);
    }
    m_table.InvalidateGrid();
}

void GridTableMoneyFlow::FillRow(int row, const std::uint8_t* answer, const std::uint8_t* record,
                                 const PushHighlight* highlight, std::uint16_t flags)
{
    if (!answer || !record) return;
    const std::int16_t kind = FlowI16(answer + kMoneyFlowSubKindAt);
    const std::uint8_t* values = record + kMoneyFlowValuesAt;
    char buffer[64];
    auto put = [&](std::uint16_t id, const char* text) {
        const int col = m_table.LookupColumnIndex(id);
        if (col >= 0) m_table.SetCellMarkupText(row, col, text, flags, highlight);
    };
    switch (kind) {
    case kFlowDdx:
    case kFlowInvestors:
    case kFlowOrders: {
        const int n = kind == kFlowOrders ? 9 : 12;
        const std::uint16_t base = kind == kFlowDdx ? 10204 : kind == kFlowInvestors ? 10216 : 10228;
        for (int i = 0; i < n; ++i) {
            const int col = m_table.LookupColumnIndex(static_cast<std::uint16_t>(base + i));
            if (col < 0) continue;
            plat::formatC(buffer, sizeof buffer, "%.3f", FlowF32(values + 4 * i));
            // A value that rounds to nothing leaves the cell as it was.
            if (plat::atofC(buffer) == 0.0) continue;
            m_table.SetCellMarkupText(row, col, buffer, flags, highlight);
        }
        return;
    }
    case kFlowIncrease: {
        static constexpr std::uint16_t kIds[] = {10138, 10141, 10144};
        for (int i = 0; i < 3; ++i) {
            std::snprintf(buffer, sizeof buffer, "%i", FlowI32(values + 4 * i));
            put(kIds[i], buffer);
        }
        return;
    }
    case kFlowSignals: {
        static constexpr std::uint16_t kRise[] = {10128, 10129, 10132, 10133, 10134};
        static constexpr std::uint16_t kFall[] = {10130, 10131, 10135, 10136, 10137};
        for (int i = 0; i < 5; ++i) {
            const std::int16_t v = FlowI16(values + 2 * i);
            if (v == 0) continue;
            std::snprintf(buffer, sizeof buffer, "%i", static_cast<int>(v));
            put(v > 0 ? kRise[i] : kFall[i], buffer);
        }
        return;
    }
    default:
        return;
    }
}

void GridTableMoneyFlow::ApplyOrder(const std::uint8_t* answer, std::size_t length)
{
    if (!answer || length < kMoneyFlowRecordsAt) return;
    const std::int64_t whole = WholeFlowRecords(length, FlowI32(answer + kMoneyFlowCountAt), 8);
    // Code i goes to the entry of data row i: the fixed rows' placeholders stay.
    const std::int64_t fixed = std::max(0, m_table.m_nFixedRowCount);
    const std::int64_t n = std::min<std::int64_t>(whole, static_cast<std::int64_t>(m_table.rowStocks.size()) - fixed);
    for (std::int64_t i = 0; i < n; ++i) {
        const CodeInfo code = CodeInfo::fromBytes(answer + kMoneyFlowRecordsAt + 8 * static_cast<std::size_t>(i));
        if (StockUserInfo* stock = FindStockByCodeInfo(&code, false))
            m_table.rowStocks[static_cast<std::size_t>(fixed + i)] = stock;
    }
    m_table.serverOrderApplied = 1;
}
