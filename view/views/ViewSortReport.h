// The ranking pages: one composite ranking grid refreshed every 5 seconds while visible. The
// market ranking (request 0x020D) and the block ranking (0x020E) share the grid's creation,
// fitting, timer, current stock and title here.
#pragma once

#include "view/ViewCutPage.h"

#include <cstdint>
#include <memory>
#include <vector>

class COstGridTableSpe;
namespace plat {
class HandleTable;
}

inline constexpr std::uint16_t kRankingPageRequest = 0x020D;
inline constexpr std::uint32_t kRankingRefreshMs = 5000;
// Send flags of a ranking request: at once, without push registrations, of the stock server.
inline constexpr std::uint32_t kRankingSendFlags = 0x1802;

// The rows that fit the grid: (height - 0.5) / row height, truncated; 9 when that is not
// positive or the grid has no parent and grandparent window.
int RankingRowsThatFit(COstGridTableSpe* grid);
// The ids of the ranking refresh timers: a handle per page, far above the pages' own timer ids.
plat::HandleTable& RankingTimerIds();

class CViewRankingPage;

// The ranking page's openers: kinds 304 and 320 make its grid for the record, then its data.
class RankingPageOpeners : public PageReportOpeners {
public:
    explicit RankingPageOpeners(CViewRankingPage& page);
    int OpenSortReport(void* target) override;

private:
    CViewRankingPage& m_ranking;
};

class CViewRankingPage : public CViewCutPage {
public:
    CViewRankingPage();
    ~CViewRankingPage() override;

    void onInitialUpdate() override;
    void onDraw(plat::Dc&) override {}
    // Creates the grid on the view for the record's ranking kind (its flags word); 0 when the
    // grid already exists or could not be made.
    virtual int CreateContent(const formula::FormulaParamInfo* record);
    // Moves the grid onto the view rectangle when it lies elsewhere.
    virtual void FitContent();
    // The grid reloads its columns and rows.
    virtual void ReloadContent();
    RankingPageOpeners& Openers() override { return m_rankingOpeners; }
    virtual bool KeepsNoStock() { return true; }
    StockUserInfo* GetCurrentStock(int flag = 0, int ignored = 0) override;
    std::string GetTitleText() override { return {}; }
    void ResetGrid() override;
    COstGridTableSpe* GetRankingGrid() const { return m_pGrid.get(); }
    // The refresh timer's id (a handle, unique per page).
    std::uint32_t GetRefreshTimerId() const { return m_nTimerId; }
    // The ranking request of the page (the serial as given); empty without a grid.
    virtual std::vector<std::uint8_t> BuildRankingPacket(std::uint8_t serial) = 0;
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
        std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    int OnAcceptData(int code, const CommEventRecord* record) override;
    // The report kinds read their own answers; the page itself reads none.
    int TakeAnswer(const CommEventRecord& record) override { return 0; }

protected:
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onTimer(std::uint32_t id) override;
    // Kills the timer and, with a grid, sends the ranking request with the current serial.
    void SendRankingRequest();
    void StartRefreshTimer();
    plat::Rect DeviceViewRect();

    std::unique_ptr<COstGridTableSpe> m_pGrid;
    std::vector<StockUserInfo*> m_stocks;

private:
    std::uint32_t m_nTimerId = 0;
    std::vector<std::uint8_t> m_lastRequest;
    RankingPageOpeners m_rankingOpeners{*this};
};

// The ranking pane of one ranking kind of a market (content items 40606-40614, kind 304).
class CViewSortReport : public CViewRankingPage {
public:
    bool IsSortReportView() override { return true; }
    virtual bool IsSortReportPage() { return true; }
    void RequestPageData() override { SendRankingRequest(); }
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;
    // The grid's ranking answer (0x020D of the grid's owner and kind) fills its rows.
    int TakeAnswer(const CommEventRecord& record) override;
    std::vector<std::uint16_t> AnswerTypes() const override;
    // The 36-byte request 0x020D of the grid's ranking kind and visible rows.
    std::vector<std::uint8_t> BuildRankingRequest(std::uint8_t serial);
    std::vector<std::uint8_t> BuildRankingPacket(std::uint8_t serial) override { return BuildRankingRequest(serial); }
};
