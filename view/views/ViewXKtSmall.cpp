// The small quote view: the panel it makes, its request and its answers.
#include "view/views/ViewXKtSmall.h"

#include "chart/figures/XKtDrawRTable.h"
#include "common/instruments/StockUserInfo.h"
#include "view/views/ViewTmvSmall.h"

#include <algorithm>
#include <memory>

CViewXKtSmall::CViewXKtSmall() = default;

CViewXKtSmall::~CViewXKtSmall()
{
    RemoveAllDrawObjects();
    m_pPanel = nullptr;
    destroy();
}

void CViewXKtSmall::onInitialUpdate()
{
    setScrollSizes(plat::MM_TEXT, plat::Size{0, 0});
    EnsurePanel();
}

void CViewXKtSmall::EnsurePanel()
{
    if (m_pPanel) return;
    auto panel = std::make_unique<CXKtDrawRTable>(plat::Rect{});
    panel->SetView(this);
    m_pPanel = panel.get();
    AddDrawObject(m_pPanel);
    Panes().SetRightManager(std::move(panel));
}

std::uint8_t* CViewXKtSmall::BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
    int reserved, std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths)
{
    if (outLength) *outLength = 0;
    if (!m_pPanel) return nullptr;
    return m_pPanel->GetRequestData(stock, serial, outLength, type, reserved, buffers, lengths);
}

int CViewXKtSmall::OnAcceptData(int, const CommEventRecord* record)
{
    if (m_pPanel) m_pPanel->OnReceiveData(record, this);
    return 0;
}

int CViewXKtSmall::ShowStock(const StockUserInfo* stock, std::uint32_t, std::intptr_t, std::intptr_t)
{
    EnsurePanel();
    if (!m_pPanel || !stock) return 0;
    m_currentCode.market = stock->key.market;
    std::copy(std::begin(stock->key.code), std::end(stock->key.code), m_currentCode.code);
    m_pPanel->UpdateData(stock, 1, this);
    return 1;
}

void CViewXKtSmall::EraseRect(plat::Dc* dc, plat::Rect rect) { SmallViewFillBackground(*this, dc, rect); }

void CViewXKtSmall::InvalidateObject(void*) { SmallViewInvalidateAll(*this); }

int CViewXKtSmall::CreateViewObjects(const formula::FormulaParamInfo* record, int, int, int, int)
{
    return SmallViewCreateObjects(*this, record);
}
