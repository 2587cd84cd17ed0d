// The quote grid's answers: the dispatch of "OST Comm Data", quote-list, ranking and push
// answers walked record by record into their rows, and the packet searches of derived grids.
#include "quote/KtGridTable.h"

#include "quote/AnswerWalk.h"

#include "chart/objects/KtRequest.h"
#include "common/RunLog.h"
#include "common/settings/PublicData.h"
#include "controls/grid/GridFlags.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/SessionState.h"
#include "data/comm/QuoteListRequest.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/instruments/SameCode.h"

#include <algorithm>

namespace {

constexpr int kAnswerPacketKind = 4;
constexpr std::uint16_t kAnswerPushEmpty = 0x0AAA;
constexpr std::uint16_t kAnswerRecords0901 = 0x0901;
constexpr std::uint16_t kAnswerDerived0606 = 0x0606;
constexpr std::uint16_t kAnswerDerived0207 = 0x0207;
constexpr std::uint16_t kAnswerMoneyFlow = 0x0509;
constexpr std::size_t kRecords0901CountAt = 144;
constexpr std::size_t kRankTotalAt = 18;
constexpr std::uint16_t kAnswerFlags = 0x18;
constexpr std::uint16_t kPushFlags = 0x3C;
// The options bit by which pushes are drawn in the alternate push colour.
constexpr std::uint32_t kGridAlternatePush = 0x100000;

} // namespace

// The bytes of an answer event; null for anything but a whole answer packet.
const std::uint8_t* AnswerBytes(const CommEventRecord* event, std::size_t* length)
{
    *length = 0;
    if (!event || event->word4 != kAnswerPacketKind || !event->data || event->received < 0) return nullptr;
    *length = static_cast<std::size_t>(event->received);
    return event->data;
}

const std::uint8_t* AnswerEnd(const std::uint8_t* answer, const CommEventRecord* event)
{
    std::size_t length = 0;
    const std::uint8_t* bytes = AnswerBytes(event, &length);
    return bytes == answer ? answer + length : nullptr;
}

// The body size of the record at `at` (given when not 0, else its market's, else the
// fallback code's); 0 when it has none or the record doesn't lie whole before end.
int WholeRecordBody(const std::uint8_t* at, const std::uint8_t* end, int given, const CodeInfo* fallback)
{
    if (!at || !end || end - at < static_cast<std::ptrdiff_t>(kRealTimeHeadSize)) return 0;
    const CodeInfo code = CodeInfo::fromBytes(at);
    int size = given;
    if (size == 0) size = RealTimeRecordSize(&code);
    if (size == 0 && fallback) size = RealTimeRecordSize(fallback);
    if (size <= 0) return 0;
    int step = 0;
    NextRealTimeRecord(at, &code, &step, nullptr, size + static_cast<int>(kRealTimeHeadSize));
    return end - at < step ? 0 : size;
}

namespace {
} // namespace

// ---- dispatch --------------------------------------------------------------------------

std::intptr_t CKtGridTable::OnCommData2(plat::WParam, const CommEventRecord* event)
{
    OnAnswerPacket(event);
    return 0;
}

bool CKtGridTable::IsOwnPacket(const std::uint8_t* answer, std::size_t length) const
{
    return answer && requestOwner.IsOwnAnswer(answer, length);
}

void CKtGridTable::HearAnswersOf(plat::WindowId frame)
{
    if (frame == AnswersFrom()) return;
    frameAnswers.Reset();
    answersFrom = frame;
    if (!frame) return;
    host::AnswerFilter filter;
    filter.source = frame;
    // A grid whose window has gone takes nothing.
    filter.takes = [this](const host::Answer& answer) { return answer.record && exists() && TakesAnswer(answer.record); };
    frameAnswers = host::Answers().Subscribe(host::AnswerBand::Pages, std::move(filter), [this](const host::Answer& answer) {
        try {
            OnCommData2(0, answer.record);
        } catch (...) {
            // A failing grid ends its own reading; the other windows still take the answer.
        }
    });
}

bool CKtGridTable::TakesAnswer(const CommEventRecord* event)
{
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(event, &length);
    if (!answer || length < kRequestHeaderSize) return false;
    const int len = static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF));
    if (IsCurrentReply(answer, len)) return true;
    // This grid's last ranking, whatever serial is current now.
    return GetAnswerU16(answer) == kRequestRanking && rankingWait.Answers(answer, length) && IsOwnPacket(answer, length);
}

