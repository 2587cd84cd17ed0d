// The instrument picker: several rows collected in mode 0x2000 (a double click keeps it open),
// OK disabled until a row is marked, market groups without a table left out, the overlay
// caption; the market-family chooser's words.
#include "dialogs/datamaint/DlgSelStock.h"

#include "tests/dialogs/datamaint/DataMaintTestSupport.h"
#include "tests/frame/session/StandInLoopback.h"

#include <gtest/gtest.h>

namespace selstocktest {

using D = CDlgSelStock;

class SelStockTest : public datamainttest::DataMaintTest {
protected:
    void SetUp() override
    {
        DataMaintTest::SetUp();
        std::vector<instrtest::WireStock> pairs;
        for (const char* code : {"EURUSD", "GBPUSD", "USDJPY"}) pairs.push_back({code, 0x8101, code, 100, 0});
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("外汇", 0x8100, 20240102, 3, {{"直盘", 0x8101, 3, 0}}, pairs)),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海黄金", 0x5900, 20240102, 4, {{"黄金", 0x5901, 1, 0}},
                                                        {{"AU9999", 0x5901, "AU9999", 100, 0}})),
                  nullptr);
    }
    void Run(D& dialog, const std::function<int(D&, int)>& body)
    {
        script.rounds.erase(D::kDialogId);
        script.dialogs[D::kDialogId] = [body](plat::Dialog& d, int round) { return body(dynamic_cast<D&>(d), round); };
        result = dialog.DoModal();
    }
    static void Select(COstListCtrlBase& list, int row)
    {
        list.setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    }
    static bool OkEnabled(D& d) { return d.item(plat::IDOK) && d.item(plat::IDOK)->isEnabled(); }
    int result = 0;
};

TEST_F(SelStockTest, SeveralRowsAreCollectedAndADoubleClickKeepsItOpen)
{
    std::vector<StockUserInfo*> chosen{Share(5)};
    D dialog(nullptr);
    dialog.m_nOption = D::kMultiple;
    dialog.m_pList = &chosen;
    std::vector<std::string> groups;
    bool okBefore = true, openAfterDoubleClick = false, okAfter = false;
    Run(dialog, [&](D& d, int round) {
        if (round > 0) return int(plat::IDCANCEL);
        groups = blocktest::Rows(d.m_groupList);
        okBefore = OkEnabled(d);
        Select(d.m_groupList, 0);  // "直盘"
        d.OnGroupChosen(0x8100);
        EXPECT_EQ(blocktest::Rows(d.m_stockList), (std::vector<std::string>{"EURUSD", "GBPUSD", "USDJPY"}));
        Select(d.m_stockList, 0);
        Select(d.m_stockList, 2);
        d.send(WM_KICKIDLE, 0, 0);
        okAfter = OkEnabled(d);
        d.send(kListOwnerMessage, 2, plat::LParam(d.m_stockList.getItemData(0)));
        openAfterDoubleClick = !d.hasEnded();
        return int(plat::IDOK);
    });
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(groups, (std::vector<std::string>{"直盘", "上海黄金交易所"}))
        << "the system groups only, those without a table (交叉盘 here) left out";
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okAfter);
    EXPECT_TRUE(openAfterDoubleClick);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0]->key.codeText(), "EURUSD");
    EXPECT_EQ(chosen[1]->key.codeText(), "USDJPY");
}

TEST_F(SelStockTest, ASingleChoiceGoesIntoTheRecordAndASearchMatchesInitials)
{
    formula::FormulaParamInfo record;
    D dialog(nullptr);
    dialog.m_nOption = D::kSingleStock;
    dialog.m_pRecord = &record;
    std::vector<std::string> found, none;
    Run(dialog, [&](D& d, int round) {
        if (round > 0) return int(plat::IDCANCEL);
        d.setDlgItemText(D::kSearchEditId, "GB");
        d.OnSearch();
        found = blocktest::Rows(d.m_stockList);
        d.setDlgItemText(D::kSearchEditId, "ZZ");
        d.OnSearch();
        none = blocktest::Rows(d.m_stockList);
        d.setDlgItemText(D::kSearchEditId, "");
        d.OnGroupChosen(0x8100);
        Select(d.m_stockList, 1);
        d.send(WM_KICKIDLE, 0, 0);
        return int(plat::IDOK);
    });
    EXPECT_EQ(found, std::vector<std::string>{"GBPUSD"});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(record.market, 0x8101);
    EXPECT_EQ(std::string(record.code, 6), "GBPUSD");
}

