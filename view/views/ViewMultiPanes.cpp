// The multi-chart page's panes by mode, their combined requests and the composite ranking
// answers split over the ranking panes.
#include "view/core/ChartPeriods.h"
#include "view/views/ViewMulti.h"

#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketName.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/TradingMinutes.h"
#include "controls/grid/GridPaintSupport.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "host/WorkspaceActivation.h"
#include "platform/base/Archive.h"
#include "platform/base/HandleTable.h"
#include "platform/base/Time.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/App.h"
#include "quote/AnswerWalk.h"
#include "data/comm/QuoteListRequest.h"
#include "quote/pages/OstGridTableSpe.h"
#include "view/core/ST_SplitterWnd.h"
#include "host/RequestSwitch.h"
#include "quote/pages/RankPanelInfo.h"
#include "view/views/ViewSortReport.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int32_t kMpKindIntraday = 96;
constexpr std::int32_t kMpKindKLine = 105;
constexpr std::int32_t kMpKindDayKLine = 36;
constexpr std::int32_t kMpKindMultiChart = 132;
constexpr std::int32_t kMpFlagsIntraday = 0x30;
constexpr std::int32_t kMpFlagsMultiPeriodIntraday = 0x20030;
constexpr std::int32_t kMpFlagsKLinePeriod = 0x10000;
constexpr std::int32_t kMpFlagsMultiStockKLine = 0x20000;
constexpr int kMpDefaultKLinePeriod = 6;
constexpr std::uint16_t kMpAShareMarket = 0x1141;
constexpr std::uint16_t kMpClosingMarket = 0x1100;
constexpr int kMpDefaultClosingMinute = 15 * 60;
constexpr std::size_t kMpCompositeFlagsAt = 26;
constexpr std::uint32_t kMpChartSendFlags = 1;
constexpr const char* kMpNoStoredCode = "000000";
constexpr std::uint32_t kMpDayPageStyle = 0x200000;
constexpr std::uint32_t kMpLeftAxis = 0x10010;
constexpr std::uint32_t kMpRightAxis = 0x40040;
constexpr int kMpDayDisplayMode = 2;
constexpr const char* kMpDayTitleSuffix = "--多日分时走势图";
constexpr const char* kMpTitleFont = "名称标题文本";
constexpr const char* kMpTitleColour = "名称文本";

// Row-major panes of the page's splitter (existing ones only).
std::vector<plat::WindowId>& PaneIds()
{
    static std::vector<plat::WindowId> ids;
    return ids;
}

std::uint32_t& RunningRankingTimer()
{
    static std::uint32_t id = 0;
    return id;
}

void PutCode(formula::FormulaParamInfo* record, const CodeInfo& key)
{
    record->market = key.market;
    std::memcpy(record->code, key.code, sizeof record->code);
}

// The close of the last trading period of the market's first type, in minutes of the day.
int ClosingMinute(std::uint16_t market)
{
    int count = 0;
    const std::int16_t(*periods)[2] = GetTypePeriods(market, &count);
    int close = -1;
    for (int i = 0; periods && i < count; ++i)
        if (periods[i][0] >= 0 && periods[i][1] > close) close = periods[i][1];
    return close < 0 ? kMpDefaultClosingMinute : close;
}

} // namespace

CViewMulti::CViewMulti() : m_nRankTimerId(RankingTimerIds().add(this)) {}

CViewMulti::~CViewMulti()
{
    if (RunningRankingTimer() == m_nRankTimerId) RunningRankingTimer() = 0;
    RankingTimerIds().release(m_nRankTimerId);
}

std::vector<CViewMulti*> CViewMulti::GetPaneList()
{
    std::vector<CViewMulti*> panes;
    for (plat::WindowId id : PaneIds())
        if (auto* pane = dynamic_cast<CViewMulti*>(plat::Window::fromId(id))) panes.push_back(pane);
    return panes;
}

void CViewMulti::SetPaneList(const std::vector<CViewMulti*>& panes)
{
    PaneIds().clear();
    for (CViewMulti* pane : panes)
        if (pane) PaneIds().push_back(pane->id());
}

std::uint32_t CViewMulti::GetRunningRankingTimer() { return RunningRankingTimer(); }

int CViewMulti::MultiDayOffset(int row, int col, int rows, int cols) { return col + cols * (row - rows) + 1; }