void CKtGridTable::OnAnswerPacket(const CommEventRecord* event)
{
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(event, &length);
    if (!answer || length < kRequestHeaderSize) return;
    const int len = static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF));
    if (!TakesAnswer(event)) return;
    const std::uint16_t type = GetAnswerU16(answer);
    if (type == kAnswerPushEmpty) {
        OnPushUpdate(answer, nullptr, 0, event);
        return;
    }
    if (IsReplyType(answer, len, 0)) {
        const std::int32_t count = GetAnswerI32(answer + kRequestCountAt);
        if (count > 0) OnPushUpdate(answer, answer + kRequestHeaderSize, count, event);
        return;
    }
    if (!IsOwnPacket(answer, length)) return;
    const std::int16_t count = static_cast<std::int16_t>(GetAnswerU16(answer + kRequestCountAt));
    switch (type) {
    case kRequestRanking: {
        // Asked for before the table opened what it shows now (another market typed while the
        // answer was on its way): its shares are none of these rows'.
        if (rankingWait.AnswersFormerRows(answer, length)) return;
        // Answered: no need to ask again, and an older answer of this grid is no longer taken.
        rankingWait.Answered();
        PAGEINFO* page = pageTable.Current();
        if (!page) return;
        if (count <= 0) {
            // A market ranked on its first page without a row has no instrument to show: the
            // table says so over its waiting rows.
            if (RequestSourceClass(requestInfo) == kSourceMarket && page->first <= m_nFixedRowCount) {
                marketListsNone = true;
                InvalidateGrid();
            }
            return;
        }
        const std::int16_t total = static_cast<std::int16_t>(GetAnswerU16(answer + kRankTotalAt));
        const int dataRows = static_cast<int>(rowStocks.size()) - m_nFixedRowCount;
        if (total < 1 || total == dataRows) {
            // A last, short page.
            if (count < page->last - page->first + 1 && pageTable.paged) {
                const int n = page->first + count;
                pageTable.Layout(n, n - 1, 0);
            }
        } else if (pageTable.paged) {
            pageTable.Layout(total + 1, 1, 0);
            rowStocks.resize(static_cast<std::size_t>(total) + 1, nullptr);
        }
        OnRankTableAnswer(event, answer, event);
        return;
    }
    case kRequestListQuotes:
    case kRequestGridQuoteList:
        if (count > 0) OnQuoteTableAnswer(answer, answer + kRequestHeaderSize, count, event);
        return;
    case kAnswerRecords0901: {
        if (length < kRecords0901CountAt + 4) return;
        const std::int32_t n = GetAnswerI32(answer + kRecords0901CountAt);
        if (n > 0) OnQuoteTableAnswer(answer, answer, n, event);
        return;
    }
    case kAnswerDerived0606:
    case kAnswerDerived0207:
        OnQuoteTableAnswer(answer, nullptr, 0, event);
        return;
    case kAnswerMoneyFlow:
        moneyFlow.Take(event);
        UpdateColumnRanges();
        return;
    default:
        return;
    }
}

// ---- filling rows from records ---------------------------------------------------------

bool CKtGridTable::FillRecordRow(const std::uint8_t* record, int size, int row, StockUserInfo* stock,
                                 const PushHighlight* highlight, std::uint16_t flags)
{
    // A record without its prices keeps what the row showed; one with some merges into it.
    std::vector<std::uint8_t> body;
    if (!shownBodies.Merge(stock->key, record + kRealTimeHeadSize, size, &body)) return false;
    // What fills the row now replaces a push waiting for it.
    pushFills.Forget(row);
    return FillMergedRow(record + kRealTimeHeaderAt, body.data(), size, row, stock, highlight, flags);
}

bool CKtGridTable::FillMergedRow(const std::uint8_t* header, const std::uint8_t* body, int size, int row,
                                 StockUserInfo* stock, const PushHighlight* highlight, std::uint16_t flags)
{
    ApplyQuotedPreClose(header, stock, GetServerOptionWord());
    std::int32_t unit = 1;
    std::int16_t decimals = 0;
    if (!GetQuotePriceFormat(&stock->key, &unit, &decimals)) return false;
    fillBodySize = size;
    FillRow(row, stock, unit, decimals, stock->preClose, body, header, highlight, flags);
    fillBodySize = 0;
    SaveRowCells(stock, row);
    // A row with its prices: what waits for the first page's data may go.
    host::Answers().NoteShown();
    return true;
}

