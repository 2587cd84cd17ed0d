// The tree quote page: the user-block sync, loading a tab, requests, pushes and quote answers,
// flashes, sorting, block editing and the context menus.
#include "tests/quote/GridTableTestSupport.h"

#include "host/CommandIds.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/base/Time.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/TestSupport.h"
#include "data/comm/QuoteListRequest.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "tools/quoteserver/QuoteServer.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace grid_table_tree_display_local {

using gridtabletest::GridTableFixture;
using plat::TreeItem;

// The page with the new-block dialog answered and the sent requests kept.
class TestTreePage : public CGridTableTreeDisplay {
public:
    std::vector<std::string> dialogAnswers;
    std::vector<std::vector<std::uint8_t>> sent;
    bool RunNewBlockDialog(std::string* name) override
    {
        if (dialogAnswers.empty()) return false;
        *name = dialogAnswers.front();
        dialogAnswers.erase(dialogAnswers.begin());
        return true;
    }
    void SendQuoteRequests(std::uint8_t, std::vector<std::vector<std::uint8_t>>& packets, std::vector<std::uint16_t>&,
                           std::vector<StockUserInfo*>&) override
    {
        sent = packets;
    }
    // The keys that reached the page's own key handler.
    std::vector<std::uint32_t> handled;
    bool OnKeyDownDefault(std::uint32_t key, std::uint32_t, std::uint32_t) override
    {
        handled.push_back(key);
        return true;
    }
};

class GridTableTreeDisplayTest : public gridtabletest::WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        std::filesystem::create_directories(box.dir() + "Setting/UserSeting");
        Write(box.dir() + "Block/UsrDefblock.def", "[自定义板块]\nA=\nB=\n悬浮看盘板块=\n");
        ASSERT_TRUE(ReplaceBlockStocks("A", {Share(1), Share(2)}));
        ASSERT_TRUE(ReplaceBlockStocks("B", {}));
    }
    void TearDown() override
    {
        plat::setMenuTrackHook({});
        page.reset();
        WorkspaceFixture::TearDown();
    }
    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    TestTreePage& Open(const std::string& tab = "自选")
    {
        page = std::make_unique<TestTreePage>();
        EXPECT_TRUE(page->createView(host, plat::Rect{0, 0, 300, 500}, 50, nullptr));
        page->LoadTab(tab);
        return *page;
    }
    VividTree& Tree() { return page->m_wndTree; }
    std::vector<std::string> Roots()
    {
        std::vector<std::string> out;
        for (TreeItem b = Tree().getRootItem(); b; b = Tree().getNextSiblingItem(b)) out.push_back(Tree().getItemText(b));
        return out;
    }
    std::vector<std::string> Codes(const std::string& block)
    {
        std::vector<std::string> out;
        for (TreeItem b = Tree().getRootItem(); b; b = Tree().getNextSiblingItem(b))
            if (Tree().getItemText(b) == block)
                for (TreeItem r = Tree().getChildItem(b); r; r = Tree().getNextSiblingItem(r))
                    out.push_back(Tree().GetRecord(r)->m_StockInfo.key.codeText());
        return out;
    }
    TreeItem Block(const std::string& name)
    {
        for (TreeItem b = Tree().getRootItem(); b; b = Tree().getNextSiblingItem(b))
            if (Tree().getItemText(b) == name) return b;
        return 0;
    }
    StuTreeQuotedata* RecordOf(const std::string& code)
    {
        for (auto& r : page->m_ayQuoteData)
            if (r->m_StockInfo.key.codeText() == code) return r.get();
        return nullptr;
    }
    std::string TabFile() const { return box.dir() + "Setting/ReportTab.ini"; }
    static CommEventRecord Event(const std::vector<std::uint8_t>& bytes)
    {
        CommEventRecord e;
        e.word4 = 4;
        e.data = bytes.data();
        e.received = std::int32_t(bytes.size());
        return e;
    }
    // A push of two records (head 32 bytes, body bodySize bytes) with the last price at body 12.
    static std::vector<std::uint8_t> Push(const std::string& code, std::int32_t price, int bodySize)
    {
        std::vector<std::uint8_t> p(20, 0);
        PutRequestU16(p.data(), 0x0A01);
        PutRequestU32(p.data() + 16, 2);
        for (const std::string& c : {code, std::string("600039")}) {
            std::vector<std::uint8_t> rec(32 + std::size_t(bodySize), 0xEE);
            std::memset(rec.data(), 0, 32);
            PutRequestU16(rec.data(), 0x1101);
            std::memcpy(rec.data() + 2, c.data(), 6);
            PutRequestU32(rec.data() + 32 + 12, std::uint32_t(price));
            p.insert(p.end(), rec.begin(), rec.end());
        }
        return p;
    }
    static std::vector<std::uint8_t> QuoteAnswer(const std::string& code, std::int32_t price, std::size_t size = 160)
    {
        std::vector<std::uint8_t> a(size, 0);
        PutRequestU16(a.data(), 0x0E06);
        PutRequestU16(a.data() + 8, 0x1101);
        std::memcpy(a.data() + 10, code.data(), 6);
        if (size >= 60) PutRequestU32(a.data() + 56, std::uint32_t(price));
        return a;
    }

    std::unique_ptr<TestTreePage> page;
};

