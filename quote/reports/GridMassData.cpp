#include "host/PageAccess.h"
#include "quote/reports/GridMassData.h"

#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/AppServices.h"
#include "host/KeyBindings.h"
#include "host/CommandIds.h"
#include "common/ValueFormat.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketClass.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/SubMarket.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "controls/ControlHost.h"
#include "host/TopWindows.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePages.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "quote/AnswerWalk.h"
#include "quote/GridHost.h"
#include "data/comm/QuoteListRequest.h"
#include "quote/TradingMinutes.h"
#include "quote/resources/QuoteResources.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kMassHelpId = "[商品-右小图单]";
constexpr std::uint32_t kMassGridFlag = 0x80000;
constexpr std::uint32_t kMassDisplayMode = 0x80001;
constexpr std::uint32_t kMassRowsFlags = 0x1100000;
constexpr std::uint32_t kMassEmptyFlags = 0x100000;
constexpr std::uint32_t kMassSendFlags = 2;
constexpr int kMassTimeColumn = 11000;
constexpr int kMassTradesColumn = 11006;
constexpr std::int32_t kMassMaxTrades = 999998;
constexpr std::uint16_t kHandUnitFreeClass = 0x4000;
constexpr int kMassRequestBodyUnits = 18;

std::string LongText(std::int32_t value, std::int32_t reference, std::int32_t divisor, std::int16_t decimals)
{
    std::string out;
    FormatLongValue(value, reference, divisor, decimals, out, 0);
    return out;
}

} // namespace

void MassOrderClass::ToBytes(std::uint8_t* out) const
{
    PutRequestU16(out + kBeginAt, std::uint16_t(begin));
    PutRequestU16(out + kEndAt, std::uint16_t(end));
    std::memcpy(out + kStateAt, state.data(), state.size());
    PutRequestU32(out + kBuiltAt, std::uint32_t(built));
    PutRequestU16(out + kMarketAt, market);
}

std::uint16_t MassRequestMarket(std::uint16_t market)
{
    const int sub = GetSubMarket(market);
    if (sub == 0 || sub == 3 || sub == 4) return std::uint16_t(std::uint16_t(MarketClassOf(market)) | 1);
    return market;
}

CGridMassData::CGridMassData() : m_nTimerHandle(timerIds.Add())
{
    SetHelpID(kMassHelpId);
    SetFlags(kMassGridFlag, false);
    LoadLevels();
}

CGridMassData::~CGridMassData()
{
    RemoveTopWindow(this);
    destroy();
    // The row map is keyed by the copies: it goes before them.
    ClearResults(true, -1);
    m_copies.clear();
}

void CGridMassData::LoadLevels()
{
    const AppServices* app = GetAppServices();
    if (!app) return;
    m_orderClass.begin =
        static_cast<std::int16_t>(app->GetProfileInt(kMassLevelSection, kMassLevelBeginKey, kMassLevelBeginDefault));
    m_orderClass.end =
        static_cast<std::int16_t>(app->GetProfileInt(kMassLevelSection, kMassLevelEndKey, kMassLevelEndDefault));
}

bool CGridMassData::SaveLevels() const
{
    AppServices* app = GetAppServices();
    if (!app) return false;
    const bool begin = app->WriteProfileInt(kMassLevelSection, kMassLevelBeginKey, m_orderClass.begin);
    const bool end = app->WriteProfileInt(kMassLevelSection, kMassLevelEndKey, m_orderClass.end);
    return begin && end;
}

std::uint32_t CGridMassData::GetDisplayMode() { return kMassDisplayMode; }

int CGridMassData::OnCreate()
{
    if (CGridReportAnalysisBase::OnCreate() < 0) return -1;
    m_nTimerId = setTimer(m_nTimerHandle, kMassRefreshMs) ? m_nTimerHandle : 0;
    // The answers and pushes reach the grid as one of the top windows; only a made window can
    // join them.
    AddTopWindow(this, [this](const CommEventRecord& record) { OnCommData2(0, &record); });
    return 0;
}

void CGridMassData::onDestroy()
{
    if (m_nTimerId) {
        killTimer(m_nTimerId);
        m_nTimerId = 0;
    }
    CGridReportAnalysisBase::onDestroy();
}

void CGridMassData::OnTimer(std::uint32_t id)
{
    if (id == 0 || id != m_nTimerId) {
        CGridReportAnalysisBase::OnTimer(id);
        return;
    }
    killTimer(id);
    m_nTimerId = 0;
    if (!isVisible()) return;
    plat::Window* frame = ancestors.Page();
    plat::MdiFrame* main = HostMainFrame();
    if (!frame || (main && static_cast<plat::Window*>(main->activeChild()) == frame)) RequestRowData(-1, -1, 1, 0);
}

