#include "chart/right/CutRMajorIndexTrend.h"

#include "chart/right/RightViewLinks.h"

#include <algorithm>

#include "chart/drawing/DrawTitle.h"
#include "chart/right/CutRMajorIndexADLBBI.h"
#include "chart/right/DrawRIndexForm.h"
#include "chart/right/DrawRStockTick.h"
#include "chart/right/DrawRTable.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "host/StockProvider.h"
#include "host/CommandIds.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

plat::ClassRegistration<CKtBase, CCutRMajorIndexTrend> g_indexTrendRegistration("CCutRMajorIndexTrend");
plat::ClassRegistration<CKtBase, CCutRMajorIndexADLBBI> g_indexAdlRegistration("CCutRMajorIndexADLBBI");

constexpr unsigned kStripFormat = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;
constexpr int kStripClickSlack = 10;

// The strip's height: the name font's text height, its external leading and 2.
int StripHeight(PaneHost* view)
{
    CPublicData* data = GetPublicData();
    FontProperty* entry = data ? data->FindFontEntry("名称标题文本") : nullptr;
    plat::Font* font = entry ? entry->GetFont() : nullptr;
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    if (!window)
        return 18;
    plat::ClientDc client(*window);
    plat::Dc& dc = client.dc();
    const plat::Font old = dc.selectFont(font ? *font : plat::Font());
    const plat::TextMetrics metrics = dc.getTextMetrics();
    dc.selectFont(old);
    return metrics.height + metrics.externalLeading + 2;
}

} // namespace

CCutRMajorIndexTrend::CCutRMajorIndexTrend() { SetHelpID("[大盘-右小图基本信息]"); }

CCutRMajorIndexTrend::CCutRMajorIndexTrend(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view)
    : CCutPane(rect, view, stock)
{
    SetHelpID("[大盘-右小图基本信息]");
    AddAttr(8 | 16);
    if (!stock)
        return;
    CPublicData* data = GetPublicData();
    m_pStrip = std::make_unique<CDrawTitle>(plat::Rect{}, CDrawRTable::CutToChars(stock->name, kNameChars),
                                            data ? data->FindColorEntry("名称文本") : nullptr, kStripFormat);
    m_pStrip->SetView(view);
    m_nStripHeight = StripHeight(view);
    AddSubObject(m_pStrip.get());
    m_pForm = std::make_unique<CDrawRIndexForm>(plat::Rect{});
    m_pForm->SetView(view);
    m_pForm->BuildCells(view);
    m_pForm->UpdateData(stock, 1, view);
    AddSubObject(m_pForm.get());
    m_pTicks = std::make_unique<CDrawRStockTick>(plat::Rect{});
    m_pTicks->SetHelpID("[大盘-右小图明]");
    m_pTicks->SetView(view);
    m_pTicks->BuildCells(view, CDrawRStockTick::kModeIndex);
    m_pTicks->UpdateData(stock, 1, view);
    AddSubObject(m_pTicks.get());
}

CCutRMajorIndexTrend::~CCutRMajorIndexTrend()
{
    if (m_pView)
        for (CKtDrawObj* object : {static_cast<CKtDrawObj*>(m_pStrip.get()), static_cast<CKtDrawObj*>(m_pForm.get()),
                                   static_cast<CKtDrawObj*>(m_pTicks.get())})
            if (object)
                m_pView->RemoveDrawObject(object);
}

bool CCutRMajorIndexTrend::AttachToView(PaneHost* view, bool registerIt)
{
    if (!CCutPane::AttachToView(view, registerIt))
        return false;
    for (CKtDrawObj* object : {static_cast<CKtDrawObj*>(m_pStrip.get()), static_cast<CKtDrawObj*>(m_pForm.get()),
                               static_cast<CKtDrawObj*>(m_pTicks.get())})
        if (object) {
            object->SetView(view);
            view->AddDrawObject(object);
        }
    return true;
}

CKtDrawObj* CCutRMajorIndexTrend::SwitchStock(StockUserInfo* stock)
{
    if (!stock)
        return this;
    SetStockInfo(stock);
    if (m_pStrip)
        m_pStrip->SetText(CDrawRTable::CutToChars(stock->name, kNameChars), m_pView);
    if (m_pForm)
        m_pForm->UpdateData(stock, 1, m_pView);
    if (m_pTicks)
        m_pTicks->UpdateData(stock, 1, m_pView);
    return this;
}

bool CCutRMajorIndexTrend::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!CKtDrawObj::SetRect(rect, view))
        return false;
    SetPageRect(rect, view, 0);
    return true;
}

bool CCutRMajorIndexTrend::SetPageRect(const plat::Rect* rect, PaneHost* view, int)
{
    if (!rect || !m_pStrip || !m_pForm || !m_pTicks)
        return false;
    if (!view)
        view = m_pView;
    const plat::Rect R = *rect;
    const plat::Rect strip{R.left, R.top, R.right, R.top + m_nStripHeight};
    m_pStrip->SetRect(&strip, view);
    plat::Rect form;
    m_pForm->GetRect(&form);
    int height = form.height();
    if (height <= 0) {
        plat::Rect need;
        m_pForm->GetRequiredRect(&need);
        height = need.height();
    }
    const plat::Rect formRect{R.left, strip.bottom, R.right, std::min(R.bottom, strip.bottom + height)};
    m_pForm->SetRect(&formRect, view);
    const plat::Rect ticks{R.left, formRect.bottom, R.right, std::max(formRect.bottom, R.bottom)};
    m_pTicks->SetRect(&ticks, view);
    return true;
}

std::uint8_t* CCutRMajorIndexTrend::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength,
                                                   int type, int reserved, std::vector<std::uint8_t*>* buffers,
                                                   std::vector<std::uint16_t>* lengths)
{
    if (outLength)
        *outLength = 0;
    return m_pTicks ? m_pTicks->GetRequestData(stock, serial, outLength, type, reserved, buffers, lengths) : nullptr;
}

bool CCutRMajorIndexTrend::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    return m_pTicks && m_pTicks->IsVisible() && m_pTicks->OnToolKey(key, repeat, flags, m_pView) != 0;
}

bool CCutRMajorIndexTrend::OnMouseWheel(std::uint32_t flags, short delta, int x, int y)
{
    if (m_pTicks)
        return m_pTicks->OnMouseWheel(flags, delta, x, y);
    return CCutPane::OnMouseWheel(flags, delta, x, y);
}

bool CCutRMajorIndexTrend::ClickStrip(int x, int y, PaneHost* view)
{
    if (!m_pStrip)
        return false;
    plat::Rect r;
    m_pStrip->GetRect(&r);
    r.left -= kStripClickSlack;
    if (!r.contains(plat::Point{x, y}))
        return false;
    if (!view)
        view = m_pView;
    if (CKtBaseMainFrame* frame = FrameOfView(view))
        ProviderEditFormula(frame, nullptr, int(kCmdMultiStock));
    return true;
}

std::string CCutRMajorIndexTrend::GetHelpID(plat::Point point) const
{
    if (m_pForm && m_pTicks) {
        plat::Rect r;
        const_cast<CDrawRIndexForm*>(m_pForm.get())->GetRect(&r);
        return r.contains(point) ? m_pForm->GetHelpID(point) : m_pTicks->GetHelpID(point);
    }
    return m_strHelpID;
}