TEST_F(GridTableTreeDisplayTest, ConstructionWritesTheUserBlocksWithoutTheFloatingBlock)
{
    TestTreePage fresh;
    EXPECT_EQ(plat::profile::keyNames("自选", TabFile()), (std::vector<std::string>{"设置", "A", "B"}));
    EXPECT_EQ(plat::profile::readString("自选", "设置", "", TabFile()), "82;300;8202;自选;40");
    EXPECT_EQ(plat::profile::readString("自选", "A", "", TabFile()), "82;300;8202;自选");
    EXPECT_EQ(fresh.m_strTitle, "树状报价");
    EXPECT_EQ(fresh.m_nNextTimerId, 10000u);
}

TEST_F(GridTableTreeDisplayTest, LoadingATabBuildsTheBlocksOpenedAndRequestsEachRecord)
{
    TestTreePage& p = Open();
    EXPECT_EQ(Roots(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Codes("A"), (std::vector<std::string>{"600001", "600002"}));
    EXPECT_TRUE(Tree().isExpanded(Block("A")));  // no MultiSeting.ini entry
    ASSERT_EQ(p.m_ayQuoteData.size(), 2u);
    EXPECT_EQ(p.m_ayQuoteData[0]->m_nTimerId, 10000);
    EXPECT_EQ(p.m_ayQuoteData[1]->m_nTimerId, 10001);
    ASSERT_NE(p.GetCodeList(), nullptr);
    EXPECT_EQ(p.GetCodeList()->size(), 2u);
    ASSERT_NE(p.m_pCurrentStock, nullptr);
    EXPECT_EQ(p.m_pCurrentStock->key.codeText(), "600002");

    p.RequestPageData();
    ASSERT_EQ(p.sent.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& r = p.sent[i];
        ASSERT_EQ(r.size(), 28u);
        EXPECT_EQ(GetAnswerU16(r.data()), 0x0E06);
        EXPECT_NE(FindRequestOwner(std::uint32_t(GetAnswerI32(r.data() + 4))), nullptr);
        EXPECT_EQ(GetAnswerU16(r.data() + 8), 0x1101);
        EXPECT_EQ(GetAnswerU16(r.data() + 16), 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 22), 6), i == 0 ? "600001" : "600002");
        EXPECT_EQ(std::memcmp(r.data() + 8, r.data() + 20, 8), 0);
    }
}

