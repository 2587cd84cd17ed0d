// The pane factory of the view interface: a code record becomes the pane container that shows
// it (K-line, intraday, index, advance/decline, star field, Gann, right-hand and basic panes).
#include "view/core/KtView.h"
#include "view/core/PaneMaker.h"

#include "chart/CutGannAnalysis.h"
#include "chart/CutMajorIndexADLBBI.h"
#include "chart/CutMajorIndexTrend.h"
#include "chart/CutMulIndex.h"
#include "chart/CutRMainManager.h"
#include "chart/CutSHSZIndex.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/CutTechAnalysis.h"
#include "chart/DrawRBasicInfo.h"
#include "chart/figures/CutStarField.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/TechUnionItem.h"
#include "host/StockProvider.h"
#include "host/WorkspacePopups.h"

#include <cstring>

namespace {

constexpr int kFactoryPageFlagIntraday = 1024;
constexpr int kFactoryKindIndexTech = 36;
constexpr int kFactoryKindInfo = 80;
constexpr int kFactoryKindIntraday = 96;
constexpr int kFactoryKindTech = 105;
constexpr int kFactoryKindStarField = 114;
constexpr int kFactoryKindGann = 116;
constexpr int kFactoryKindMarketReport = 272;
constexpr int kFactoryInfoNoPage = 104;
constexpr int kFactoryLinkedMultiChart = 0x4A; // "J"
constexpr std::int32_t kFactoryIntradayPeriodBits = 0x30;
constexpr std::int32_t kFactoryStarFieldPeriod = 0x8100;
constexpr const char* kFactoryIndicatorGroup = "日线初始指标组合";

bool FactoryIsIntradayKind(int k) { return k == 96 || k == 113 || k == 115; }

// Kinds that name a table, report or page rather than one instrument: no lookup.
bool FactoryNeedsNoStock(int k)
{
    return (k >= 130 && k <= 153) || (k >= 97 && k <= 104) || k == 272 || k == 256 || k == 114 || k == 304 ||
           k == 320 || k == kFactoryKindInfo;
}

int FactoryPeriodCode(const formula::FormulaParamInfo& record) { return int(std::uint32_t(record.second) & 0xFF); }
int FactoryModeByte(const formula::FormulaParamInfo& record) { return int((std::uint32_t(record.second) >> 16) & 0xFF); }

// The common pattern: the own pane of the pair, else the linked one, switched to the
// instrument; else a new pane made by `make`. The pane becomes current.
template <class Make>
CKtDrawObj* FactoryReuseOrMake(CKtView* view, ViewPane which, StockUserInfo* stock, Make make)
{
    CKtDrawObj* pane = view->GetPane(which);
    view->SetCurrentPane(pane);
    if (pane) {
        pane->AttachToView(view, true);
        pane->SwitchStock(stock);
        return pane;
    }
    view->Panes().SetOwn(which, make());
    pane = view->Panes().Own(which);
    pane->AttachToView(view, true);
    view->SetCurrentPane(pane);
    return pane;
}

} // namespace

