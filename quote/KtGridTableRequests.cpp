// The quote grid's requests: the quote list of the rows in view (split by server kind for mixed
// lists), the server ranking of the current page, the local sort, and sending them.
#include "quote/KtGridTable.h"

#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "data/comm/CommDataManager.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/StockUserInfo.h"
#include "host/WorkspaceFrames.h"
#include "data/comm/QuoteListRequest.h"
#include "controls/grid/TableColume.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

constexpr std::uint16_t kRowRequestFlags = 6;
constexpr std::uint16_t kRowRequestListFlag = 8;
constexpr std::uint8_t kRankServerKindBits = 4;  // server kind 1 in bits 2-7
constexpr std::uint16_t kRankListMarket = static_cast<std::uint16_t>(kListRankingMarket);
constexpr std::uint16_t kRankOtherListMarket = static_cast<std::uint16_t>(kOtherRankingMarket);
constexpr std::uint16_t kRankNamedMarket = 0x0400;
constexpr std::uint16_t kRankAsColumn = 10126;
constexpr std::uint16_t kRankSentAsColumn = 10059;
constexpr std::uint16_t kEpsColumn = 11195;
constexpr int kRankBodyAt = 20;
constexpr int kRankCodesAt = 36;
constexpr int kRankNameBytes = 32;
// The server kinds of a mixed list, in their order: stocks, futures, forex, Hong Kong, foreign.
constexpr int kSplitKinds[] = {1, 2, 4, 5, 6};
constexpr std::uint32_t kSendFlagsSorted = 2;

bool IsUserListMarket(std::uint16_t market)
{
    const std::uint16_t category = market & 0xF000;
    return category == 0x4000 || category == 0x5000 || category == 0x6000 || market == kRankListMarket ||
           market == kRankOtherListMarket;
}

bool IsLocalSortColumnId(std::uint16_t id)
{
    return id == quotecol::kName || id == quotecol::kCode ||
           (id >= quotecol::kFirstCapital && id <= quotecol::kLastCapital) ||
           (id >= quotecol::kFirstFinance && id <= quotecol::kLastFinance);
}

void PutRequestCode(std::uint8_t* at, const StockUserInfo* stock)
{
    if (stock) stock->key.toBytes(at);
}

// The money-flow groups the columns show, as flags of the quote request.
std::uint16_t RequestColumnFlags(const std::vector<qzTableColume*>& columns)
{
    std::uint16_t flags = 0;
    for (const qzTableColume* column : columns) {
        if (!column) continue;
        const std::uint16_t id = column->columnId;
        if (id >= 10204 && id <= 10215) flags |= 0x10;
        else if (id >= 10216 && id <= 10227) flags |= 0x20;
        else if (id >= 10228 && id <= 10236) flags |= 0x40;
    }
    return flags;
}

} // namespace

bool CKtGridTable::IsLocalSortColumn()
{
    const qzTableColume* column = sorting.column >= 0 ? GetColumn(sorting.column) : nullptr;
    return column && IsLocalSortColumnId(column->columnId);
}

std::unique_ptr<std::uint8_t[]> CKtGridTable::BuildRequest(std::uint16_t* length, std::uint8_t serial, int mode,
                                                           std::vector<StockUserInfo*>* outStocks,
                                                           std::vector<std::vector<std::uint8_t>>* packets,
                                                           std::vector<std::uint16_t>* lengths)
{
    if (length) *length = 0;
    rowsAsked = true;
    // The information request comes with the local store (not built here yet).
    const qzTableColume* column = sorting.column >= 0 ? GetColumn(sorting.column) : nullptr;
    if (!column) return BuildQuoteListFromRows(length, serial, outStocks, packets, lengths);
    PAGEINFO* page = pageTable.Current();
    if (!page) {
        sorting.column = -1;
        InvalidateGrid();
        return nullptr;
    }
    if (!IsLocalSortColumn()) return BuildRankRequest(length, serial, column, outStocks);
    if (mode != -2) {
        const int first = std::max(page->first, m_nFixedRowCount);
        const int last = std::min<int>(page->last, static_cast<int>(rowStocks.size()) - 1);
        if (first <= last) {
            // The sorter takes a list that starts with the fixed rows' placeholders.
            std::vector<StockUserInfo*> part(m_nFixedRowCount, nullptr);
            part.insert(part.end(), rowStocks.begin() + first, rowStocks.begin() + last + 1);
            sorting.keys.grid = this;
            sorting.keys.Sort(&part, column->columnId, sorting.ascending);
            const std::size_t fixed = static_cast<std::size_t>(m_nFixedRowCount);
            if (part.size() == fixed + static_cast<std::size_t>(last - first + 1))
                std::copy(part.begin() + fixed, part.end(), rowStocks.begin() + first);
        }
        SetDataRange(page);
    }
    if (skipNextServerSort) {
        skipNextServerSort = 0;
        return nullptr;
    }
    const std::int16_t sortCol = sorting.column;
    sorting.column = -1;
    std::unique_ptr<std::uint8_t[]> request = BuildRequest(length, serial, mode, outStocks, packets, lengths);
    sorting.column = sortCol;
    return request;
}

