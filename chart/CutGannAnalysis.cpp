#include "chart/CutGannAnalysis.h"

#include "chart/figures/DrawGannHexagon.h"
#include "chart/figures/DrawGannSquare.h"
#include "chart/objects/KtRequest.h"
#include "chart/objects/RequestBatch.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <memory>

namespace {

// The price unit and decimals without a stock manager.
constexpr int kGannDefaultUnit = 1000;
constexpr int kGannDefaultDecimals = 2;
constexpr int kGannScrollStep = 2;

} // namespace

int CCutGannAnalysis::GetFigureKind() const
{
    if (!m_pGann)
        return 0;
    return m_pGann->GetObjectId() == CDrawGannSquare::kObjectId ? kGannSquare : kGannHexagon;
}

int CCutGannAnalysis::SetupGannObject(StockUserInfo* stock)
{
    if (m_pGann) {
        m_pGann->Show(false, m_pView, true);
        m_pGann = nullptr;
    }
    const int key = int(std::uint32_t(m_record.second) & 0xFF);
    std::int32_t id = 0;
    if (key == kGannSquare)
        id = CDrawGannSquare::kObjectId;
    else if (key == kGannHexagon)
        id = CDrawGannHexagon::kObjectId;
    else
        return 0;
    std::unique_ptr<CDrawGannBase> made;
    CDrawGannBase* gann = dynamic_cast<CDrawGannBase*>(FindFigureByWnd(id));
    if (gann) {
        gann->Show(true, m_pView, true);
    } else {
        if (id == CDrawGannSquare::kObjectId)
            made = std::make_unique<CDrawGannSquare>();
        else
            made = std::make_unique<CDrawGannHexagon>();
        gann = made.get();
    }
    m_pGann = gann;
    gann->SetView(m_pView);
    gann->SetParent(this);
    int unit = kGannDefaultUnit;
    int decimals = kGannDefaultDecimals;
    if (stock && RequestHasProvider(m_pView ? m_pView->GetViewWnd() : nullptr)) {
        unit = GetPriceUnit(&stock->key);
        decimals = GetPriceDecimals(&stock->key);
        if (unit == 0)
            unit = kGannDefaultUnit;
    }
    if (stock) {
        SetStockInfo(stock);
        gann->SetStartPrice(float(double(stock->preClose) / unit));
    }
    gann->SetDecimals(std::uint16_t(decimals));
    gann->InvalidateLayout();
    if (made)
        AddOwnedFigure(std::move(made));
    return key;
}

int CCutGannAnalysis::EditParameters() { return m_pGann ? m_pGann->EditParameters() : 0; }

bool CCutGannAnalysis::OnLButtonDown(std::uint32_t flags, int x, int y, PaneHost* view)
{
    return m_pGann ? m_pGann->OnLButtonDown(flags, x, y, view) : false;
}

bool CCutGannAnalysis::OnLButtonDblClk(std::uint32_t flags, int x, int y, PaneHost* view)
{
    return m_pGann ? m_pGann->OnLButtonDblClk(flags, x, y, view) : false;
}

bool CCutGannAnalysis::OnLButtonUp(std::uint32_t flags, int x, int y, PaneHost* view)
{
    return m_pGann ? m_pGann->OnLButtonUp(flags, x, y, view) : false;
}

bool CCutGannAnalysis::OnMouseMove(std::uint32_t flags, int x, int y, PaneHost* view)
{
    CCutBase::OnMouseMove(flags, x, y, view);
    return m_pGann ? m_pGann->OnMouseMove(flags, x, y, view) : true;
}

int CCutGannAnalysis::HitTest(int x, int y, PaneHost* view, int extra1, int extra2)
{
    if (m_pGann)
        m_pGann->HitTest(x, y, view, extra1, extra2);
    return 0;
}

int CCutGannAnalysis::TrackPopupMenu(int flags, int x, int y)
{
    return m_pGann ? m_pGann->TrackPopupMenu(flags, x, y) : -1;
}

int CCutGannAnalysis::ShowInfoMine(int x, int y, int, int, int)
{
    if (!m_pGann || !m_pView)
        return 0;
    m_tip = DataTipInfo{};
    if (!m_pGann->GetTipText(&m_tip, x, y))
        return 0;
    m_pView->HandleRequest(kShowDataTipCommand, &m_tip);
    return 1;
}

bool CCutGannAnalysis::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t)
{
    if (!m_pView || !m_pGann)
        return false;
    switch (key) {
    case plat::VK_PRIOR: m_pGann->ZoomStep(false); break;
    case plat::VK_NEXT: m_pGann->ZoomStep(true); break;
    case plat::VK_END: m_pGann->ScrollBy({0, 0}, false, true); break;
    case plat::VK_HOME: m_pGann->ScrollBy({0, 0}, true, false); break;
    case plat::VK_LEFT: m_pGann->ScrollBy({-kGannScrollStep, 0}, false, false); break;
    case plat::VK_UP: m_pGann->ScrollBy({0, -kGannScrollStep}, false, false); break;
    case plat::VK_RIGHT: m_pGann->ScrollBy({kGannScrollStep, 0}, false, false); break;
    case plat::VK_DOWN: m_pGann->ScrollBy({0, kGannScrollStep}, false, false); break;
    default: break;
    }
    return true;
}

void CCutGannAnalysis::AskData()
{
    if (!m_pView)
        return;
    constexpr std::uint32_t kCombinedFlags = 2;
    const std::uint8_t serial = NextRequestSerial(1);
    StockUserInfo* stock = GetStock();
    int length = 0;
    const std::uint8_t* packet = GetRequestData(&stock, serial, &length, 0, 0, nullptr, nullptr);
    std::vector<KtRequestBuffer> packets;
    std::vector<std::uint16_t> lengths;
    if (packet && length > 0) {
        packets.emplace_back(packet, packet + length);
        lengths.push_back(std::uint16_t(length));
    }
    std::vector<CodeInfo> codes;
    if (StockUserInfo* own = GetStock())
        codes.push_back(own->key);
    if (!packets.empty())
        BuildCombinedRequest(serial, packets, lengths, codes, false, kCombinedFlags, 0, 0, nullptr);
}

std::uint8_t* CCutGannAnalysis::GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                                int reserved, std::vector<std::uint8_t*>* buffers,
                                                std::vector<std::uint16_t>* lengths)
{
    if (outLength)
        *outLength = 0;
    if (!m_pView)
        return nullptr;
    // The page asks what the linked chart's main figure asks; it has no request of its own.
    PaneHost* linked = m_pView->GetLinkedView();
    CKtDrawObj* figure = linked ? linked->GetMainFigure() : nullptr;
    if (!figure)
        return nullptr;
    return figure->GetRequestData(stock, serial, outLength, type, reserved, buffers, lengths);
}

CKtDrawObj* CCutGannAnalysis::SwitchStock(StockUserInfo* stock)
{
    CCutPane::SwitchStock(stock);
    if (stock && m_pView)
        m_pView->SetLinkedStock(stock);
    return this;
}