// The shares are offered as every other market: their exchange's group lists them, and a search
// finds them by the initials of their names or by the start of their codes.
TEST_F(SelStockTest, SharesAreListedByTheirExchangeAndFoundByInitialsOrCode)
{
    formula::FormulaParamInfo record;
    D dialog(nullptr);
    dialog.m_nOption = D::kSingleStock;
    dialog.m_pRecord = &record;
    std::vector<std::string> shanghai;
    struct Case {
        const char* text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"60002", {"股票20", "股票21", "股票22", "股票23", "股票24", "股票25", "股票26", "股票27", "股票28", "股票29"}},
        {"600013", {"股票13"}},
        {"GP29", {"股票29"}},
        {"GP7", {"股票7"}},
        {"EUR", {"EURUSD"}},
        {"6009", {}},
    };
    std::vector<std::vector<std::string>> found;
    Run(dialog, [&](D& d, int round) {
        if (round > 0) return int(plat::IDCANCEL);
        d.OnGroupChosen(0x1100);
        shanghai = blocktest::Rows(d.m_stockList);
        for (const Case& c : cases) {
            d.setDlgItemText(D::kSearchEditId, c.text);
            d.OnSearch();
            found.push_back(blocktest::Rows(d.m_stockList));
        }
        d.setDlgItemText(D::kSearchEditId, "");
        d.OnGroupChosen(0x1100);
        Select(d.m_stockList, 3);
        d.send(WM_KICKIDLE, 0, 0);
        return int(plat::IDOK);
    });
    ASSERT_EQ(shanghai.size(), 30u);
    EXPECT_EQ(shanghai.front(), "股票0");
    ASSERT_EQ(found.size(), std::size(cases));
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], cases[i].rows) << cases[i].text;
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(record.market, 0x1101);
    EXPECT_EQ(std::string(record.code, 6), "600003");
}

