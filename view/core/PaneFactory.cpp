// The pane factory of the view interface: a code record becomes the pane container that shows
// it (K-line, intraday, index, advance/decline, star field, Gann, right-hand and basic panes).
#include "view/core/KtView.h"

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
#include "host/Workspace.h"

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
    view->SetOwnPane(which, make());
    pane = view->GetOwnPane(which);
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
    BeforeCreateViewObjects(&record, create, notifyFrame, extra);
    if (!IsViewMode(2)) {
        MoveCrossCursor(0);
        WorkspaceHideReplay();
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
            OnCodeChanged(&record);
            OnInitialUpdateHook();
        } else if (m_nViewKind == kViewKindStockTech || m_nViewKind == kViewKindIndexTech) {
            ResetObjects(1);
            SetCurrentCode(&record);
            OnCodeChanged(&record);
            OnInitialUpdateHook();
            FreeCodeList();
            CreateTechPanes(stock, 0);
        }
        return 0;
    }

    m_nViewKind = kViewKindNone;
    ResetObjects(1);
    SetCurrentCode(&record);
    OnCodeChanged(&record);
    OnInitialUpdateHook();
    if (IsRightView()) return 0;
    PrepareCreatePanes();

    if (create) {
        switch (kind) {
        case 16: case 17: case 19: case 20: case 25: case 26: case 28: case 29: case 40:
            m_nViewKind = kViewKindIndexTrend;
            CreateIndexTrendPane(stock);
            break;
        case 18: case 27:
            m_nViewKind = kViewKindLeadIndex;
            CreateIndexTrendPane(stock);
            break;
        case 21: case 22: case 23: case 30: case 31: case 32:
            m_nViewKind = kViewKindIndexAdl;
            CreateIndexAdlPane(stock);
            break;
        case 24:
            m_nViewKind = kViewKindMultiIndex;
            CreateMultiIndexPane(&m_panes[int(ViewPane::MultiIndexA)].own, stock);
            break;
        case 33:
            m_nViewKind = kViewKindMultiIndex;
            CreateMultiIndexPane(&m_panes[int(ViewPane::MultiIndexB)].own, stock);
            break;
        case 34:
            m_nViewKind = kViewKindMultiIndex;
            CreateShSzIndexPane(stock);
            break;
        case kFactoryKindIndexTech:
            m_nViewKind = kViewKindIndexTech;
            FreeCodeList();
            CreateTechPanes(stock, 0);
            break;
        case kFactoryKindInfo:
            if (record.second != kFactoryInfoNoPage) OpenInfoPage(&record);
            break;
        case 96: case 113: case 115:
            m_nViewKind = kViewKindStockTrend;
            CreateStockTrendPane(stock);
            break;
        case 97: case 98: case 99: case 101: case 102: case 103: case 104:
            m_nViewKind = kViewKindTable;
            OpenDetailPage(stock);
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
            CreateStarFieldPane(stock);
            break;
        case kFactoryKindGann:
            m_nViewKind = kViewKindGann;
            FreeCodeList();
            CreateGannPane(stock);
            break;
        case 129: case 130:
            m_nViewKind = kViewKindTable;
            OpenQuoteReport(stock);
            break;
        case 131:
            m_nViewKind = kViewKindTable;
            OpenBoardReport(stock);
            break;
        case 132:
            m_nViewKind = kViewKindTable;
            CreateBasicInfoPane(stock);
            break;
        case 134: case 135: case 136: case 137: case 144:
            m_nViewKind = kViewKindTable;
            OpenReportAnalysisPage(stock);
            break;
        case 153:
            m_nViewKind = kViewKindTable;
            OpenSpecialReport(stock);
            break;
        case 256:
            OpenMultiStockPage(&record);
            break;
        case kFactoryKindMarketReport:
            if (FactoryPeriodCode(record) == kFactoryLinkedMultiChart) {
                OpenLinkedMultiChart(&record);
            } else {
                m_nViewKind = kViewKindMarketReport;
                OpenMarketReport(stock);
            }
            break;
        case 304: case 320:
            OpenSortReport(&record);
            break;
        default:
            return 0;
        }
    }

    if (create && notifyFrame) ProviderUpdatePaneView(m_pStockManager, nullptr, 0);
    OnInitialUpdateHook();
    UpdateTabStrip();
    SetPaneDisplayMode(1);
    m_lastCreated = record;
    return 0;
}