std::string CViewMulti::GetTitleText()
{
    switch (GetMultiMode()) {
    case kModeRanking:
        return (m_wRankMarket == kMpAShareMarket ? std::string("A股") : GetMarketName(GetCurrentCode()->market)) + "综合排名";
    case kModeMultiStock: return "多股票组合";
    case kModeMultiDay: return "多分时组合";
    case kModeMultiPeriod: return "多周期组合";
    case kModeMultiChart: return "多图组合";
    default: return CViewCutPage::GetTitleText();
    }
}

CKtDrawObj* CViewMulti::GetSubFigureItem(int) { return GetSubFigure(); }

void CViewMulti::FillPanes(std::uint32_t, formula::FormulaParamInfo* record, std::uint32_t, void* extra)
{
    BuildPanes(record, static_cast<const std::vector<StockUserInfo*>*>(extra));
}

void CViewMulti::BuildRankingPanes(formula::FormulaParamInfo* record, int rows, int cols)
{
    m_wRankMarket = record->market;
    m_instruments.clear();
    m_nRankState = 1;
    GridTableInfo info;
    info.countWord = 1;
    const auto table = GetRankPanelTable();
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            auto* grid = dynamic_cast<COstGridTableSpe*>(Split().Get()->GetPaneAt(i, j));
            const std::size_t index = std::size_t(i * cols + j);
            if (!grid || index >= table.size()) continue;
            grid->SetPanel(CreateRankPanelInfo(table[index].kind));
            grid->SetupTable(&info);
            grid->OpenRequest(record, 0);
            grid->OpenCodeList(&m_instruments);
            if (index == 0)
                if (PageFrame* frame = GetPageFrame()) frame->SetFocusView(grid);
        }
    // The grids take the keys; the page stays the frame's active page, which the keys, the
    // menus and the back command ask for.
    if (PageFrame* frame = GetPageFrame(); frame && !frame->GetActivePage()) frame->ActivateView(this, false);
}

