// The test-stock list of the trading-system optimisation: the stocks a test runs on, with a
// fixed stock shown first; stocks come from the main program's keyboard lookup.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstListCtrlBase.h"

#include <cstdint>
#include <vector>

struct StockUserInfo;

namespace formula {

inline constexpr uint32_t kDlgStockListId = 7125;
inline constexpr int kIdStockListOk = 1;
inline constexpr int kIdStockListAdd = 2;
inline constexpr int kIdStockListDelete = 3;
inline constexpr int kIdStockListCancel = 6;
inline constexpr int kIdStockList = 7040;
inline constexpr int kStockListType = 2;
inline constexpr const char* kStockTwice = "重复加入";
inline constexpr const char* kStockFixed = "固定股票，不能删除!";

class CDlgStockList : public COstBaseDialog {
public:
    explicit CDlgStockList(plat::Window* parent);
    ~CDlgStockList() override;

    // The caller's copy: set before DoModal, read back after OK. The stocks are the main
    // program's table entries, never freed here.
    std::vector<StockUserInfo*> m_stocks;
    StockUserInfo* m_fixed = nullptr;

    // Rebuilds the rows: the fixed stock first, then the stocks in order.
    void Fill();
    // Appends a stock unless its code is listed (or is the fixed stock's): 1 added, 0 refused
    // with "重复加入", -1 for no stock.
    int AddStock(StockUserInfo* stock);
    // Deletes a row and its stock; the fixed stock's row is refused. 1 deleted, 0 not.
    int DeleteRow(int row);
    COstListCtrlBase& List() { return m_list; }

protected:
    bool onInitDialog() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    // Offers a key to the main program's keyboard lookup: true when it took it.
    bool OfferKey(plat::Msg& msg);
    COstListCtrlBase m_list;
};

} // namespace formula
