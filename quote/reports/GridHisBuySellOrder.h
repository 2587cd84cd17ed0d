// The order-book history grid: every order-book snapshot of one stock on one trading day, a
// row per snapshot; today's rows grow by pushes.
#pragma once

#include "host/CommandIds.h"
#include "quote/detail/GridTrendDetail.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hisorder {
inline constexpr std::uint16_t kTradeColumn = 11082;
inline constexpr std::uint16_t kFirstLevelColumn = 11083;
inline constexpr std::uint16_t kLastLevelColumn = 11087;
inline constexpr std::uint16_t kStockRequest = 0x0602;
inline constexpr std::uint16_t kFuturesRequest = 0x0608;
inline constexpr std::uint16_t kRequestSize = 36;
// The snapshot item (the detail tables' layout).
inline constexpr std::size_t kItemSize = detailwire::kSnapshotSize;
inline constexpr std::size_t kItemMinuteAt = detailwire::kSnapshotMinuteAt;
inline constexpr std::size_t kItemLotAt = detailwire::kSnapshotLotAt;
inline constexpr std::size_t kItemVolumeAt = detailwire::kSnapshotVolumeAt;
inline constexpr std::size_t kItemLastAt = detailwire::kSnapshotLastAt;
inline constexpr std::size_t kItemReferenceAt = detailwire::kSnapshotReferenceAt;
inline constexpr std::size_t kItemBidsAt = detailwire::kSnapshotBidsAt;
inline constexpr std::size_t kItemAsksAt = detailwire::kSnapshotAsksAt;
// The futures snapshot (0x0608 answers): minute, cumulative volume, last price, bid 1 and ask 1
// (price, volume).
inline constexpr std::size_t kFuturesItemSize = 58;
inline constexpr std::size_t kFuturesMinuteAt = 0;
inline constexpr std::size_t kFuturesVolumeAt = 2;
inline constexpr std::size_t kFuturesLastAt = 6;
inline constexpr std::size_t kFuturesBidAt = 22;
inline constexpr std::size_t kFuturesAskAt = 30;
// The answer: the data's date, the item count (16-bit for futures), the items.
inline constexpr std::size_t kAnswerDateAt = 20;
inline constexpr std::size_t kAnswerCountAt = 24;
inline constexpr std::size_t kAnswerItemsAt = 28;
// The request's day part.
inline constexpr std::size_t kRequestStartAt = 28;
inline constexpr std::size_t kRequestWantedAt = 30;
inline constexpr std::size_t kRequestDateAt = 32;
} // namespace hisorder

class CGridHisBuySellOrder : public CGridTrendDetail {
public:
    using Item = std::array<std::uint8_t, hisorder::kItemSize>;
    static constexpr const char* kHelpId = "[买卖盘明细]";

    CGridHisBuySellOrder();
    ~CGridHisBuySellOrder() override;

    // The trading date the grid shows (YYYYMMDD).
    std::int32_t GetShownDate() const { return m_nShownDate; }
    void SetShownDate(std::int32_t date) { m_nShownDate = date; }
    // The market's current trading date of the stock (0 without a market table).
    std::int32_t GetMarketDate() const;
    // The page title of the day shown.
    std::string GetDayTitle() const;

    void SetRequestInfo(const RequestInfo* record) override;
    void LoadColumns(const std::string& layoutName) override;
    void RebuildTable() override;
    // Sends the day's request unless the saved one asks for the same; sets the page title.
    void RequestRowData() override;
    std::unique_ptr<std::uint8_t[]> BuildRequest(std::uint16_t* length, std::uint8_t serial, int mode,
                                                 std::vector<StockUserInfo*>* outStocks = nullptr,
                                                 std::vector<std::vector<std::uint8_t>>* packets = nullptr,
                                                 std::vector<std::uint16_t>* lengths = nullptr) override;
    void OnAnswerPacket(const CommEventRecord* event) override;
    // The pushes, and the day of its stock even when another request's serial is the newest.
    bool TakesAnswer(const CommEventRecord* event) override;
    // A pushed real-time record of the stock (body of bodySize bytes) extends today's rows.
    void OnPushRecord(const std::uint8_t* record, int bodySize, int count);
    bool FillDetailRow(int row, int item, int priceUnit, std::uint16_t decimals, int preClose) override;
    void RefreshRows(int sortColumnId) override;
    // "选择日期", "前一日" and "后一日"; false for other ids or a refused day.
    bool OnPageCommand(std::uint32_t id);
    int OnCreate() override;
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    // Header rows (every cell of a fixed layout) as the grid control paints fixed cells; the
    // trade column's body cells as body cells, so they take the multi-line cell painter.
    bool DrawFixedCell(plat::Dc* dc, int row, int col, plat::Rect rect, bool erase = false, int mode = 0,
                       qzTableColume* column = nullptr, std::int32_t* format = nullptr,
                       const plat::Font* font = nullptr, const plat::Font* linkFont = nullptr) override;
    // The cells' lines one below the other, each coloured by its marker, as the order-book panel
    // paints them; a row takes the height its lines need.
    bool DrawCellText(GridDrawRequest& request, GridItemInfo& item) override;
    void ClearItems();
    static double GetItemValue(const Item& item, unsigned columnId);

    const std::vector<std::unique_ptr<Item>>& GetItems() const { return m_items; }
    const std::vector<std::uint8_t>& GetSavedRequest() const { return m_savedRequest; }

private:
    bool IsShowingToday() const;
    std::vector<std::unique_ptr<Item>> m_items;
    std::vector<std::uint8_t> m_savedRequest;
    std::int32_t m_nShownDate = 0;
};