// The search edit and 查找 stay clear of the lists and inside the dialog at every size, so the
// user can type a search.
TEST_F(SelStockTest, TheSearchRowIsNeverCoveredByTheLists)
{
    D dialog(nullptr);
    dialog.m_nOption = D::kSingleStock;
    formula::FormulaParamInfo record;
    dialog.m_pRecord = &record;
    std::vector<std::string> faults;
    Run(dialog, [&](D& d, int round) {
        if (round > 0) return int(plat::IDCANCEL);
        const plat::Rect start = d.windowRect();
        for (int grow : {0, 200, -60}) {
            d.moveWindow(start.left, start.top, start.width() + grow, start.height() + grow);
            const plat::Rect client = d.clientRect();
            std::vector<plat::Rect> lists{d.m_groupList.rectInParent(), d.m_stockList.rectInParent()};
            for (int id : {int(D::kSearchEditId), int(D::kSearchId), int(plat::IDOK)}) {
                plat::Window* w = d.item(id);
                if (!w) {
                    faults.push_back("control " + std::to_string(id) + " missing");
                    continue;
                }
                const plat::Rect r = w->rectInParent();
                const std::string at = "control " + std::to_string(id) + " at size +" + std::to_string(grow);
                if (!(w->style() & plat::WS_VISIBLE) || r.isEmpty()) faults.push_back(at + " not shown");
                if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom)
                    faults.push_back(at + " outside the client area");
                for (const plat::Rect& list : lists)
                    if (r.left < list.right && list.left < r.right && r.top < list.bottom && list.top < r.bottom)
                        faults.push_back(at + " under a list");
            }
        }
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(SelStockTest, TheOverlayCaptionNamesTheKindOfTheChart)
{
    struct Case {
        std::uint16_t market;
        const char* caption;
        int tabs;
    } cases[] = {{0x1101, "叠加股票", 2}, {0x8101, "叠加货币", 1}, {0x4101, "叠加合约", 1}, {0, "叠加股票", 2}};
    for (const Case& c : cases) {
        D dialog(nullptr);
        dialog.m_nOption = D::kOverlay;
        dialog.m_nOverlayMarket = c.market;
        std::string caption;
        int tabs = 0;
        Run(dialog, [&](D& d, int) {
            caption = d.text();
            tabs = d.m_tab.getItemCount();
            return int(plat::IDCANCEL);
        });
        EXPECT_EQ(caption, c.caption) << c.market;
        EXPECT_EQ(tabs, c.tabs) << c.market;
    }
}

TEST_F(SelStockTest, TheFamilyChooserGivesTheFirstExchangeOfAFamily)
{
    struct Case {
        int row;
        bool exchange;
        const char* name;
        int market;
    } cases[] = {{1, false, "黄金市场", 0x5900}, {0, false, "外汇市场", 0x8100}, {2, false, "原油市场", 0x5380},
                 {1, true, "上海黄金交易所", 0x5900}};
    for (const Case& c : cases) {
        CDlgSelStockType dialog(nullptr);
        std::vector<std::string> exchanges;
        script.rounds.erase(CDlgSelStockType::kDialogId);
        script.dialogs[CDlgSelStockType::kDialogId] = [&](plat::Dialog& d, int round) {
            if (round > 0) return int(plat::IDCANCEL);
            auto& t = dynamic_cast<CDlgSelStockType&>(d);
            Select(t.m_marketList, c.row);
            const std::string text = t.m_marketList.getItemText(c.row, 0);
            t.FillExchanges(text);
            exchanges = blocktest::Rows(t.m_exchangeList);
            if (c.exchange) {
                Select(t.m_exchangeList, 0);
                t.m_nLastClicked = CDlgSelStockType::kExchangeListId;
            }
            return int(plat::IDOK);
        };
        ASSERT_EQ(dialog.DoModal(), plat::IDOK) << c.name;
        EXPECT_EQ(dialog.m_strName, c.name);
        EXPECT_EQ(dialog.m_nMarket, c.market) << c.name;
        if (c.row == 1) { EXPECT_EQ(exchanges, std::vector<std::string>{"上海黄金交易所"}); }
        if (c.row == 0) { EXPECT_EQ(exchanges, std::vector<std::string>{"外汇"}); }
    }
}

// On the tables the stand-in sends, the gold exchange's group lists gold and silver, and a search
// by a contract's letters finds it there, as the arbitrage and two-chart pickers offer them.
TEST_F(SelStockTest, TheStandInsGoldExchangeListsGoldAndSilver)
{
    loopbacktest::InstallStandInMarkets(7);
    formula::FormulaParamInfo record;
    D dialog(nullptr);
    dialog.m_nOption = D::kSingleStock;
    dialog.m_pRecord = &record;
    std::vector<std::string> groups, gold, silverFound;
    Run(dialog, [&](D& d, int round) {
        if (round > 0) return int(plat::IDCANCEL);
        groups = blocktest::Rows(d.m_groupList);
        d.OnGroupChosen(0x5900);
        gold = blocktest::Rows(d.m_stockList);
        d.setDlgItemText(D::kSearchEditId, "AGT");
        d.OnSearch();
        silverFound = blocktest::Rows(d.m_stockList);
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(groups, (std::vector<std::string>{"直盘", "上海黄金交易所"}));
    EXPECT_EQ(gold, (std::vector<std::string>{"黄金9999", "黄金T+D", "白银T+D"}));
    EXPECT_EQ(silverFound, std::vector<std::string>{"白银T+D"});
}

// On the stand-in's tables, where an exchange's own word lists only its indices, a search by
// code or initials still finds the shares of every type, each once: the price-alarm sheet's
// 增加 offers no other way to a share.
TEST_F(SelStockTest, ASearchOnTheStandInsTablesFindsSharesAndIndices)
{
    loopbacktest::InstallStandInMarkets(7);
    formula::FormulaParamInfo record;
    D dialog(nullptr);
    dialog.m_nOption = D::kSingleStock;
    dialog.m_pRecord = &record;
    struct Case {
        const char* text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"600000", {"股票000"}},
        {"000001", {"上证指数", "深股001"}},
        {"399001", {"深证成指"}},
        {"GP001", {"股票001"}},
        {"999999", {}},
    };
    std::vector<std::vector<std::string>> found;
    Run(dialog, [&](D& d, int round) {
        if (round > 0) return int(plat::IDCANCEL);
        for (const Case& c : cases) {
            d.setDlgItemText(D::kSearchEditId, c.text);
            d.OnSearch();
            found.push_back(blocktest::Rows(d.m_stockList));
        }
        d.setDlgItemText(D::kSearchEditId, "600000");
        d.OnSearch();
        Select(d.m_stockList, 0);
        d.send(WM_KICKIDLE, 0, 0);
        return int(plat::IDOK);
    });
    ASSERT_EQ(found.size(), std::size(cases));
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], cases[i].rows) << cases[i].text;
    EXPECT_EQ(result, plat::IDOK);
    EXPECT_EQ(std::string(record.code, 6), "600000");
}

} // namespace selstocktest
