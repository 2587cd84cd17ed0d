// The block tree: drops between blocks and the block files they rewrite, the selection inside
// one block, the restored expansion and the painted rows.
#include "quote/tree/VividTree.h"

#include "common/blocks/BlockFiles.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/StockLookup.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "tests/controls/grid/PaintTestSupport.h"

#include "tests/controls/ScriptWindow.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace vividtreetest_local {

using plat::TreeItem;

// The tree quote page recording what the tree asks of it, with the tree the test creates.
class RecordingPage : public CGridTableTreeDisplay {
public:
    struct Call {
        std::string name;
        std::uint32_t flags = 0;
        plat::Point point{};
    };
    std::vector<Call> m_ayCalls;
    int CountCalls(const std::string& name) const
    {
        int n = 0;
        for (const Call& c : m_ayCalls) n += c.name == name;
        return n;
    }
    int onCreate() override { return CViewCutPage::onCreate(); }
    void OnEndRename() override
    {
        m_wndTree.m_bRenamePending = 0;
        m_ayCalls.push_back({"OnEndRename"});
    }
    void SaveExpandState(bool with) override { m_ayCalls.push_back({"SaveExpandState", std::uint32_t(with)}); }
    void OnLButtonDown(std::uint32_t flags, int x, int y) override
    {
        m_ayCalls.push_back({"OnLButtonDown", flags, plat::Point{x, y}});
    }
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override
    {
        m_ayCalls.push_back({"OnLButtonDblClk", flags, plat::Point{x, y}});
    }
    int OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) override
    {
        m_ayCalls.push_back({"OnKeyDown", key});
        return 0;
    }
    void SaveTabEntries() override { m_ayCalls.push_back({"SaveTabEntries"}); }
    void NotifyMiniWindow(int a, int) override { m_ayCalls.push_back({"NotifyMiniWindow", std::uint32_t(a)}); }

protected:
    bool onNotify(plat::WParam, plat::NotifyHeader* header, plat::LParam* result) override
    {
        if (!header) return false;
        m_ayCalls.push_back({"Notify", static_cast<std::uint32_t>(header->code)});
        *result = 0;
        return true;
    }
    void onRButtonUp(std::uint32_t flags, plat::Point point) override { m_ayCalls.push_back({"RButtonUp", flags, point}); }
};

constexpr int kLine = 20;  // one item height in these tests

class BlockTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        gridtest::TheApp();
        gridtest::Settings();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1, {{"A股", 0x1101, 2, 0}},
            {{"浦发银行", 0x1101, "600000", 1000, 0}, {"华夏银行", 0x1101, "600015", 2000, 0}})), nullptr);
        // 000003 shares its name with 600000 but is another instrument.
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20051215, 1, {{"A股", 0x1201, 2, 0}},
            {{"万科A", 0x1201, "000002", 3000, 0}, {"浦发银行", 0x1201, "000003", 4000, 0}})), nullptr);
        std::filesystem::create_directories(box.dir() + "Block");
        std::filesystem::create_directories(box.dir() + "Setting/UserSeting");
        BlockFrameHooks hooks;
        hooks.notifyChange = [this] { ++writes; };
        SetBlockFrameHooks(hooks);
        plat::setModalHook([this](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return plat::IDOK;
        });

        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = plat::Rect{20, 20, 320, 620};
        ASSERT_TRUE(page.create(p));
        ASSERT_TRUE(tree().Create(plat::WS_VISIBLE | plat::TVS_SHOWSELALWAYS, plat::Rect{0, 0, 280, 580}, page, 100));
        tree().setItemHeight(kLine);
    }
    void TearDown() override
    {
        page.destroy();
        plat::setModalHook(nullptr);
        SetBlockFrameHooks({});
        plat::test::resetInjectedState();
    }

    VividTree& tree() { return page.m_wndTree; }
    StockUserInfo* Stock(uint16_t market, const char* code)
    {
        const CodeInfo key(market, code);
        return FindStockByCodeInfo(&key, false);
    }
    // A block with its instruments (market word, code), in the tree and in its file.
    TreeItem AddBlock(const std::string& name, const std::vector<std::pair<uint16_t, const char*>>& codes,
                      bool writeFile = true)
    {
        const TreeItem block = tree().InsertBlockRow(name);
        std::vector<StockUserInfo*> stocks;
        for (const auto& [market, code] : codes) {
            StuTreeQuotedata* record = page.AddQuoteRecord();
            StockUserInfo* stock = Stock(market, code);
            EXPECT_NE(stock, nullptr) << code;
            record->m_StockInfo.CopyFrom(stock);
            record->m_nTimerId = kTreeRowIdFirst + static_cast<int>(page.m_ayQuoteData.size());
            record->SetNewPrice(stock ? stock->preClose + 10 : 0);
            tree().InsertStockRow(block, record);
            stocks.push_back(stock);
        }
        tree().expand(block, plat::TVE_EXPAND);
        if (writeFile) { EXPECT_TRUE(ReplaceBlockStocks(name, stocks)); }
        writes = 0;
        return block;
    }
    std::vector<std::string> Codes(TreeItem block)
    {
        std::vector<std::string> out;
        for (TreeItem row = tree().getChildItem(block); row; row = tree().getNextSiblingItem(row))
            out.push_back(tree().GetRecord(row)->m_StockInfo.key.codeText());
        return out;
    }
    std::vector<std::string> FileCodes(const std::string& name)
    {
        std::string bytes;
        plat::readFile(BlockFilePath(name), bytes);
        std::vector<std::string> out;
        for (const CodeInfo& e : BlockEntriesOf(bytes)) out.push_back(e.codeText());
        return out;
    }
    std::vector<std::string> Blocks()
    {
        std::vector<std::string> out;
        for (TreeItem b = tree().getRootItem(); b; b = tree().getNextSiblingItem(b)) out.push_back(tree().getItemText(b));
        return out;
    }
    TreeItem Row(TreeItem block, int index)
    {
        TreeItem row = tree().getChildItem(block);
        while (row && index-- > 0) row = tree().getNextSiblingItem(row);
        return row;
    }
    plat::Point Centre(TreeItem row)
    {
        App();
        plat::Rect r;
        EXPECT_TRUE(tree().getItemRect(row, &r, false));
        return plat::Point{r.left + r.width() / 2, r.top + r.height() / 2};
    }
    static void App() { plat::App::processEvents(5); }
    // Presses on one row, moves over to another and releases there.
    void Drag(TreeItem from, TreeItem to)
    {
        const plat::Point a = Centre(from);
        plat::test::injectMouse(tree(), plat::WM_LBUTTONDOWN, a);
        plat::test::injectMouse(tree(), plat::WM_MOUSEMOVE, plat::Point{a.x + 3, a.y + 3});
        plat::test::injectMouse(tree(), plat::WM_MOUSEMOVE, plat::Point{a.x + 4, a.y + 3});
        // A dragged block folds every block: the target is found where it is now.
        const plat::Point b = Centre(to);
        plat::test::injectMouse(tree(), plat::WM_MOUSEMOVE, b);
        plat::test::injectMouse(tree(), plat::WM_LBUTTONUP, b);
        App();
    }
    void Click(TreeItem row)
    {
        const plat::Point a = Centre(row);
        plat::test::injectMouse(tree(), plat::WM_LBUTTONDOWN, a);
        plat::test::injectMouse(tree(), plat::WM_LBUTTONUP, a);
    }
    // A Ctrl-click: the press runs the tree's loop until the release the script sends.
    void CtrlClick(TreeItem row)
    {
        const plat::Point a = Centre(row);
        ctltest::ScriptWindow script;
        script.steps = {[&] { plat::test::injectMouse(tree(), plat::WM_LBUTTONUP, a, plat::MK_CONTROL); }};
        ASSERT_TRUE(script.Start());
        plat::test::injectMouse(tree(), plat::WM_LBUTTONDOWN, a, plat::MK_CONTROL);
        App();
    }

    instrtest::Sandbox box;
    RecordingPage page;
    int writes = 0;
    std::vector<std::string> boxes;
};

TEST_F(BlockTree, AnInstrumentDroppedOnItsOwnBlockGoesToTheTopAndTheFileIsWrittenOnce)
{
    const TreeItem a = AddBlock("自选", {{0x1101, "600000"}, {0x1101, "600015"}, {0x1201, "000002"}});
    Drag(Row(a, 2), a);
    EXPECT_EQ(Codes(a), (std::vector<std::string>{"000002", "600000", "600015"}));
    EXPECT_EQ(FileCodes("自选"), (std::vector<std::string>{"000002", "600000", "600015"}));
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(tree().getSelectedItem(), Row(a, 0));  // the new row is the caret
    EXPECT_EQ(tree().m_bDragging, 0);
    EXPECT_EQ(tree().m_hDragItem, 0u);
    // Nobody asked to be told about drops.
    EXPECT_EQ(page.CountCalls("NotifyMiniWindow"), 0);
}