TEST_F(GridTableTreeDisplayTest, SavedExpansionAndSelectionAreRestored)
{
    Write(box.dir() + "Setting/UserSeting/MultiSeting.ini", "[综合]\nA=0\n");
    Open();
    EXPECT_FALSE(Tree().isExpanded(Block("A")));
    EXPECT_TRUE(Tree().isExpanded(Block("B")));
    // The selected instrument is shown, which opens its block.
    Write(box.dir() + "Setting/UserSeting/MultiSeting.ini", "[综合]\nA=1\n[综合选中]\n1=a\n2=600002\n");
    TestTreePage& p = Open();
    EXPECT_EQ(p.GetSelectedBlock(), "A");
    const TreeItem sel = Tree().getSelectedItem();
    ASSERT_NE(sel, TreeItem(0));
    EXPECT_EQ(Tree().GetRecord(sel)->m_StockInfo.key.codeText(), "600002");
    EXPECT_EQ(p.GetSelectedBlockName(), "A");
    // Writing back: only collapsed nodes with children are written as "0".
    Tree().expand(Block("A"), plat::TVE_EXPAND);
    Tree().expand(Block("B"), plat::TVE_COLLAPSE);
    p.SaveExpandState(true);
    const std::string multi = box.dir() + "Setting/UserSeting/MultiSeting.ini";
    EXPECT_EQ(plat::profile::keyNames("综合", multi), (std::vector<std::string>{"A"}));
    EXPECT_EQ(plat::profile::readString("综合", "A", "", multi), "1");
    EXPECT_EQ(plat::profile::readString("综合选中", "2", "", multi), "600002");
}

TEST_F(GridTableTreeDisplayTest, APushedRiseFlashesForOneSecondAndCopiesAtMostTheAreasBytes)
{
    TestTreePage& p = Open();
    StuTreeQuotedata* r = RecordOf("600001");
    ASSERT_NE(r, nullptr);
    const auto rise = Push("600001", 1234, 140);
    const CommEventRecord e = Event(rise);
    p.OnAcceptData(0, &e);
    EXPECT_EQ(r->NewPrice(), 1234);
    EXPECT_EQ(r->m_nFlash, kTreeFlashRise);
    // The first 8 bytes stay clear; the body's 140 bytes are cut to the 116 the area holds.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r->m_QuoteArea[i], 0) << i;
    EXPECT_EQ(r->m_QuoteArea[123], 0xEE);
    EXPECT_EQ(r->m_nDecimals, 2);
    p.onTimer(std::uint32_t(r->m_nTimerId));
    EXPECT_EQ(r->m_nFlash, kTreeFlashNone);
    // A fall: state 1; the same price: no new flash.
    const auto fall = Push("600001", 1000, 60);
    const CommEventRecord f = Event(fall);
    p.OnAcceptData(0, &f);
    EXPECT_EQ(r->m_nFlash, kTreeFlashFall);
    r->m_nFlash = kTreeFlashNone;
    p.OnAcceptData(0, &f);
    EXPECT_EQ(r->m_nFlash, kTreeFlashNone);
    // A packet cut inside its records changes nothing past its end.
    auto cut = Push("600002", 999, 60);
    cut.resize(20 + 32 + 30);
    const CommEventRecord c = Event(cut);
    p.OnAcceptData(0, &c);
    EXPECT_EQ(RecordOf("600002")->NewPrice(), 0);
}

TEST_F(GridTableTreeDisplayTest, QuoteAnswersFillByCodeAndShortOrEmptyOnesAreIgnored)
{
    TestTreePage& p = Open();
    const struct {
        std::vector<std::uint8_t> bytes;
        std::int32_t expect;
    } cases[] = {{QuoteAnswer("600002", 1500, 159), 0}, {QuoteAnswer("600002", 0), 0},
                 {QuoteAnswer("600002", 1500), 1500}, {QuoteAnswer("600002", 1700, 200), 1700}};
    for (const auto& c : cases) {
        const CommEventRecord e = Event(c.bytes);
        p.OnAcceptData(0, &e);
        EXPECT_EQ(RecordOf("600002")->NewPrice(), c.expect) << c.bytes.size();
    }
    EXPECT_EQ(RecordOf("600001")->NewPrice(), 0);
}

