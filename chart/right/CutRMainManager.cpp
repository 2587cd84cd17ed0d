#include "chart/right/CutRMainManager.h"

#include <cstring>

#include "chart/objects/KtRequest.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/CutRMajorIndexADLBBI.h"
#include "chart/right/CutRMajorIndexTech.h"
#include "chart/right/CutRMajorIndexTrend.h"
#include "common/instruments/StockUserInfo.h"
#include "host/CommandIds.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CCutRMainManager> g_registration("CCutRMainManager");

constexpr int kViewState2 = 2;

bool IsIndex(const StockUserInfo* stock) { return stock && IsStockMarketWord(stock->key.market); }

} // namespace

CCutRMainManager::CCutRMainManager() = default;

CCutRMainManager::CCutRMainManager(int paneType, const StockUserInfo* stock, PaneHost* view)
    : CCutPane(plat::Rect{}, view, stock), m_nPaneType(paneType)
{
    CreatePanes(stock);
}

CCutRMainManager::~CCutRMainManager() = default;

void CCutRMainManager::Serialize(plat::Archive& ar)
{
    CCutBase::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeI32(m_nPaneType);
    } else {
        std::uint32_t type = 0;
        if (!ar.readU32(type))
            return;
        m_nPaneType = std::int32_t(type);
        CreatePanes(CKtDrawObj::GetStock());
    }
}

CCutRBottom* CCutRMainManager::StockPane()
{
    if (!m_pStockPane) {
        m_ownedStockPane = std::make_unique<CCutRBottom>(plat::Rect{}, CKtDrawObj::GetStock(), m_pView);
        m_pStockPane = m_ownedStockPane.get();
        AddSubObject(m_pStockPane);
        m_pStockPane->SetParent(this);
        m_pStockPane->SetView(m_pView);
    }
    return m_pStockPane;
}

CKtDrawObj* CCutRMainManager::AdoptIndexPane(std::unique_ptr<CKtDrawObj> pane)
{
    CKtDrawObj* raw = pane.get();
    AddSubObject(raw);
    raw->SetParent(this);
    raw->SetView(m_pView);
    m_ownedIndexPanes.push_back(std::move(pane));
    return raw;
}

CKtDrawObj* CCutRMainManager::IndexTechPane()
{
    if (!m_pIndexTech)
        m_pIndexTech = AdoptIndexPane(std::make_unique<CCutRMajorIndexTech>(plat::Rect{}, CKtDrawObj::GetStock(), m_pView));
    return m_pIndexTech;
}

CKtDrawObj* CCutRMainManager::IndexTrendPane()
{
    if (!m_pIndexTrend)
        m_pIndexTrend =
            AdoptIndexPane(std::make_unique<CCutRMajorIndexTrend>(plat::Rect{}, CKtDrawObj::GetStock(), m_pView));
    return m_pIndexTrend;
}

CKtDrawObj* CCutRMainManager::IndexAdlPane()
{
    if (!m_pIndexAdl)
        m_pIndexAdl =
            AdoptIndexPane(std::make_unique<CCutRMajorIndexADLBBI>(plat::Rect{}, CKtDrawObj::GetStock(), m_pView));
    return m_pIndexAdl;
}

CKtDrawObj* CCutRMainManager::PaneOfType(int type, bool viewState, bool* known)
{
    *known = true;
    switch (type) {
    case 3:
    case 4:
    case 15:
    case 17:
    case 18:
    case 19:
        return StockPane();
    case 5:
        return viewState ? IndexTrendPane() : IndexTechPane();
    case 6:
        return IndexTrendPane();
    case 7:
    case 9:
        return IndexAdlPane();
    default:
        *known = false;
        return nullptr;
    }
}