TEST_F(BlockTree, AnInstrumentMovesBehindAnotherInstrumentOfAnotherBlock)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}, {0x1101, "600015"}});
    const TreeItem b = AddBlock("B", {{0x1201, "000002"}});
    tree().m_dwOwnerFlags = VividTree::kOwnerNotify;
    Drag(Row(a, 0), Row(b, 0));
    EXPECT_EQ(Codes(a), (std::vector<std::string>{"600015"}));
    EXPECT_EQ(Codes(b), (std::vector<std::string>{"000002", "600000"}));
    EXPECT_EQ(FileCodes("A"), (std::vector<std::string>{"600015"}));
    EXPECT_EQ(FileCodes("B"), (std::vector<std::string>{"000002", "600000"}));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(page.CountCalls("NotifyMiniWindow"), 1);
}

TEST_F(BlockTree, PressingAnotherRowAndDraggingCarriesThatRowAlone)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}, {0x1101, "600015"}});
    const TreeItem b = AddBlock("B", {{0x1201, "000002"}});
    Click(Row(a, 0));
    Drag(Row(a, 1), b);
    EXPECT_EQ(Codes(a), (std::vector<std::string>{"600000"}));
    EXPECT_EQ(Codes(b), (std::vector<std::string>{"600015", "000002"}));
}

TEST_F(BlockTree, ABlockHoldingTheSameCodeRefusesButTheSameNameWithAnotherCodeIsTaken)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}, {0x1201, "000003"}});
    const TreeItem b = AddBlock("B", {{0x1101, "600015"}, {0x1101, "600000"}});
    Drag(Row(a, 0), b);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "商品已存在该板块中!");
    EXPECT_EQ(Codes(a), (std::vector<std::string>{"600000", "000003"}));
    EXPECT_EQ(Codes(b), (std::vector<std::string>{"600015", "600000"}));
    EXPECT_EQ(writes, 0);

    // 000003 is called 浦发银行 too, but B does not hold it.
    Drag(Row(a, 1), b);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Codes(b), (std::vector<std::string>{"000003", "600015", "600000"}));
    EXPECT_EQ(FileCodes("B"), (std::vector<std::string>{"000003", "600015", "600000"}));
    EXPECT_EQ(FileCodes("A"), (std::vector<std::string>{"600000"}));
}

TEST_F(BlockTree, ABlockDroppedOnAnotherMovesBehindItWithItsInstruments)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}, {0x1101, "600015"}});
    AddBlock("B", {{0x1201, "000002"}});
    const TreeItem c = AddBlock("C", {{0x1201, "000003"}});
    tree().selectItem(a);
    Drag(a, c);
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"B", "C", "A"}));
    const TreeItem moved = tree().getNextSiblingItem(c);
    EXPECT_EQ(Codes(moved), (std::vector<std::string>{"600000", "600015"}));
    EXPECT_EQ(page.CountCalls("SaveTabEntries"), 1);  // the restore after the move
    EXPECT_EQ(writes, 0);  // no block's list changed
}

TEST_F(BlockTree, ABlockDroppedOnABlockOfTheSameNameStays)
{
    const TreeItem a = AddBlock("Tech", {{0x1101, "600000"}});
    const TreeItem b = AddBlock("TECH", {{0x1201, "000002"}});
    tree().selectItem(a);
    Drag(a, b);
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"Tech", "TECH"}));
    EXPECT_EQ(Codes(tree().getRootItem()), (std::vector<std::string>{"600000"}));
    EXPECT_EQ(page.CountCalls("SaveTabEntries"), 0);
}

TEST_F(BlockTree, WhileThePageIsSortedEveryDropIsRefused)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}, {0x1101, "600015"}});
    const TreeItem b = AddBlock("B", {{0x1201, "000002"}});
    tree().m_nSortState = 2;
    struct Case {
        TreeItem from, to;
    };
    tree().selectItem(a);
    for (const Case& c : {Case{Row(a, 1), a}, Case{Row(a, 0), Row(b, 0)}, Case{a, b}}) {
        boxes.clear();
        Drag(c.from, c.to);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "只有默认排序状态下能执行该操作!");
        EXPECT_EQ(tree().m_bDragging, 0);
    }
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Codes(a), (std::vector<std::string>{"600000", "600015"}));
    EXPECT_EQ(writes, 0);
}

TEST_F(BlockTree, ARewriteThatFailsLeavesTheOldFileWholeAndIsReported)
{
    // Where the folder's mode can't stop the writer (root), a name that leaves no room for
    // the temporary file's does.
    const std::string name = geteuid() == 0 ? std::string(250, 'q') : "A";
    const TreeItem a = AddBlock(name, {{0x1101, "600000"}, {0x1101, "600015"}}, false);
    std::string before = BlockImageOf({CodeInfo(0x1101, "600000"), CodeInfo(0x1101, "600015")});
    {
        std::ofstream out(BlockFilePath(name), std::ios::binary);
        out << before;
    }
    const std::string folder = box.dir() + "Block";
    chmod(folder.c_str(), 0555);
    Drag(Row(a, 1), a);
    chmod(folder.c_str(), 0755);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "板块文件保存失败，板块保持原样!");
    std::string after;
    ASSERT_TRUE(plat::readFile(BlockFilePath(name), after));
    EXPECT_EQ(after, before);
}