TEST_F(GridTableTreeDisplayTest, AddingABlockValidatesTheName)
{
    TestTreePage& p = Open();
    const struct {
        std::string name;
        std::string box;
        bool added;
    } cases[] = {
        {std::string(33, 'x'), " 板块名称长度超过最大数: 32 个字符,输入将被自动取消! ", false},
        {"../x", "板块名称含有非法字符!", false},
        {"a", "板块命名重复!", false},
        {"   ", "输入不能为空!", false},
        {"  C  ", "", true},
    };
    for (const auto& c : cases) {
        boxes.clear();
        p.dialogAnswers = {c.name};
        p.OnTreeCommand(kCmdAddBlock);
        if (c.box.empty()) EXPECT_TRUE(boxes.empty()) << c.name;
        else ASSERT_EQ(boxes, (std::vector<std::string>{c.box})) << c.name;
    }
    EXPECT_EQ(Roots(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(std::filesystem::exists(box.dir() + "Block/C.blk"));
    EXPECT_EQ(plat::profile::readString("自选", "C", "", TabFile()), "82;300;8202;自选");
    EXPECT_FALSE(std::filesystem::exists(box.dir() + "x.blk"));
}

TEST_F(GridTableTreeDisplayTest, RenamingRenamesTheFileAndTheDefinitionKey)
{
    TestTreePage& p = Open();
    const TreeItem a = Block("A");
    Tree().selectItem(a);
    p.OnTreeCommand(kCmdRenameBlock);
    ASSERT_TRUE(Tree().isEditingLabel());
    Tree().setLabelEditText(" A2 ");
    p.OnEndRename();
    EXPECT_EQ(Tree().getItemText(a), "A2");
    EXPECT_TRUE(std::filesystem::exists(box.dir() + "Block/A2.blk"));
    EXPECT_FALSE(std::filesystem::exists(box.dir() + "Block/A.blk"));
    const auto keys = plat::profile::keyNames("自定义板块", box.dir() + "Block/UsrDefblock.def");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "A2"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "A"), keys.end());
    EXPECT_EQ(plat::profile::keyNames("自选", TabFile()), (std::vector<std::string>{"设置", "A2", "B"}));

    // Too long: the old name stays.
    boxes.clear();
    Tree().selectItem(a);
    p.OnTreeCommand(kCmdRenameBlock);
    Tree().setLabelEditText(std::string(33, 'y'));
    p.OnEndRename();
    EXPECT_EQ(Tree().getItemText(a), "A2");
    ASSERT_EQ(boxes.size(), 1u);
}

TEST_F(GridTableTreeDisplayTest, AFailedFileRenameIsReportedAndTheOldNameKept)
{
    TestTreePage& p = Open();
    std::filesystem::remove(box.dir() + "Block/A.blk");
    const TreeItem a = Block("A");
    Tree().selectItem(a);
    p.OnTreeCommand(kCmdRenameBlock);
    Tree().setLabelEditText("Z");
    boxes.clear();
    p.OnEndRename();
    EXPECT_EQ(boxes, (std::vector<std::string>{"板块重命名失败!"}));
    EXPECT_EQ(Tree().getItemText(a), "A");
    const auto keys = plat::profile::keyNames("自定义板块", box.dir() + "Block/UsrDefblock.def");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "A"), keys.end());
    // An unchanged name (any case) does nothing.
    Tree().selectItem(a);
    p.OnTreeCommand(kCmdRenameBlock);
    Tree().setLabelEditText("a");
    boxes.clear();
    p.OnEndRename();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GridTableTreeDisplayTest, ArrowKeysTakeTheSelectionAndPageKeysAreIgnored)
{
    TestTreePage& p = Open();
    const TreeItem second = Tree().getNextSiblingItem(Tree().getChildItem(Block("A")));
    Tree().selectItem(second);
    p.m_pCurrentStock.reset();
    EXPECT_EQ(p.OnKeyDown(plat::VK_SPACE, 1, 0), 0);
    EXPECT_EQ(p.m_pCurrentStock, nullptr);
    p.OnKeyDown(plat::VK_DOWN, 1, 0);
    ASSERT_NE(p.m_pCurrentStock, nullptr);
    EXPECT_EQ(p.m_pCurrentStock->key.codeText(), "600002");
    EXPECT_EQ(p.GetSelectedBlock(), "A");
    Tree().selectItem(Block("B"));
    p.OnKeyDown(plat::VK_UP, 1, 0);
    EXPECT_EQ(p.GetSelectedBlock(), "B");
    // The click saved the selection with the expansion.
    EXPECT_EQ(plat::profile::readString("综合选中", "2", "", box.dir() + "Setting/UserSeting/MultiSeting.ini"), "600002");
}