void CCutRMainManager::CreatePanes(const StockUserInfo* stock)
{
    StockPane();
    if (m_nPaneType != 18 && m_nPaneType != 19 && stock && !IsIndex(stock) && m_nPaneType != 3 &&
        m_nPaneType != 4 && m_nPaneType != 15)
        m_nPaneType = 3;
    switch (m_nPaneType) {
    case 3:
    case 4:
    case 15:
    case 18:
    case 19:
        m_pCurrent = m_pStockPane;
        m_pStockPane->SetPaneType(m_nPaneType);
        break;
    case 5:
        m_pCurrent = IndexTechPane();
        break;
    case 6:
        m_pCurrent = IndexTrendPane();
        break;
    case 7:
    case 9:
        m_pCurrent = IndexAdlPane();
        break;
    default:
        m_pCurrent = nullptr;
        break;
    }
}

void CCutRMainManager::DetachCurrent()
{
    if (!m_pCurrent || !m_pView)
        return;
    if (auto* page = dynamic_cast<CCutBase*>(m_pCurrent))
        page->DetachFromView(false, false);
    m_pView->RemoveAllDrawObjects();
}

void CCutRMainManager::ShowCurrent()
{
    if (!m_pCurrent)
        return;
    if (m_pView)
        m_pCurrent->AttachToView(m_pView, false);
    if (!m_rect.isEmpty())
        m_pCurrent->SetRect(&m_rect, m_pView);
}

int CCutRMainManager::SetPaneType(int type)
{
    m_nPaneType = type;
    bool known = false;
    CKtDrawObj* pane = PaneOfType(type, m_pView && m_pView->TestState(kViewState2), &known);
    // A type without a pane leaves the shown pane as it is, still drawn by the view.
    if (!known)
        return 0;
    DetachCurrent();
    m_pCurrent = pane;
    if (!m_pCurrent)
        return 0;
    if (m_pCurrent == m_pStockPane)
        m_pStockPane->SetPaneType(type);
    if (m_pView)
        m_pView->ShowTabBar(IsStockPaneType());
    ShowCurrent();
    return 0;
}

int CCutRMainManager::ShowTab(int tab)
{
    if (!m_pCurrent || (m_pView && m_pView->TestState(kViewState2))) {
        DetachCurrent();
        const bool stockTab = tab >= kRightTabQuote && tab <= kRightTabUserPane4 && tab != kRightTabWithoutPane && tab != kRightTabWithoutPane2 &&
                              !(tab > kRightTabMovements && tab <= int(kRightPaneLast)) && !(tab >= kRightTabUserPane2 && tab <= kRightTabTickTableB);
        m_pCurrent = stockTab ? StockPane() : nullptr;
        ShowCurrent();
    }
    if (!m_pCurrent)
        return 0;
    if (m_pCurrent == m_pStockPane)
        return m_pStockPane->SelectTab(tab);
    return 0;
}

bool CCutRMainManager::IsStockPaneType() const
{
    return m_nPaneType == 3 || m_nPaneType == 4 || m_nPaneType == 15 || m_nPaneType == 17;
}

CKtDrawObj* CCutRMainManager::GetTabFigure(std::uint32_t id)
{
    return m_pStockPane ? m_pStockPane->GetTabFigure(id) : nullptr;
}

int CCutRMainManager::CompareCode(const StockUserInfo* record)
{
    StockUserInfo* own = CKtDrawObj::GetStock();
    if (!own || !record)
        return 0;
    std::uint8_t a[CodeInfo::kImageSize];
    std::uint8_t b[CodeInfo::kImageSize];
    own->key.toBytes(a);
    record->key.toBytes(b);
    return std::memcmp(a, b, sizeof a);
}

bool CCutRMainManager::IsPaneOfViewKind(int viewKind, std::uint16_t market)
{
    if (market != 0 && (market & 0xF000) != (m_wMarket & 0xF000)) {
        m_wMarket = market;
        return false;
    }
    return viewKind == m_nPaneType;
}

bool CCutRMainManager::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!CKtDrawObj::SetRect(rect, view))
        return false;
    SetPageRect(rect, view, 0);
    return true;
}