TEST_F(BlockTree, CtrlClickJoinsOnlyRowsOfTheSelectionsBlock)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}, {0x1101, "600015"}});
    const TreeItem b = AddBlock("B", {{0x1201, "000002"}});
    Click(Row(a, 0));
    EXPECT_EQ(tree().GetSelectedCount(), 1);
    page.m_ayCalls.clear();

    CtrlClick(Row(b, 0));
    EXPECT_EQ(tree().GetSelectedCount(), 1);
    EXPECT_FALSE(tree().IsRowSelected(Row(b, 0)));
    EXPECT_EQ(page.CountCalls("OnLButtonDown"), 0);
    EXPECT_EQ(page.m_ayCalls.size(), 0u);

    CtrlClick(Row(a, 1));
    EXPECT_EQ(tree().GetSelectedCount(), 2);
    EXPECT_EQ(tree().GetSelectedRow(1), Row(a, 1));
    EXPECT_EQ(tree().getSelectedItem(), Row(a, 1));
    EXPECT_EQ(page.CountCalls("OnLButtonDown"), 1);
    int clicks = 0;
    for (const auto& call : page.m_ayCalls) clicks += call.name == "Notify" && int(call.flags) == plat::NM_CLICK;
    EXPECT_EQ(clicks, 1);

    // A second Ctrl-click takes the row out again.
    CtrlClick(Row(a, 1));
    EXPECT_EQ(tree().GetSelectedCount(), 1);
}

TEST_F(BlockTree, AMultiRowDropRemovesTheSameCodesFromTheTargetAndKeepsTheSelectionOrder)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}, {0x1201, "000002"}, {0x1101, "600015"}});
    const TreeItem b = AddBlock("B", {{0x1201, "000003"}, {0x1101, "600015"}});
    Click(Row(a, 0));
    CtrlClick(Row(a, 2));
    ASSERT_EQ(tree().GetSelectedCount(), 2);
    // The target 000003 shares 600000's name but not its code: it stays.
    Drag(Row(a, 0), Row(b, 0));
    EXPECT_EQ(Codes(a), (std::vector<std::string>{"000002"}));
    EXPECT_EQ(Codes(b), (std::vector<std::string>{"000003", "600000", "600015"}));
    EXPECT_EQ(FileCodes("A"), (std::vector<std::string>{"000002"}));
    EXPECT_EQ(FileCodes("B"), (std::vector<std::string>{"000003", "600000", "600015"}));
    EXPECT_EQ(tree().GetSelectedCount(), 2);
    EXPECT_EQ(tree().getSelectedItem(), Row(b, 1));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BlockTree, AMultiRowDropOnABlockHeaderGoesToItsTop)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}, {0x1101, "600015"}});
    const TreeItem b = AddBlock("B", {{0x1201, "000002"}, {0x1101, "600000"}});
    Click(Row(a, 1));
    CtrlClick(Row(a, 0));
    ASSERT_EQ(tree().GetSelectedCount(), 2);
    Drag(Row(a, 1), b);
    EXPECT_TRUE(Codes(a).empty());
    // Selection order is row order within the block.
    EXPECT_EQ(Codes(b), (std::vector<std::string>{"600000", "600015", "000002"}));
    EXPECT_EQ(FileCodes("B"), (std::vector<std::string>{"600000", "600015", "000002"}));
    EXPECT_TRUE(FileCodes("A").empty());
}

TEST_F(BlockTree, RestoreCollapsesOnlyBlocksStoredAsZero)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}});
    const TreeItem b = AddBlock("B", {{0x1201, "000002"}});
    const TreeItem c = AddBlock("C", {{0x1201, "000003"}});
    const std::string file = box.dir() + "Setting/UserSeting/MultiSeting.ini";
    plat::profile::writeString("综合", "A", "0", file);
    plat::profile::writeString("综合", "B", "1", file);
    tree().RestoreExpansion();
    EXPECT_FALSE(tree().isExpanded(a));
    EXPECT_TRUE(tree().isExpanded(b));
    EXPECT_TRUE(tree().isExpanded(c));
    EXPECT_EQ(page.CountCalls("SaveTabEntries"), 1);
}

