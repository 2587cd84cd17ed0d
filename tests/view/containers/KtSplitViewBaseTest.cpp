// The split analysis unit: numbers, size locks, the inset inner page and the unit frame, the
// content items, the link settings and data arrival at the shown page.
#include "view/KtSplitViewBase.h"

#include "chart/right/CutRBottom.h"
#include "chart/right/DrawRTable.h"
#include "common/comm/CommLibraryAbi.h"
#include "tools/quoteserver/RightPaneAnswers.h"
#include "chart/right/CutRMainManager.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/settings/DlgTableSetting.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "view/TabRight.h"
#include "view/ViewRight.h"
#include "platform/base/Profile.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "view/containers/ContainerTestSupport.h"
#include "view/containers/ViewNewSplit.h"
#include "view/resources/ViewMenuResources.h"
#include "view/core/ContentItem.h"
#include "view/core/LinkedUnitRequests.h"
#include "view/core/ST_SplitterWnd.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace ktsplitviewbasetest_local {

using namespace containertest;

constexpr std::uint32_t kTestContentId = 40601;

class SplitUnitTest : public UnitFrameTest {
protected:
    void SetUp() override
    {
        UnitFrameTest::SetUp();
        ASSERT_EQ(root->Split().Split(kSplitColumns), 1);
        left = dynamic_cast<CKtSplitViewBase*>(root->Split().Pane1());
        right = dynamic_cast<CKtSplitViewBase*>(root->Split().Pane2());
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
    }
    void TearDown() override
    {
        ClearContentItems();
        UnitFrameTest::TearDown();
    }
    void AddItem(std::uint32_t id, const std::string& viewClass)
    {
        auto item = std::make_unique<ContentItem>();
        item->id = id;
        item->name = "内容";
        item->viewClass = viewClass;
        item->request.first = 130;
        AddContentItem(std::move(item));
    }
    ST_SplitterWnd* RootSplitter() { return root->Split().Get(); }
    CKtSplitViewBase* left = nullptr;
    CKtSplitViewBase* right = nullptr;
};

} // namespace ktsplitviewbasetest_local
using namespace ktsplitviewbasetest_local;

TEST_F(SplitUnitTest, ANewUnitTakesOneMoreThanTheLargestOfItsFrame)
{
    struct Case {
        std::int16_t counter;
        int numbers[3];
        int expected;
    } const cases[] = {{1, {1, 2, 5}, 6}, {3, {1, 2, 5}, 6}, {900, {1, 2, 5}, 901}};
    for (const Case& c : cases) {
        root->Units().SetNumber(c.numbers[0]);
        left->Units().SetNumber(c.numbers[1]);
        right->Units().SetNumber(c.numbers[2]);
        CKtSplitViewBase::SetUnitCounter(c.counter);
        CKtSplitViewBase unit;
        ASSERT_TRUE(unit.createView(*frame, plat::Rect{0, 0, 10, 10}, 77, nullptr));
        EXPECT_EQ(unit.Units().Number(), c.expected) << c.counter;
        EXPECT_TRUE(unit.Units().HasNumber(c.expected));
        unit.destroy();
    }
}

TEST_F(SplitUnitTest, WidthLockFixesTheColumnAndASplitUnitLeavesItToItsPanes)
{
    ASSERT_NE(AddPage(*left, "日线"), nullptr);
    left->send(plat::WM_COMMAND, 40511, 0);
    EXPECT_TRUE(left->TestViewStyle(0x2000));
    EXPECT_TRUE(left->IsWidthLocked());
    EXPECT_FALSE(left->IsHeightLocked());
    EXPECT_TRUE(left->IsSizeLocked());
    int current = 0, minimum = 0;
    ASSERT_TRUE(RootSplitter()->getColumnInfo(0, &current, &minimum));
    EXPECT_GT(current, 0);
    EXPECT_EQ(minimum, current);
    // Again: released.
    left->send(plat::WM_COMMAND, 40511, 0);
    RootSplitter()->getColumnInfo(0, &current, &minimum);
    EXPECT_EQ(minimum, 0);
    EXPECT_FALSE(left->IsWidthLocked());

    // A unit split by a splitter of its own answers no lock, and ignores unit commands.
    right->AddViewStyle(0x2000, false);
    ASSERT_EQ(right->Split().Split(kSplitRows), 1);
    EXPECT_FALSE(right->IsWidthLocked());
    right->send(plat::WM_COMMAND, 40510, 0);
    EXPECT_FALSE(right->TestViewStyle(2048));
}