int CKtView::CreateViewObjects(
    const formula::FormulaParamInfo* source, int create, int notifyFrame, int extra, int forceIntraday)
{
    if (!source) return 0;
    formula::FormulaParamInfo record = *source;
    if (!IsViewMode(2)) {
        MoveCrossCursor(0);
        GetWorkspacePopups().HideReplay();
    }
    if (!m_pStockManager) return 0;

    StockUserInfo* stock = nullptr;
    std::int32_t& kind = record.first;
    if (create && !FactoryNeedsNoStock(kind)) {
        CodeInfo key;
        key.market = record.market;
        std::memcpy(key.code, record.code, sizeof key.code);
        stock = FindStockByCodeInfo(&key, true);
        if (!stock) return 0;
        if (TestPageFlags(kFactoryPageFlagIntraday)) {
            kind = kFactoryKindIntraday;
        } else {
            const bool index = IsIndexMarket(stock->key.market);
            if (kind == kFactoryKindStarField || kind == kFactoryKindGann) {
            } else if (kind == kFactoryKindIndexTech || kind == kFactoryKindTech) {
                kind = index ? kFactoryKindIndexTech : kFactoryKindTech;
            } else if (FactoryIsIntradayKind(kind)) {
                if (index && !TestViewStyle(kViewStylePlainIntraday)) kind = GetIndexId(&stock->key);
            } else if (kind != kFactoryKindMarketReport && (kind < 16 || kind > 34) && index) {
                kind = GetIndexId(&stock->key);
                if (FactoryIsIntradayKind(kind)) record.second |= kFactoryIntradayPeriodBits;
            }
        }
    }
    if (forceIntraday) kind = kFactoryKindIntraday;

    if (!IsChartRecord(&record)) {
        if (!HasHostedTable() && !m_pCurrentPane) {
            kind = kFactoryKindTech;
            SetCurrentCode(&record);
            OnInitialUpdateHook();
        } else if (m_nViewKind == kViewKindStockTech || m_nViewKind == kViewKindIndexTech) {
            ResetObjects(1);
            SetCurrentCode(&record);
            OnInitialUpdateHook();
            FreeCodeList();
            CreateTechPanes(stock, 0);
        }
        return 0;
    }

    m_nViewKind = kViewKindNone;
    ResetObjects(1);
    SetCurrentCode(&record);
    OnInitialUpdateHook();
    if (IsRightView()) return 0;

    if (create) {
        switch (kind) {
        case 16: case 17: case 19: case 20: case 25: case 26: case 28: case 29: case 40:
            m_nViewKind = kViewKindIndexTrend;
            m_paneMaker.IndexTrend(stock);
            break;
        case 18: case 27:
            m_nViewKind = kViewKindLeadIndex;
            m_paneMaker.IndexTrend(stock);
            break;
        case 21: case 22: case 23: case 30: case 31: case 32:
            m_nViewKind = kViewKindIndexAdl;
            m_paneMaker.IndexAdl(stock);
            break;
        case 24:
            m_nViewKind = kViewKindMultiIndex;
            m_paneMaker.MultiIndex(ViewPane::MultiIndexA, stock);
            break;
        case 33:
            m_nViewKind = kViewKindMultiIndex;
            m_paneMaker.MultiIndex(ViewPane::MultiIndexB, stock);
            break;
        case 34:
            m_nViewKind = kViewKindMultiIndex;
            m_paneMaker.ShSzIndex(stock);
            break;
        case kFactoryKindIndexTech:
            m_nViewKind = kViewKindIndexTech;
            FreeCodeList();
            CreateTechPanes(stock, 0);
            break;
        case kFactoryKindInfo:
            if (record.second != kFactoryInfoNoPage) Openers().OpenInfoPage(&record);
            break;
        case 96: case 113: case 115:
            m_nViewKind = kViewKindStockTrend;
            m_paneMaker.StockTrend(stock);
            break;
        case 97: case 98: case 99: case 101: case 102: case 103: case 104:
            m_nViewKind = kViewKindTable;
            Openers().OpenDetailPage(stock);
            break;
        case kFactoryKindTech:
            m_nViewKind = kViewKindStockTech;
            CreateTechPanes(stock, 0);
            break;
        case 112: case 288:
            break;
        case kFactoryKindStarField:
            m_nViewKind = kViewKindStarField;
            FreeCodeList();
            m_paneMaker.StarField(stock);
            break;
        case kFactoryKindGann:
            m_nViewKind = kViewKindGann;
            FreeCodeList();
            m_paneMaker.Gann(stock);
            break;
        case 129: case 130:
            m_nViewKind = kViewKindTable;
            Openers().OpenQuoteReport(stock);
            break;
        case 131:
            m_nViewKind = kViewKindTable;
            Openers().OpenBoardReport(stock);
            break;
        case 132:
            m_nViewKind = kViewKindTable;
            m_paneMaker.BasicInfo(stock);
            break;
        case 134: case 135: case 136: case 137: case 144:
            m_nViewKind = kViewKindTable;
            Openers().OpenReportAnalysisPage(stock);
            break;
        case 153:
            m_nViewKind = kViewKindTable;
            break;
        case 256:
            Openers().OpenMultiStockPage(&record);
            break;
        case kFactoryKindMarketReport:
            if (FactoryPeriodCode(record) == kFactoryLinkedMultiChart) {
                Openers().OpenLinkedMultiChart(&record);
            } else {
                m_nViewKind = kViewKindMarketReport;
                Openers().OpenMarketReport(stock);
            }
            break;
        case 304: case 320:
            Openers().OpenSortReport(&record);
            break;
        default:
            return 0;
        }
    }

    if (create && notifyFrame) ProviderUpdatePaneView(m_pStockManager, nullptr, 0);
    OnInitialUpdateHook();
    UpdateTabStrip();
    m_linkedData.SetLastCreated(record);
    return 0;
}