TEST_F(BlockTree, KeysReachThePageAndReturnEndsAPendingRename)
{
    AddBlock("A", {{0x1101, "600000"}, {0x1101, "600015"}});
    tree().setFocus();
    plat::test::injectKey(tree(), plat::WM_KEYDOWN, plat::VK_DOWN);
    plat::test::injectKey(tree(), plat::WM_KEYDOWN, plat::VK_LEFT);  // swallowed
    EXPECT_EQ(page.CountCalls("OnKeyDown"), 1);
    tree().m_bRenamePending = 1;
    plat::test::injectKey(tree(), plat::WM_KEYDOWN, plat::VK_RETURN);
    EXPECT_EQ(page.CountCalls("OnEndRename"), 1);
    EXPECT_EQ(tree().m_bRenamePending, 0);
    plat::test::injectKey(tree(), plat::WM_KEYDOWN, plat::VK_F10);
    EXPECT_EQ(page.CountCalls("OnKeyDown"), 2);
}

TEST_F(BlockTree, RightClicksAndDoubleClicksReachThePage)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}, {0x1101, "600015"}});
    page.m_ayCalls.clear();
    const plat::Point row = Centre(Row(a, 1));
    plat::test::injectMouse(tree(), plat::WM_RBUTTONDOWN, row);
    plat::test::injectMouse(tree(), plat::WM_RBUTTONUP, row);
    EXPECT_EQ(tree().getSelectedItem(), Row(a, 1));
    EXPECT_EQ(page.CountCalls("OnLButtonDown"), 1);
    EXPECT_EQ(page.CountCalls("RButtonUp"), 0);  // owner flag 0x1000 is not set

    plat::test::injectMouse(tree(), plat::WM_LBUTTONDBLCLK, row);
    plat::test::injectMouse(tree(), plat::WM_LBUTTONUP, row);
    EXPECT_EQ(page.CountCalls("OnLButtonDblClk"), 1);
    // A block row's double-click is its click alone.
    plat::test::injectMouse(tree(), plat::WM_LBUTTONDBLCLK, Centre(a));
    plat::test::injectMouse(tree(), plat::WM_LBUTTONUP, Centre(a));
    EXPECT_EQ(page.CountCalls("OnLButtonDblClk"), 1);
    EXPECT_GE(page.CountCalls("SaveExpandState"), 1);
    tree().expand(a, plat::TVE_EXPAND);  // the release folded it

    // Owner flag 0x2000: no double-click action and no dragging.
    tree().m_dwOwnerFlags = VividTree::kOwnerNoDrag;
    const TreeItem b = AddBlock("B", {{0x1201, "000002"}});
    plat::test::injectMouse(tree(), plat::WM_LBUTTONDBLCLK, Centre(Row(a, 0)));
    plat::test::injectMouse(tree(), plat::WM_LBUTTONUP, Centre(Row(a, 0)));
    EXPECT_EQ(page.CountCalls("OnLButtonDblClk"), 1);
    Drag(Row(a, 0), b);
    EXPECT_EQ(Codes(a), (std::vector<std::string>{"600000", "600015"}));
    EXPECT_EQ(Codes(b), (std::vector<std::string>{"000002"}));
}

TEST_F(BlockTree, WithOwnerFlag0x1000TheParentHearsTheRightButtonRelease)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}});
    const plat::Point at = Centre(Row(a, 0));
    plat::test::injectMouse(tree(), plat::WM_RBUTTONDOWN, at);
    plat::test::injectMouse(tree(), plat::WM_RBUTTONUP, at);
    EXPECT_EQ(page.CountCalls("RButtonUp"), 0);
    tree().m_dwOwnerFlags = VividTree::kOwnerNotify;
    plat::test::injectMouse(tree(), plat::WM_RBUTTONDOWN, at);
    plat::test::injectMouse(tree(), plat::WM_RBUTTONUP, at);
    ASSERT_EQ(page.CountCalls("RButtonUp"), 1);
    EXPECT_EQ(page.m_ayCalls.back().flags, 0u);
    EXPECT_EQ(page.m_ayCalls.back().point, (plat::Point{0, 0}));
    EXPECT_EQ(tree().m_nMouseState, 0);
}