TEST_F(SplitUnitTest, TogglesOfTheUnitCommands)
{
    const struct {
        std::uint32_t id;
        int bit;
    } cases[] = {{40510, 2048}, {40513, 0x8000}, {40514, 0x8000000}, {40516, 0x20000000}};
    for (const auto& c : cases) {
        left->send(plat::WM_COMMAND, c.id, 0);
        EXPECT_TRUE(left->TestViewStyle(c.bit)) << c.id;
        left->send(plat::WM_COMMAND, c.id, 0);
        EXPECT_FALSE(left->TestViewStyle(c.bit)) << c.id;
    }
}

TEST_F(SplitUnitTest, TwoUnitsInsetTheirPagesAndTheActiveUnitHasTheActiveFrame)
{
    ProbePage* a = AddPage(*left, "日线");
    ProbePage* b = AddPage(*right, "分时");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const plat::Rect client = left->clientRect();
    EXPECT_EQ(a->rectInParent(), (plat::Rect{1, 1, client.right - 1, client.bottom - 1}));
    frame->ActivateView(a, false);
    const QImage active = plat::test::renderWindow(*left);
    const QImage inactive = plat::test::renderWindow(*right);
    const int y = client.height() / 2;
    EXPECT_EQ(active.pixelColor(0, y), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(active.pixelColor(client.width() - 1, y), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(inactive.pixelColor(0, y), QColor(0x60, 0x60, 0x60));
}

TEST_F(SplitUnitTest, AnEmptyUnitDrawsOnlyThePromptAndHasNoTitle)
{
    left->AddViewStyle(256, false);
    EXPECT_EQ(left->GetTitleText(), "");
    const QImage image = plat::test::renderWindow(*left);
    const int y = image.height() / 2;
    int prompt = 0;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(0xC0, 0xC0, 0xC0)) ++prompt;
    EXPECT_GT(prompt, 0);
    EXPECT_EQ(image.pixelColor(image.width() / 2, 3), QColor(0, 0, 0));
    ASSERT_NE(AddPage(*left, "日线"), nullptr);
    EXPECT_EQ(left->GetTitleText(), "分析单元：" + std::to_string(left->Units().Number()));
    left->RemoveViewStyle(256, false);
    EXPECT_EQ(left->GetTitleText(), left->GetInnerPage()->GetTitleText());
}

TEST_F(SplitUnitTest, AContentItemWithCtrlAddsATabAndWithoutItReplacesTheShownPage)
{
    AddItem(kTestContentId, kProbePageClass);
    left->send(plat::WM_COMMAND, kTestContentId, 0);
    ASSERT_EQ(left->GetInnerViews().size(), 1u);
    plat::View* first = left->GetActiveView();
    EXPECT_EQ(dynamic_cast<CViewCutPage*>(first)->ContainerRecord().ContentItem(), int(kTestContentId));
    EXPECT_TRUE(dynamic_cast<CViewCutPage*>(first)->TestViewStyle(2));

    CKtSplitViewBase::SetCtrlStateForTests(1);
    left->send(plat::WM_COMMAND, kTestContentId, 0);
    EXPECT_EQ(left->GetInnerViews().size(), 2u);

    CKtSplitViewBase::SetCtrlStateForTests(0);
    plat::View* shown = left->GetActiveView();
    left->send(plat::WM_COMMAND, kTestContentId, 0);
    EXPECT_EQ(left->GetInnerViews().size(), 2u);
    EXPECT_NE(left->GetActiveView(), shown);
    EXPECT_TRUE(plat::isDeletePending(*shown));

    // An item without a page class leaves the unit as it was (after the close).
    AddItem(kTestContentId + 1, "");
    CKtSplitViewBase::SetCtrlStateForTests(1);
    left->send(plat::WM_COMMAND, kTestContentId + 1, 0);
    EXPECT_EQ(left->GetInnerViews().size(), 2u);
    // An id that is neither a unit command nor an item is not the unit's.
    EXPECT_EQ(left->send(plat::WM_COMMAND, 40999, 0), 0);
}

TEST_F(SplitUnitTest, LinkSettingsShowEveryUnitsTitleWhileTheDialogRuns)
{
    std::vector<int> during;
    plat::setModalHook([&](const plat::ModalRequest&) {
        for (CKtSplitViewBase* unit : {root, left, right}) during.push_back(unit->TestViewStyle(256 | 1024 | 512));
        return 1;
    });
    left->send(plat::WM_COMMAND, 40509, 0);
    EXPECT_EQ(during, (std::vector<int>{256 | 1024, 256 | 1024 | 512, 256 | 1024}));
    for (CKtSplitViewBase* unit : {root, left, right}) EXPECT_EQ(unit->TestViewStyle(256 | 1024 | 512), 0);
}

TEST_F(SplitUnitTest, RelatedPagesListTheOtherTitledPanesAndOkWritesTheirStyleWords)
{
    ASSERT_NE(AddPage(*left, "日线"), nullptr);
    ASSERT_NE(AddPage(*right, "分时"), nullptr);
    left->Units().SetNumber(3);
    right->Units().SetNumber(5);
    frame->GetPageRecord().m_strName = "联动页";
    // The right pane is related to the left one already.
    ASSERT_EQ(GetPageInfoSetting().WritePageKey("3", "5,", nullptr), 1);

    // The link settings command runs the chooser for its unit while every unit shows its number.
    std::vector<std::string> captions, available, displayed;
    std::function<void(CDlgTableSetting&)> act;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        auto* dialog = dynamic_cast<CDlgTableSetting*>(plat::Window::fromId(r.window));
        if (!dialog) return int(plat::IDCANCEL);
        captions.push_back(dialog->text());
        available.clear();
        displayed.clear();
        for (int i = 0; i < dialog->GetAvailableList().getCount(); ++i)
            available.push_back(dialog->GetAvailableList().getText(i));
        for (int i = 0; i < dialog->GetDisplayedList().getCount(); ++i)
            displayed.push_back(dialog->GetDisplayedList().getText(i));
        act(*dialog);
        dialog->send(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return int(plat::IDOK);
    });
    // Adding a pane already related marks it and leaves the displayed list as it is; then it
    // is removed, and OK empties the owner's key.
    act = [](CDlgTableSetting& dialog) {
        dialog.GetAvailableList().setCurSel(0);
        dialog.MoveItems(true);
        EXPECT_EQ(dialog.GetAvailableList().getText(0), "1、分析单元：5*");
        EXPECT_EQ(dialog.GetDisplayedList().getCount(), 1);
        dialog.GetDisplayedList().setCurSel(0);
        dialog.MoveItems(false);
    };
    left->send(plat::WM_COMMAND, 40509, 0);
    EXPECT_EQ(captions, std::vector<std::string>{"请给\"分析单元：3\"设定关联页面"});
    // Only the other titled pane is offered (the root holds the splitter, no page).
    EXPECT_EQ(available, std::vector<std::string>{"1、分析单元：5"});
    EXPECT_EQ(displayed, std::vector<std::string>{"1、分析单元：5"});
    std::vector<std::string> related;
    EXPECT_EQ(GetPageInfoSetting().ReadPageKeyList("3", &related, nullptr), 0);

    act = [](CDlgTableSetting& dialog) {
        dialog.GetAvailableList().setCurSel(0);
        dialog.MoveItems(true);
    };
    left->send(plat::WM_COMMAND, 40509, 0);
    EXPECT_TRUE(displayed.empty());
    EXPECT_EQ(plat::profile::readString("联动页", "3", "", GetPageInfoSetting().GetFileName()), "5,");
    plat::setModalHook(nullptr);
}