void CViewMulti::BuildPanes(formula::FormulaParamInfo* source, const std::vector<StockUserInfo*>* list)
{
    if (!source || !Split().Get()) return;
    SetCurrentCode(source);
    formula::FormulaParamInfo record = *source;
    ST_SplitterWnd* splitter = Split().Get();
    const int rows = splitter->rowCount();
    const int cols = splitter->columnCount();
    const int panes = rows * cols;
    PageFrame* frame = GetPageFrame();
    std::vector<CViewMulti*> built;
    auto paneAt = [&](int i, int j) { return dynamic_cast<CViewMulti*>(splitter->GetPaneAt(i, j)); };
    auto focusFirst = [&](CViewMulti* pane) {
        if (!frame || !pane) return;
        frame->SetFocusView(pane);
        frame->ActivateView(pane, false);
    };
    auto takeFrameList = [&]() -> bool {
        if (list) {
            m_instruments = *list;
            return true;
        }
        if (!frame) return false;
        int count = 0;
        frame->EnumerateCodes(&record, &count, &m_instruments, nullptr);
        return count >= 0;
    };

    switch (GetMultiMode()) {
    case kModeRanking:
        BuildRankingPanes(&record, rows, cols);
        break;
    case kModeMultiChart:
        m_instruments.clear();
        record.first = kMpKindMultiChart;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                if (CViewMulti* pane = paneAt(i, j)) {
                    pane->CreateViewObjects(&record, 1, 1, 0, 0);
                    if (built.empty()) focusFirst(pane);
                    built.push_back(pane);
                }
        break;
    case kModeMultiDay: {
        m_instruments.clear();
        m_nListStart = 0;
        if (!takeFrameList()) return;
        SetCodeList(&record, &m_instruments, -1);
        m_instruments.clear();
        record.first = kMpKindIntraday;
        record.second = kMpFlagsIntraday;
        // The day pages follow one another.
        std::vector<CCutBase*> dayPages;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                CViewMulti* pane = paneAt(i, j);
                if (!pane) continue;
                pane->CreateViewObjects(&record, 1, 1, 0, 0);
                if (built.empty()) focusFirst(pane);
                if (auto* trend = dynamic_cast<CCutStockTrend*>(pane->GetCurrentPane())) {
                    // Joined panes: the outer columns keep their price axis on the outer side.
                    trend->AddStyle(kMpDayPageStyle);
                    if (j == 0)
                        trend->SetPainterStates(kMpLeftAxis, kMpRightAxis);
                    else if (j == cols - 1)
                        trend->SetPainterStates(kMpRightAxis, kMpLeftAxis);
                    else
                        trend->SetPainterStates(0, kMpLeftAxis | kMpRightAxis);
                    trend->SetDisplayMode(kMpDayDisplayMode);
                    // Each pane one day: the oldest top-left, today bottom-right.
                    trend->SetHistoryDay(MultiDayOffset(i, j, rows, cols));
                    dayPages.push_back(trend);
                }
                built.push_back(pane);
            }
        for (CCutBase* page : dayPages)
            if (auto* trend = dynamic_cast<CCutStockTrend*>(page)) trend->SetLinkedPages(dayPages);
        break;
    }
    case kModeMultiPeriod: {
        m_instruments.clear();
        m_nListStart = 0;
        if (list && !list->empty()) {
            m_instruments = *list;
        } else if (!takeFrameList() || m_instruments.empty()) {
            m_instruments.clear();
            return;
        }
        SetCodeList(&record, &m_instruments, -1);
        m_instruments.clear();
        record.first = kMpKindIntraday;
        record.second = kMpFlagsMultiPeriodIntraday;
        int period = 2;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                CViewMulti* pane = paneAt(i, j);
                if (!pane) continue;
                if (!built.empty()) period = NextMinuteChartPeriod(period);
                pane->CreateViewObjects(&record, 1, 1, 0, 0);
                if (built.empty()) {
                    focusFirst(pane);
                    record.first = kMpKindKLine;
                }
                record.second = period + kMpFlagsKLinePeriod;
                built.push_back(pane);
            }
        break;
    }
    case kModeMultiStock: {
        m_instruments.clear();
        m_nListStart = 0;
        if (list && !list->empty()) {
            const int count = int(list->size());
            if (count < panes) {
                for (int round = 0; round < (panes + count - 1) / count && int(m_instruments.size()) < panes; ++round)
                    for (StockUserInfo* s : *list)
                        if (int(m_instruments.size()) < panes) m_instruments.push_back(s);
            } else {
                m_instruments = *list;
            }
        } else if (!list) {
            takeFrameList();
        }
        const int count = int(m_instruments.size());
        if (count < 1) return;
        if (record.code[0]) {
            const CodeInfo key(record.market, std::string_view(record.code, CodeInfo::kCodeLength));
            for (int k = 0; k < count; ++k)
                if (m_instruments[std::size_t(k)] && IsSameCode(&m_instruments[std::size_t(k)]->key, &key)) {
                    m_nListStart = k;
                    m_storedCode = m_instruments[std::size_t(k)]->key;
                    break;
                }
        }
        if (record.first == kMpKindKLine || record.first == kMpKindDayKLine) {
            int period = record.second & 0xFF;
            if (period == 0 || period > 9) period = kMpDefaultKLinePeriod;
            record.second = period + kMpFlagsMultiStockKLine;
        } else {
            record.first = kMpKindIntraday;
            record.second = kMpFlagsIntraday;
        }
        int n = 0;
        for (int i = 0; i < rows && n < count; ++i)
            for (int j = 0; j < cols && n < count; ++j, ++n) {
                CViewMulti* pane = paneAt(i, j);
                if (!pane) continue;
                const StockUserInfo* stock = m_instruments[std::size_t((i * cols + m_nListStart + j) % count)];
                if (stock) PutCode(&record, stock->key);
                pane->CreateViewObjects(&record, 1, 1, 0, 0);
                if (built.empty()) focusFirst(pane);
                built.push_back(pane);
            }
        break;
    }
    default:
        return;
    }
    if (GetMultiMode() != kModeRanking) SetPaneList(built);
    LayoutGrid();
    if (!built.empty() || GetMultiMode() == kModeRanking) RequestPageData();
    if (GetMultiMode() != kModeMultiDay) UpdatePageTitle(0);
}

