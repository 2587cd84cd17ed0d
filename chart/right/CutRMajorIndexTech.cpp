#include "chart/right/CutRMajorIndexTech.h"

#include "chart/right/RightViewLinks.h"

#include <algorithm>

#include "chart/intraday/CutStockTrend.h"
#include "chart/right/DrawRIndexForm.h"
#include "chart/right/DrawRStockTitle.h"
#include "common/instruments/StockUserInfo.h"
#include "host/StockProvider.h"
#include "host/CommandIds.h"
#include "platform/base/ClassRegistry.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CCutRMajorIndexTech> g_indexTechRegistration("CCutRMajorIndexTech");

constexpr std::uint32_t kCompactTrendStyle = 0x4000;
constexpr int kTitleClickSlack = 10;

} // namespace

CCutRMajorIndexTech::CCutRMajorIndexTech() { SetHelpID("[大盘-右小图基本信息]"); }

CCutRMajorIndexTech::CCutRMajorIndexTech(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view)
    : CCutPane(rect, view, stock)
{
    SetHelpID("[大盘-右小图基本信息]");
    AddAttr(8 | 16);
    if (!stock)
        return;
    m_pTitle = std::make_unique<CDrawRStockTitle>(plat::Rect{});
    m_pTitle->SetView(view);
    m_pTitle->BuildCells(view);
    m_pTitle->UpdateData(stock, 1, view);
    AddSubObject(m_pTitle.get());
    m_pForm = std::make_unique<CDrawRIndexForm>(plat::Rect{});
    m_pForm->SetView(view);
    m_pForm->BuildCells(view);
    m_pForm->UpdateData(stock, 1, view);
    AddSubObject(m_pForm.get());
    auto trend = std::make_unique<CCutStockTrend>(rect, view, stock, int(kCompactTrendStyle));
    trend->AddStyle(kCompactTrendStyle);
    trend->SetHelpID("[大盘-右小图势]");
    m_pTrend = trend.get();
    AddOwnedFigure(std::move(trend));
    for (int i = 0; i < m_pTrend->GetFigureCount(); ++i)
        AddSubObject(m_pTrend->GetFigure(i));
}

CCutRMajorIndexTech::~CCutRMajorIndexTech()
{
    if (m_pView)
        for (CKtDrawObj* object : {static_cast<CKtDrawObj*>(m_pTitle.get()), static_cast<CKtDrawObj*>(m_pForm.get())})
            if (object)
                m_pView->RemoveDrawObject(object);
}

bool CCutRMajorIndexTech::AttachToView(PaneHost* view, bool registerIt)
{
    if (!CCutPane::AttachToView(view, registerIt))
        return false;
    if (m_pTitle)
        view->AddDrawObject(m_pTitle.get());
    if (m_pForm)
        view->AddDrawObject(m_pForm.get());
    if (m_pTrend)
        for (int i = 0; i < m_pTrend->GetFigureCount(); ++i)
            view->AddDrawObject(m_pTrend->GetFigure(i));
    return true;
}

CKtDrawObj* CCutRMajorIndexTech::SwitchStock(StockUserInfo* stock)
{
    StockUserInfo* own = CKtDrawObj::GetStock();
    if (!stock || (own && own->key == stock->key && own->name == stock->name && own->preClose == stock->preClose))
        return this;
    SetStockInfo(stock);
    if (m_pTitle)
        m_pTitle->UpdateData(stock, 1, m_pView);
    if (m_pForm)
        m_pForm->UpdateData(stock, 1, m_pView);
    if (m_pTrend)
        m_pTrend->SwitchStock(stock);
    return this;
}

bool CCutRMajorIndexTech::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!CKtDrawObj::SetRect(rect, view))
        return false;
    SetPageRect(rect, view, 0);
    return true;
}

