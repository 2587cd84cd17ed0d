// The bar detail: its paged history request, the merge of the answers, the period conversion,
// the page keys and the row filler.
#include "quote/detail/GridTechDetail.h"

#include "chart/objects/KtRequest.h"
#include "common/DateHelpers.h"
#include "common/UiHelpers.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "data/comm/RequestHeader.h"
#include "data/files/DataExtraction.h"
#include "data/store/PacketBytes.h"
#include "data/store/StoreSources.h"
#include "platform/ui/Input.h"
#include "host/WorkspaceFrames.h"
#include "quote/AnswerWalk.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kDailyPeriodKind = 6;
constexpr int kMinimumBarCount = 24;
constexpr int kFallbackBarCount = 50;
// The body's code-record units in the header's count word.
constexpr std::uint16_t kBarBodyUnits = 3;
} // namespace

CGridTechDetail::CGridTechDetail(CTableBaseWndDetail* host) : CGridTableDetailBase(host)
{
    if (IsSmallScreen()) {
        SetFlags(detailwire::kSmallScreenFlag, false);
        SetDefaultColumnSets(1);
    } else {
        SetDefaultColumnSets(2);
    }
    SetHelpID(kHelpId);
}

CGridTechDetail::~CGridTechDetail() = default;

void CGridTechDetail::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    for (std::uint16_t id = barcol::kDate; id <= barcol::kVolume; ++id) AddColumn(id);
    CKtGridTable::LoadColumns(layoutName);
}

void CGridTechDetail::RebuildTable()
{
    GridTableInfo info;
    info.flags = kTableDetailRows;
    info.rows = static_cast<int>(m_display.size());
    SetupTable(&info);
}

void CGridTechDetail::SetRequestInfo(const RequestInfo* record)
{
    CGridTableDetailBase::SetRequestInfo(record);
    m_body.beginPosition = -1;
    m_body.localCount = 0;
    m_bRequestDue = true;
    m_nRememberedRow = -1;
    if (record) m_nPeriodKind = record->second & 0xFF;
    ApplyPeriod();
}

void CGridTechDetail::ApplyPeriod()
{
    std::int16_t multiple = 1;
    std::uint16_t code = 0;
    // A period the table doesn't know shows daily bars.
    if (!GetPeriodInfo(m_nPeriodKind, &multiple, &code, &m_strPeriodName) || code == 0)
        GetPeriodInfo(kDailyPeriodKind, &multiple, &code, &m_strPeriodName);
    m_body.periodNumber = multiple;
    m_body.periodCode = static_cast<std::int16_t>(code);
}

std::unique_ptr<std::uint8_t[]> CGridTechDetail::BuildRequest(std::uint16_t* length, std::uint8_t serial, int,
                                                              std::vector<StockUserInfo*>* outStocks,
                                                              std::vector<std::vector<std::uint8_t>>*,
                                                              std::vector<std::uint16_t>*)
{
    if (length) *length = 0;
    if (!m_pCurrentStock) return nullptr;
    ApplyPeriod();
    int count = 0;
    if (m_body.beginPosition <= 0) {
        m_body.beginPosition = 0;
        plat::Rect rect;
        GetGridRect(&rect);
        const int rowHeight = std::max(1, GetDefRowHeight(-1));
        count = std::max<int>(1, displayOptions.columnSets) * rect.height() * 3 / rowHeight;
    } else {
        count = m_nRowCount - m_nFixedRowCount;
    }
    if (count < kMinimumBarCount) count = kFallbackBarCount;
    m_body.barCount = static_cast<std::uint16_t>(std::min(count, 0xFFFF));
    m_pCurrentStock->key.toBytes(m_body.code);

    static_assert(kBarRequestSize == RequestPacket::kSize + sizeof(DayRequestBody) + 4);
    auto bytes = std::make_unique<std::uint8_t[]>(kBarRequestSize);
    std::fill_n(bytes.get(), kBarRequestSize, std::uint8_t(0));
    RequestPacket packet(bytes.get(), kBarRequestSize);
    packet.Reset();
    packet.Put<std::uint16_t>(RequestPacket::kTypeAt, kBarRequest);
    bytes[RequestPacket::kSerialAt] = serial;
    packet.Put<std::uint32_t>(RequestPacket::kOwnerAt, GetOwnerWord());
    m_pCurrentStock->key.toBytes(bytes.get() + RequestPacket::kCodeAt);
    packet.Put<std::uint16_t>(RequestPacket::kCountAt, kBarBodyUnits);
    std::uint8_t* body = bytes.get() + RequestPacket::kSize;
    pkt::Put<std::int16_t>(body, 0, m_body.periodNumber);
    pkt::Put<std::uint16_t>(body, 2, m_body.localCount);
    pkt::Put<std::int32_t>(body, 4, m_body.beginPosition);
    pkt::Put<std::uint16_t>(body, 8, m_body.barCount);
    pkt::Put<std::int16_t>(body, 10, m_body.periodCode);
    std::copy(m_body.code, m_body.code + sizeof m_body.code, body + 12);
    if (outStocks) outStocks->push_back(m_pCurrentStock.get());
    if (length) *length = kBarRequestSize;
    return bytes;
}

