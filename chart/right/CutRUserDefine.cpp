#include "chart/right/CutRUserDefine.h"

#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/OutDrawDisp.h"
#include "chart/painter/ColorGradient.h"
#include "chart/painter/KtLinear.h"
#include "chart/right/RightViewLinks.h"
#include "host/StockProvider.h"
#include "platform/base/ClassRegistry.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CCutRUserDefine> g_userDefineRegistration("CCutRUserDefine");

constexpr OptionFlags kHolderModes = CCutRUserDefine::kModeHolder4 | CCutRUserDefine::kModeHolder8;

} // namespace

CCutRUserDefine::CCutRUserDefine() = default;

CCutRUserDefine::CCutRUserDefine(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view,
                                 OptionFlags mode)
    : CCutBase(rect), m_dwMode(mode)
{
    SetView(view);
    if (stock)
        SetStockInfo(stock);
    if (mode & kHolderModes)
        m_pHolder = std::make_unique<COutDrawDisp>(view, 0, int(mode));
}

CCutRUserDefine::~CCutRUserDefine()
{
    // Only this pane's own figure is taken back: a later pane may have published its own.
    const int index = ReferenceIndex();
    if (index >= 0 && m_pFigure && ProviderIsLive(m_pPublishedTo))
        if (ProviderUserFigure(m_pPublishedTo, index) == m_pFigure)
            ProviderSetUserFigure(m_pPublishedTo, index, nullptr);
    if (m_pHolder)
        m_pHolder->ReleaseData();
    m_pHolder.reset();
}

int CCutRUserDefine::ReferenceIndex() const
{
    if (m_dwMode & kModeFirstFigure)
        return 0;
    if (m_dwMode & kModeSecondFigure)
        return 1;
    return -1;
}

CKtDrawObj* CCutRUserDefine::CreateFigure(int /*figureId*/, std::vector<CKtBase*>* callerChildren,
                                          CCutBase* callerPage)
{
    if (m_pFigure || ReferenceIndex() < 0)
        return m_pFigure;
    std::unique_ptr<CDrawTechKLine> figure;
    std::uint32_t removed = 0;
    if (m_dwMode & kModeFirstFigure) {
        // Empty rectangles, so the figure has its painter from the start; the moving-cost style
        // makes it draw the distribution (no candles, no axes).
        figure = std::make_unique<CDrawTechKLine>(plat::Rect{}, plat::Rect{}, kDrawStyleMoveCost);
        removed = kFirstRemovedStates;
    } else {
        figure = std::make_unique<CDrawTechKLine>(plat::Rect{}, plat::Rect{}, kSecondTechnique, kSecondTechKind,
                                                  nullptr, nullptr);
        removed = kSecondRemovedStates;
        figure->SetDrawStyleBits(~0, false);
        figure->SetDrawStyleBits(kSecondDrawStyle, true);
    }
    if (CKtLinear* painter = figure->GetLinear()) {
        painter->RemoveState(removed);
        painter->AddState(kAddedStates);
        painter->SetLinkedFigures(nullptr, nullptr);
    }
    figure->SetView(m_pView);
    if (StockUserInfo* stock = CKtDrawObj::GetStock())
        figure->SetStockInfo(stock);
    m_pFigure = AddOwnedFigure(std::move(figure), true);
    if (callerChildren)
        callerChildren->push_back(m_pFigure);
    if (callerPage)
        callerPage->AddFigure(m_pFigure);
    return m_pFigure;
}

CKtBase* CCutRUserDefine::PublishFigure(int flag)
{
    const int index = ReferenceIndex();
    if (m_pFigure && index >= 0)
        if (CKtBaseMainFrame* provider = FrameOfView(m_pView)) {
            ProviderSetUserFigure(provider, index, m_pFigure);
            m_pPublishedTo = provider;
        }
    if (flag == 0)
        return this;
    return m_pFigure;
}

bool CCutRUserDefine::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!CKtDrawObj::SetRect(rect, view))
        return false;
    SetPageRect(rect, view, 0);
    return true;
}

bool CCutRUserDefine::SetPageRect(const plat::Rect* rect, PaneHost* view, int)
{
    if (!rect || m_subObjects.empty() || !m_subObjects.front())
        return false;
    plat::Rect place = *rect;
    if (m_dwMode & kModeSecondFigure)
        place.bottom = place.top + place.height() / 3 * 2;
    m_subObjects.front()->SetRect(&place, view ? view : m_pView);
    return true;
}

void CCutRUserDefine::Draw(plat::Dc* dc, const plat::Rect*)
{
    if (m_pHolder)
        m_pHolder->Draw(dc);
}

void CCutRUserDefine::OnFormulaChanged(PaneHost* view, formula::CExpression* expression, int flag)
{
    if (m_dwMode & kModeFirstFigure)
        RebuildColorGradient();
    m_rectSaved = m_rect;
    if (PaneHost* target = view ? view : m_pView)
        target->InvalidateObject(this);
}

void CCutRUserDefine::SetActive(int active)
{
    if (m_pHolder)
        m_pHolder->SetActive(active);
}

int CCutRUserDefine::OnPaneNotify(int first, int second)
{
    if (!m_pHolder)
        return 0;
    const int result = m_pHolder->OnPaneNotify(first, second);
    m_rectSaved = m_rect;
    if (m_pView)
        m_pView->InvalidateObject(this);
    return result;
}

bool CCutRUserDefine::OnMouseWheel(std::uint32_t flags, short delta, int x, int y)
{
    return m_pFigure ? m_pFigure->OnMouseWheel(flags, delta, x, y) : false;
}

bool CCutRUserDefine::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return m_pFigure ? m_pFigure->OnToolKey(key, repeat, flags, m_pView) != 0 : false;
}

std::uint8_t* CCutRUserDefine::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                              int reserved, std::vector<std::uint8_t*>* buffers,
                                              std::vector<std::uint16_t>* lengths)
{
    if (outLength)
        *outLength = 0;
    return m_pFigure ? m_pFigure->GetRequestData(stock, serial, outLength, type, reserved, buffers, lengths)
                     : nullptr;
}

CKtDrawObj* CCutRUserDefine::SwitchStock(StockUserInfo* stock)
{
    if (!stock)
        return this;
    SetStockInfo(stock);
    if (m_pFigure)
        m_pFigure->SwitchStock(stock);
    return this;
}