bool CKtView::CreateIndexTrendPane(StockUserInfo* stock)
{
    CKtDrawObj* pane = FactoryReuseOrMake(this, ViewPane::IndexTrend, stock,
                                          [&] { return std::make_unique<CCutMajorIndexTrend>(plat::Rect{}, stock, this); });
    OnPaneCreated(pane, pane->GetStock(), 0);
    return true;
}

bool CKtView::CreateShSzIndexPane(StockUserInfo* stock)
{
    CKtDrawObj* pane = FactoryReuseOrMake(this, ViewPane::ShSzIndex, stock,
                                          [&] { return std::make_unique<CCutSHSZIndex>(plat::Rect{}, stock, this); });
    OnPaneCreated(pane, pane->GetStock(), 0);
    return true;
}

bool CKtView::CreateIndexAdlPane(StockUserInfo* stock)
{
    PanePair& pair = m_panes[int(ViewPane::IndexAdl)];
    if (pair.own) pair.own->Release();
    DropPane(pair.own);
    pair.linked = nullptr;
    SetOwnPane(ViewPane::IndexAdl,
               std::make_unique<CCutMajorIndexADLBBI>(plat::Rect{}, this, stock, m_currentCode.first & 0xFFFF));
    CKtDrawObj* pane = pair.own.get();
    pane->AttachToView(this, true);
    m_pCurrentPane = pane;
    OnPaneCreated(pane, pane->GetStock(), 0);
    return true;
}

bool CKtView::CreateMultiIndexPane(std::unique_ptr<CKtDrawObj>* own, StockUserInfo* stock)
{
    if (!own) return false;
    m_pCurrentPane = own->get();
    if (m_pCurrentPane) {
        m_pCurrentPane->AttachToView(this, true);
        m_pCurrentPane->SwitchStock(stock);
    } else {
        ReplacePane(*own, std::make_unique<CCutMulIndex>(plat::Rect{}, stock, this));
        m_pCurrentPane = own->get();
        m_pCurrentPane->AttachToView(this, true);
    }
    OnPaneCreated(m_pCurrentPane, m_pCurrentPane->GetStock(), 0);
    return true;
}

bool CKtView::CreateStockTrendPane(StockUserInfo* stock)
{
    const int subChart = FactoryPeriodCode(m_currentCode);
    CKtDrawObj* pane = GetPane(ViewPane::StockTrend);
    m_pCurrentPane = pane;
    if (pane) {
        pane->AttachToView(this, true);
        pane->SetWindowsHidden(false);
        auto* trend = dynamic_cast<CCutStockTrend*>(pane);
        SetTrendSubChart(trend, subChart, 0);
        if (CKtDrawObj* sub = GetSubFigure()) sub->SwitchStock(stock);
        if (trend) trend->ReadMultiDaySetting();
    } else {
        auto made = std::make_unique<CCutStockTrend>(plat::Rect{}, this, stock, CCutStockTrend::kCreateFlag);
        CCutStockTrend* trend = made.get();
        SetOwnPane(ViewPane::StockTrend, std::move(made));
        trend->AttachToView(this, true);
        trend->SetWindowsHidden(false);
        trend->ReadMultiDaySetting();
        SetTrendSubChart(trend, subChart, 0);
        m_pCurrentPane = pane = trend;
    }
    OnPaneCreated(pane, pane->GetStock(), 0);
    return true;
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
        if (tech->m_bLayoutRestore) {
            tech->m_bLayoutRestore = false;
            tech->m_nLayoutMode = 4;
        }
        if (!IsMultiView()) LoadDefaultIndicatorSet(tech);
        tech->SetPeriod(period, stock, this, 1);
        if (CKtDrawObj* sub = GetSubFigure()) sub->SwitchStock(stock);
    } else {
        std::vector<std::unique_ptr<TechUnionItem>> group;
        const int count = LoadIndicatorGroup(kFactoryIndicatorGroup, &group, kFactoryIndicatorGroup, std::string());
        SetOwnPane(ViewPane::TechAnalysis,
                   std::make_unique<CCutTechAnalysis>(plat::Rect{}, this, stock, FactoryModeByte(m_currentCode), period,
                                                      m_nViewKind & 0xFF, flag & 0xFF, count > 0 ? &group : nullptr));
        pane = GetOwnPane(ViewPane::TechAnalysis);
        pane->AttachToView(this, true);
        pane->SetWindowsHidden(false);
        m_pCurrentPane = pane;
        auto* tech = dynamic_cast<CCutTechAnalysis*>(pane);
        if (!tech) return false;
        if (!IsMultiView() && tech->Indicators().empty()) {
            tech->m_bFirstLoad = true;
            tech->LoadKLineFlips();
        }
    }
    OnPaneCreated(pane, pane->GetStock(), 0);
    return true;
}