void CGridTechDetail::OnAnswerPacket(const CommEventRecord* event)
{
    if (!m_pCurrentStock) return;
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(event, &length);
    if (!answer || length < kRequestHeaderSize) return;
    const int len = static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF));
    if (!IsCurrentReply(answer, len) || IsReplyType(answer, len, kReplyQuotePush)) return;
    if (!IsOwnPacket(answer, length) || !IsPacketForCurrentStock(answer, length, nullptr)) return;
    const std::uint16_t type = pkt::U16(answer, kRequestTypeAt);
    if (type != kBarAnswerOld && type != kBarRequest) return;
    m_bRequestDue = false;
    std::int32_t count = pkt::I32(answer, kRequestCountAt);
    // Only whole records are read; a negative count gives nothing.
    const std::int64_t whole = std::int64_t(length - kRequestHeaderSize) / kAnswerBarSize;
    count = static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, whole));
    std::vector<StockDay> bars(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* at = answer + kRequestHeaderSize + std::size_t(i) * kAnswerBarSize;
        StockDay& bar = bars[std::size_t(i)];
        bar.date = pkt::Get<std::uint32_t>(at, 0);
        bar.open = pkt::I32(at, 4);
        bar.high = pkt::I32(at, 8);
        bar.low = pkt::I32(at, 12);
        bar.close = pkt::I32(at, 16);
        bar.amount = pkt::I32(at, 20);
        bar.volume = pkt::Get<std::uint32_t>(at, 24);
        bar.further = pkt::I32(at, 28);
    }
    if (GetWorkspaceFrames().IsLocalAnswer(event))
        m_body.localCount = static_cast<std::uint16_t>(m_body.localCount + count);
    else
        m_body.beginPosition += count;
    MergeBars(std::move(bars));
}

void CGridTechDetail::MergeBars(std::vector<StockDay> bars)
{
    if (bars.empty()) return;
    if (m_raw.empty()) {
        m_raw = std::move(bars);
        m_nRememberedRow = -1;
    } else {
        std::vector<StockDay> merged = m_raw;
        merged.insert(merged.end(), bars.begin(), bars.end());
        std::stable_sort(merged.begin(), merged.end(),
                         [](const StockDay& a, const StockDay& b) { return a.date < b.date; });
        std::vector<StockDay> kept;
        for (const StockDay& bar : merged) {
            if (bar.date == 0 || bar.open <= 0 || bar.high <= 0 || bar.low <= 0 || bar.close <= 0) continue;
            // The later bar of one date wins.
            if (!kept.empty() && kept.back().date == bar.date)
                kept.back() = bar;
            else
                kept.push_back(bar);
        }
        if (!kept.empty()) m_raw = std::move(kept);
    }
    const int oldCount = static_cast<int>(m_display.size());
    BarPeriod period;
    period.multiple = m_body.periodNumber;
    period.kind = static_cast<std::uint16_t>(m_body.periodCode);
    period.code = m_pCurrentStock ? m_pCurrentStock->key : CodeInfo();
    const std::vector<StockDay>* converted =
        ExtractDataForThread(m_raw.data(), static_cast<int>(m_raw.size()), &period, 0, 0, true);
    if (converted && !converted->empty()) {
        m_display.assign(converted->size(), DetailDisplayBar{});
        for (std::size_t i = 0; i < converted->size(); ++i) m_display[i].bar = (*converted)[i];
    }
    const int newCount = static_cast<int>(m_display.size());
    if (m_nRememberedRow != -1) m_nRememberedRow = newCount - oldCount + m_nRememberedRow - 1;
    for (int i = 0; i < newCount; ++i) {
        DetailDisplayBar& bar = m_display[std::size_t(i)];
        if (i < 4) {
            bar.averageClose = bar.bar.close;
            bar.averageVolume = static_cast<std::int32_t>(bar.bar.volume);
            continue;
        }
        std::int64_t closes = 0, volumes = 0;
        for (int k = i - 4; k <= i; ++k) {
            closes += m_display[std::size_t(k)].bar.close;
            volumes += m_display[std::size_t(k)].bar.volume;
        }
        bar.averageClose = static_cast<std::int32_t>(closes / 5);
        bar.averageVolume = static_cast<std::int32_t>(volumes / 5);
    }
    RebuildTable();
    if (m_nRememberedRow > 0) {
        for (int p = 0; p < pageTable.pageCount; ++p) {
            const PAGEINFO* page = pageTable.At(p);
            if (!page || m_nRememberedRow < page->first || m_nRememberedRow > page->last) continue;
            if (p != pageTable.currentIndex) {
                pageTable.currentIndex = p;
                SetDataRange(pageTable.Current());
                scrollBars.SetPosition(plat::SB_VERT, p, true);
            }
            break;
        }
    }
}

