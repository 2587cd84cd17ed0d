// The right-pane event list: rows of new events and updates, the 1000-row limit, when it follows
// new rows, the row colours, the export, the event-type filter and the feeds of the three kinds.
#include "dialogs/trading/WndAlarmList.h"

#include "chart/right/RightDispBase.h"
#include "common/instruments/StockUserInfo.h"
#include "controls/OstFileDialogBase.h"
#include "dialogs/trading/RadarEvent.h"
#include "frame/session/StartupAnswers.h"
#include "host/CommandIds.h"
#include "host/Workspace.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "tests/dialogs/trading/TradingTestSupport.h"
#include "tests/host/FakeWorkspace.h"

#include <gtest/gtest.h>

namespace wndalarmlisttest_local {

IndicateResultSend Item(const std::string& code, const std::string& name, const std::string& condition,
                        const std::string& value, int flag = 0, int kind = 0)
{
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, code);
    stock.setName(name);
    IndicateResultSend item;
    item.SetStock(stock);
    item.nKind = kind;
    item.strCondition = condition;
    item.strValue = value;
    item.nFlag = flag;
    return item;
}

class EventList : public tradingtest::TradingDirTest {
protected:
    void SetUp() override
    {
        TradingDirTest::SetUp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 300, 200};
        ASSERT_TRUE(host.create(p));
        list = std::make_unique<CWndAlarmList>(CWndAlarmList::kShortEventKind);
        ASSERT_TRUE(list->CreatePanel(host, plat::Rect{0, 0, 300, 200}, CWndAlarmList::kShortEventKind));
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        plat::clearModalAnswers();
        list.reset();
        TradingDirTest::TearDown();
    }
    int Rows() { return list->GetList().getItemCount(); }
    plat::Window host;
    std::unique_ptr<CWndAlarmList> list;
};

TEST_F(EventList, NewEventsAppendRowsAndUpdatesChangeTheValueOfTheLastRowOfTheCode)
{
    IndicateResultSend a = Item("600000", " 浦发银行 ", "巨额买入:1234 万", "10.250", 1);
    list->AddEvent(&a);
    IndicateResultSend b = Item("600000", "浦发银行", "大幅放量", "10.300");
    list->AddEvent(&b);
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(list->GetList().getItemText(0, 0), "浦发银行") << "the name trimmed";
    EXPECT_EQ(list->GetList().getItemText(0, 1), "巨额买入:1234 万");
    IndicateResultSend update = Item("600000", "", "", "10.400", 0, 1);
    list->AddEvent(&update);
    EXPECT_EQ(list->GetList().getItemText(1, 2), "10.400") << "the last row of the code";
    EXPECT_EQ(list->GetList().getItemText(0, 2), "10.250");
    IndicateResultSend unlisted = Item("600036", "", "", "1.000", 0, 1);
    list->AddEvent(&unlisted);
    EXPECT_EQ(Rows(), 2) << "an update of an unlisted code changes nothing";
    EXPECT_EQ(list->AddEvent(nullptr), 0);
    list->OnMenuCommand(CWndAlarmList::kCmdClear);  // 清空列表
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(list->Items().empty());
}

TEST_F(EventList, PastAThousandRowsTheNextEventClearsTheList)
{
    IndicateResultSend e = Item("600000", "浦发银行", "大幅放量", "10.250");
    for (int i = 0; i < 1001; ++i)
        list->AddEvent(&e);
    ASSERT_EQ(Rows(), 1001);
    IndicateResultSend last = Item("600036", "招商银行", "火箭发射", "30.000");
    list->AddEvent(&last);
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(list->GetList().getItemText(0, 0), "招商银行");
    EXPECT_EQ(list->Items().size(), 1u);
}