std::unique_ptr<std::uint8_t[]> CKtGridTable::BuildRankRequest(std::uint16_t* length, std::uint8_t serial,
                                                               const qzTableColume* column,
                                                               std::vector<StockUserInfo*>* outStocks)
{
    std::int32_t n = 0;
    std::int16_t marketWord = 0;
    if (!GetSortRequest(&requestInfo, static_cast<std::int16_t>(column->columnId), &n, &marketWord)) {
        sorting.column = -1;
        InvalidateGrid();
        return nullptr;
    }
    const std::uint16_t market = static_cast<std::uint16_t>(marketWord);
    const bool userList = IsUserListMarket(market);
    const PAGEINFO* firstPage = pageTable.At(0);
    // A block's own list is its row list until the list of the request is kept apart.
    const std::vector<StockUserInfo*>& list = requestStocks.empty() ? rowStocks : requestStocks;
    if (userList && firstPage) n = static_cast<int>(list.size()) - m_nFixedRowCount;
    n = std::max(0, n);
    const PAGEINFO* page = pageTable.Current();
    const PAGEINFO* span = firstPage ? firstPage : page;
    const std::uint16_t id = column->columnId == kRankAsColumn ? kRankSentAsColumn : column->columnId;
    const bool values = (id == quotecol::kTurnover || id == quotecol::kPeRatio) && !outStocks;
    const int codes = userList ? n : 0;
    int units = userList ? n + 3 : market == kRankNamedMarket ? (36 * n + 24 + 7) / 8 : 3;
    int valuesAt = kRankCodesAt + 8 * codes;
    if (market == kRankNamedMarket) valuesAt = kRankCodesAt + 4 + kRankNameBytes;
    if (values) units += (4 * n + 4 + 7) / 8;
    std::size_t size = kRequestHeaderSize + 8 * static_cast<std::size_t>(units);
    // The name of a named list needs its 36 bytes whatever the unit count says.
    size = std::max<std::size_t>(size, static_cast<std::size_t>(valuesAt) + (values ? 4 * n : 0));
    if (size > 0xFFFF) return nullptr;
    auto request = std::make_unique<std::uint8_t[]>(size);
    std::memset(request.get(), 0, size);
    std::uint8_t* r = request.get();
    PutRequestU16(r + kRequestTypeAt, kRequestRanking);
    r[kRequestSerialAt] = serial;
    PutRequestU16(r + kRequestCountAt, static_cast<std::uint16_t>(units));
    PutRequestU16(r + kRankBodyAt, userList ? kRankListMarket : market);
    const int firstData = page ? page->first - m_nFixedRowCount : 0;
    PutRequestU16(r + 22, static_cast<std::uint16_t>(std::max(0, firstData)));
    PutRequestU16(r + 24, static_cast<std::uint16_t>(span ? span->last - span->first + 1 : 0));
    r[26] = sorting.ascending ? 0 : 1;
    PutRequestU32(r + 28, id);
    PutRequestU16(r + 32, static_cast<std::uint16_t>(n));
    if (userList) {
        for (int i = 0; i < n; ++i) {
            const std::size_t at = static_cast<std::size_t>(m_nFixedRowCount + i);
            if (at < list.size()) PutRequestCode(r + kRankCodesAt + 8 * i, list[at]);
        }
        if (n > 0) r[kRequestKindAt] = static_cast<std::uint8_t>((r[kRequestKindAt] & 3) | kRankServerKindBits);
    } else if (market == kRankNamedMarket) {
        const std::string name = requestInfo.GetName();
        formula::FormulaParamInfo named;
        named.SetName(name);
        std::memcpy(r + kRankCodesAt + 4, named.name, kRankNameBytes);
        r[kRequestKindAt] = static_cast<std::uint8_t>((r[kRequestKindAt] & 3) | kRankServerKindBits);
    }
    if (values) {
        for (int i = 0; i < n; ++i) {
            const std::size_t at = static_cast<std::size_t>((page ? page->first : m_nFixedRowCount) + i);
            const StockUserInfo* stock = at < rowStocks.size() ? rowStocks[at] : nullptr;
            const HisFinanceData* finance = stock ? FindFinanceData(&stock->key) : nullptr;
            double v = 0.0;
            if (finance)
                v = id == quotecol::kTurnover ? GetFinanceFieldValueEx(finance, &stock->key)
                                              : GetFinanceFieldValue(finance, kEpsColumn) * 1000.0;
            if (v == kInvalidFinanceValue) v = 0.0;
            const float f = static_cast<float>(v);
            std::uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            PutRequestU32(r + valuesAt + 4 * i, bits);
        }
    }
    PutRequestU16(r + kRequestFlagsAt, static_cast<std::uint16_t>(kRowRequestFlags | RequestColumnFlags(columns)));
    PutRequestU32(r + kRequestOwnerAt, GetOwnerWord());
    if (outStocks) CollectStocks(outStocks, 2);
    if (length) *length = static_cast<std::uint16_t>(size);
    rankingWait.Asked(serial);
    AwaitRanking();
    return request;
}