TEST_F(BlockTree, TheCursorForbidsADropOnTheSelectionAndCarriesTheRowElsewhere)
{
    const TreeItem a = AddBlock("A", {{0x1101, "600000"}, {0x1101, "600015"}});
    const TreeItem b = AddBlock("B", {{0x1201, "000002"}});
    const plat::Point from = Centre(Row(a, 0));
    plat::test::injectMouse(tree(), plat::WM_LBUTTONDOWN, from);
    plat::test::injectMouse(tree(), plat::WM_MOUSEMOVE, plat::Point{from.x + 3, from.y});
    plat::test::injectMouse(tree(), plat::WM_MOUSEMOVE, Centre(Row(b, 0)));
    EXPECT_EQ(plat::getCursor().standardId(), 0);  // the program's drag cursor
    EXPECT_FALSE(plat::getCursor().image().isNull());
    plat::test::injectMouse(tree(), plat::WM_MOUSEMOVE, plat::Point{from.x + 5, from.y});
    EXPECT_EQ(plat::getCursor().standardId(), plat::IDC_NO);  // over the dragged, selected row
    plat::test::injectMouse(tree(), plat::WM_LBUTTONUP, plat::Point{from.x + 5, from.y});
    EXPECT_EQ(plat::getCursor().standardId(), plat::IDC_ARROW);
    EXPECT_EQ(Codes(a), (std::vector<std::string>{"600000", "600015"}));  // dropped on itself
}

TEST_F(BlockTree, DraggingNearTheBottomOrTopScrollsOneLine)
{
    std::vector<std::pair<uint16_t, const char*>> many;
    for (int i = 0; i < 8; ++i)
        for (const auto& c : std::vector<std::pair<uint16_t, const char*>>{{0x1101, "600000"}, {0x1101, "600015"}})
            many.push_back(c);
    const TreeItem a = AddBlock("A", many);
    tree().moveWindow(plat::Rect{0, 0, 280, 200});
    App();
    plat::ScrollInfo si;
    ASSERT_TRUE(tree().getTreeScrollInfo(plat::SB_VERT, &si));
    EXPECT_EQ(si.nPos, 0);
    const plat::Point from = Centre(Row(a, 1));
    plat::test::injectMouse(tree(), plat::WM_LBUTTONDOWN, from);
    plat::test::injectMouse(tree(), plat::WM_MOUSEMOVE, plat::Point{from.x, from.y + 3});
    plat::test::injectMouse(tree(), plat::WM_MOUSEMOVE, plat::Point{from.x, 200 - 5});
    ASSERT_TRUE(tree().getTreeScrollInfo(plat::SB_VERT, &si));
    EXPECT_EQ(si.nPos, 1);
    plat::test::injectMouse(tree(), plat::WM_MOUSEMOVE, plat::Point{from.x, 200 - 6});
    ASSERT_TRUE(tree().getTreeScrollInfo(plat::SB_VERT, &si));
    EXPECT_EQ(si.nPos, 2);
    plat::test::injectMouse(tree(), plat::WM_MOUSEMOVE, plat::Point{from.x, 5});
    ASSERT_TRUE(tree().getTreeScrollInfo(plat::SB_VERT, &si));
    EXPECT_EQ(si.nPos, 1);
    plat::test::injectMouse(tree(), plat::WM_MOUSEMOVE, plat::Point{from.x, 100});
    ASSERT_TRUE(tree().getTreeScrollInfo(plat::SB_VERT, &si));
    EXPECT_EQ(si.nPos, 1);
    plat::test::injectMouse(tree(), plat::WM_LBUTTONUP, plat::Point{from.x, 100});
}

// --- painting ---------------------------------------------------------------------------------

class BlockTreePaint : public BlockTree {
protected:
    void SetUp() override
    {
        BlockTree::SetUp();
        if (HasFatalFailure()) return;
        for (const auto& [name, c] : std::vector<std::pair<const char*, plat::Color>>{
                 {"背景", plat::rgb(0, 0, 0)}, {"上涨", plat::rgb(255, 0, 0)}, {"下跌", plat::rgb(0, 255, 0)},
                 {"平盘", plat::rgb(0, 0, 255)}, {"个股报价商品字体颜色", plat::rgb(128, 128, 128)},
                 {"个股报价商品代码颜色", plat::rgb(128, 128, 128)}, {"个股报价表头字体颜色", plat::rgb(250, 250, 250)}})
            colours.push_back(std::make_unique<gridtest::ColourOverride>(name, c));
        block = AddBlock("A", {{0x1101, "600000"}, {0x1101, "600015"}, {0x1201, "000002"}});
    }
    StuTreeQuotedata* Record(int index) { return tree().GetRecord(Row(block, index)); }
    QImage Render()
    {
        App();
        tree().invalidate();
        return plat::test::renderWindow(tree());
    }
    plat::Rect RowRect(int index)
    {
        plat::Rect r;
        EXPECT_TRUE(tree().getItemRect(Row(block, index), &r, false));
        return r;
    }
    // Pixels of a rectangle close to a colour.
    static int Near(const QImage& img, const plat::Rect& r, plat::Color c)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const QRgb p = img.pixel(x, y);
                n += std::abs(qRed(p) - int(plat::redOf(c))) < 40 && std::abs(qGreen(p) - int(plat::greenOf(c))) < 40 &&
                     std::abs(qBlue(p) - int(plat::blueOf(c))) < 40;
            }
        return n;
    }
    std::vector<std::unique_ptr<gridtest::ColourOverride>> colours;
    TreeItem block = 0;
};