TEST_F(SplitUnitTest, RelatedPagesWithoutASplitPaneOwnerStayEmpty)
{
    CDlgTableSetting dialog(frame, CDlgTableSetting::kLinkTemplateId);
    dialog.Create(nullptr);
    EXPECT_EQ(dialog.GetAvailableList().getCount(), 0);
    EXPECT_EQ(dialog.GetDisplayedList().getCount(), 0);
}

TEST_F(SplitUnitTest, DataReachTheShownPageAndAnEmptyUnitAnswersMinusOne)
{
    EXPECT_EQ(left->OnCommData(0, 0), -1);
    ASSERT_NE(AddPage(*left, "日线"), nullptr);
    EXPECT_NE(left->OnCommData(0, 0), -1);
}

TEST(SplitPageMenus, TheTabMenuAndThePaneMenuHoldTheirCommands)
{
    RegisterViewMenuResources();
    std::optional<plat::Menu> tabs = plat::resources::menu(kIdrMenuTabManager);
    ASSERT_TRUE(tabs.has_value());
    plat::Menu* tabPopup = tabs->getSubMenu(0);
    ASSERT_NE(tabPopup, nullptr);
    EXPECT_EQ(tabPopup->getMenuItemCount(), 3);
    EXPECT_EQ(tabPopup->getMenuItemId(0), 0);
    EXPECT_EQ(tabPopup->getMenuString(40520, plat::MF_BYCOMMAND), "标签顶部显示");
    EXPECT_EQ(tabPopup->getMenuString(40508, plat::MF_BYCOMMAND), "关闭当前页面");

    std::optional<plat::Menu> pane = plat::resources::menu(kIdrMenuCutPage);
    ASSERT_TRUE(pane.has_value());
    EXPECT_EQ(pane->getMenuString(0, plat::MF_BYPOSITION), "__CutPage__");
    plat::Menu* units = pane->getSubMenu(0) ? pane->getSubMenu(0)->getSubMenu(2) : nullptr;
    ASSERT_NE(units, nullptr);
    const std::pair<int, const char*> items[] = {
        {29982, "左插入"},   {29984, "右插入"},   {29983, "上插入"},      {29985, "下插入"},
        {29986, "删除单元"}, {29987, "放大/缩小单元"}, {40511, "锁定宽度"}, {40512, "锁定高度"},
        {40509, "联动设置..."}, {40510, "锁定单元"}, {40513, "代码联动"}, {40514, "最后页随报价列表联动"}};
    ASSERT_EQ(units->getMenuItemCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(units->getMenuItemId(i), items[i].first);
        EXPECT_EQ(units->getMenuString(std::uint32_t(i), plat::MF_BYPOSITION), items[i].second);
    }
}

