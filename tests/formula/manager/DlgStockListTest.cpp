// The test-stock list: filling, adding through the main program's lookup, refusing repeats and
// the fixed stock, and deleting the right entry.
#include "formula/tree/FormulaTreeFixture.h"

#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/ExchangeRecords.h"
#include "formula/manager/DlgStockList.h"
#include "formula/manager/LibraryState.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"

#include <cstring>

using namespace formula;

namespace formulatest {
namespace {

StockUserInfo* MakeStock(std::vector<std::unique_ptr<StockUserInfo>>& table, const char* code, const char* name)
{
    auto stock = std::make_unique<StockUserInfo>();
    stock->key.market = 0x1101;
    std::memcpy(stock->key.code, code, 6);
    stock->name = name;
    table.push_back(std::move(stock));
    return table.back().get();
}

// The main window: answers 0x13 from its table and records the keys offered with 0x17.
class StockMain : public plat::Window {
public:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData))
            return plat::Window::onMessage(msg, w, l);
        if (w == 0x17) {
            const auto* record = reinterpret_cast<const KeyForwardRecord*>(l);
            offered.push_back(record && record->msg ? record->msg->message : 0);
            return take;
        }
        if (w == 0x13) {
            const auto* code = reinterpret_cast<const CodeInfo*>(l);
            for (const auto& s : *table)
                if (code && s->key == *code)
                    return reinterpret_cast<plat::LParam>(s.get());
        }
        return 0;
    }
    std::vector<std::unique_ptr<StockUserInfo>>* table = nullptr;
    std::vector<plat::MsgId> offered;
    plat::LParam take = 0;
};

class DlgStockListTest : public FormulaTreeTest {
protected:
    void SetUp() override
    {
        FormulaTreeTest::SetUp();
        Library() = LibraryState();
        a = MakeStock(table, "600000", "浦发银行");
        b = MakeStock(table, "000001", "平安银行");
        c = MakeStock(table, "600519", "贵州茅台");
        fixed = MakeStock(table, "000300", "沪深300");
        main.table = &table;
        ASSERT_TRUE(main.create(plat::CreateParams{}));
        Library().mainWindow = main.id();
    }
    void TearDown() override
    {
        plat::clearModalAnswers();
        dialog.reset();
        main.destroy();
        Library() = LibraryState();
        FormulaTreeTest::TearDown();
    }
    CDlgStockList& Open(std::vector<StockUserInfo*> stocks, StockUserInfo* fixedStock)
    {
        dialog = std::make_unique<CDlgStockList>(host.get());
        dialog->m_stocks = std::move(stocks);
        dialog->m_fixed = fixedStock;
        EXPECT_TRUE(dialog->Create(host.get()));
        return *dialog;
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> out;
        for (int i = 0; i < dialog->List().getItemCount(); ++i)
            out.push_back(dialog->List().getItemText(i, 0));
        return out;
    }
    // The lookup's answer: the instrument comes back as "Compile Drag Data".
    plat::LParam Choose(const StockUserInfo* stock)
    {
        DragDataInfo info;
        uint8_t bytes[8];
        bytes[0] = static_cast<uint8_t>(stock->key.market);
        bytes[1] = static_cast<uint8_t>(stock->key.market >> 8);
        std::memcpy(bytes + 2, stock->key.code, 6);
        info.SetCode(bytes);
        return dialog->send(plat::registerMessage(kMsgCompileDragData), 0, reinterpret_cast<plat::LParam>(&info));
    }
    void NextBox()
    {
        auto told = std::make_shared<std::string>();
        plat::pushModalAnswer([told](const plat::ModalRequest& r) {
            *told = r.text;
            return plat::IDOK;
        });
        boxes.push_back(told);
    }

    std::vector<std::unique_ptr<StockUserInfo>> table;
    StockUserInfo *a = nullptr, *b = nullptr, *c = nullptr, *fixed = nullptr;
    StockMain main;
    std::unique_ptr<CDlgStockList> dialog;
    std::vector<std::shared_ptr<std::string>> boxes;
};

TEST_F(DlgStockListTest, TheFixedStockComesFirstThenTheStocks)
{
    Open({a, b}, fixed);
    EXPECT_EQ(dialog->text(), "测试股票");
    EXPECT_EQ(dialog->List().GetListType(), kStockListType);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"沪深300", "浦发银行", "平安银行"}));
}

TEST_F(DlgStockListTest, AddingGoesThroughTheLookupAndRepeatsAreRefused)
{
    Open({a}, fixed);
    dialog->send(plat::WM_COMMAND, kIdStockListAdd, 0);
    ASSERT_EQ(main.offered.size(), 1u);
    EXPECT_EQ(main.offered[0], plat::WM_CHAR);
    EXPECT_EQ(Choose(c), 1);
    EXPECT_EQ(dialog->m_stocks, (std::vector<StockUserInfo*>{a, c}));
    EXPECT_EQ(Rows().back(), "贵州茅台");
    NextBox();
    EXPECT_EQ(Choose(fixed), 0);
    EXPECT_EQ(*boxes.back(), kStockTwice);
    NextBox();
    EXPECT_EQ(Choose(a), 0);
    EXPECT_EQ(*boxes.back(), kStockTwice);
    EXPECT_EQ(dialog->m_stocks.size(), 2u);
    // An instrument the main program does not know leaves the list.
    StockUserInfo unknown;
    std::memcpy(unknown.key.code, "999999", 6);
    EXPECT_EQ(Choose(&unknown), -1);
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(DlgStockListTest, DeletingRemovesTheRightEntryAndKeepsTheFixedStock)
{
    Open({a, b, c}, fixed);
    NextBox();
    EXPECT_EQ(dialog->DeleteRow(0), 0);
    EXPECT_EQ(*boxes.back(), kStockFixed);
    EXPECT_EQ(dialog->DeleteRow(2), 1); // the second entry
    EXPECT_EQ(dialog->m_stocks, (std::vector<StockUserInfo*>{a, c}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"沪深300", "浦发银行", "贵州茅台"}));
    dialog.reset();

    Open({a, b}, nullptr);
    EXPECT_EQ(dialog->DeleteRow(0), 1); // without a fixed stock row 0 is the first entry
    EXPECT_EQ(dialog->m_stocks, (std::vector<StockUserInfo*>{b}));
    dialog->List().setItemState(0, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    dialog->send(plat::WM_COMMAND, kIdStockListDelete, 0);
    EXPECT_TRUE(dialog->m_stocks.empty());
}

TEST_F(DlgStockListTest, AKeyTakenByTheLookupIsConsumed)
{
    Open({}, nullptr);
    main.take = 1;
    dialog->List().setFocus();
    plat::test::injectKey(dialog->List(), plat::WM_KEYDOWN, '6', 0, "6");
    ASSERT_FALSE(main.offered.empty());
    EXPECT_EQ(main.offered.back(), plat::WM_KEYDOWN);
}

} // namespace
} // namespace formulatest