bool CKtView::CreateTechPanes(StockUserInfo* stock, int flag)
{
    const int period = FactoryPeriodCode(m_currentCode);
    CKtDrawObj* pane = GetPane(ViewPane::TechAnalysis);
    m_pCurrentPane = pane;
    if (pane) {
        pane->AttachToView(this, true);
        pane->SetWindowsHidden(false);
        auto* tech = dynamic_cast<CCutTechAnalysis*>(pane);
        if (!tech) return false;
        if (!IsMultiView()) LoadDefaultIndicatorSet(tech);
        tech->SetPeriod(period, stock, this, 1);
        if (CKtDrawObj* sub = GetSubFigure()) sub->SwitchStock(stock);
    } else {
        std::vector<std::unique_ptr<TechUnionItem>> group;
        const int count = LoadIndicatorGroup(kFactoryIndicatorGroup, &group, kFactoryIndicatorGroup, std::string());
        m_panes.SetOwn(ViewPane::TechAnalysis,
                       std::make_unique<CCutTechAnalysis>(plat::Rect{}, this, stock, FactoryModeByte(m_currentCode),
                                                          period, m_nViewKind & 0xFF, flag & 0xFF,
                                                          count > 0 ? &group : nullptr));
        pane = m_panes.Own(ViewPane::TechAnalysis);
        pane->AttachToView(this, true);
        pane->SetWindowsHidden(false);
        m_pCurrentPane = pane;
        auto* tech = dynamic_cast<CCutTechAnalysis*>(pane);
        if (!tech) return false;
        if (!IsMultiView() && tech->Indicators().empty()) tech->Overlays().LoadKLineFlips();
    }
    OnPaneCreated(pane, pane->GetStock(), 0);
    return true;
}

// --- the pane of one kind ---

bool PaneMaker::IndexTrend(StockUserInfo* stock)
{
    CKtDrawObj* pane = FactoryReuseOrMake(&m_view, ViewPane::IndexTrend, stock,
                                          [&] { return std::make_unique<CCutMajorIndexTrend>(plat::Rect{}, stock, &m_view); });
    m_view.OnPaneCreated(pane, pane->GetStock(), 0);
    return true;
}

bool PaneMaker::ShSzIndex(StockUserInfo* stock)
{
    CKtDrawObj* pane = FactoryReuseOrMake(&m_view, ViewPane::ShSzIndex, stock,
                                          [&] { return std::make_unique<CCutSHSZIndex>(plat::Rect{}, stock, &m_view); });
    m_view.OnPaneCreated(pane, pane->GetStock(), 0);
    return true;
}

bool PaneMaker::IndexAdl(StockUserInfo* stock)
{
    formula::FormulaParamInfo& code = *m_view.GetCurrentCode();
    m_view.Panes().Reset(ViewPane::IndexAdl);
    m_view.Panes().SetOwn(ViewPane::IndexAdl,
                   std::make_unique<CCutMajorIndexADLBBI>(plat::Rect{}, &m_view, stock, code.first & 0xFFFF));
    CKtDrawObj* pane = m_view.Panes().Own(ViewPane::IndexAdl);
    pane->AttachToView(&m_view, true);
    m_view.SetCurrentPane(pane);
    m_view.OnPaneCreated(pane, pane->GetStock(), 0);
    return true;
}

bool PaneMaker::MultiIndex(ViewPane which, StockUserInfo* stock)
{
    CKtDrawObj* pane = m_view.Panes().Own(which);
    m_view.SetCurrentPane(pane);
    if (pane) {
        pane->AttachToView(&m_view, true);
        pane->SwitchStock(stock);
    } else {
        m_view.Panes().SetOwn(which, std::make_unique<CCutMulIndex>(plat::Rect{}, stock, &m_view));
        pane = m_view.Panes().Own(which);
        m_view.SetCurrentPane(pane);
        pane->AttachToView(&m_view, true);
    }
    m_view.OnPaneCreated(pane, pane->GetStock(), 0);
    return true;
}

bool PaneMaker::StockTrend(StockUserInfo* stock)
{
    formula::FormulaParamInfo& code = *m_view.GetCurrentCode();
    const int subChart = FactoryPeriodCode(code);
    CKtDrawObj* pane = m_view.GetPane(ViewPane::StockTrend);
    m_view.SetCurrentPane(pane);
    if (pane) {
        pane->AttachToView(&m_view, true);
        pane->SetWindowsHidden(false);
        auto* trend = dynamic_cast<CCutStockTrend*>(pane);
        SetTrendSubChart(trend, subChart, 0);
        if (CKtDrawObj* sub = m_view.GetSubFigure()) sub->SwitchStock(stock);
        if (trend) trend->ReadMultiDaySetting();
    } else {
        auto made = std::make_unique<CCutStockTrend>(plat::Rect{}, &m_view, stock, CCutStockTrend::kCreateFlag);
        CCutStockTrend* trend = made.get();
        m_view.Panes().SetOwn(ViewPane::StockTrend, std::move(made));
        trend->AttachToView(&m_view, true);
        trend->SetWindowsHidden(false);
        trend->ReadMultiDaySetting();
        SetTrendSubChart(trend, subChart, 0);
        pane = trend;
        m_view.SetCurrentPane(pane);
    }
    m_view.OnPaneCreated(pane, pane->GetStock(), 0);
    return true;
}