std::unique_ptr<std::uint8_t[]> CKtGridTable::BuildQuoteListFromRows(
    std::uint16_t* length, std::uint8_t serial, std::vector<StockUserInfo*>* outStocks,
    std::vector<std::vector<std::uint8_t>>* packets, std::vector<std::uint16_t>* lengths)
{
    if (rowStocks.empty()) return nullptr;
    const int top = geometry.GetTopleftNonFixedCell().row;
    const int first = std::max(0, top - 1);
    const GridCellRange range = GetVisibleNonFixedCellRange();
    int count = range.maxRow - top + 1;
    // The last row taken (first + count) must be a row of the grid.
    count = std::min(count, m_nRowCount - 1 - first);
    if (count < 1) return nullptr;
    if (displayOptions.HasColumnSets()) count = std::min(count * displayOptions.columnSets, m_nRowCount - 1 - first);
    std::vector<StockUserInfo*> window;
    window.reserve(static_cast<std::size_t>(count) + 1);
    for (int row = first; row <= first + count; ++row) window.push_back(GetRowCodeItem(row));
    const std::uint16_t columnFlags = RequestColumnFlags(columns);
    const std::uint16_t mainFlags = static_cast<std::uint16_t>(kRowRequestFlags | columnFlags | kRowRequestListFlag);

    if (RequestSourceClass(requestInfo) == kSourceCodeList) {
        std::vector<std::vector<std::uint8_t>> built;
        for (int kind : kSplitKinds) {
            std::vector<StockUserInfo*> taken;
            for (StockUserInfo* stock : window)
                if (stock && GetMarketKindIndex(&stock->key) == kind) taken.push_back(stock);
            if (taken.empty()) continue;
            const std::size_t k = taken.size();
            std::vector<std::uint8_t> request(8 * k + 36, 0);
            PutRequestU16(request.data() + kRequestTypeAt, kRequestGridQuoteList);
            request[kRequestSerialAt] = serial;
            PutRequestU16(request.data() + kRequestCountAt, static_cast<std::uint16_t>(k + 1));
            taken[0]->key.toBytes(request.data() + kRequestCodeAt);
            for (std::size_t i = 0; i < k; ++i) taken[i]->key.toBytes(request.data() + kRequestCodesAt + 8 * i);
            PutRequestU32(request.data() + kRequestOwnerAt, GetOwnerWord());
            if (outStocks) outStocks->insert(outStocks->end(), taken.begin(), taken.end());
            built.push_back(std::move(request));
        }
        if (built.empty()) return nullptr;
        std::vector<std::uint8_t> last = std::move(built.back());
        built.pop_back();
        if (packets && lengths)
            for (std::vector<std::uint8_t>& request : built) {
                lengths->push_back(static_cast<std::uint16_t>(request.size()));
                packets->push_back(std::move(request));
            }
        PutRequestU16(last.data() + kRequestFlagsAt, mainFlags);
        auto out = std::make_unique<std::uint8_t[]>(last.size());
        std::memcpy(out.get(), last.data(), last.size());
        if (length) *length = static_cast<std::uint16_t>(last.size());
        return out;
    }

    const std::size_t entries = window.size();
    const std::size_t size = kRequestHeaderSize + 8 * (entries + 1);
    if (size > 0xFFFF) return nullptr;
    auto request = std::make_unique<std::uint8_t[]>(size);
    std::memset(request.get(), 0, size);
    std::uint8_t* r = request.get();
    PutRequestU16(r + kRequestTypeAt, kRequestGridQuoteList);
    r[kRequestSerialAt] = serial;
    PutRequestU16(r + kRequestCountAt, static_cast<std::uint16_t>(entries));
    bool headerCode = false;
    for (std::size_t i = 0; i < entries; ++i) {
        StockUserInfo* stock = window[i];
        if (!stock) continue;
        stock->key.toBytes(r + kRequestCodesAt + 8 * i);
        if (!headerCode) {
            stock->key.toBytes(r + kRequestCodeAt);
            headerCode = true;
        }
        if (outStocks) outStocks->push_back(stock);
    }
    PutRequestU16(r + kRequestFlagsAt, mainFlags);
    PutRequestU32(r + kRequestOwnerAt, GetOwnerWord());
    if (length) *length = static_cast<std::uint16_t>(size);
    return request;
}