TEST_F(BlockTreePaint, AnInstrumentRowIsTwoLinesHighAndThePriceTakesItsColourFromThePreviousClose)
{
    EXPECT_EQ(RowRect(0).height(), 2 * kLine);
    plat::Rect header;
    ASSERT_TRUE(tree().getItemRect(block, &header, false));
    EXPECT_EQ(header.height(), kLine);

    Record(0)->SetNewPrice(Record(0)->m_StockInfo.preClose + 50);  // rises
    Record(1)->SetNewPrice(Record(1)->m_StockInfo.preClose - 50);  // falls
    Record(2)->SetNewPrice(Record(2)->m_StockInfo.preClose);       // flat
    const QImage img = Render();
    struct Case {
        int row;
        plat::Color shown, absent1, absent2;
    };
    for (const Case& c : {Case{0, plat::rgb(255, 0, 0), plat::rgb(0, 255, 0), plat::rgb(0, 0, 255)},
                          Case{1, plat::rgb(0, 255, 0), plat::rgb(255, 0, 0), plat::rgb(0, 0, 255)},
                          Case{2, plat::rgb(0, 0, 255), plat::rgb(255, 0, 0), plat::rgb(0, 255, 0)}}) {
        const plat::Rect r = RowRect(c.row);
        const int w = 270 - 5;  // right - left of the painted row
        const plat::Rect price{5 + (w / 3) * 2, r.top + 1, 275, r.top + kLine};
        const plat::Rect change{5 + w / 2, r.top + kLine, 275, r.bottom - 1};
        EXPECT_GT(Near(img, price, c.shown), 3) << c.row;
        EXPECT_GT(Near(img, change, c.shown), 3) << c.row;
        EXPECT_EQ(Near(img, r, c.absent1), 0) << c.row;
        EXPECT_EQ(Near(img, r, c.absent2), 0) << c.row;
    }
}

// The default scheme gives the header band, the selected band and the texts one colour: the
// block's name and a selected row's name still show, in their default white.
TEST_F(BlockTreePaint, ATextInTheColourOfItsBandTakesItsDefault)
{
    const plat::Color grey = plat::rgb(54, 57, 59);
    std::vector<std::unique_ptr<gridtest::ColourOverride>> same;
    for (const char* name : {"个股报价表头背景左", "个股报价选中背景", "个股报价表头字体颜色", "个股报价商品字体颜色",
                             "个股报价商品代码颜色"})
        same.push_back(std::make_unique<gridtest::ColourOverride>(name, grey));
    tree().modifyStyle(0, plat::TVS_SHOWSELALWAYS);
    tree().selectItem(Row(block, 0));
    const QImage img = Render();
    plat::Rect header;
    ASSERT_TRUE(tree().getItemRect(block, &header, false));
    const plat::Rect selected = RowRect(0);
    EXPECT_GT(Near(img, header, plat::rgb(255, 255, 255)), 3);
    EXPECT_GT(Near(img, plat::Rect{0, selected.top, 140, selected.bottom}, plat::rgb(255, 255, 255)), 3);
    // A row on the black background keeps its grey texts.
    const plat::Rect other = RowRect(1);
    EXPECT_EQ(Near(img, other, plat::rgb(255, 255, 255)), 0);
    EXPECT_GT(Near(img, other, grey), 3);
}

TEST_F(BlockTreePaint, FlashMarkTwoDrawsTheGradientTowardsTheRiseColour)
{
    const plat::Rect r = RowRect(0);
    const plat::Point probe{270, r.bottom - 3};  // below the text, near the right end
    const QImage calm = Render();
    EXPECT_EQ(calm.pixel(probe.x, probe.y), qRgb(0, 0, 0));
    Record(0)->m_nFlash = kTreeFlashRise;
    const QImage rising = Render();
    std::filesystem::create_directories(ORVEX_BINARY_DIR "/tests/screenshots");
    rising.save(ORVEX_BINARY_DIR "/tests/screenshots/block-tree.png");
    const QRgb p = rising.pixel(probe.x, probe.y);
    EXPECT_GT(qRed(p), 20);
    EXPECT_LT(qRed(p), 200);  // the gradient reaches its end far beyond the row
    EXPECT_EQ(qGreen(p), 0);
    // The left half of the row keeps the background.
    EXPECT_EQ(rising.pixel(20, r.bottom - 3), qRgb(0, 0, 0));
    Record(0)->m_nFlash = kTreeFlashFall;
    const QRgb f = Render().pixel(probe.x, probe.y);
    EXPECT_GT(qGreen(f), 20);
    EXPECT_EQ(qRed(f), 0);
}