void CGridMassData::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    for (std::uint16_t id : {std::uint16_t(kMassTimeColumn), quotecol::kName, quotecol::kPrice, std::uint16_t(10052),
                             std::uint16_t(kMassTradesColumn)})
        AddColumn(id);
    CKtGridTable::LoadColumns(layoutName);
}

// ---- requests -------------------------------------------------------------------------

void CGridMassData::RequestRowData(int, int, int force, int)
{
    StockUserInfo* stock = GetWorkspacePages().CurrentInstrument();
    if (!stock) return;
    const std::uint8_t serial = NextRequestSerial(1);
    std::int16_t length = 0;
    std::unique_ptr<std::uint8_t[]> packet = BuildRequest(stock, serial, &length, force != 0);
    if (!packet || length <= 0) return;
    std::vector<std::vector<std::uint8_t>> packets{std::vector<std::uint8_t>(packet.get(), packet.get() + length)};
    std::vector<std::uint16_t> lengths{std::uint16_t(length)};
    SendGridRequests(serial, packets, lengths, kMassSendFlags);
}

bool CGridMassData::SendGridRequests(std::uint8_t serial, std::vector<std::vector<std::uint8_t>>& packets,
                                     std::vector<std::uint16_t>& lengths, std::uint32_t flags)
{
    if (!WorkspaceHasFrame()) return false;
    std::vector<StockUserInfo*> stocks;
    GetWorkspaceFrames().PageCodes(stocks);
    std::vector<CodeInfo> codes;
    for (const StockUserInfo* stock : stocks)
        if (stock) codes.push_back(stock->key);
    SendBatchedRequests(serial, packets, lengths, codes, flags);
    return true;
}

std::unique_ptr<std::uint8_t[]> CGridMassData::BuildRequest(const StockUserInfo* stock, std::uint8_t serial,
                                                            std::int16_t* length, bool force)
{
    if (length) *length = 0;
    if (m_orderClass.begin == 0 || !stock) return nullptr;
    if (!force && stock->key.market == m_orderClass.market) return nullptr;
    ClearResults(true, -1);
    ClearStockCopies(-1);
    GridTableInfo empty;
    empty.flags = kMassEmptyFlags;
    empty.rows = 0;
    SetupTable(&empty);
    m_orderClass.built = 1;
    m_orderClass.market = stock->key.market;
    m_orderClass.state.fill(0);

    auto packet = std::make_unique<std::uint8_t[]>(kMassRequestSize);
    std::uint8_t* p = packet.get();
    std::memset(p, 0, kMassRequestSize);
    PutRequestU16(p + kRequestTypeAt, kRequestMassData);
    p[kRequestSerialAt] = serial;
    requestOwner.StampRequest(p, kMassRequestSize);
    stock->key.toBytes(p + kRequestCodeAt);
    PutRequestU16(p + kRequestCountAt, kMassRequestBodyUnits);
    MassOrderClass body = m_orderClass;
    body.market = MassRequestMarket(stock->key.market);
    body.ToBytes(p + kRequestHeaderSize);
    if (length) *length = kMassRequestSize;
    return packet;
}

// ---- answers and pushes ---------------------------------------------------------------

namespace {

bool IsMassPush(const std::uint8_t* answer, std::size_t length)
{
    return answer && length >= std::size_t(kMassPushRecordsAt) && GetAnswerU16(answer) == kPushMassData &&
           GetAnswerI32(answer + kMassPushMarkAt) == kPushMassData;
}

} // namespace

bool CGridMassData::TakesAnswer(const CommEventRecord* event)
{
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(event, &length);
    return IsMassPush(answer, length) || CGridReportAnalysisBase::TakesAnswer(event);
}

void CGridMassData::OnAnswerPacket(const CommEventRecord* event)
{
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(event, &length);
    // A big-order push counts its records in 16 bits: the quote push's 32-bit count doesn't fit it.
    if (IsMassPush(answer, length)) {
        const std::int16_t count = std::int16_t(GetAnswerU16(answer + kMassPushCountAt));
        if (count > 0) OnPushUpdate(answer, answer + kMassPushRecordsAt, count, event);
        return;
    }
    CGridReportAnalysisBase::OnAnswerPacket(event);
}

std::string CGridMassData::FormatTime(const StockUserInfo* stock, int minute)
{
    std::int16_t minutes = 0, start = 0, second = 0;
    if (!GetTradingSegments(stock, &minutes, &start, &second, nullptr, nullptr)) return {};
    std::string text;
    FormatMinuteTime(text, minute, minutes, second, start);
    return text;
}