void CViewMulti::LayoutGrid()
{
    ST_SplitterWnd* splitter = Split().Get();
    if (!splitter) return;
    plat::Rect rect;
    GetViewRect(&rect);
    LPtoDPRect(&rect);
    if (GetMultiMode() == kModeMultiDay) rect.top += m_titleSize.cy;
    const int rows = splitter->rowCount();
    const int cols = splitter->columnCount();
    for (int i = 0; i < rows; ++i) splitter->setRowInfo(i, std::max(0, rect.height() / std::max(1, rows)), 0);
    for (int j = 0; j < cols; ++j) splitter->setColumnInfo(j, std::max(0, rect.width() / std::max(1, cols)), 0);
    splitter->moveWindow(rect, false);
    splitter->RecalcLayout();
}

void CViewMulti::RequestPageData()
{
    ST_SplitterWnd* splitter = Split().Get();
    if (TestMultiMode(kModeRanking)) {
        const std::uint8_t serial = NextRequestSerial(1);
        m_rankSerial.Asked(serial);
        auto* first = splitter ? dynamic_cast<COstGridTableSpe*>(splitter->GetPaneAt(0, 0)) : nullptr;
        if (!first) return;
        std::uint16_t length = 0;
        std::unique_ptr<std::uint8_t[]> request = first->BuildCompositeRequest(&length, serial, m_wRankMarket);
        if (!request || length <= kMpCompositeFlagsAt + 1) return;
        PutRequestU16(request.get() + kMpCompositeFlagsAt, std::uint16_t((std::uint32_t(GetCurrentCode()->second) >> 24) & 0xFF));
        std::vector<KtRequestBuffer> buffers{KtRequestBuffer(request.get(), request.get() + length)};
        std::vector<std::uint16_t> lengths{length};
        BuildCombinedRequest(serial, buffers, lengths, {}, false, m_nRankState, 0, 0, nullptr);
        return;
    }
    if (GetMultiMode() == 0 || TestMultiMode(kModeMultiChart)) {
        m_nRankState = 1;
        return;
    }
    if (!splitter) {
        if (auto* page = dynamic_cast<CViewMulti*>(parent() ? parent()->parent() : nullptr)) page->RequestPageData();
        return;
    }
    if (GetRequestSwitch() == 0) {
        // The cells were laid out while the page file loads, when no request leaves: they ask
        // once the loop turns, after the load.
        if (m_bAskAfterLoad) return;
        m_bAskAfterLoad = true;
        const plat::WindowId self = id();
        plat::App::postTask([self] {
            auto* page = dynamic_cast<CViewMulti*>(plat::Window::fromId(self));
            if (!page) return;
            page->m_bAskAfterLoad = false;
            if (GetRequestSwitch() != 0) page->RequestPageData();
        });
        return;
    }
    const std::uint8_t serial = NextRequestSerial(1);
    std::vector<KtRequestBuffer> buffers;
    std::vector<std::uint16_t> lengths;
    std::vector<CodeInfo> codes;
    for (CViewMulti* pane : GetPaneList()) {
        StockUserInfo* stock = nullptr;
        int length = 0;
        std::uint8_t* bytes = pane->CViewCutPage::BuildRequest(&stock, serial, &length, 0, 0, nullptr, nullptr);
        if (bytes && length > 0) {
            buffers.emplace_back(bytes, bytes + length);
            lengths.push_back(std::uint16_t(std::min(length, 0xFFFF)));
        }
        if (StockUserInfo* shown = pane->GetCurrentStock(0)) codes.push_back(shown->key);
    }
    if (!buffers.empty()) BuildCombinedRequest(serial, buffers, lengths, codes, false, kMpChartSendFlags, 0, 0, nullptr);
}

std::uint8_t* CViewMulti::BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                       int reserved, std::vector<std::uint8_t*>* buffers,
                                       std::vector<std::uint16_t>* lengths)
{
    // Without arrays for the panes' requests only the page's own can be answered.
    if (!buffers || !lengths) return CViewCutPage::BuildRequest(stock, serial, outLength, type, reserved, buffers, lengths);
    CViewMulti* page = this;
    if (!Split().Get())
        if (auto* owner = dynamic_cast<CViewMulti*>(parent() ? parent()->parent() : nullptr)) page = owner;
    // A page that holds the charts in its panes (the floating quote page's right pane) asks for
    // them here: its own current pane is none.
    ST_SplitterWnd* splitter = page->Split().Get();
    for (int i = 0; splitter && i < splitter->rowCount(); ++i)
        for (int j = 0; j < splitter->columnCount(); ++j) {
            auto* pane = dynamic_cast<CViewMulti*>(splitter->GetPaneAt(i, j));
            if (!pane || pane->Split().Get()) continue;
            StockUserInfo* shown = nullptr;
            int length = 0;
            std::uint8_t* bytes = pane->CViewCutPage::BuildRequest(&shown, serial, &length, type, reserved, buffers, lengths);
            if (bytes && length > 0) {
                buffers->push_back(bytes);
                lengths->push_back(std::uint16_t(std::min(length, 0xFFFF)));
            }
        }
    if (page != this) {
        if (outLength) *outLength = 0;
        return nullptr;
    }
    return CViewCutPage::BuildRequest(stock, serial, outLength, type, reserved, buffers, lengths);
}

