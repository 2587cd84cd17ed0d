#include "quote/right/DefRightChartValue.h"

#include "quote/right/GridFinance.h"

CKtGridCtrl* CDefRightChartValue::CreateGrid()
{
    if (!exists()) return nullptr;
    std::unique_ptr<CGridFinance> grid = CGridFinance::MakePanelGrid(*this, kGridId, kHelpId);
    CGridFinance* raw = grid.get();
    if (!raw) return nullptr;
    AdoptGrid(std::move(grid));
    raw->columnWidths.SetChars(financecol::kField, kFieldChars);
    return raw;
}

void CDefRightChartValue::SetStock(StockUserInfo* stock)
{
    CDefRightBase::SetStock(stock);
    auto* grid = dynamic_cast<CGridFinance*>(GetGrid());
    if (!stock || !grid) return;
    grid->ResetScrollBars();
    grid->RedrawVisibleCells();
}

std::unique_ptr<std::uint8_t[]> CDefRightChartValue::BuildPanelRequest(StockUserInfo** stock, int index,
                                                                       std::uint16_t* length,
                                                                       std::vector<std::vector<std::uint8_t>>* packets,
                                                                       std::vector<std::uint16_t>* lengths)
{
    if (length) *length = 0;
    auto* grid = dynamic_cast<CGridFinance*>(GetGrid());
    return grid ? grid->BuildRequest(stock, index, length, packets, lengths) : nullptr;
}

plat::LParam CDefRightChartValue::OnParentMsg(plat::WParam w, plat::LParam l)
{
    auto* record = reinterpret_cast<PanelRequestRecord*>(l);
    if (!record || w != kPanelId || record->panelId != std::int32_t(kPanelId)) return CDefRightBase::OnParentMsg(w, l);
    if (record->lengthOut) *record->lengthOut = 0;
    StockUserInfo* stock = record->stock;
    std::uint16_t length = 0;
    m_extraPackets.clear();
    std::vector<std::uint16_t> extraLengths;
    const bool wantsLists = record->packets && record->lengths;
    std::unique_ptr<std::uint8_t[]> packet = BuildPanelRequest(&stock, record->index ? *record->index : 0, &length,
                                                               wantsLists ? &m_extraPackets : nullptr,
                                                               wantsLists ? &extraLengths : nullptr);
    if (!packet) return 0;
    if (wantsLists)
        for (std::size_t i = 0; i < m_extraPackets.size() && i < extraLengths.size(); ++i) {
            record->packets->push_back(m_extraPackets[i].data());
            record->lengths->push_back(std::int16_t(extraLengths[i]));
        }
    if (record->lengthOut) *record->lengthOut = std::int16_t(length);
    return reinterpret_cast<plat::LParam>(packet.release());
}
