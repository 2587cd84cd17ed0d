// The order-book panel grid: one row per trade of the panel's instrument with the five best
// levels of both sides at that moment, from one snapshot answer and then every push.
#pragma once

#include "common/instruments/StockUserInfo.h"
#include "host/CommandIds.h"
#include "quote/right/GridRightBase.h"

#include <cstdint>
#include <memory>
#include <vector>

// Request and answer types of the order-book snapshots.
inline constexpr std::uint16_t kRequestStockOrderBook = 0x0602;
inline constexpr std::uint16_t kRequestHKOrderBook = 0x0607;
inline constexpr std::uint16_t kRequestFuturesOrderBook = 0x0608;
inline constexpr int kOrderBookRequestSize = 36;
inline constexpr int kOrderBookItemsAt = 28;
inline constexpr int kOrderBookStockItem = 96;
inline constexpr int kOrderBookHKItem = 84;
inline constexpr int kOrderBookFuturesItem = 58;
inline constexpr int kOrderBookRowHeight = 86;
inline constexpr int kOrderBookMinWanted = 5;

class CGridBuySellOrder : public CGridRightBase {
public:
    CGridBuySellOrder();
    ~CGridBuySellOrder() override;

    // The grid window, then the 86-pixel default row height and no fixed row; the grid joins
    // the windows that get every "OST Comm Data" event.
    std::uint32_t Create(const plat::Rect& rect, plat::Window* parent, std::uint32_t nID,
                         std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE) override;
    // The 36-byte snapshot request for *stock (owned by the caller), or null: no stock, a market
    // without order book, or the instrument already shown.
    std::unique_ptr<std::uint8_t[]> BuildRequest(StockUserInfo** stock, int index, std::int16_t* length);
    // The table request of the grid's rows stays the grid's.
    using CGridRightBase::BuildRequest;

    void OnAnswerPacket(const CommEventRecord* event) override;
    void OnPushUpdate(const std::uint8_t* answer, const std::uint8_t* record, int count,
                      const CommEventRecord* event) override;
    // The fillers of the three answer layouts: items (each whole) and their count.
    virtual void FillFuturesRows(const std::uint8_t* items, int count);
    virtual void FillHKRows(const std::uint8_t* items, int count);
    virtual void FillStockRows(const std::uint8_t* items, int count);

    void LoadColumns(const std::string& layoutName) override;
    std::uint32_t GetDisplayMode() override;
    bool IsFixedLayout() override { return true; }
    bool HasVertScrollBar() override { return false; }
    bool HasHorzScrollBar() override { return false; }
    bool IsTabNavigationEnabled() override { return false; }
    void RequestRowData() override {}
    bool UsesColumnLayouts() override { return false; }
    void OnQuoteTableAnswer(const std::uint8_t*, const std::uint8_t*, int, const CommEventRecord*) override {}
    void ShowHeaderMenu(plat::Point, std::string) override {}
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    bool DrawFixedCell(plat::Dc* dc, int row, int col, plat::Rect rect, bool erase = false, int mode = 0,
                       qzTableColume* column = nullptr, std::int32_t* format = nullptr,
                       const plat::Font* font = nullptr, const plat::Font* linkFont = nullptr) override;
    bool DrawCellText(GridDrawRequest& request, GridItemInfo& item) override;

    const StockUserInfo& GetRequestedStock() const { return m_requested; }
    std::int32_t GetLastOpenInterest() const { return m_nLastOpenInterest; }

    // One snapshot as the rows show it (answers and pushes read into it).
    struct Snapshot {
        int minute = 0;
        std::uint32_t volume = 0;
        std::int32_t last = 0;
        std::int32_t bidPrice[5] = {};
        std::uint32_t bidVolume[5] = {};
        std::int32_t askPrice[5] = {};
        std::uint32_t askVolume[5] = {};
        bool levels = true;  // false: an index push without order-book levels
        std::int32_t openInterest = 0;
        std::int32_t openInterestChange = 0;
        std::int32_t counters[4] = {};
    };

private:
    struct Format;
    // Host stock, child frame, prices and trading hours; false when a row can't be written.
    bool Prepare(Format* format);
    std::string TradeCell(const Format& format, const Snapshot& shot) const;
    void WriteRow(const Format& format, const Snapshot& shot);
    void LevelsFromHK(const Format& format, std::int32_t bestBid, std::int32_t bestAsk, Snapshot* shot) const;
    void FinishFill(int lastRow);

    StockUserInfo m_requested;
    std::int32_t m_nLastOpenInterest = 0;
};