COstGridTableSpe* CViewMulti::FindRankingPane(int kind, int* flags)
{
    ST_SplitterWnd* splitter = Split().Get();
    if (!splitter) return nullptr;
    for (int i = 0; i < splitter->rowCount(); ++i)
        for (int j = 0; j < splitter->columnCount(); ++j) {
            auto* grid = dynamic_cast<COstGridTableSpe*>(splitter->GetPaneAt(i, j));
            if (!grid || !grid->GetPanel() || !(grid->GetPanel()->kind & kind)) continue;
            if (flags) *flags = grid->GetPanel()->kind;
            return grid;
        }
    return nullptr;
}

int CViewMulti::MinuteNow() const
{
    const plat::DateTime now = plat::marketTime(plat::nowUtc());
    return now.hour * 60 + now.minute;
}

plat::LParam CViewMulti::OnCommData(plat::WParam, plat::LParam l)
{
    const auto* record = reinterpret_cast<const CommEventRecord*>(l);
    if (!TestMultiMode(kModeRanking)) {
        for (CViewMulti* pane : GetPaneList())
            if (pane != this) pane->OnAcceptData(0, record);
        return 0;
    }
    if (record) TakeAnswer(*record);
    return 0;
}

int CViewMulti::TakeAnswer(const CommEventRecord& record)
{
    if (!TestMultiMode(kModeRanking)) return CViewCutPage::TakeAnswer(record);
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(&record, &length);
    if (!answer || length < rankgrid::kSectionHeader) return 0;
    if (!m_rankSerial.Answers(answer, length) || GetAnswerU16(answer) != kCompositeAnswer) return 0;
    const std::uint16_t mask = GetAnswerU16(answer + rankgrid::kKindAt);
    if (std::int16_t(mask) < 1) return 0;
    // The kinds follow one another in bit order, as the server sends them.
    for (int bit = 1; bit <= 0x100; bit <<= 1) {
        if (!(mask & bit)) continue;
        COstGridTableSpe* grid = FindRankingPane(bit, nullptr);
        if (!grid) continue;
        const std::vector<std::uint8_t> section = CutRankingSection(answer, length, bit);
        if (!section.empty()) FillRankingPanel(grid, section.data(), section.size(), grid->GetPanel()->index);
    }
    PageFrame* frame = CurrentPageFrame();
    if ((mask & 0x100) && frame && !frame->IsLocalData(const_cast<CommEventRecord*>(&record))) {
        if ((m_nRankState == 1 || MinuteNow() < ClosingMinute(kMpClosingMarket)) && RunningRankingTimer() == 0) {
            setTimer(m_nRankTimerId, kRankingRefreshMs);
            RunningRankingTimer() = m_nRankTimerId;
        }
        m_nRankState = 2;
    }
    return 0;
}

void CViewMulti::onTimer(std::uint32_t id)
{
    if (id != m_nRankTimerId) {
        CViewCutPage::onTimer(id);
        return;
    }
    if (GetPageFrame() != CurrentPageFrame() || !TestMultiMode(kModeRanking)) return;
    killTimer(id);
    if (RunningRankingTimer() == id) RunningRankingTimer() = 0;
    RequestPageData();
}

void CViewMulti::StopPage()
{
    if (TestMultiMode(kModeMultiStock | kModeMultiDay | kModeMultiPeriod)) {
        PaneIds().clear();
        m_nListStart = 0;
    }
    if (TestMultiMode(kModeRanking | kModeMultiChart) && RunningRankingTimer() == m_nRankTimerId) {
        killTimer(m_nRankTimerId);
        RunningRankingTimer() = 0;
    }
}

