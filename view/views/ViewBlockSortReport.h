// The block ranking page: the ranking of one block index's members (request 0x020E).
#pragma once

#include "view/views/ViewSortReport.h"

struct RankPanelInfo;

inline constexpr std::uint16_t kBlockRankingRequest = 0x020E;
inline constexpr std::size_t kBlockRankingRequestSize = 68;

// A block index: stock category, an exchange, sub-market type 14.
bool IsBlockIndexCode(const StockUserInfo* stock);
// The ranking settings of a grid (its class mask is the kind bit); null without a panel.
RankPanelInfo* GetRankGridInfo(COstGridTableSpe* grid);
// Fills the grid's rows from a 0x020E answer of length bytes.
void FillRankAnswer(COstGridTableSpe* grid, const std::uint8_t* answer, std::size_t length, int fillMode, int);

class CViewBlockSortReport : public CViewRankingPage {
public:
    bool IsBlockSortReportView() override { return true; }
    void RequestPageData() override { RefreshRanking(); }
    void RefreshRanking() { SendRankingRequest(); }
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;
    int TakeAnswer(const CommEventRecord& record) override { return OnRankAnswer(&record); }
    std::vector<std::uint16_t> AnswerTypes() const override;
    // A block index becomes the page's code and is requested; 0 for anything else.
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    // The checked answer fills the grid; the first after a code change selects a row once.
    int OnRankAnswer(const CommEventRecord* record);
    // The 68-byte request 0x020E; empty without a grid.
    std::vector<std::uint8_t> BuildRankRequest(std::uint8_t serial);
    std::vector<std::uint8_t> BuildRankingPacket(std::uint8_t serial) override { return BuildRankRequest(serial); }
    bool IsSelectFirstPending() const { return m_bSelectFirst != 0; }

private:
    std::int32_t m_bSelectFirst = 0;
};
