// The index minute detail: its request, the minute answer, the index's pushes and the filler.
#include "quote/detail/GridMajorIndexDetail.h"

#include "chart/objects/KtRequest.h"
#include "common/UiHelpers.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "data/store/PacketBytes.h"
#include "quote/AnswerWalk.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr std::uint32_t kIndexRowsFlag = 0x80000;
constexpr int kFiveMinutes = 5;
// The index body: value, cumulative volume and amount, rise and fall counts.
constexpr std::size_t kIndexAmountAt = 20;
constexpr std::size_t kIndexRisingAt = 24;
constexpr std::size_t kIndexFallingAt = 26;
} // namespace

CGridMajorIndexDetail::CGridMajorIndexDetail(CTableBaseWndDetail* host) : CGridTableDetailBase(host)
{
    if (IsSmallScreen()) {
        SetFlags(detailwire::kSmallScreenFlag, false);
        SetDefaultColumnSets(1);
    } else {
        SetDefaultColumnSets(2);
    }
}

CGridMajorIndexDetail::~CGridMajorIndexDetail() { ClearRows(); }

int CGridMajorIndexDetail::OnCreate()
{
    if (CGridTableDetailBase::OnCreate() < 0) return -1;
    displayOptions.SetColumnSets(1);
    SetFlags(kIndexRowsFlag, false);
    return 0;
}

void CGridMajorIndexDetail::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    for (std::uint16_t id = indexcol::kTime; id <= indexcol::kVolume; ++id) AddColumn(id);
    CKtGridTable::LoadColumns(layoutName);
}

void CGridMajorIndexDetail::RebuildTable()
{
    GridTableInfo info;
    info.flags = kTableReportRows;
    info.rows = static_cast<int>(m_rows.size());
    SetupTable(&info);
}

std::unique_ptr<std::uint8_t[]> CGridMajorIndexDetail::BuildRequest(std::uint16_t* length, std::uint8_t serial,
                                                                    int, std::vector<StockUserInfo*>* outStocks,
                                                                    std::vector<std::vector<std::uint8_t>>*,
                                                                    std::vector<std::uint16_t>*)
{
    return BuildStockRequest(kIndexMinuteRequest, serial, length, outStocks);
}

void CGridMajorIndexDetail::OnAnswerPacket(const CommEventRecord* event)
{
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(event, &length);
    if (!answer || length < kRequestHeaderSize || !m_pCurrentStock) return;
    const int len = static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF));
    if (!IsCurrentReply(answer, len)) return;
    if (IsReplyType(answer, len, kReplyQuotePush)) {
        int body = 0;
        if (const std::uint8_t* record = FindPushedRecord(answer, length, &body)) OnPushRecord(record, body, 1);
        return;
    }
    if (!IsPacketForCurrentStock(answer, length, nullptr) || !IsOwnPacket(answer, length)) return;
    if (pkt::U16(answer, kRequestTypeAt) != kIndexMinuteRequest) return;
    TakeAnswer(answer, length);
}

void CGridMajorIndexDetail::TakeAnswer(const std::uint8_t* answer, std::size_t length)
{
    ClearRows();
    // A 16-bit count; only whole items are read.
    const std::int64_t whole = std::int64_t(length - kRequestHeaderSize) / IndexMinuteItem::kSize;
    const int count = static_cast<int>(std::clamp<std::int64_t>(pkt::I16(answer, kRequestCountAt), 0, whole));
    const IndexMinuteRow* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* at = answer + kRequestHeaderSize + std::size_t(i) * IndexMinuteItem::kSize;
        IndexMinuteItem item;
        item.value = pkt::I32(at, 0);
        item.volume = pkt::I32(at, 4);
        item.amount = pkt::Get<float>(at, 8);
        item.rising = pkt::I16(at, 12);
        item.falling = pkt::I16(at, 14);
        if (IsFiveMinutes() && i % kFiveMinutes != 0 && i != count - 1) continue;
        if (item.volume == 0 || item.amount == 0.0f) continue;
        auto row = std::make_unique<IndexMinuteRow>();
        row->item = item;
        row->minute = static_cast<std::int16_t>(i);
        row->volume = previous ? item.volume - previous->item.volume : item.volume;
        row->amount = previous ? item.amount - previous->item.amount : item.amount;
        previous = row.get();
        m_rows.push_back(std::move(row));
    }
    if (!m_rows.empty()) m_lastMinute = m_rows.back()->item;
    // The rows follow the answer, hosted or not: no host page rebuilds them.
    RebuildTable();
}

