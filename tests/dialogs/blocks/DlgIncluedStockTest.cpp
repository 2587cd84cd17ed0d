// The calculation range picker: the rows of markets and blocks with the parent's range ticked,
// the search, the range told to the parent and kept as instruments, the common blocks of mode 2,
// and the openers of the range request and the menu command.
#include "dialogs/blocks/DlgIncluedStock.h"

#include "tests/dialogs/blocks/BlockTestSupport.h"

#include "dialogs/DlgBlockManager.h"
#include "dialogs/blocks/BlockDialogOpeners.h"
#include "host/DialogOpeners.h"
#include "frame/requests/FormulaRequests.h"
#include "platform/controls/ControlConstants.h"

#include <gtest/gtest.h>

#include <algorithm>


namespace {

using namespace blocktest;

// A window that hands out its range for code 3 and keeps what code 1 tells it.
class RangeParent : public plat::Window {
public:
    bool Make()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 100, 100};
        return create(p);
    }
    std::vector<StockArea*> range;
    std::vector<std::pair<std::string, std::int32_t>> told;
    std::vector<plat::WParam> codes;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::registerMessage(kMsgCompileData)) return plat::Window::onMessage(msg, w, l);
        codes.push_back(w);
        if (w == 3) return reinterpret_cast<plat::LParam>(&range);
        if (w == 1)
            for (const StockArea* a : *reinterpret_cast<const std::vector<StockArea*>*>(l)) told.emplace_back(a->name, a->id);
        return 0;
    }
};

class DlgIncluedStockTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20240102, 3, {{"深A", 0x1201, 2, 0}, {"空类", 0x1202, 0, 2}},
                                                        {{"深一", 0x1201, "600001", 100, 0}, {"深二", 0x1201, "000002", 100, 0}})),
                  nullptr);
        ASSERT_TRUE(parent.Make());
        for (const char* name : {"自选板块", "科技", "条件选股", "重叠"}) WriteBlock(name, {1});
        WriteDefs("[自定义板块]\n科技=\n", "");
    }
    void TearDown() override
    {
        for (StockArea* a : parent.range) delete a;
        parent.destroy();
        GetFormulaCalcContext().stocks.clear();
        BlockDialogTest::TearDown();
    }
    void Range(std::initializer_list<std::pair<const char*, std::int32_t>> entries)
    {
        for (auto [name, id] : entries) parent.range.push_back(new StockArea{name, id});
    }
    // Runs the picker with the script; its end code.
    int Run(int mode, std::function<int(CDlgIncluedStock&)> body, plat::Window* owner = nullptr)
    {
        script.dialogs[CDlgIncluedStock::kDialogId] = [body](plat::Dialog& d, int) {
            return body(dynamic_cast<CDlgIncluedStock&>(d));
        };
        CDlgIncluedStock dialog(owner ? owner : &parent);
        dialog.m_nMode = mode;
        return dialog.DoModal();
    }
    static std::vector<std::string> Ticked(CDlgIncluedStock& d)
    {
        std::vector<std::unique_ptr<CheckedListItem>> items;
        d.m_list.GetCheckedItems(items);
        std::vector<std::string> out;
        for (const auto& i : items) out.push_back(i->text);
        return out;
    }
    // The block folder lists its files in no set order: the rows from first on are sorted.
    static std::vector<std::string> Sorted(std::vector<std::string> rows, std::size_t first)
    {
        if (rows.size() > first) std::sort(rows.begin() + std::ptrdiff_t(first), rows.end());
        return rows;
    }
    static int RowOf(CDlgIncluedStock& d, const std::string& text)
    {
        for (int r = 0; r < d.m_list.getItemCount(); ++r)
            if (d.m_list.getItemText(r, 0) == text) return r;
        return -1;
    }
    static void Toggle(CDlgIncluedStock& d, const std::string& text)
    {
        SelectRow(d.m_list, RowOf(d, text));
        d.m_list.send(plat::WM_KEYDOWN, plat::VK_SPACE, 0);
    }
    static int PressOk(CDlgIncluedStock& d)
    {
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        return d.hasEnded() ? int(plat::IDOK) : -1;
    }

    RangeParent parent;
};

TEST_F(DlgIncluedStockTest, TheRowsAreMarketTypesThenBlocksWithExactlyTheParentsEntriesTicked)
{
    Range({{"自选板块", -1}, {"A股", 0x1101}, {"科技龙头", -1}, {"深A", 0x1101}});
    Run(CDlgIncluedStock::kRangeMode, [&](CDlgIncluedStock& d) {
        EXPECT_EQ(d.text(), "选择范围");
        EXPECT_EQ(Sorted(Rows(d.m_list), 4), (std::vector<std::string>{"A股", "深A", "上海期货", "自选板块", "科技", "重叠"}));
        EXPECT_EQ(d.m_list.getItemData(0), 0x1101u);
        EXPECT_EQ(std::intptr_t(d.m_list.getItemData(3)), -1);
        // A block whose name only begins an entry's, and a type whose id differs, stay clear.
        EXPECT_EQ(Ticked(d), (std::vector<std::string>{"A股", "自选板块"}));
        EXPECT_EQ(d.getDlgItemText(CDlgIncluedStock::kNamesId), "A股;自选板块;");
        Toggle(d, "科技");
        EXPECT_EQ(d.getDlgItemText(CDlgIncluedStock::kNamesId), "A股;自选板块;科技;");
        return int(plat::IDCANCEL);
    });
    EXPECT_EQ(parent.codes, std::vector<plat::WParam>{3});
}