bool CViewMulti::Serialize(plat::Archive& ar)
{
    const bool storing = CViewCutPage::Serialize(ar);
    std::uint8_t image[CodeInfo::kImageSize] = {};
    if (storing) {
        ar.writeI32(GetMultiMode());
        if (TestMultiMode(kModeMultiStock)) {
            m_storedCode.toBytes(image);
            ar.writeBytes(image, sizeof image);
        }
        return storing;
    }
    std::int32_t mode = 0;
    if (!ar.readI32(mode)) return storing;
    if (mode == kModeMultiStock) {
        if (!ar.readBytes(image, sizeof image)) return storing;
        const CodeInfo key = CodeInfo::fromBytes(image);
        m_storedCode = key;
        if (key.codeText() == kMpNoStoredCode) return storing;
        formula::FormulaParamInfo record = *GetCurrentCode();
        PutCode(&record, key);
        SetLayout("CViewMulti", kCmdMultiStock, &record, nullptr);
    } else if (mode == kModeRanking) {
        SetLayout("COstGridTableSpe", kCmdRankGridAlt, GetCurrentCode(), nullptr);
    } else if (mode == kModeMultiPeriod) {
        SetLayout("CViewMulti", kCmdMultiPeriod, GetCurrentCode(), nullptr);
    }
    return storing;
}

void CViewMulti::DrawTitle(plat::Dc* dc, plat::Rect rc)
{
    if (!dc || !TestMultiMode(kModeMultiDay) || !Split().Get()) return;
    const StockUserInfo* stock = GetCurrentStock(0);
    const std::string text = (stock ? stock->GetName() : std::string()) + kMpDayTitleSuffix;
    if (const plat::Font* font = gridpaint::NamedFont(kMpTitleFont)) dc->selectFont(*font);
    dc->setTextColor(gridpaint::NamedColour(kMpTitleColour, plat::rgb(255, 255, 0)));
    dc->setBkMode(plat::TRANSPARENT);
    plat::Rect measure = rc;
    dc->drawText(text, measure, plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_CALCRECT);
    m_titleSize = plat::Size{measure.width(), measure.height()};
    plat::Rect line{rc.left, rc.top, rc.right, rc.top + m_titleSize.cy};
    dc->drawText(text, line, plat::DT_CENTER | plat::DT_SINGLELINE);
}

void CViewMulti::onDestroy()
{
    StopPage();
    ReleaseDrawObjects();
    CViewCutPage::onDestroy();
}

void CViewMulti::onSize(std::uint32_t type, int cx, int cy)
{
    CViewCutPage::onSize(type, cx, cy);
    if (!TestMultiMode(kModeRanking) || !Split().Get()) return;
    // A ranking page asks again for the rows its resized panes show, in its own frame only.
    if (GetPageFrame() == CurrentPageFrame()) {
        if (m_nSizeSeen)
            RequestPageData();
        else
            m_nSizeSeen = 1;
    } else {
        m_nSizeSeen = 0;
    }
}

void CViewMulti::FocusContent()
{
    if (!TestMultiMode(kModeRanking)) return;
    PageFrame* frame = GetPageFrame();
    plat::Window* focus = frame ? frame->GetFocusView() : nullptr;
    if (focus && focus->exists()) focus->setFocus();
}

StockUserInfo* CViewMulti::GetCurrentStock(int flag, int ignored)
{
    if (TestMultiMode(kModeRanking) && Split().Get())
        if (const std::optional<StockUserInfo*> row = GetWorkspaceActivation().FocusRankingRow()) return *row;
    return CViewCutPage::GetCurrentStock(flag, ignored);
}

int CViewMulti::CreatePaneView(int viewKind, StockUserInfo* stock, int flag, plat::Window* focus)
{
    if (TestMultiMode(kModeRanking)) return 0;
    return CViewCutPage::CreatePaneView(viewKind, stock, flag, focus);
}

void CViewMulti::RecalcPageLayout(plat::Rect rect, int flag)
{
    if (!Split().Get()) {
        CViewCutPage::RecalcPageLayout(plat::Rect{}, flag);
        return;
    }
    LayoutGrid();
}

bool CViewMulti::CreateViewFromArchive(plat::Archive& ar)
{
    std::string name;
    return ar.readString(name);
}