TEST_F(BlockTreePaint, ARecordWithoutAValidRowIdIsNotDrawn)
{
    Record(1)->m_nTimerId = kTreeRowIdFirst - 1;
    const QImage img = Render();
    const plat::Rect r = RowRect(1);
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = 0; x < 280; ++x) ink += img.pixel(x, y) != qRgb(0, 0, 0);
    EXPECT_EQ(ink, 0);
    // A valid row next to it is drawn.
    const plat::Rect r0 = RowRect(0);
    int ink0 = 0;
    for (int y = r0.top; y < r0.bottom; ++y)
        for (int x = 0; x < 280; ++x) ink0 += img.pixel(x, y) != qRgb(0, 0, 0);
    EXPECT_GT(ink0, 20);
}

TEST(BlockTreeTexts, ChangeAndPercentageLoseTheirPlusAndAMissingCloseShowsNoData)
{
    StuTreeQuotedata record;
    record.m_nUnit = 1000;
    record.m_nDecimals = 2;
    record.m_StockInfo.preClose = 10000;
    struct Case {
        int price, reference, preClose;
        const char *change, *percent;
    };
    for (const Case& c : {Case{10150, 10000, 10000, "0.15", "1.50%"}, Case{9850, 10000, 10000, "-0.15", "-1.50%"},
                          Case{10000, 10000, 10000, " －", "0.00%"}, Case{10150, 10000, 0, "0.15", " －"}}) {
        record.SetNewPrice(c.price);
        record.m_StockInfo.preClose = c.preClose;
        const VividTree::QuoteTexts t = VividTree::FormatQuoteTexts(record, c.reference);
        EXPECT_EQ(t.change, c.change) << c.price << "/" << c.preClose;
        EXPECT_EQ(t.percent, c.percent) << c.price << "/" << c.preClose;
        EXPECT_EQ(t.price.find('+'), std::string::npos);
    }
}

TEST(BlockTreeTexts, ARecordWithoutAPriceOrAReferenceShowsNoChangeAsTheQuoteTableDoes)
{
    StuTreeQuotedata record;
    record.m_nUnit = 1000;
    record.m_nDecimals = 2;
    struct Case {
        int price, reference, preClose;
        const char *priceText, *change, *percent;
    };
    for (const Case& c : {Case{10150, 10000, 10000, " 10.15", "0.15", "1.50%"},
                          Case{0, 10000, 10000, " －", " －", " －"},  // no trade yet
                          Case{0, 35710, 35710, " －", " －", " －"},
                          Case{10150, 0, 0, " 10.15", " －", " －"},  // no previous close
                          Case{10150, 10000, 0, " 10.15", "0.15", " －"}}) {
        record.SetNewPrice(c.price);
        record.m_StockInfo.preClose = c.preClose;
        const VividTree::QuoteTexts t = VividTree::FormatQuoteTexts(record, c.reference);
        EXPECT_EQ(t.price, c.priceText) << c.price << "/" << c.reference;
        EXPECT_EQ(t.change, c.change) << c.price << "/" << c.reference;
        EXPECT_EQ(t.percent, c.percent) << c.price << "/" << c.reference;
    }
}

TEST(BlockTreeTexts, TheReferenceIsTheFirstPriceOnlyWhereTheMarketUsesIt)
{
    instrtest::Sandbox box;
    StuTreeQuotedata record;
    record.m_StockInfo.preClose = 900;
    record.SetAreaInt(StuTreeQuotedata::kPreSettlementAt, 1100);
    record.SetAreaInt(StuTreeQuotedata::kRefPrice2At, 1050);
    record.m_StockInfo.key = CodeInfo(0x4101, "IF0001");  // futures: the first reference price
    EXPECT_EQ(VividTree::ReferencePrice(record), 1100);
    record.m_StockInfo.key = CodeInfo(0x1101, "600000");
    EXPECT_EQ(VividTree::ReferencePrice(record), 1050);
    record.SetAreaInt(StuTreeQuotedata::kRefPrice2At, 0);
    // Not in the stock table: the record's own close, never the table's default record's.
    EXPECT_EQ(VividTree::ReferencePrice(record), 900);
}

}  // namespace vividtreetest_local
using namespace vividtreetest_local;