bool CKtView::CreateStarFieldPane(StockUserInfo* stock)
{
    if (!m_pStarField) m_pStarField = std::make_unique<CCutStarField>(plat::Rect{}, this, nullptr);
    m_pCurrentPane = m_pStarField.get();
    m_pCurrentPane->AttachToView(this, true);
    AddDrawObject(m_pCurrentPane);
    if (stock) m_pCurrentPane->SwitchStock(stock);
    if (m_currentCode.second == 0) m_currentCode.second = kFactoryStarFieldPeriod;
    // The stars are the instruments of the record's category; without it the request names no market.
    static_cast<CCutStarField*>(m_pStarField.get())->SetCategory(&m_currentCode);
    OnPaneCreated(m_pCurrentPane, m_pCurrentPane->GetStock(), 0);
    return true;
}

bool CKtView::CreateGannPane(StockUserInfo* stock)
{
    if (!m_pGann) m_pGann = std::make_unique<CCutGannAnalysis>(plat::Rect{}, this, stock);
    auto* gann = dynamic_cast<CCutGannAnalysis*>(m_pGann.get());
    if (!gann) return false;
    gann->SetCodeRecord(&m_currentCode);
    gann->SetupGannObject(stock);
    m_pCurrentPane = gann;
    gann->AttachToView(this, true);
    if (CKtDrawObj* sub = GetSubFigure()) sub->SwitchStock(stock);
    OnPaneCreated(gann, gann->GetStock(), 0);
    return true;
}

bool CKtView::CreateRightPaneManager(StockUserInfo* stock, int viewKind)
{
    if (!m_pRightManager) {
        if (!stock && m_pStockManager) {
            CodeInfo key;
            key.market = m_currentCode.market;
            std::memcpy(key.code, m_currentCode.code, sizeof key.code);
            stock = FindStockByCodeInfo(&key, true);
        }
        if (!stock) return false;
        PrepareRightPane();
        m_currentCode.market = stock->key.market;
        std::memcpy(m_currentCode.code, stock->key.code, sizeof m_currentCode.code);
        if (viewKind == 0) viewKind = GetViewKind(&m_currentCode);
        SetRightManager(std::make_unique<CCutRMainManager>(viewKind, stock, this));
        m_pRightManager->AttachToView(this, true);
        m_pCurrentPane = m_pRightManager.get();
        m_nViewKind = viewKind;
    } else if (TestState(kViewStyleSpecial) || TestStateEx(kViewStyleSpecialEx)) {
        m_pRightManager->AttachToView(this, true);
        m_pCurrentPane = m_pRightManager.get();
        m_nViewKind = kViewKindRightPane;
    }
    return true;
}

bool CKtView::CreateBasicInfoPane(StockUserInfo* stock)
{
    if (IsViewMode(1)) {
        if (CreatedDrawObjInfo* found = FindCreatedObjectInfo(&m_createdObjects, nullptr, GetCurrentCode());
            found && found->pane) {
            m_pCurrentPane = found->pane;
            found->pane->AttachToView(this, true);
            found->pane->SwitchStock(stock);
            return true;
        }
        auto made = std::make_unique<CDrawRBasicInfo>();
        CKtDrawObj* pane = made.get();
        pane->AttachToView(this, true);
        m_pCurrentPane = pane;
        if (!m_pBasicInfo) {
            m_pBasicInfo = std::move(made);
        } else {
            // A second pane goes into an owned record, so the release frees it.
            AddCreatedObjectInfo(pane, m_currentCode, stock, std::move(made));
        }
        OnPaneCreated(pane, stock, 0);
        return true;
    }
    if (m_pBasicInfo) m_pBasicInfo->Release();
    SetBasicInfoPane(std::make_unique<CDrawRBasicInfo>());
    m_pBasicInfo->AttachToView(this, true);
    m_pCurrentPane = m_pBasicInfo.get();
    return true;
}