void CGridMajorIndexDetail::OnPushRecord(const std::uint8_t* record, int bodySize, int count)
{
    if (count < 1 || !record || !m_pCurrentStock) return;
    const std::uint8_t* body = record + kRealTimeHeadSize;
    auto has = [&](std::size_t at, std::size_t size) { return at + size <= std::size_t(bodySize); };
    IndexMinuteItem item;
    item.value = has(kBodyLast, 4) ? pkt::I32(body, kBodyLast) : 0;
    item.volume = has(kBodyTotalVolume, 4) ? pkt::I32(body, kBodyTotalVolume) : 0;
    item.amount = has(kIndexAmountAt, 4) ? pkt::Get<float>(body, kIndexAmountAt) : 0;
    item.rising = has(kIndexRisingAt, 2) ? pkt::I16(body, kIndexRisingAt) : 0;
    item.falling = has(kIndexFallingAt, 2) ? pkt::I16(body, kIndexFallingAt) : 0;
    const std::int16_t minute = pkt::I16(record, detailwire::kRecordMinuteAt);
    if (item.volume == m_lastMinute.volume) return;
    if (!m_rows.empty() && m_rows.back()->minute == minute) return;
    if (IsFiveMinutes() && minute % kFiveMinutes != 0) return;
    auto row = std::make_unique<IndexMinuteRow>();
    row->item = item;
    row->minute = minute;
    row->volume = item.volume - m_lastMinute.volume;
    row->amount = item.amount - m_lastMinute.amount;
    m_lastMinute = item;
    m_rows.push_back(std::move(row));
    AppendDetailRow(static_cast<int>(m_rows.size()));
}

double CGridMajorIndexDetail::GetRowValue(const IndexMinuteRow& row, unsigned columnId) const
{
    const double preClose = m_pCurrentStock ? m_pCurrentStock->preClose : 0;
    switch (columnId) {
    case indexcol::kTime: return row.minute;
    case indexcol::kValue: return row.item.value;
    case indexcol::kChange: return row.item.value - preClose;
    case indexcol::kChangePercent: return (row.item.value - preClose) * 100;
    case indexcol::kRising: return row.item.rising;
    case indexcol::kFalling: return row.item.falling;
    case indexcol::kDayAmount: return row.item.amount;
    case indexcol::kAmount: return row.amount;
    case indexcol::kDayVolume: return row.item.volume;
    case indexcol::kVolume: return row.volume;
    default: return 0;
    }
}

void CGridMajorIndexDetail::RefreshRows(int sortColumnId)
{
    SortListByKey(m_rows, [&](const std::unique_ptr<IndexMinuteRow>& row) {
        return GetRowValue(*row, static_cast<unsigned>(sortColumnId));
    });
    CGridTableDetailBase::RefreshRows(sortColumnId);
}

bool CGridMajorIndexDetail::FillDetailRow(int row, int item, int priceUnit, std::uint16_t decimals, int preClose)
{
    const int d = item - m_nFixedRowCount;
    if (!m_pCurrentStock || d < 0 || d >= static_cast<int>(m_rows.size())) return false;
    IndexMinuteRow& r = *m_rows[std::size_t(d)];
    const std::int16_t places = static_cast<std::int16_t>(decimals);
    auto set = [&](std::uint16_t id, const std::string& text) {
        SetCellMarkupText(row, id, text, kDetailCellFlags, nullptr);
    };
    const int minute = OffsetToMarketMinute(m_pCurrentStock->key.market, r.minute, nullptr);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minute / 60 % 100, minute % 60);
    set(indexcol::kTime, buffer);
    if (r.item.value == 0) r.item.value = d > 0 ? m_rows[std::size_t(d - 1)]->item.value : preClose;
    const std::int32_t value = r.item.value;
    std::string text;
    FormatLongValue(value, preClose, priceUnit, places, text, 0);
    set(indexcol::kValue, text);
    FormatLongValue(value ? value - preClose : 0, 0, priceUnit, places, text, 0);
    set(indexcol::kChange, text);
    if (value == 0 || preClose == 0)
        FormatLongValue(0, 0, priceUnit, places, text, 0);
    else
        FormatLongValue((value - preClose) * 100, 0, preClose, places, text, 0);
    set(indexcol::kChangePercent, text);
    FormatLongValue(r.item.rising, 0, 1, 0, text, 0);
    set(indexcol::kRising, text);
    FormatLongValue(r.item.falling, 0, 1, 0, text, 0);
    set(indexcol::kFalling, text);
    // In the minute's unit beside it, so the minutes add up to the day's (a hundredfold once).
    FormatDoubleValue(double(r.item.amount), 0, 10000, places, text, 0);
    set(indexcol::kDayAmount, text);
    FormatDoubleValue(r.amount, 0, 10000, places, text, 0);
    set(indexcol::kAmount, text);
    FormatDoubleValue(r.item.volume, 0, 100, 0, text, 0);
    set(indexcol::kDayVolume, text);
    FormatDoubleValue(r.volume, 0, 100, 0, text, 0);
    set(indexcol::kVolume, text);
    return true;
}