TEST_F(EventList, ANewEventIsFollowedOnlyWithoutASelectionAboveTheLastHalfPage)
{
    IndicateResultSend e = Item("600000", "浦发银行", "大幅放量", "10.250");
    for (int i = 0; i < 60; ++i)
        list->AddEvent(&e);
    EXPECT_EQ(list->GetList().getSelectionMark(), 59) << "no selection: the mark follows";
    list->GetList().setItemState(0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    list->GetList().setSelectionMark(0);
    list->GetList().ensureVisible(0);
    list->AddEvent(&e);
    EXPECT_EQ(list->GetList().getSelectionMark(), 0);
    EXPECT_EQ(list->GetList().getTopIndex(), 0) << "the list does not scroll";
}

TEST_F(EventList, FlaggedRowsAreRedAndOthersCyan)
{
    IndicateResultSend up = Item("600000", "浦发银行", "大幅放量", "10.250", 1);
    IndicateResultSend down = Item("600036", "招商银行", "高台跳水", "30.000", 0);
    list->AddEvent(&up);
    list->AddEvent(&down);
    plat::NmLvCustomDraw draw;
    draw.drawStage = plat::CDDS_PREPAINT;
    EXPECT_EQ(list->OnCustomDraw(draw), plat::CDRF_NOTIFYITEMDRAW);
    const struct {
        int row;
        plat::Color colour;
    } cases[] = {{0, plat::rgb(255, 0, 0)}, {1, plat::rgb(84, 252, 252)}, {5, plat::rgb(255, 255, 255)}};
    for (const auto& c : cases) {
        draw.drawStage = plat::CDDS_ITEMPREPAINT;
        draw.itemSpec = std::uintptr_t(c.row);
        EXPECT_EQ(list->OnCustomDraw(draw), plat::CDRF_DODEFAULT);
        EXPECT_EQ(draw.clrText, c.colour) << c.row;
    }
}

TEST_F(EventList, TheExportDoublesTheExtensionAndShowsWhereItWrote)
{
    IndicateResultSend e = Item("600000", "浦发银行", "巨额买入", "10.250");
    list->AddEvent(&e);
    const std::string chosen = (dir / "a.txt").string();
    std::string shown;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        if (auto* dialog = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running()))
            dialog->setAnswer(chosen);
        return plat::IDOK;
    });
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        shown = r.text;
        return plat::IDOK;
    });
    list->OnMenuCommand(CWndAlarmList::kCmdExport);
    EXPECT_EQ(tradingtest::ReadBytes(dir / "a.txt.txt"), "600000\t浦发银行\t巨额买入\t10.250\r\n");
    EXPECT_EQ(shown, "成功导出到：" + chosen + ".txt");
    EXPECT_FALSE(list->ExportRows((dir / "no" / "such" / "b").string())) << "silently not written";
}

TEST_F(EventList, AnEventTypeItemTogglesItsBitOfTheOwnersMaskAndEmptiesTheList)
{
    CRightDispBase owner(kRightTabMovements);
    owner.SetFilterMask(0x3);
    const plat::MsgId comm = plat::registerMessage("OST Comm Data");
    list->send(comm, comm, reinterpret_cast<plat::LParam>(&owner));
    ASSERT_EQ(list->GetOwner(), &owner);
    IndicateResultSend e = Item("600000", "浦发银行", "大幅放量", "10.250");
    list->AddEvent(&e);
    std::vector<std::string> items;
    std::vector<bool> checked;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i) {
            const auto id = std::uint32_t(menu.getMenuItemId(i));
            if (id >= CWndAlarmList::kCmdEventTypeFirst && id < CWndAlarmList::kCmdEventTypeFirst + 32) {
                items.push_back(menu.getMenuString(id, plat::MF_BYCOMMAND));
                checked.push_back(menu.getMenuState(id, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
            }
        }
        return CWndAlarmList::kCmdEventTypeFirst;  // 大幅放量
    });
    list->OnContextMenu(list.get(), plat::Point{10, 10});
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(items.front(), "大幅放量");
    EXPECT_EQ(items.back(), "火箭发射");
    EXPECT_TRUE(checked[0] && checked[1] && !checked[2]);
    EXPECT_EQ(owner.GetFilterMask(), 0x2) << "bit 0 toggled";
    EXPECT_EQ(Rows(), 0);
    // An address that came from another program is not taken.
    list->send(comm, comm, 0);
    EXPECT_EQ(list->GetOwner(), nullptr);
    plat::test::sendAsFromOutside(list->id(), comm, comm, reinterpret_cast<plat::LParam>(&owner));
    EXPECT_EQ(list->GetOwner(), nullptr);
}

