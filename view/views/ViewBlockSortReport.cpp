// The block ranking page: request 0x020E for the block index, its checked answers, and the
// selection of the first row after a change of block.
#include "view/views/ViewBlockSortReport.h"

#include "view/CodeLink.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/StockUserInfo.h"
#include "host/KeyBindings.h"
#include "host/RequestBytes.h"
#include "quote/AnswerWalk.h"
#include "data/comm/QuoteListRequest.h"
#include "quote/pages/OstGridTableSpe.h"
#include "quote/pages/RankPanelInfo.h"

#include <cstring>

namespace {

constexpr std::uint8_t kBsRequestFlagBit = 0x04;
constexpr std::uint16_t kBsBlockBodyUnits = 6;
constexpr std::size_t kBsBlockCodeAt = 20;
constexpr std::uint8_t kBsBlockIndexType = 14;

} // namespace

bool IsBlockIndexCode(const StockUserInfo* stock)
{
    if (!stock) return false;
    const std::uint16_t market = stock->key.market;
    return (market & 0xF000) == 0x1000 && (market & 0x0F00) != 0 && (market & 0xFF) == kBsBlockIndexType;
}

RankPanelInfo* GetRankGridInfo(COstGridTableSpe* grid) { return grid ? grid->GetPanel() : nullptr; }

void FillRankAnswer(COstGridTableSpe* grid, const std::uint8_t* answer, std::size_t length, int fillMode, int)
{
    FillRankingPage(grid, answer, length, fillMode);
}

std::vector<std::uint8_t> CViewBlockSortReport::BuildRankRequest(std::uint8_t serial)
{
    RankPanelInfo* info = GetRankGridInfo(m_pGrid.get());
    if (!info) return {};
    const formula::FormulaParamInfo* code = GetCurrentCode();
    std::vector<std::uint8_t> request(kBlockRankingRequestSize, 0);
    PutRequestU16(request, 0, kBlockRankingRequest);
    request[2] = serial;
    request[3] = kBsRequestFlagBit;
    PutRequestU32(request, 4, m_pGrid->GetOwnerWord());
    PutRequestU16(request, 16, kBsBlockBodyUnits);
    // Six characters and the terminating 0; the rest of the field stays 0.
    std::size_t n = 0;
    while (n < sizeof code->code && code->code[n]) ++n;
    std::memcpy(request.data() + kBsBlockCodeAt, code->code, n);
    PutRequestU16(request, 52, std::uint16_t(info->kind));
    PutRequestU16(request, 54, std::uint16_t((std::uint32_t(code->second) >> 24) & 0xFF));
    PutRequestU16(request, 56, std::uint16_t(m_pGrid->geometry.GetTopleftNonFixedCell().row - 1));
    PutRequestU16(request, 58, std::uint16_t(RankingRowsThatFit(m_pGrid.get())));
    return request;
}

int CViewBlockSortReport::ShowStock(const StockUserInfo* stock, std::uint32_t, std::intptr_t, std::intptr_t)
{
    if (!m_pGrid || !IsBlockIndexCode(stock)) return 0;
    formula::FormulaParamInfo* code = GetCurrentCode();
    code->market = stock->key.market;
    std::memcpy(code->code, stock->key.code, sizeof code->code);
    RequestPageData();
    m_bSelectFirst = 1;
    return 1;
}

int CViewBlockSortReport::OnRankAnswer(const CommEventRecord* record)
{
    std::size_t length = 0;
    const std::uint8_t* answer = AnswerBytes(record, &length);
    RankPanelInfo* info = GetRankGridInfo(m_pGrid.get());
    if (!info || !answer || length < rankgrid::kPageHeader) return 0;
    if (GetAnswerU16(answer) != kBlockRankingRequest) return 0;
    if (std::uint32_t(GetAnswerI32(answer + 4)) != m_pGrid->GetOwnerWord()) return 0;
    if (!(GetAnswerU16(answer + rankgrid::kKindAt) & std::uint16_t(info->kind))) return 0;
    if (std::int16_t(GetAnswerU16(answer + rankgrid::kCountAt)) <= 0) return 0;
    FillRankAnswer(m_pGrid.get(), answer, length, info->index, 0);
    if (m_bSelectFirst) {
        m_bSelectFirst = 0;
        StockUserInfo* stock = m_pGrid->GetFocusRowData();
        if (!stock) stock = m_pGrid->GetRowStock(1);
        if (stock) {
            const plat::WindowId focus = plat::Window::focus();
            CodeLink::SelectCode(this, kSelectCodeByList, stock);
            if (plat::Window* back = plat::Window::fromId(focus)) back->setFocus();
        }
    }
    StartRefreshTimer();
    return 0;
}

std::vector<std::uint16_t> CViewBlockSortReport::AnswerTypes() const { return {kBlockRankingRequest}; }

plat::LParam CViewBlockSortReport::OnCommData(plat::WParam, plat::LParam l)
{
    OnRankAnswer(reinterpret_cast<const CommEventRecord*>(l));
    return 0;
}
