// The quote grid's server sort: ranking parameters, sortable columns, clearing a sort, the
// delayed re-request of a stale ranking.
#include "quote/KtGridTable.h"

#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/DateHelpers.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "data/comm/QuoteListRequest.h"
#include "controls/grid/TableColume.h"

#include <cstring>
#include <cstdio>

namespace {

constexpr std::uint32_t kSortRefreshFlags = 0x1802;

} // namespace

bool CKtGridTable::GetSortRequest(RequestInfo* record, std::int16_t columnId, std::int32_t* count,
                                  std::int16_t* market)
{
    if (!record) return false;
    std::int32_t n = 0;
    std::int16_t m = -1;
    if (count) *count = n;
    if (market) *market = m;
    const int listed = static_cast<int>(rowStocks.size()) - m_nFixedRowCount;
    switch (RequestSourceClass(*record)) {
    case kSourceMarket:
    case kSourceNamedList:
        n = (columnId == static_cast<std::int16_t>(quotecol::kTurnover) ||
             columnId == static_cast<std::int16_t>(quotecol::kPeRatio))
                ? listed
                : 0;
        m = static_cast<std::int16_t>(record->market);
        break;
    case kSourceBlock:
        // From now on the grid sends the list's codes itself.
        SetRequestClassBits(*record, (RequestClassBits(*record) & ~kSourceBlock) | kSourceCodeList);
        n = listed;
        m = kListRankingMarket;
        break;
    case kSourceCodeList:
        n = static_cast<int>(requestStocks.size()) - m_nFixedRowCount;
        m = kListRankingMarket;
        break;
    default:
        return false;
    }
    if (count) *count = n;
    if (market) *market = m;
    return m != -1;
}

bool CKtGridTable::IsColumnSortable(int row, int col)
{
    if (qzTableColume* record = GetColumn(col)) {
        std::int32_t count = 0;
        std::int16_t market = -1;
        if (GetSortRequest(&requestInfo, static_cast<std::int16_t>(record->columnId), &count, &market)) {
            const int category = MarketCategoryOf(static_cast<std::uint16_t>(market));
            const bool knownCategory = category == 0x1000 || category == 0x2000 || category == 0x4000 ||
                                       category == 0x8000 || category == 0x5000;
            if (!knownCategory && MarketCategoryOf(requestInfo.market) != 0x6000 && market != kListRankingMarket &&
                market != kOtherRankingMarket)
                return false;
        }
    }
    return CKtGridCtrl::IsColumnSortable(row, col);
}

bool CKtGridTable::ClearSortColumn()
{
    if (sorting.column == -1) return false;
    sorting.column = -1;
    sorting.keys.Clear();
    if (sortFieldId != -1) {
        sortFieldId = -1;
        LoadColumns(fieldLayoutName);
        columnChars.SizeAt(m_nFixedColCount);
    }
    // The source is reopened through the force flag: grids that keep the record see it unchanged.
    RequestInfo copy = requestInfo;
    OpenRequest(&copy, 0, true);
    sorting.ascending = true;
    sorting.column = static_cast<std::int16_t>(LookupColumnIndex(quotecol::kCode));
    SendRequest(sorting.column, -1, 1);
    sorting.column = -1;
    return true;
}

void CKtGridTable::SendSortRefreshRequest()
{
    const std::uint8_t serial = NextRequestSerial(1);
    std::uint16_t length = 0;
    std::unique_ptr<std::uint8_t[]> request = BuildRequest(&length, serial, 0);
    if (!request || length == 0) return;
    std::vector<KtRequestBuffer> buffers;
    buffers.emplace_back(request.get(), request.get() + length);
    std::vector<std::uint16_t> lengths{length};
    SendBatchedRequests(serial, buffers, lengths, {}, kSortRefreshFlags);
}

void CKtGridTable::SetRequestInfo(const RequestInfo* record)
{
    if (!record) return;
    const bool other = std::memcmp(record, &requestInfo, sizeof(RequestInfo)) != 0;
    requestInfo = *record;
    // A ranking asked for before belongs to the former rows.
    rankingWait.Forget(other);
}