bool CCutRMainManager::SetPageRect(const plat::Rect* rect, PaneHost* view, int)
{
    if (!rect)
        return false;
    if (m_pCurrent)
        m_pCurrent->SetRect(rect, view);
    m_rectSaved = *rect;
    if (view)
        view->InvalidateObject(this);
    return true;
}

bool CCutRMainManager::OnMouseWheel(std::uint32_t flags, short delta, int x, int y)
{
    return m_pCurrent && m_pCurrent->OnMouseWheel(flags, delta, x, y);
}

void CCutRMainManager::OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag)
{
    if (m_pCurrent)
        m_pCurrent->OnFormulaChanged(view, expression, flag);
}

bool CCutRMainManager::OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view)
{
    return m_pCurrent && m_pCurrent->OnLButtonDown(flags, x, y, view);
}

bool CCutRMainManager::OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view)
{
    return m_pCurrent && m_pCurrent->OnLButtonDblClk(flags, x, y, view);
}

bool CCutRMainManager::OnRButtonUp(std::uint32_t flags, int x, int y, PaneHost* view, int extra)
{
    return m_pCurrent && m_pCurrent->OnRButtonUp(flags, x, y, view, extra);
}

bool CCutRMainManager::OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view)
{
    return m_pCurrent && m_pCurrent->OnLButtonUp(flags, x, y, view);
}

bool CCutRMainManager::OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view)
{
    return m_pCurrent && m_pCurrent->OnMouseMove(flags, x, y, view);
}

bool CCutRMainManager::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return m_pCurrent && m_pCurrent->OnKeyDown(key, repeat, flags);
}

bool CCutRMainManager::OnSetCursor(plat::Window* window, std::uint32_t hit, std::uint32_t message)
{
    if (m_pCurrent)
        m_pCurrent->OnSetCursor(window, hit, message);
    return false;
}

StockUserInfo* CCutRMainManager::GetStock() { return m_pCurrent ? m_pCurrent->GetStock() : nullptr; }

bool CCutRMainManager::AttachToView(PaneHost* view, bool)
{
    SetView(view);
    if (m_pCurrent && view)
        m_pCurrent->AttachToView(view, true);
    return true;
}

std::uint8_t* CCutRMainManager::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                               int reserved, std::vector<std::uint8_t*>* buffers,
                                               std::vector<std::uint16_t>* lengths)
{
    if (outLength)
        *outLength = 0;
    return m_pCurrent ? m_pCurrent->GetRequestData(stock, serial, outLength, type, reserved, buffers, lengths)
                      : nullptr;
}

void CCutRMainManager::EnableCrossCursor(bool enable)
{
    if (m_pCurrent)
        m_pCurrent->EnableCrossCursor(enable);
}

bool CCutRMainManager::OnCommand(std::uint32_t id, std::intptr_t value)
{
    return m_pCurrent && m_pCurrent->OnCommand(id, value);
}

int CCutRMainManager::TrackPopupMenu(int flags, int x, int y)
{
    return m_pCurrent ? m_pCurrent->TrackPopupMenu(flags, x, y) : CKtBase::TrackPopupMenu(flags, x, y);
}

std::vector<CKtBase*>* CCutRMainManager::GetPageItemList()
{
    return m_pCurrent ? m_pCurrent->GetPageItemList() : nullptr;
}

int CCutRMainManager::OnPaneNotify(int first, int second)
{
    return m_pCurrent ? m_pCurrent->OnPaneNotify(first, second) : 0;
}

CKtDrawObj* CCutRMainManager::SwitchStock(StockUserInfo* stock)
{
    CCutPane::SwitchStock(stock);
    return m_pCurrent ? m_pCurrent->SwitchStock(stock) : nullptr;
}

void CCutRMainManager::OnReceiveData(const CommEventRecord* record, PaneHost* view)
{
    if (m_pCurrent)
        m_pCurrent->OnReceiveData(record, view);
}

std::string CCutRMainManager::GetHelpID(plat::Point point) const
{
    return m_pCurrent ? m_pCurrent->GetHelpID(point) : m_strHelpID;
}