// ---- sending ---------------------------------------------------------------------------

bool CKtGridTable::SendGridRequests(std::uint8_t serial, std::vector<std::vector<std::uint8_t>>& packets,
                                    std::vector<std::uint16_t>& lengths, std::uint32_t flags)
{
    if (!WorkspaceHasFrame()) return false;
    // The page's codes stand for the frame's list: pushes follow what this grid asks for.
    std::vector<StockUserInfo*> stocks;
    CollectStocks(&stocks, 2);
    std::vector<CodeInfo> codes;
    for (const StockUserInfo* stock : stocks)
        if (stock) codes.push_back(stock->key);
    SendBatchedRequests(serial, packets, lengths, codes, flags);
    return true;
}

void CKtGridTable::RequestRowData()
{
    // The current serial while a frame refresh's follow-up asks, else a new one.
    const std::uint8_t serial = NextRequestSerial(inRefreshSerial ? 0 : 1);
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint16_t> lengths;
    std::uint16_t length = 0;
    std::unique_ptr<std::uint8_t[]> request = BuildRequest(&length, serial, 0, nullptr, &packets, &lengths);
    if (!request || length == 0) return;
    packets.insert(packets.begin(), std::vector<std::uint8_t>(request.get(), request.get() + length));
    lengths.insert(lengths.begin(), length);
    SendGridRequests(serial, packets, lengths, RowRequestFlags());
}

std::uint32_t CKtGridTable::RowRequestFlags()
{
    return sorting.column >= 0 && GetColumn(sorting.column) ? kSendFlagsSorted : kRowsAlsoFromStore;
}

void CKtGridTable::SendRequest(int, int, int fallback)
{
    // The current serial while a frame refresh's follow-up asks, else a new one.
    const std::uint8_t serial = NextRequestSerial(inRefreshSerial ? 0 : 1);
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint16_t> lengths;
    std::uint16_t length = 0;
    std::unique_ptr<std::uint8_t[]> request = BuildRequest(&length, serial, -1, nullptr, &packets, &lengths);
    if (request && length > 0) {
        packets.emplace_back(request.get(), request.get() + length);
        lengths.push_back(length);
        SendGridRequests(serial, packets, lengths, kSendFlagsSorted);
        return;
    }
    if (fallback) RequestRowData();
}

void CKtGridTable::OnFixedRowClick(const CCellID& cell, int direction)
{
    const bool sorts = IsValid(cell) && TestFlags(kGridListMode) && TestFlags(kGridHeaderSort);
    CKtGridCtrl::OnFixedRowClick(cell, direction);
    // The grid control sorts the shown texts only; the rows' order and values come from here.
    if (sorts && cell.row < m_nFixedRowCount) SendRequest(sorting.column, -1, 1);
}

// ---- instrument lists ------------------------------------------------------------------

int CKtGridTable::CollectRequestStocks(std::vector<StockUserInfo*>* out)
{
    if (!out) return 0;
    const qzTableColume* column = sorting.column >= 0 ? GetColumn(sorting.column) : nullptr;
    if (!column || sorting.keys.columnId == column->columnId || serverOrderApplied) {
        // The header row's placeholder and rows not yet fetched are no instruments: a chart
        // paging through the list or a multi-stock pane would stop on them.
        std::copy_if(rowStocks.begin(), rowStocks.end(), std::back_inserter(*out),
                     [](const StockUserInfo* stock) { return stock != nullptr; });
    } else {
        for (int row = m_nFixedRowCount; row < m_nRowCount; ++row)
            if (StockUserInfo* stock = GetRowCodeItem(row)) out->push_back(stock);
    }
    return static_cast<int>(out->size());
}
