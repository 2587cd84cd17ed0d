// The base of the per-instrument detail tables (ticks, bars, price levels, index minutes): one
// instrument's element list shown in display pages of column sets, sorted locally.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "quote/KtGridTable.h"

class CTableBaseWndDetail;
struct StockUserInfo;

// Column ids the detail tables share.
namespace detailcol {
inline constexpr std::uint16_t kShare = 11069;  // 占比%: never a sort column
} // namespace detailcol

// Offsets the detail tables read in answers and pushes.
namespace detailwire {
// A tick push entry: the code, an int32 count, the ticks.
inline constexpr std::size_t kTickEntryCountAt = 8;
inline constexpr std::size_t kTickEntryItemsAt = 12;
// A real-time record: its time word and second.
inline constexpr std::size_t kRecordMinuteAt = 8;
inline constexpr std::size_t kRecordSecondAt = 10;
// The grid flag of the tables that pick one column set on a small screen.
inline constexpr std::uint32_t kSmallScreenFlag = 0x80000;
// The order-book snapshot item: minute, lot, cumulative volume, last, reference, five bids,
// five asks (price and volume each).
inline constexpr std::size_t kSnapshotSize = 96;
inline constexpr std::size_t kSnapshotMinuteAt = 0;
inline constexpr std::size_t kSnapshotLotAt = 2;
inline constexpr std::size_t kSnapshotVolumeAt = 4;
inline constexpr std::size_t kSnapshotLastAt = 8;
inline constexpr std::size_t kSnapshotReferenceAt = 12;
inline constexpr std::size_t kSnapshotBidsAt = 16;
inline constexpr std::size_t kSnapshotAsksAt = 56;
} // namespace detailwire

class CGridTableDetailBase : public CKtGridTable {
public:
    // The one-code request's size: the header and the code.
    static constexpr std::uint16_t kStockRequestSize = 28;
    // The grid's display-option id.
    static constexpr int kDetailOptionId = 26190;
    // The cell flags of the detail fillers: by id, redraw, width follows the text.
    static constexpr std::uint16_t kDetailCellFlags = kCellById | kCellRedraw | kCellWiden;

    explicit CGridTableDetailBase(CTableBaseWndDetail* host = nullptr);
    ~CGridTableDetailBase() override;

    // Fills grid row `row` from element item - fixed row count of the derived list; false
    // (nothing filled) outside the list.
    virtual bool FillDetailRow(int row, int item, int priceUnit, std::uint16_t decimals, int preClose)
    {
        return false;
    }
    // Fills the rows of the current display page again; derived tables reorder their list by
    // the column first.
    virtual void RefreshRows(int sortColumnId);

    void SetDataRange(PAGEINFO* page) override;
    void OnFixedRowClick(const CCellID& cell, int direction) override;
    int GetOptionId() override { return kDetailOptionId; }
    StockUserInfo* GetFocusRowData() override { return m_pCurrentStock.get(); }
    bool ClearSortColumn() override;
    bool IsTabNavigationEnabled() override { return false; }
    bool OnClickNameCell(std::uint32_t, int, int) override { return false; }
    void* QueryDrawState(plat::Dc*) override { return this; }
    int OnCreate() override;
    void SetRequestInfo(const RequestInfo* record) override;
    // The instruments the detail page steps through; their current one's place in that list is
    // no row of the detail's items, so no page is shown for it.
    void SetStocksFromArray(const std::vector<StockUserInfo*>& list, int count) override;
    void SetStocks(StockUserInfo* records, int count) override;
    std::string GetGridName() override { return {}; }

    StockUserInfo* GetCurrentStock() const { return m_pCurrentStock.get(); }
    CTableBaseWndDetail* GetDetailHost() const { return m_pDetailHost; }
    // The column-set count OnCreate starts its rule from.
    void SetDefaultColumnSets(int n) { m_nColumnSetCount = n; }
    int GetDefaultColumnSets() const { return m_nColumnSetCount; }

protected:
    // What every row filler is given: the current stock's price format and its previous close.
    struct FillContext {
        std::int32_t priceUnit = 1;
        std::int16_t decimals = 0;
        std::int32_t preClose = 0;
    };
    // False without a current stock.
    bool GetFillContext(FillContext& context);
    // Shows the element just appended to a list of listSize elements: true when that opened
    // a new display page (the caller then stops taking elements in).
    bool AppendDetailRow(int listSize);
    bool FillDetailRow(int row, int item, const FillContext& c)
    {
        return FillDetailRow(row, item, c.priceUnit, static_cast<std::uint16_t>(c.decimals), c.preClose);
    }
    // Reorders the list by key(element) in the grid's sort direction (the order of equal keys
    // kept).
    template <typename T, typename Key>
    void SortListByKey(std::vector<T>& list, Key key)
    {
        std::vector<std::pair<T, double>> items;
        items.reserve(list.size());
        for (T& element : list) {
            const double value = key(element);
            items.emplace_back(std::move(element), value);
        }
        const bool up = sorting.ascending;
        std::stable_sort(items.begin(), items.end(), [up](const auto& a, const auto& b) {
            return up ? a.second < b.second : a.second > b.second;
        });
        list.clear();
        for (auto& item : items) list.push_back(std::move(item.first));
    }
    // The 28-byte request of one code (the current stock in the header and as the one code of
    // the list); null without a current stock. The stock goes to outStocks when given.
    // A size above 28 leaves zero bytes after the code for the caller's fields.
    std::unique_ptr<std::uint8_t[]> BuildStockRequest(std::uint16_t type, std::uint8_t serial, std::uint16_t* length,
                                                      std::vector<StockUserInfo*>* outStocks,
                                                      std::uint16_t size = kStockRequestSize);
    // For a Hong Kong stock the copy of a built tick request that subscribes to tick pushes
    // (0x0A06) goes to the companion packets, when both lists are given.
    void AppendTickPushSubscription(const std::uint8_t* request, std::vector<std::vector<std::uint8_t>>* packets,
                                    std::vector<std::uint16_t>* lengths);
    // The 96-byte order-book snapshot of a pushed stock record (body of bodySize bytes):
    // minute, lot, cumulative volume, last, the current stock's previous close, five bids and
    // five asks. False (nothing written) for a body too short or without a current stock.
    bool MakeItemFromRealTime(const std::uint8_t* record, int bodySize, std::uint8_t* item) const;
    // The current stock's record in a real-time push and its body size; null when the push
    // holds no whole record of it.
    const std::uint8_t* FindPushedRecord(const std::uint8_t* answer, std::size_t length, int* bodySize);
    // The id of the column a header click sorted by; -1 when none.
    int SortColumnId();
    // The market category of the current stock (0 without one).
    std::uint16_t CurrentCategory() const;

    std::unique_ptr<StockUserInfo> m_pCurrentStock;

private:
    CTableBaseWndDetail* m_pDetailHost = nullptr;  // not owned; the tables' operations don't use it
    int m_nColumnSetCount = 2;
};