TEST_F(SplitUnitTest, ThePlaceholderViewIsRedAndHidesWhenItTakesThePageCommand)
{
    CViewNewSplit placeholder;
    ASSERT_TRUE(placeholder.createView(*frame, plat::Rect{0, 0, 40, 30}, 99, nullptr));
    const QImage image = plat::test::renderWindow(placeholder);
    EXPECT_EQ(image.pixelColor(20, 15), QColor(255, 0, 0));
    placeholder.OnFramePageCommand();
    EXPECT_FALSE(placeholder.isVisible());
    placeholder.destroy();
}

TEST_F(SplitUnitTest, TheDragQueryGoesToTheShownPage)
{
    ProbePage* page = AddPage(*left, "日线");
    ASSERT_NE(page, nullptr);
    const plat::MsgId dragData = plat::registerMessage("Compile Drag Data");
    EXPECT_EQ(left->send(dragData, 0x1011, 0), 77);
    EXPECT_EQ(page->routed, (std::vector<int>{0x1011}));
    left->send(dragData, 0x1009, 0);  // a formula drop is the unit's own
    EXPECT_EQ(page->routed.size(), 1u);
}

namespace ktsplitviewbasetest_local {

// A page that shows one instrument without a pane of its own.
class ShownStockPage : public ProbePage {
public:
    StockUserInfo* GetCurrentStock(int flag = 0, int ignored = 0) override
    {
        return stock ? stock : ProbePage::GetCurrentStock(flag, ignored);
    }
    StockUserInfo* stock = nullptr;
};

// The user's road to a Hong Kong panel tab: a right click on an empty unit offers the
// content-insertion menu; 港股信息 > 买-号 fills the unit with a right-hand panel on the broker
// tab for the instrument shown before the click (not the empty unit's default), the strip
// hidden, its request the broker queue of that instrument.
TEST_F(SplitUnitTest, AnEmptyUnitsRightClickInsertsABrokerTabForTheInstrumentShownBefore)
{
    ClearAllBourses();
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("香港", 0x2100, 20240102, 1, {{"主板", 0x2101, 1, 0}},
                                                    {{"长和", 0x2101, "00001", 1000, 0}})),
              nullptr);
    RegisterRightViewClass();
    BuildContentMenu();
    plat::ClassRegistry::add<plat::View, ShownStockPage>("CShownStockPage");
    auto* chart = dynamic_cast<ShownStockPage*>(right->AddInnerPage("CShownStockPage", "图", true, -1));
    ASSERT_NE(chart, nullptr);
    const CodeInfo hk(0x2101, "00001");
    StockUserInfo* stock = FindStockByCodeInfo(&hk, false);
    ASSERT_NE(stock, nullptr);
    chart->stock = stock;
    frame->setActiveView(chart);
    ASSERT_NE(frame->GetCurrentCode(), nullptr);
    ASSERT_EQ(frame->GetCurrentCode()->key.codeText(), "00001");

    std::string offered;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) {
            offered += menu.getMenuString(std::uint32_t(i), plat::MF_BYPOSITION) + "|";
            if (menu.getMenuString(std::uint32_t(i), plat::MF_BYPOSITION) != "港股信息") continue;
            const plat::Menu* tabs = menu.getSubMenu(i);
            for (int t = 0; tabs && t < tabs->getMenuItemCount(); ++t)
                if (tabs->getMenuString(std::uint32_t(t), plat::MF_BYPOSITION) == "买-号")
                    return std::uint32_t(tabs->getMenuItemId(t));
        }
        return 0;
    });
    std::vector<std::vector<std::uint8_t>> sent;
    SetLinkedRequestObserverForTests([&](const std::vector<std::uint8_t>& packet) { sent.push_back(packet); });
    left->send(plat::WM_RBUTTONDOWN, 0, plat::makeLParam(20, 20));
    left->send(plat::WM_RBUTTONUP, 0, plat::makeLParam(20, 20));
    plat::setMenuTrackHook(nullptr);
    SetLinkedRequestObserverForTests(nullptr);
    EXPECT_NE(offered.find("港股信息|"), std::string::npos) << offered;
    // The unit's page asks at once: the combined request holds the broker queue of 00001.
    const auto asksBrokers = [](const std::vector<std::uint8_t>& p) {
        for (std::size_t at = 0; at + 28 <= p.size(); ++at)
            if (p[at] == 0x05 && p[at + 1] == 0x0A && std::memcmp(p.data() + at + 22, "00001", 5) == 0) return true;
        return false;
    };
    SetLinkedRequestObserverForTests([&](const std::vector<std::uint8_t>& packet) { sent.push_back(packet); });
    if (auto* shown = dynamic_cast<CViewRight*>(left->GetActiveView())) shown->OnCodeSelected(41, shown->GetCurrentStock(), 1, 1);
    SetLinkedRequestObserverForTests(nullptr);
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), asksBrokers)) << sent.size() << " requests";

    ASSERT_EQ(left->GetInnerViews().size(), 1u);
    auto* panel = dynamic_cast<CViewRight*>(left->GetActiveView());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetCurrentPanel(), 40014);
    EXPECT_FALSE(panel->GetRightTab() && panel->GetRightTab()->isVisible());
    CCutRMainManager* manager = panel->GetPanelManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GetStock(), nullptr);
    EXPECT_EQ(manager->GetStock()->key.codeText(), "00001");
    ASSERT_NE(manager->GetStockPane(), nullptr);
    EXPECT_EQ(manager->GetStockPane()->GetCurrentTab(), 40014);
    // The tab's table keeps the packet it builds.
    int length = 0;
    StockUserInfo* asked = nullptr;
    const std::uint8_t* request = manager->GetRequestData(&asked, 1, &length, 0, 0, nullptr, nullptr);
    const bool brokers = request && length >= 28 && (request[0] | request[1] << 8) == 0x0A05 &&
                         CodeInfo::fromBytes(request + 20).codeText() == "00001";
    EXPECT_TRUE(brokers);
    // The stand-in's queue reaches the tab's table.
    std::vector<std::uint8_t> key(8, 0);
    hk.toBytes(key.data());
    const std::vector<std::uint8_t> queue = quoteserver::BrokerQueuePush({key}, 7, 1);
    CommEventRecord event;
    event.word4 = 4;
    event.data = queue.data();
    event.received = event.total = int(queue.size());
    // The frame publishes its answer; the panel in the split unit hears it itself.
    frame->Session().DeliverDataEvent(event);
    auto* table = dynamic_cast<CDrawRTable*>(manager->GetStockPane()->GetSlot(CCutRBottom::kHKBrokerC));
    ASSERT_NE(table, nullptr);
    std::string first;
    table->GetCellText(0, 1, first);
    EXPECT_FALSE(first.empty());
    plat::ClassRegistry::remove("CShownStockPage");
    ClearAllBourses();
}

} // namespace ktsplitviewbasetest_local