namespace {
// The alternate push colours for the fills of its lifetime, when asked and there is a highlight.
class AlternatePushScope {
public:
    AlternatePushScope(PushHighlight* highlight, bool alternate) : m_highlight(alternate ? highlight : nullptr)
    {
        if (m_highlight) m_highlight->UseAlternatePush(true);
    }
    ~AlternatePushScope()
    {
        if (m_highlight) m_highlight->UseAlternatePush(false);
    }
    AlternatePushScope(const AlternatePushScope&) = delete;
    AlternatePushScope& operator=(const AlternatePushScope&) = delete;

private:
    PushHighlight* m_highlight;
};
} // namespace

void CKtGridTable::TakePushedRecord(const std::uint8_t* record, int size, int row, StockUserInfo* stock,
                                    PushHighlight* highlight, bool alternate)
{
    if (pushFills.FillsNow(row)) {
        const AlternatePushScope scope(highlight, alternate);
        FillRecordRow(record, size, row, stock, highlight, kPushFlags);
        return;
    }
    GridTablePushFills::Pending pending;
    if (!shownBodies.Merge(stock->key, record + kRealTimeHeadSize, size, &pending.body)) return;
    pending.code = stock->key;
    pending.head.assign(record, record + kRealTimeHeadSize);
    pending.size = size;
    pending.alternate = alternate;
    pushFills.Wait(row, std::move(pending));
}

void CKtGridTable::FlushPushFills()
{
    const std::map<int, GridTablePushFills::Pending> waiting = pushFills.EndTick();
    PushHighlight* highlight = GetPublicData() ? GetPublicData()->GetPushHighlight() : nullptr;
    const std::vector<ShownRow> shown = waiting.empty() ? std::vector<ShownRow>() : GetShownRows();
    for (const auto& [row, pending] : waiting) {
        // The rows may have moved on since: the row's instrument is found again by its code.
        int now = -1;
        StockUserInfo* stock = FindShownRow(shown, &pending.code, &now);
        if (!stock || now != row) continue;
        const AlternatePushScope scope(highlight, pending.alternate);
        FillMergedRow(pending.head.data() + kRealTimeHeaderAt, pending.body.data(), pending.size, row, stock,
                      highlight, kPushFlags);
    }
    if (waiting.empty()) return;
    // A pushed price may be a digit longer (9.99 to 10.01).
    if (columnWidths.WidenToTexts()) InvalidateGrid();
    ArmPushRedraw();
}

void CKtGridTable::OnQuoteTableAnswer(const std::uint8_t* answer, const std::uint8_t* records, int count,
                                      const CommEventRecord* event)
{
    if (!records || count <= 0) return;
    const std::uint8_t* end = AnswerEnd(answer, event);
    if (!end) return;
    const CodeInfo headerCode = CodeInfo::fromBytes(answer + kRequestCodeAt);
    const std::vector<ShownRow> shown = GetShownRows();
    const std::uint8_t* record = records;
    for (int i = 0; i < count; ++i) {
        // A record of unknown size ends the walk: the rest can't be found.
        const int size = WholeRecordBody(record, end, 0, &headerCode);
        if (size == 0) break;
        const CodeInfo code = CodeInfo::fromBytes(record);
        int row = -1;
        StockUserInfo* stock = FindShownRow(shown, &code, &row);
        if (stock && stock->key.market != 0 && !stock->key.codeText().empty())
            FillRecordRow(record, size, row, stock, nullptr, kAnswerFlags);
        record += kRealTimeHeadSize + size;
    }
    // A price of more places or a longer name than the column was sized for widens it.
    columnWidths.WidenToTexts();
    InvalidateGrid();
}

bool CKtGridTable::HasLiveHostPage()
{
    // LocateHostPage walks the live ancestors, so the pointer it leaves is current.
    return LocateHostPage() && hostLink.page && hostLink.page->exists();
}