bool PaneMaker::StarField(StockUserInfo* stock)
{
    formula::FormulaParamInfo& code = *m_view.GetCurrentCode();
    if (!m_view.Panes().StarField()) m_view.Panes().SetStarField(std::make_unique<CCutStarField>(plat::Rect{}, &m_view, nullptr));
    m_view.SetCurrentPane(m_view.Panes().StarField());
    m_view.GetCurrentPane()->AttachToView(&m_view, true);
    m_view.AddDrawObject(m_view.GetCurrentPane());
    if (stock) m_view.GetCurrentPane()->SwitchStock(stock);
    if (code.second == 0) code.second = kFactoryStarFieldPeriod;
    // The stars are the instruments of the record's category; without it the request names no market.
    static_cast<CCutStarField*>(m_view.Panes().StarField())->SetCategory(&code);
    m_view.OnPaneCreated(m_view.GetCurrentPane(), m_view.GetCurrentPane()->GetStock(), 0);
    return true;
}

bool PaneMaker::Gann(StockUserInfo* stock)
{
    formula::FormulaParamInfo& code = *m_view.GetCurrentCode();
    if (!m_view.Panes().Gann()) m_view.Panes().SetGann(std::make_unique<CCutGannAnalysis>(plat::Rect{}, &m_view, stock));
    auto* gann = dynamic_cast<CCutGannAnalysis*>(m_view.Panes().Gann());
    if (!gann) return false;
    gann->SetCodeRecord(&code);
    gann->SetupGannObject(stock);
    m_view.SetCurrentPane(gann);
    gann->AttachToView(&m_view, true);
    if (CKtDrawObj* sub = m_view.GetSubFigure()) sub->SwitchStock(stock);
    m_view.OnPaneCreated(gann, gann->GetStock(), 0);
    return true;
}

bool PaneMaker::RightPaneManager(StockUserInfo* stock, int viewKind)
{
    formula::FormulaParamInfo& code = *m_view.GetCurrentCode();
    if (!m_view.Panes().RightManager()) {
        if (!stock && m_view.GetStockManager()) {
            CodeInfo key;
            key.market = code.market;
            std::memcpy(key.code, code.code, sizeof key.code);
            stock = FindStockByCodeInfo(&key, true);
        }
        if (!stock) return false;
        code.market = stock->key.market;
        std::memcpy(code.code, stock->key.code, sizeof code.code);
        if (viewKind == 0) viewKind = m_view.GetViewKind(&code);
        m_view.Panes().SetRightManager(std::make_unique<CCutRMainManager>(viewKind, stock, &m_view));
        m_view.Panes().RightManager()->AttachToView(&m_view, true);
        m_view.SetCurrentPane(m_view.Panes().RightManager());
        m_view.SetViewKind(viewKind);
    } else if (m_view.TestState(kViewStyleSpecial) || m_view.TestStateEx(kViewStyleSpecialEx)) {
        m_view.Panes().RightManager()->AttachToView(&m_view, true);
        m_view.SetCurrentPane(m_view.Panes().RightManager());
        m_view.SetViewKind(kViewKindRightPane);
    }
    return true;
}

bool PaneMaker::BasicInfo(StockUserInfo* stock)
{
    formula::FormulaParamInfo& code = *m_view.GetCurrentCode();
    if (m_view.IsViewMode(1)) {
        if (CreatedDrawObjInfo* found = m_view.LinkedData().Find(m_view.LinkedData().Records(), nullptr, m_view.GetCurrentCode());
            found && found->pane) {
            m_view.SetCurrentPane(found->pane);
            found->pane->AttachToView(&m_view, true);
            found->pane->SwitchStock(stock);
            return true;
        }
        auto made = std::make_unique<CDrawRBasicInfo>();
        CKtDrawObj* pane = made.get();
        pane->AttachToView(&m_view, true);
        m_view.SetCurrentPane(pane);
        if (!m_view.Panes().BasicInfo()) {
            m_view.Panes().SetBasicInfo(std::move(made));
        } else {
            // A second pane goes into an owned record, so the release frees it.
            m_view.LinkedData().Add(pane, code, stock, std::move(made));
        }
        m_view.OnPaneCreated(pane, stock, 0);
        return true;
    }
    if (m_view.Panes().BasicInfo()) m_view.Panes().BasicInfo()->Release();
    m_view.Panes().SetBasicInfo(std::make_unique<CDrawRBasicInfo>());
    m_view.Panes().BasicInfo()->AttachToView(&m_view, true);
    m_view.SetCurrentPane(m_view.Panes().BasicInfo());
    return true;
}