CGridReportAnalysisBase::OstOneRowData* CGridMassData::AppendOrderRow(const CodeInfo& code, StockUserInfo** copy)
{
    // Without the default record: a code the table lacks is skipped, not listed as another.
    StockUserInfo* known = FindStockByCodeInfo(&code, false);
    if (!known) return nullptr;
    auto made = std::make_unique<StockUserInfo>();
    made->CopyFrom(known);
    *copy = made.get();
    m_copies.push_back(std::move(made));
    return GetOrCreateRowData(*copy);
}

void CGridMassData::OnQuoteTableAnswer(const std::uint8_t* answer, const std::uint8_t* records, int count,
                                       const CommEventRecord* event)
{
    if (!answer || !records || count <= 0 || GetAnswerU16(answer) != kRequestMassData) return;
    const std::uint8_t* end = AnswerEnd(answer, event);
    if (!end || end - answer < kMassAnswerRecordsAt) return;
    std::memcpy(m_orderClass.state.data(), answer + kMassAnswerStateAt, kMassStateSize);
    ClearResults(true, -1);
    ClearStockCopies(-1);
    const std::int32_t low = std::int32_t(m_orderClass.begin) * 100;
    const std::int32_t high = std::int32_t(m_orderClass.end) * 100;
    const std::ptrdiff_t whole = (end - answer - kMassAnswerRecordsAt) / kMassAnswerRecordSize;
    const int n = int(std::min<std::ptrdiff_t>(count, whole));
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* r = answer + kMassAnswerRecordsAt + std::ptrdiff_t(i) * kMassAnswerRecordSize;
        const std::int32_t volume = GetAnswerI32(r + 16);
        if (volume < low || volume >= high) continue;
        StockUserInfo* copy = nullptr;
        OstOneRowData* row = AppendOrderRow(CodeInfo::fromBytes(r + 4), &copy);
        if (!row) continue;
        row->SetItem(kMassTimeColumn, FormatTime(copy, GetAnswerI32(r)), {}, 0);
        row->SetItem(quotecol::kPrice,
                     LongText(GetAnswerI32(r + 12), copy->preClose, GetPriceUnit(&copy->key),
                              std::int16_t(GetPriceDecimals(&copy->key))),
                     {}, 0);
        std::string hands = LongText(volume, 0, 1, 0);
        if (!hands.empty()) hands[0] = '+';
        row->SetItem(10052, hands, {}, 0);
        const std::int32_t trades = GetAnswerI32(r + 20);
        row->SetItem(kMassTradesColumn, trades >= 1 && trades <= kMassMaxTrades ? LongText(trades, 0, 1, 0) : "", {},
                     0);
    }
    ShowRows();
}

void CGridMassData::OnPushUpdate(const std::uint8_t* answer, const std::uint8_t* records, int count,
                                 const CommEventRecord* event)
{
    if (!answer || !records || count <= 0 || GetAnswerU16(answer) != kPushMassData ||
        GetAnswerI32(answer + kMassPushMarkAt) != kPushMassData)
        return;
    const std::uint8_t* end = AnswerEnd(answer, event);
    if (!end || records < answer || records > end) return;
    const std::ptrdiff_t whole = (end - records) / kMassPushRecordSize;
    const int n = int(std::min<std::ptrdiff_t>(count, whole));
    const std::int64_t low = std::int64_t(m_orderClass.begin) * 100;
    const std::int64_t high = std::int64_t(m_orderClass.end) * 100;
    bool passed = false;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* r = records + std::ptrdiff_t(i) * kMassPushRecordSize;
        const std::uint32_t shares = std::uint32_t(GetAnswerI32(r + 16));
        const std::int64_t hands = std::int64_t(shares / 100);
        if (hands < low || hands >= high) continue;
        passed = true;
        StockUserInfo* copy = nullptr;
        OstOneRowData* row = AppendOrderRow(CodeInfo::fromBytes(r), &copy);
        if (!row) continue;
        row->SetItem(kMassTimeColumn, FormatTime(copy, std::int16_t(GetAnswerU16(r + 10))), {}, 0);
        const std::string price = LongText(GetAnswerI32(r + 12), copy->preClose, GetPriceUnit(&copy->key),
                                           std::int16_t(GetPriceDecimals(&copy->key)));
        row->SetItem(quotecol::kPrice, price, {}, 0);
        int unit = 1;
        if ((copy->key.market & 0xF000) != kHandUnitFreeClass) {
            unit = GetHandUnitOfCode(&copy->key, 0);
            if (unit == 0) unit = 100;
        }
        std::string volume;
        FormatDoubleValue(double(shares), 0, unit, 0, volume, 0);
        if (!volume.empty() && !price.empty()) volume[0] = price[0];
        row->SetItem(10052, volume, {}, 0);
    }
    if (passed && isVisible()) ShowRows();
}