void CKtGridTable::OnRankTableAnswer(const CommEventRecord* event, const std::uint8_t* answer,
                                     const CommEventRecord*)
{
    const PAGEINFO* page = pageTable.Current();
    if (!page || !answer || !HasLiveHostPage()) return;
    const std::uint8_t* end = AnswerEnd(answer, event);
    if (!end) return;
    const int count = static_cast<std::int16_t>(GetAnswerU16(answer + kRequestCountAt));
    int row = m_nFixedRowCount;
    std::size_t position = static_cast<std::size_t>(std::max(page->first, 0));
    const std::uint8_t* record = answer + kRequestHeaderSize;
    for (int i = 0; i < count && row < m_nRowCount; ++i) {
        const int size = WholeRecordBody(record, end, 0, nullptr);
        if (size == 0) break;
        const CodeInfo code = CodeInfo::fromBytes(record);
        const std::uint8_t* next = record + kRealTimeHeadSize + size;
        StockUserInfo* stock = FindStockByCodeInfo(&code, false);
        if (!stock) {
            record = next;
            continue;
        }
        for (int col = 0; col < m_nColCount; ++col) {
            CGridCell* cell = GetCell(row, col);
            if (!cell) continue;
            FillCell(row, col, cell, stock, static_cast<int>(position), kFillMeasure, nullptr, nullptr);
            if (row == m_cellFocus.row) cell->state = kFocusRowCellState;
        }
        if (rowStocks.size() <= position) rowStocks.resize(position + 1, nullptr);
        rowStocks[position] = stock;
        ++position;
        FillRecordRow(record, size, row, stock, nullptr, kAnswerFlags);
        ++row;
        record = next;
    }
    columnWidths.WidenToTexts();
    InvalidateGrid();
    if (sorting.IsColumnStale()) {
        ArmSortRefresh();
    }
}

void CKtGridTable::OnPushUpdate(const std::uint8_t* answer, const std::uint8_t* records, int count,
                                const CommEventRecord* event)
{
    if (!records || count <= 0 || rowStocks.empty()) return;
    const std::uint8_t* end = AnswerEnd(answer, event);
    if (!end) return;
    const std::ptrdiff_t length = end - answer;
    int bodySize = 0;
    if (count >= 2 && (length - static_cast<std::ptrdiff_t>(kRequestHeaderSize)) % count == 0)
        bodySize = std::max<int>(0, static_cast<int>((length - kRequestHeaderSize) / count) -
                                        static_cast<int>(kRealTimeHeadSize));
    PushHighlight* highlight = GetPublicData() ? GetPublicData()->GetPushHighlight() : nullptr;
    const bool alternate = highlight && TestFlags(kGridAlternatePush);
    // Filling a row changes none of the rows shown: they are found once for all the records.
    const std::vector<ShownRow> shown = GetShownRows();
    const std::uint8_t* record = records;
    for (int i = 0; i < count; ++i) {
        const int size = WholeRecordBody(record, end, bodySize, nullptr);
        if (size == 0) break;
        const CodeInfo code = CodeInfo::fromBytes(record);
        int row = -1;
        if (StockUserInfo* stock = FindShownRow(shown, &code, &row))
            TakePushedRecord(record, size, row, stock, highlight, alternate);
        record += kRealTimeHeadSize + size;
    }
    if (columnWidths.WidenToTexts()) InvalidateGrid();
    ArmPushRedraw();
}

// ---- packet searches of the derived grids ----------------------------------------------

bool CKtGridTable::IsPacketForCurrentStock(const std::uint8_t* answer, std::size_t length, StockUserInfo* stock)
{
    if (!stock) stock = GetFocusRowData();
    if (!stock || !answer || length < kRequestHeaderSize) return false;
    const CodeInfo code = CodeInfo::fromBytes(answer + kRequestCodeAt);
    const StockUserInfo* found = FindStockInfo(&code);
    return found && IsSameCodeText(&found->key, &stock->key);
}

int CKtGridTable::FindRecordsInPacket(const std::uint8_t* answer, std::size_t length, const std::uint8_t** record,
                                      StockUserInfo* stock, std::vector<const std::uint8_t*>* list)
{
    if (!stock) stock = GetFocusRowData();
    if (!stock || (!record && !list) || !answer) return -1;
    return FindRealTimeItems(answer, static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF)), &stock->key, record,
                             list);
}

int CKtGridTable::FindCodeInPacket(const std::uint8_t* answer, std::size_t length, StockUserInfo* stock)
{
    if (!answer) return -1;
    if (!stock) stock = GetFocusRowData();
    if (!stock) return -1;
    return FindReplyItemOffset(answer, static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF)), &stock->key,
                               kReplyItemsOfQuotes);
}