TEST_F(DlgIncluedStockTest, TheSearchSelectsTheFirstRowBeginningWithTheText)
{
    Run(CDlgIncluedStock::kRangeMode, [&](CDlgIncluedStock& d) {
        d.setDlgItemText(CDlgIncluedStock::kSearchId, "重");
        d.send(plat::WM_COMMAND, plat::makeWParam(CDlgIncluedStock::kSearchId, plat::EN_CHANGE), 0);
        EXPECT_EQ(d.m_list.getSelectionMark(), RowOf(d, "重叠"));
        d.setDlgItemText(CDlgIncluedStock::kSearchId, "无此");
        d.send(plat::WM_COMMAND, plat::makeWParam(CDlgIncluedStock::kSearchId, plat::EN_CHANGE), 0);
        EXPECT_EQ(d.m_list.getSelectionMark(), RowOf(d, "重叠"));
        return int(plat::IDCANCEL);
    });
}

TEST_F(DlgIncluedStockTest, OkTellsTheParentTheTickedRowsAndKeepsEachInstrumentOnce)
{
    WriteBlock("科技", {1, 2, 3});
    WriteBlock("重叠", {2, 3, 4}, {CodeInfo(0x1201, "600001")});
    GetFormulaCalcContext().stocks = {Share(9)};
    bool stayed = false;
    const int answer = Run(CDlgIncluedStock::kRangeMode, [&](CDlgIncluedStock& d) {
        d.send(plat::WM_COMMAND, plat::IDOK, 0);
        stayed = !d.hasEnded();
        Toggle(d, "科技");
        Toggle(d, "重叠");
        return PressOk(d);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(script.boxes, std::vector<std::string>{"对不起，您还没有选取分类，请重新选择！"});
    EXPECT_EQ(answer, plat::IDOK);
    EXPECT_EQ(parent.told, (std::vector<std::pair<std::string, std::int32_t>>{{"科技", -1}, {"重叠", -1}}));
    std::vector<std::string> keys;
    for (const StockUserInfo* s : GetFormulaCalcContext().stocks)
        keys.push_back(std::to_string(s->key.market) + ":" + s->key.codeText());
    EXPECT_EQ(keys, (std::vector<std::string>{"4353:600001", "4353:600002", "4353:600003", "4353:600004",
                                              "4609:600001"}));
}

TEST_F(DlgIncluedStockTest, CommonBlocksAreTickedFromBothFilesAndRewrittenInOneSection)
{
    WriteDefs("[自定义板块]\n科技=\n[常用板块]\n 重叠 =\n", "[常用板块]\n自选板块=\n[行业]\n钢铁=\n");
    Run(CDlgIncluedStock::kCommonBlocksMode, [&](CDlgIncluedStock& d) {
        EXPECT_EQ(Sorted(Rows(d.m_list), 1), (std::vector<std::string>{"自选板块", "科技", "重叠"}));
        EXPECT_EQ(Ticked(d), (std::vector<std::string>{"自选板块", "重叠"}));
        Toggle(d, "自选板块");
        Toggle(d, "科技");
        return PressOk(d);
    });
    EXPECT_EQ(Sorted(Keys(kCommonBlocksSection, kUserBlockDefFile), 0), (std::vector<std::string>{"科技", "重叠"}));
    EXPECT_EQ(Keys("自定义板块", kUserBlockDefFile), std::vector<std::string>{"科技"});
    EXPECT_TRUE(parent.codes.empty());
    // Nothing ticked: the section goes.
    Run(CDlgIncluedStock::kCommonBlocksMode, [&](CDlgIncluedStock& d) {
        d.m_list.send(plat::WM_KEYDOWN, 'A', 0); // without Shift or Ctrl: nothing
        for (const std::string& row : Ticked(d)) Toggle(d, row);
        return PressOk(d);
    });
    EXPECT_FALSE(plat::profile::hasSection(kCommonBlocksSection, BlockDir() + kUserBlockDefFile));
    EXPECT_EQ(Keys("自定义板块", kUserBlockDefFile), std::vector<std::string>{"科技"});
}

TEST_F(DlgIncluedStockTest, TheRangeRequestAndTheMenuCommandOpenThePicker)
{
    RegisterBlockManagerOpener();
    struct OpenersOut {
        ~OpenersOut()
        {
            for (const char* name : {"CDlgBlockManager", "CDlgAddBlock", "CBlockCalDlg", "CBlockBatch",
                                     "CBlockSubTypeSelect", "CDlgIncluedStock", "CBlockIncludeDlg"})
                RegisterDialogOpener(name, nullptr);
        }
    } out;
    std::vector<int> modes;
    script.dialogs[CDlgIncluedStock::kDialogId] = [&](plat::Dialog& d, int) {
        modes.push_back(dynamic_cast<CDlgIncluedStock&>(d).m_nMode);
        return int(plat::IDCANCEL);
    };
    GetFormulaRequestServices().ShowStockRangeDialog(&parent);
    EXPECT_EQ(parent.codes, std::vector<plat::WParam>{3});
    // The menu command's request.
    OpenDialog("CDlgIncluedStock 2", frame, true);
    EXPECT_EQ(modes, (std::vector<int>{CDlgIncluedStock::kRangeMode, CDlgIncluedStock::kCommonBlocksMode}));
}

}  // namespace