// With a chart to serve, the keys the tree moves with stay the tree's, Up and Down also take the
// row, and every other key reaches the page's key handler.
TEST_F(GridTableTreeDisplayTest, TheTreesMovesStayTheTreesAndTheOtherKeysReachThePagesHandler)
{
    TestTreePage& p = Open();
    CViewCutPage centre;
    ASSERT_TRUE(centre.createView(host, plat::Rect{300, 0, 600, 500}, 51, nullptr));
    p.Columns().SetLinkedCenterPage(&centre);
    const TreeItem second = Tree().getNextSiblingItem(Tree().getChildItem(Block("A")));
    struct Case {
        std::uint32_t key;
        bool takesRow;
        bool toHandler;
    };
    const Case cases[] = {
        {plat::VK_SPACE, false, false}, {plat::VK_PRIOR, false, false}, {plat::VK_NEXT, false, false},
        {plat::VK_LEFT, false, false},  {plat::VK_RIGHT, false, false},
        {plat::VK_UP, true, false},     {plat::VK_DOWN, true, false},
        {plat::VK_ADD, false, true},    {plat::VK_SUBTRACT, false, true}, {plat::VK_RETURN, false, true},
        {plat::VK_F5, false, true},     {plat::VK_HOME, false, true},     {plat::VK_END, false, true},
        {plat::VK_DELETE, false, true},
    };
    for (const Case& c : cases) {
        Tree().selectItem(second);
        p.m_pCurrentStock.reset();
        p.handled.clear();
        p.OnKeyDown(c.key, 1, 0);
        EXPECT_EQ(p.m_pCurrentStock != nullptr, c.takesRow) << c.key;
        EXPECT_EQ(p.handled == std::vector<std::uint32_t>{c.key}, c.toHandler) << c.key;
    }
    // Without a chart to serve no key goes further.
    p.Columns().SetLinkedCenterPage(nullptr);
    p.handled.clear();
    p.OnKeyDown(plat::VK_F5, 1, 0);
    EXPECT_TRUE(p.handled.empty());
}

TEST_F(GridTableTreeDisplayTest, PriceSortGoesUpThenDownAndTheDefaultOrderComesBack)
{
    ASSERT_TRUE(ReplaceBlockStocks("A", {Share(1), Share(2), Share(3)}));
    TestTreePage& p = Open();
    RecordOf("600001")->SetNewPrice(1200);
    RecordOf("600002")->SetNewPrice(1100);
    RecordOf("600003")->SetNewPrice(1300);
    auto choose = [&](std::uint32_t id) {
        // The framework inverts the direction before the command reaches the page.
        if (id == kCmdPriceOrder) p.m_bPriceDescending = !p.m_bPriceDescending;
        p.OnTreeCommand(id);
    };
    choose(kCmdPriceOrder);
    EXPECT_EQ(Codes("A"), (std::vector<std::string>{"600002", "600001", "600003"}));
    EXPECT_EQ(p.m_nSortMode, 2);
    choose(kCmdPriceOrder);
    EXPECT_EQ(Codes("A"), (std::vector<std::string>{"600003", "600001", "600002"}));
    // Editing is refused while sorted.
    boxes.clear();
    p.OnTreeCommand(kCmdDeleteStocks);
    EXPECT_EQ(boxes, (std::vector<std::string>{"只有默认排序状态下能执行该操作!"}));
    EXPECT_EQ(Codes("A").size(), 3u);
    // The re-sort timer marks a re-sort for the next push.
    p.onTimer(2);
    EXPECT_EQ(p.m_bResortPending, 1);
    choose(kCmdDefaultOrder);
    EXPECT_EQ(p.m_nSortMode, 0);
    EXPECT_TRUE(p.m_bPriceDescending);
    EXPECT_EQ(Codes("A"), (std::vector<std::string>{"600001", "600002", "600003"}));
    choose(kCmdCodeOrder);
    EXPECT_EQ(Codes("A"), (std::vector<std::string>{"600001", "600002", "600003"}));
}