void CGridMassData::ShowRows()
{
    GridTableInfo info;
    info.flags = kMassRowsFlags;
    info.rows = int(m_copies.size());
    SetupTable(&info);
    const int last = GetRowCount() - 1;
    const CCellID focus = GetFocusCell();
    if (focus.row >= 0 && (focus.row > last || focus.row < GetFixedRowCount()) && last >= GetFixedRowCount())
        SetFocusCell(last, std::max(focus.col, 0));
    SortByColumn(kMassTimeColumn);
    PAGEINFO page;
    page.first = GetFixedRowCount();
    page.last = int(rowStocks.size()) - 1;
    SetDataRange(&page);
}

void CGridMassData::ClearStockCopies(int n)
{
    if (n < 0) {
        for (const auto& copy : m_copies) m_rowData.erase(copy.get());
        std::erase_if(rowStocks, [](StockUserInfo* s) { return s != nullptr; });
        m_copies.clear();
        return;
    }
    while (int(m_copies.size()) > n) {
        StockUserInfo* oldest = m_copies.front().get();
        m_rowData.erase(oldest);
        std::erase(rowStocks, oldest);
        m_copies.erase(m_copies.begin());
    }
}

int CGridMassData::GetDataRowCount(const CKtGridCtrl& grid) { return grid.GetRowCount() - grid.GetFixedRowCount(); }

// ---- mouse and menus ------------------------------------------------------------------

void CGridMassData::OnLButtonDblClk(std::uint32_t flags, int x, int y)
{
    const bool keyboard = flags == gridcmd::kEnterKey;
    if (!keyboard) {
        if (!OnClickNameCell(flags, x, y)) {
            CKtGridCtrl::OnLButtonDblClk(flags, x, y);
            return;
        }
        const CCellID cell = geometry.GetCellFromPt(x, y);
        if (cell.row >= 0 && cell.row < GetFixedRowCount()) return;
    }
    StockUserInfo* stock = GetFocusRowData();
    if (!stock) {
        if (!keyboard) CKtGridCtrl::OnLButtonDblClk(flags, x, y);
        return;
    }
    GridHost* host = GetGridHost();
    if (!host) return;
    if (LocateHostPage() && host->SelectPageCode(PageAccessOf(ancestors.Owner()), kSelectCodeByList, stock, 1) > 0) return;
    PageAccess* page = WorkspaceCurrentPage();
    if (!page) return;
    // Blocks (market class 0x1400) open by their instrument record as well.
    std::vector<StockUserInfo*> codes;
    page->ShowStock(stock, 1, 0, reinterpret_cast<std::intptr_t>(&codes));
}

void CGridMassData::OnRButtonUp(std::uint32_t, int x, int y)
{
    const CCellID cell = geometry.GetCellFromPt(x, y, true);
    if (GetCell(cell.row, cell.col) && cell.row < GetFixedRowCount()) {
        const std::string text = GetDisplayText(cell.row, cell.col);
        menuColumn = std::int16_t(cell.col);
        ShowHeaderMenu(plat::Point{x, y}, text);
        return;
    }
    if (!hostLink.IsPageValid()) {
        ShowContextMenu(x, y, cell);
        return;
    }
    GridHost* host = GetGridHost();
    if (!host || !HostIsPage(hostLink.page)) return;
    const plat::Point at = plat::getCursorPos();
    PageAccess* page = PageAccessOf(hostLink.page);
    if (GetDataRowCount(*this) < 1)
        host->PageModeMenu(page, kPageTabMenu, at.x, at.y);
    else
        host->PageContextMenu(page, 0, at.x, at.y);
}

void CGridMassData::ShowContextMenu(int x, int y, const CCellID&)
{
    std::optional<plat::Menu> loaded = plat::resources::menu(kMassDataMenu);
    plat::Menu* popup = loaded ? loaded->getSubMenu(0) : nullptr;
    if (!popup || !WorkspaceHasFrame()) return;
    const plat::Point at = clientToScreen(plat::Point{x, y});
    const std::uint32_t chosen = popup->trackPopupMenu(plat::TPM_RIGHTBUTTON | plat::TPM_RETURNCMD, at.x, at.y, this);
    if (chosen) WorkspaceRunCommand(chosen);
}