bool CCutRMajorIndexTech::SetPageRect(const plat::Rect* rect, PaneHost* view, int)
{
    if (!rect || !m_pTitle || !m_pForm || !m_pTrend)
        return false;
    if (!view)
        view = m_pView;
    const plat::Rect R = *rect;
    plat::Rect own;
    m_pTitle->GetRect(&own);
    int titleHeight = own.height();
    if (titleHeight <= 0) {
        plat::Rect need;
        m_pTitle->GetRequiredRect(&need);
        titleHeight = need.height();
    }
    const plat::Rect title{R.left, R.top, R.right, R.top + titleHeight};
    m_pTitle->SetRect(&title, view);
    const plat::Rect A{R.left, title.bottom, R.right, R.bottom};
    if (m_pTrend->HasZoomedFigure()) {
        const plat::Rect chart{A.left, A.top, A.right, std::max(A.top, A.bottom - 3)};
        m_pTrend->SetRect(&chart, view);
        return true;
    }
    plat::Rect form;
    m_pForm->GetRect(&form);
    plat::Rect chart;
    m_pTrend->GetRect(&chart);
    // The form keeps its share of the space it and the chart took last time; half while either
    // has none yet (a chart without a rectangle would otherwise leave the form all of it for good).
    int formHeight = A.height() / 2;
    if (!form.isEmpty() && !chart.isEmpty() && view) {
        const int top = std::min(form.top, chart.top);
        const int bottom = std::max(form.bottom, chart.bottom);
        if (bottom > top)
            formHeight = int(double(A.height()) * form.height() / (bottom - top));
    }
    const plat::Rect formRect{A.left, A.top, A.right, A.top + formHeight};
    m_pForm->SetRect(&formRect, view);
    const plat::Rect chartRect{A.left, formRect.bottom + 10, A.right, std::max(formRect.bottom + 10, A.bottom - 3)};
    m_pTrend->SetRect(&chartRect, view);
    return true;
}

std::uint8_t* CCutRMajorIndexTech::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength,
                                                  int type, int reserved, std::vector<std::uint8_t*>* buffers,
                                                  std::vector<std::uint16_t>* lengths)
{
    if (outLength)
        *outLength = 0;
    return m_pTrend ? m_pTrend->GetRequestData(stock, serial, outLength, type, reserved, buffers, lengths) : nullptr;
}

bool CCutRMajorIndexTech::OnLButtonDown(std::uint32_t, int x, int y, PaneHost* view)
{
    if (!m_pTitle)
        return false;
    plat::Rect r;
    m_pTitle->GetRect(&r);
    r.left -= kTitleClickSlack;
    if (!r.contains(plat::Point{x, y}))
        return false;
    if (!view)
        view = m_pView;
    if (CKtBaseMainFrame* frame = FrameOfView(view))
        ProviderEditFormula(frame, reinterpret_cast<void*>(std::intptr_t(0)), int(kCmdMultiStock));
    return true;
}

bool CCutRMajorIndexTech::OnLButtonDblClk(std::uint32_t, int, int, PaneHost* view)
{
    if (!m_pTrend || !m_pForm || !m_pTrend->HasStyle(kCompactTrendStyle))
        return false;
    if (!view)
        view = m_pView;
    // Expanded: the form comes back; compact: the chart takes the form's place.
    const bool expanded = m_pTrend->HasZoomedFigure();
    m_pForm->Show(expanded, view, true);
    m_pTrend->SetExpanded(!expanded);
    SetPageRect(&m_rect, view, 0);
    return true;
}

std::string CCutRMajorIndexTech::GetHelpID(plat::Point point) const
{
    if (m_pForm && m_pTrend) {
        plat::Rect r;
        const_cast<CDrawRIndexForm*>(m_pForm.get())->GetRect(&r);
        return r.contains(point) ? m_pForm->GetHelpID(point) : m_pTrend->GetHelpID(point);
    }
    return m_strHelpID;
}

void CCutRMajorIndexTech::Release()
{
    if (m_pView)
        for (CKtDrawObj* object : {static_cast<CKtDrawObj*>(m_pTitle.get()), static_cast<CKtDrawObj*>(m_pForm.get())})
            if (object)
                m_pView->RemoveDrawObject(object);
    if (m_pTrend)
        m_pTrend->Release();
    m_subObjects.clear();
    m_pTitle.reset();
    m_pForm.reset();
    CCutPane::Release();
    // The page's figures, the chart among them, are gone now.
    m_pTrend = nullptr;
}