TEST_F(GridTableTreeDisplayTest, APriceSortFollowsPushedPricesAtMostEveryThreeSeconds)
{
    plat::test::useSimulatedTimers(true);
    struct TimersOff {
        ~TimersOff() { plat::test::useSimulatedTimers(false); }
    } timersOff;
    TestTreePage& p = Open();
    RecordOf("600001")->SetNewPrice(1100);
    RecordOf("600002")->SetNewPrice(1200);
    p.m_bPriceDescending = false;  // the framework's turn of the direction before the command
    p.OnTreeCommand(kCmdPriceOrder);
    ASSERT_EQ(Codes("A"), (std::vector<std::string>{"600001", "600002"}));
    // 600001 overtakes; pushes inside the three seconds leave the order as it is.
    const auto push = Push("600001", 1300, 60);
    const CommEventRecord e = Event(push);
    p.OnAcceptData(0, &e);
    plat::test::advanceTestClock(2999);
    p.OnAcceptData(0, &e);
    EXPECT_EQ(Codes("A"), (std::vector<std::string>{"600001", "600002"}));
    // Three seconds after the sort the next push sorts again.
    plat::test::advanceTestClock(1);
    p.OnAcceptData(0, &e);
    EXPECT_EQ(Codes("A"), (std::vector<std::string>{"600002", "600001"}));
}

TEST_F(GridTableTreeDisplayTest, DeletingStocksRewritesTheBlockFile)
{
    TestTreePage& p = Open();
    const TreeItem first = Tree().getChildItem(Block("A"));
    Tree().setFocus();
    Tree().selectItem(first);
    p.OnTreeCommand(kCmdDeleteStocks);
    EXPECT_EQ(Codes("A"), (std::vector<std::string>{"600002"}));
    std::vector<StockUserInfo*> left;
    ReadBlockFile(&left, "A", 0, nullptr, nullptr);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], Share(2));
    EXPECT_EQ(p.GetCodeList()->size(), 1u);
}

TEST_F(GridTableTreeDisplayTest, MenusLeaveOutWhatTheBlockDoesNotAllow)
{
    Write(TabFile(), "[行情]\n设置=x\n热门板块=x\nA=x\n自选板块=x\n");
    ASSERT_TRUE(ReplaceBlockStocks("自选板块", {Share(4)}));
    TestTreePage& p = Open("行情");
    std::vector<std::uint32_t> ids;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        ids.clear();
        for (int i = 0; i < menu.getMenuItemCount(); ++i) ids.push_back(std::uint32_t(menu.getMenuItemId(i)));
        return 0;
    });
    auto menuAt = [&](TreeItem item) {
        plat::Rect rc;
        Tree().ensureVisible(item);
        EXPECT_TRUE(Tree().getItemRect(item, &rc, false));
        p.OnContextMenuCommand(0, rc.left + 4, (rc.top + rc.bottom) / 2, 0);
        return ids;
    };
    auto has = [](const std::vector<std::uint32_t>& v, std::uint32_t id) {
        return std::find(v.begin(), v.end(), id) != v.end();
    };
    const auto hot = menuAt(Block("热门板块"));
    EXPECT_TRUE(has(hot, 27273));
    EXPECT_FALSE(has(hot, 27274));
    EXPECT_FALSE(has(hot, 27275));
    const auto plain = menuAt(Block("A"));
    EXPECT_TRUE(has(plain, 27274));
    EXPECT_TRUE(has(plain, 27275));
    const auto favourite = menuAt(Tree().getChildItem(Block("自选板块")));
    EXPECT_TRUE(has(favourite, 27272));
    EXPECT_FALSE(has(favourite, 29998));
    const auto stock = menuAt(Tree().getChildItem(Block("A")));
    EXPECT_TRUE(has(stock, 29998));
}

TEST_F(GridTableTreeDisplayTest, TheStandInsQuoteAnswersFillEveryRecord)
{
    TestTreePage& p = Open();
    p.RequestPageData();
    ASSERT_EQ(p.sent.size(), 2u);
    for (const auto& request : p.sent) {
        const auto answer = quoteserver::StockQuoteAnswer(request, 1);
        ASSERT_EQ(answer.size(), 160u);
        const CommEventRecord e = Event(answer);
        p.OnAcceptData(0, &e);
    }
    for (const char* code : {"600001", "600002"}) {
        StuTreeQuotedata* r = RecordOf(code);
        EXPECT_GT(r->NewPrice(), 0) << code;
        EXPECT_EQ(r->NewPrice(), r->AreaInt(StuTreeQuotedata::kQuoteAt + 12));
    }
}

} // namespace grid_table_tree_display_local