std::uint32_t CGridTechDetail::OnScrollKey(std::uint32_t key)
{
    const PAGEINFO* current = pageTable.Current();
    m_nRememberedRow = current ? current->first : -1;
    const int last = std::max(0, pageTable.pageCount - 1);
    switch (key) {
    case plat::VK_PRIOR:
        if (--pageTable.currentIndex <= 1) m_bRequestDue = true;
        if (pageTable.currentIndex < 0) pageTable.currentIndex = 0;
        break;
    case plat::VK_NEXT: pageTable.currentIndex = std::min(pageTable.currentIndex + 1, last); break;
    case plat::VK_END: pageTable.currentIndex = last; break;
    case plat::VK_HOME:
        pageTable.currentIndex = 0;
        m_bRequestDue = true;
        break;
    default: break;
    }
    SetDataRange(pageTable.Current());
    scrollBars.SetPosition(plat::SB_VERT, pageTable.currentIndex, true);
    OnRefreshDisplay(0, 0);
    return 0;
}

void CGridTechDetail::OnRefreshDisplay(int, int)
{
    if (m_bRequestDue) RequestRowData();
}

double CGridTechDetail::GetBarValue(const DetailDisplayBar& d, unsigned columnId) const
{
    const StockDay& b = d.bar;
    switch (columnId) {
    case barcol::kDate: return b.date;
    case barcol::kChange: return double(b.close) - b.open;
    case barcol::kOpen: return b.open;
    case barcol::kHigh: return b.high;
    case barcol::kLow: return b.low;
    case barcol::kClose: return b.close;
    case barcol::kVolume: return b.volume;
    case barcol::kAverageClose: return d.averageClose;
    case barcol::kAverageVolume: return d.averageVolume;
    default: return 0;
    }
}

std::string CGridTechDetail::FormatBarDate(std::uint32_t date)
{
    char buffer[40];
    // Dates are unsigned: minute bars of every year after 2011 pass 2^31.
    if (date > 99999999u) {
        std::snprintf(buffer, sizeof buffer, "%02u/%02u/%02u %02u:%02u", date / 100000000u + 1990u,
                      date / 1000000u % 100u, date / 10000u % 100u, date / 100u % 100u, date % 100u);
    } else if (date >= 10000000u && date <= 99999998u) {
        std::snprintf(buffer, sizeof buffer, "%04u/%02u/%02u", date / 10000u, date / 100u % 100u, date % 100u);
    } else {
        return "--/--/--";
    }
    return buffer;
}

bool CGridTechDetail::FillDetailRow(int row, int item, int priceUnit, std::uint16_t decimals, int preClose)
{
    const int d = item - m_nFixedRowCount;
    if (d < 0 || m_display.empty() || d >= static_cast<int>(m_display.size())) return false;
    const StockDay& bar = m_display[std::size_t(d)].bar;
    const std::int16_t places = static_cast<std::int16_t>(decimals);
    auto set = [&](std::uint16_t id, const std::string& text) {
        if (GetColumnIndexById(id) >= 0) SetCellMarkupText(row, id, text, kDetailCellFlags, nullptr);
    };
    set(barcol::kDate, FormatBarDate(bar.date));
    std::string text;
    FormatLongValue(bar.close - bar.open, 0, priceUnit, places, text, 0);
    set(barcol::kChange, text);
    const std::pair<std::uint16_t, std::int32_t> prices[] = {
        {barcol::kOpen, bar.open}, {barcol::kHigh, bar.high}, {barcol::kLow, bar.low}, {barcol::kClose, bar.close}};
    for (const auto& [id, value] : prices) {
        FormatLongValue(value, preClose, priceUnit, places, text, 0);
        set(id, text);
    }
    FormatDoubleValue(double(bar.volume), 0, 1, 0, text, 0);
    set(barcol::kVolume, text);
    return true;
}

void CGridTechDetail::RefreshRows(int sortColumnId)
{
    SortListByKey(m_display,
                  [&](const DetailDisplayBar& bar) { return GetBarValue(bar, static_cast<unsigned>(sortColumnId)); });
    CGridTableDetailBase::RefreshRows(sortColumnId);
}
