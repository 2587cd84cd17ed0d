// The detail table base: the current stock, page filling, the local header sort, the column
// set rule and Escape.
#include "quote/detail/GridTableDetailBase.h"

#include "chart/objects/KtRequest.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "controls/ControlHost.h"
#include "controls/grid/TableColume.h"
#include "data/comm/RequestHeader.h"
#include "host/PaneHost.h"
#include "host/WorkspacePages.h"
#include "platform/frame/MdiFrame.h"
#include "platform/paint/Cursor.h"
#include "quote/AnswerWalk.h"
#include "quote/GridHost.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/RealTimeRecord.h"
#include "data/store/PacketBytes.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cstring>

namespace {
// The display style flag that keeps several column sets in split-view and history frames.
constexpr std::int32_t kStyleWideDetail = 0x84;
} // namespace

CGridTableDetailBase::CGridTableDetailBase(CTableBaseWndDetail* host) : m_pDetailHost(host)
{
    // Detail tables page their list and link the selection to the child frame.
    pageTable.paged = true;
}

CGridTableDetailBase::~CGridTableDetailBase() = default;

void CGridTableDetailBase::SetRequestInfo(const RequestInfo* record)
{
    CKtGridTable::SetRequestInfo(record);
    // One table shows one instrument: the first known code stays.
    if (m_pCurrentStock || !record) return;
    const CodeInfo key(record->market, std::string_view(record->code, CodeInfo::kCodeLength));
    const StockUserInfo* found = FindStockByCodeInfo(&key, false);
    if (!found) return;
    auto copy = std::make_unique<StockUserInfo>();
    copy->CopyFrom(found);
    m_pCurrentStock = std::move(copy);
}

void CGridTableDetailBase::SetStocksFromArray(const std::vector<StockUserInfo*>& list, int count)
{
    CKtGridTable::SetStocksFromArray(list, count);
    // A located row would open the page of that item (or, past the pages, move the focus off
    // every row) where the list's end is shown.
    pageTable.locateRow = -1;
}

void CGridTableDetailBase::SetStocks(StockUserInfo* records, int count)
{
    CKtGridTable::SetStocks(records, count);
    pageTable.locateRow = -1;
}

std::uint16_t CGridTableDetailBase::CurrentCategory() const
{
    return m_pCurrentStock ? MarketCategoryOf(m_pCurrentStock->key.market) : 0;
}

bool CGridTableDetailBase::GetFillContext(FillContext& context)
{
    if (!m_pCurrentStock) return false;
    std::int32_t unit = 0;
    std::int16_t decimals = 0;
    if (!GetQuotePriceFormat(&m_pCurrentStock->key, &unit, &decimals) || unit <= 0) {
        unit = 1;
        decimals = 0;
    }
    context.priceUnit = unit;
    context.decimals = decimals;
    context.preClose = m_pCurrentStock->preClose;
    return true;
}

void CGridTableDetailBase::SetDataRange(PAGEINFO* page)
{
    if (!page || !m_pCurrentStock) return;
    if (!SetRowCountChecked(page->last - page->first + 1 + m_nFixedRowCount)) return;
    if (m_cellFocus.row == -1) SetFocusCell(m_nFixedRowCount, m_nFixedColCount);
    FillContext context;
    GetFillContext(context);
    const int limit = std::max<int>(1, displayOptions.columnSets) * pageTable.pageRows;
    // Before the pages are laid out the page's own range bounds the loop.
    for (int row = m_nFixedRowCount, item = page->first;
         (limit <= 0 || row <= limit) && item <= page->last && row < m_nRowCount; ++row, ++item) {
        for (int col = 0; col < m_nColCount; ++col) {
            CGridCell* cell = GetCell(row, col);
            if (!cell) continue;
            cell->Reset();
            if (row == m_cellFocus.row) {
                cell->state = kFocusRowCellState;
                RedrawCell(row, col);
            }
        }
        FillDetailRow(row, item, context);
    }
    // A date or an amount wider than its column widens it; sets side by side that no longer fit
    // the window whole are laid out again, fewer of them.
    if (columnWidths.WidenToTexts() && pageTable.FitColumnSets(pageTable.Count(pageTable.dataRows, nullptr))) {
        pageTable.Layout(pageTable.dataRows, pageTable.TopDataRow(), 0);
        if (PAGEINFO* current = pageTable.Current()) SetDataRange(current);
        return;
    }
    InvalidateGrid();
}

int CGridTableDetailBase::SortColumnId()
{
    const qzTableColume* column = sorting.column >= 0 ? GetColumn(sorting.column) : nullptr;
    return column ? column->columnId : -1;
}

void CGridTableDetailBase::OnFixedRowClick(const CCellID& cell, int direction)
{
    const qzTableColume* column = GetColumn(cell.col);
    if (!column || column->columnId == detailcol::kShare) return;
    const plat::Cursor before = plat::getCursor();
    plat::setCursor(plat::Cursor::standard(plat::IDC_WAIT));
    if (direction == -1) {
        if (cell.col == sorting.column) {
            sorting.ascending = !sorting.ascending;
        } else {
            sorting.column = static_cast<std::int16_t>(cell.col);
            sorting.ascending = true;
        }
    } else {
        sorting.ascending = direction != 0;
    }
    InvalidateGrid();
    RefreshRows(SortColumnId());
    plat::setCursor(before);
}

