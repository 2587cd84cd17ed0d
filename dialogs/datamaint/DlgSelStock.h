// The instrument picker ("选择合约"): market groups, blocks or the tree of system block groups on
// the left, the chosen group's instruments on the right, a name search; the mode decides where
// the choice goes. And the market-family chooser ("选择板块") of forex, gold and crude oil.
#pragma once

#include "controls/OstBaseDialog.h"
#include "controls/OstEdit.h"
#include "controls/OstListCtrlBase.h"
#include "controls/OstTabCtrl.h"
#include "formula/data/FormulaParamInfo.h"
#include "platform/controls/TreeView.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <string>
#include <vector>

struct StockUserInfo;

class CDlgSelStock : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 1099;
    static constexpr int kStockListId = 1037;
    static constexpr int kGroupListId = 1038;
    static constexpr int kSearchEditId = 1039;
    static constexpr int kSearchId = 1040;
    static constexpr int kTabId = 1100;
    static constexpr int kTreeId = 10306;
    // The edit a typed code or block name is read from at OK when no row is marked.
    static constexpr int kChoiceEditId = kSearchEditId;
    // Modes.
    static constexpr std::uint32_t kOverlay = 0x0100;
    static constexpr std::uint32_t kOpenInPage = 0x0200;
    static constexpr std::uint32_t kSingleStock = 0x0800;
    static constexpr std::uint32_t kBlockMode = 0x1000;  // group lists for the embedded pages
    static constexpr std::uint32_t kMultiple = 0x2000;

    explicit CDlgSelStock(plat::Window* parent = nullptr);

    COstListCtrlBase m_stockList;
    COstListCtrlBase m_groupList;
    COstTabCtrl m_tab;
    COstEdit m_searchEdit;
    std::vector<int> m_groupKinds;   // per group row: 0 market group, 1 block
    std::vector<int> m_tabKinds;     // per tab: what it lists
    std::vector<std::uint16_t> m_searchMarkets;
    std::vector<std::string> m_systemGroups;
    // The request.
    std::uint32_t m_nOption = 0;
    formula::FormulaParamInfo* m_pRecord = nullptr;
    std::uint16_t m_nOverlayMarket = 0;
    std::vector<StockUserInfo*>* m_pList = nullptr;
    plat::TreeView m_tree;

    // IDOK once a choice was delivered.
    int DoModal() override;
    // Writes a typed code (or, in the group-list mode, a block name) into the record; false
    // when it names nothing.
    bool ApplyChoice(const std::string& choice);
    // The instruments of a market group, from the current child frame (none without one).
    static std::vector<StockUserInfo*> MarketInstruments(std::uint16_t market);
    // Delivers one instrument as the mode says; false when nothing was delivered.
    bool Deliver(StockUserInfo* stock);
    void FillMarketGroups();
    void FillBlocks(int kind);
    void OnGroupChosen(std::uint16_t market);
    void OnSearch();
    void OnTabChange();
    void UpdateOkButton();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    void Layout();
    void AddStockRow(StockUserInfo* stock);
    void FillStocksOfBlock(const std::string& block);
    bool OverlayTakesBlocks() const;

    plat::ImageList m_treeImages;
    bool m_bDelivered = false;
    bool m_bMultipleSet = false;
    plat::Size m_groupInitial;
    plat::Size m_buttonInitial;
};

class CDlgSelStockType : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 1168;
    static constexpr int kExchangeListId = 1037;
    static constexpr int kMarketListId = 1038;

    explicit CDlgSelStockType(plat::Window* parent = nullptr);

    std::string m_strName;
    std::int32_t m_nMarket = 0;
    COstListCtrlBase m_exchangeList;
    COstListCtrlBase m_marketList;
    int m_nLastClicked = 0;

    // Fills the exchange list for a market row ("外汇市场", "黄金市场", "原油市场").
    void FillExchanges(const std::string& marketRow);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;
};