// A right click on the rows (the list control's NM_RCLICK) opens the list's menu with the event
// types; it opened nothing, so no event type could be filtered.
TEST_F(EventList, ARightClickOnTheRowsOffersTheEventTypes)
{
    CRightDispBase owner(kRightTabMovements);
    owner.SetFilterMask(0x1);
    const plat::MsgId comm = plat::registerMessage("OST Comm Data");
    list->send(comm, comm, reinterpret_cast<plat::LParam>(&owner));
    std::vector<std::string> items;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (int i = 0; i < menu.getMenuItemCount(); ++i)
            items.push_back(menu.getMenuString(std::uint32_t(menu.getMenuItemId(i)), plat::MF_BYCOMMAND));
        return CWndAlarmList::kCmdEventTypeFirst + 1;  // 巨额买入
    });
    plat::NmListView click;
    click.hdr.from = list->GetList().id();
    click.hdr.idFrom = CWndAlarmList::kListId;
    click.hdr.code = plat::NM_RCLICK;
    list->send(plat::WM_NOTIFY, CWndAlarmList::kListId, reinterpret_cast<plat::LParam>(&click.hdr));
    plat::setMenuTrackHook(nullptr);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0], "数据导出");
    EXPECT_NE(std::find(items.begin(), items.end(), "巨额买入"), items.end());
    EXPECT_EQ(owner.GetFilterMask(), 0x3);
}

// A window that keeps the commands it is sent.
class CommandWindow : public plat::Window {
public:
    std::vector<std::uint32_t> commands;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_COMMAND) commands.push_back(std::uint32_t(w & 0xFFFF));
        return plat::Window::windowProc(msg, w, l);
    }
};

// A menu item the list does not take itself (the frame's layout items) goes to the child frame
// the list sits in; the list's own items and the event types stay with it; without a frame
// nothing is sent.
TEST_F(EventList, AnItemOfTheFramesMenuGoesToTheFrameTheListSitsIn)
{
    CommandWindow frame;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 50, 50};
    ASSERT_TRUE(frame.create(p));
    FakeWorkspace workspace;
    Workspace* before = GetWorkspace();
    SetWorkspace(&workspace);
    list->OnMenuCommand(kCmdPageSettings);
    list->OnMenuCommand(CWndAlarmList::kCmdClear);
    workspace.frame = &frame;
    list->OnMenuCommand(kCmdPageSettings);
    list->OnMenuCommand(CWndAlarmList::kCmdClear);
    SetWorkspace(before);
    EXPECT_EQ(frame.commands, std::vector<std::uint32_t>{kCmdPageSettings});
}

TEST_F(EventList, EachFeedReachesTheListsOfItsKindOnly)
{
    CWndAlarmList alarms(CWndAlarmList::kAlarmKind);
    ASSERT_TRUE(alarms.CreatePanel(host, plat::Rect{0, 0, 300, 200}, CWndAlarmList::kAlarmKind));
    CWndAlarmList signalList(CWndAlarmList::kSignalKind);
    ASSERT_TRUE(signalList.CreatePanel(host, plat::Rect{0, 0, 300, 200}, CWndAlarmList::kSignalKind));
    EXPECT_EQ(alarms.GetList().getColumnText(2), "现价/盈亏");
    EXPECT_EQ(signalList.GetList().getColumnText(2), "现价/盈亏");
    EXPECT_EQ(list->GetList().getColumnText(2), "现价");
    IndicateResultSend e = Item("600000", "浦发银行", "条件", "1.00");
    AlarmResultCallback(0, &e);
    IndicateResultSend s = Item("600036", "招商银行", "信号", "2.00");
    SignalResultCallback(0, &s);
    ASSERT_EQ(alarms.GetList().getItemCount(), 1);
    EXPECT_EQ(alarms.GetList().getItemText(0, 1), "条件");
    ASSERT_EQ(signalList.GetList().getItemCount(), 1);
    EXPECT_EQ(signalList.GetList().getItemText(0, 1), "信号");
    EXPECT_EQ(Rows(), 0);
    // A short-term event of the frame, with no sink of a test's, reaches the 40038 lists.
    SetRadarEventSink(nullptr);
    RadarEventItem event;
    event.stock.key = CodeInfo(0x1101, "600000");
    event.stock.setName("浦发银行");
    event.strEvent = "巨额买入:1234 万";
    event.strPrice = "10.500";
    event.nUp = 1;
    PublishRadarEvent(event);
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(list->GetList().getItemText(0, 1), "巨额买入:1234 万");
    EXPECT_EQ(list->Items()[0]->nFlag, 1);
    EXPECT_EQ(alarms.GetList().getItemCount(), 1);
    EXPECT_EQ(signalList.GetList().getItemCount(), 1);
}

} // namespace wndalarmlisttest_local