void CGridTableDetailBase::RefreshRows(int) { SetDataRange(pageTable.Current()); }

bool CGridTableDetailBase::ClearSortColumn()
{
    // The first Escape only clears the sort mark; the list order returns with the next answer.
    if (CKtGridCtrl::ClearSortColumn()) return true;
    if (plat::MdiFrame* main = HostMainFrame()) main->mdiNext(false);
    if (PaneHost* view = GetWorkspacePages().ActiveView()) {
        view->RequestPageData();
        view->RecalcPageLayout(plat::Rect{}, -1);
    }
    return true;
}

int CGridTableDetailBase::OnCreate()
{
    if (CKtGridTable::OnCreate() < 0) return -1;
    const int n = m_nColumnSetCount;
    GridHost* host = GetGridHost();
    const GridFrameTraits frame = host ? host->FrameTraits(host->FrameOf(ancestors.Page())) : GridFrameTraits{};
    int sets = n;
    if (n <= 1 || !frame.childFrame) {
        sets = 1;
    } else if (frame.splitView || frame.history) {
        const CPublicData* data = GetPublicData();
        if (!frame.wideDetail && !(data && data->TestStyleFlag(kStyleWideDetail))) sets = 1;
    }
    displayOptions.SetColumnSets(sets);
    return 0;
}

bool CGridTableDetailBase::AppendDetailRow(int listSize)
{
    if (pageTable.AddRows(1)) return true;
    const int row = AddRowAt("", -1);
    FillContext context;
    if (row >= 0 && GetFillContext(context)) FillDetailRow(row, listSize, context);
    return false;
}

std::unique_ptr<std::uint8_t[]> CGridTableDetailBase::BuildStockRequest(std::uint16_t type, std::uint8_t serial,
                                                                       std::uint16_t* length,
                                                                       std::vector<StockUserInfo*>* outStocks,
                                                                       std::uint16_t size)
{
    if (length) *length = 0;
    if (!m_pCurrentStock) return nullptr;
    static_assert(kStockRequestSize == RequestPacket::kSize + CodeInfo::kImageSize);
    size = std::max(size, kStockRequestSize);
    auto bytes = std::make_unique<std::uint8_t[]>(size);
    std::fill_n(bytes.get(), size, std::uint8_t(0));
    RequestPacket packet(bytes.get(), size);
    packet.Reset();
    packet.Put<std::uint16_t>(RequestPacket::kTypeAt, type);
    bytes[RequestPacket::kSerialAt] = serial;
    packet.Put<std::uint32_t>(RequestPacket::kOwnerAt, GetOwnerWord());
    m_pCurrentStock->key.toBytes(bytes.get() + RequestPacket::kCodeAt);
    packet.Put<std::uint16_t>(RequestPacket::kCountAt, 1);
    m_pCurrentStock->key.toBytes(bytes.get() + RequestPacket::kSize);
    if (outStocks) outStocks->push_back(m_pCurrentStock.get());
    if (length) *length = size;
    return bytes;
}

void CGridTableDetailBase::AppendTickPushSubscription(const std::uint8_t* request,
                                                      std::vector<std::vector<std::uint8_t>>* packets,
                                                      std::vector<std::uint16_t>* lengths)
{
    if (!request || !packets || !lengths || CurrentCategory() != kCategoryHongKong) return;
    std::vector<std::uint8_t> push(request, request + kStockRequestSize);
    pkt::Put<std::uint16_t>(push.data(), RequestPacket::kTypeAt, kReplyInitPush);
    packets->push_back(std::move(push));
    lengths->push_back(kStockRequestSize);
}

bool CGridTableDetailBase::MakeItemFromRealTime(const std::uint8_t* record, int bodySize, std::uint8_t* item) const
{
    using namespace detailwire;
    if (!record || !item || !m_pCurrentStock || bodySize < int(kStockLotAt + 2)) return false;
    const std::uint8_t* body = record + kRealTimeHeadSize;
    std::fill_n(item, kSnapshotSize, std::uint8_t(0));
    pkt::Put<std::int16_t>(item, kSnapshotMinuteAt, pkt::I16(record, kRecordMinuteAt));
    pkt::Put<std::uint16_t>(item, kSnapshotLotAt, pkt::U16(body, kStockLotAt));
    pkt::Put<std::uint32_t>(item, kSnapshotVolumeAt, pkt::Get<std::uint32_t>(body, kBodyTotalVolume));
    pkt::Put<std::int32_t>(item, kSnapshotLastAt, pkt::I32(body, kBodyLast));
    pkt::Put<std::int32_t>(item, kSnapshotReferenceAt, m_pCurrentStock->preClose);
    static_assert(kSnapshotAsksAt - kSnapshotBidsAt == kStockAsksAt - kStockBidsAt);
    std::memcpy(item + kSnapshotBidsAt, body + kStockBidsAt, kSnapshotSize - kSnapshotBidsAt);
    return true;
}

const std::uint8_t* CGridTableDetailBase::FindPushedRecord(const std::uint8_t* answer, std::size_t length,
                                                           int* bodySize)
{
    *bodySize = 0;
    const std::uint8_t* record = nullptr;
    if (!m_pCurrentStock || FindRecordsInPacket(answer, length, &record, nullptr, nullptr) < 0 || !record)
        return nullptr;
    *bodySize = WholeRecordBody(record, answer + length, 0, &m_pCurrentStock->key);
    return *bodySize > 0 ? record : nullptr;
}
