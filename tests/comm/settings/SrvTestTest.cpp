// The server speed test: rows from Communication.ini or a server-list file, the ranking by the
// time each connection takes to come up, and the stored result.
#include "comm/settings/SettingsTestSupport.h"

#include "comm/core/SessionTestSupport.h"

#include "comm/settings/SiteServerChoice.h"
#include "comm/settings/SrvTest.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/controls/ComboBox.h"
#include "platform/base/Time.h"
#include "platform/controls/ListView.h"
#include "platform/ui/App.h"
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <map>

namespace srvtest_test {

// Connections that come up when the test says so.
class FakeConnector : public SrvTestConnector {
public:
    struct Made {
        std::string address;
        int port = 0;
        std::int32_t flags = 0;
        plat::WindowId window = 0;
    };
    std::int32_t Connect(CommConnectInfo& block) override
    {
        const std::int32_t handle = next++;
        made[handle] = {block.RawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth), block.Port(),
                        block.I32(CommConnectInfo::kFlagsHigh), plat::WindowId(block.U32(CommConnectInfo::kWindow))};
        open[handle] = true;
        if (onConnect) onConnect(handle);
        return handle;
    }
    bool IsOpen(std::int32_t handle) override { return open[handle]; }
    void Close(std::int32_t handle) override { open[handle] = false; }
    std::int32_t HandleOf(const std::string& address) const
    {
        for (const auto& [h, m] : made)
            if (m.address == address) return h;
        return 0;
    }
    std::int32_t next = 11;
    std::map<std::int32_t, Made> made;
    std::map<std::int32_t, bool> open;
    std::function<void(std::int32_t)> onConnect;
};

class SrvTestFixture : public settingstest::SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        SetSrvTestConnector(&connector);
    }
    void TearDown() override
    {
        SetSrvTestConnector(nullptr);
        SettingsFixture::TearDown();
    }
    static plat::LParam Event(CSrvTest& dialog, std::int32_t handle, int event, const char* text = nullptr)
    {
        if (event == kCommEventFailed) {
            CommFailedEventRecord failed;
            failed.handle = handle;
            failed.text = text;
            return dialog.send(plat::registerMessage(kCommDataMessageName), 0, reinterpret_cast<plat::LParam>(&failed));
        }
        CommEventRecord record;
        record.handle = handle;
        record.event = event;
        return dialog.send(plat::registerMessage(kCommDataMessageName), 0, reinterpret_cast<plat::LParam>(&record));
    }
    static std::string State(CSrvTest& dialog, int row) { return dialog.List()->getItemText(row, 3); }
    FakeConnector connector;
    // The tests' calendar seconds start at 1000.
    plat::test::TestClockScope clock{1000};
    std::vector<std::int32_t> pendingHandles;
    std::vector<std::unique_ptr<CommEventRecord>> events;
};

TEST_F(SrvTestFixture, RanksTheKindsServersAndStoresThemFastestFirst)
{
    AddServer("行情-慢站", "10.0.0.3", 7703);
    AddServer("行情-快站", "10.0.0.1", 7701);
    AddServer("行情-坏站", "10.0.0.2", 7702);
    AddServer("期货-别的", "10.0.0.9", 7709);
    CommSiteInfo site;
    SiteCurrentServer(site, 1, true, "坏站", false);
    WriteSite(site);
    Start();

    CSrvTest dialog(1, 0, "", 0);
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.text(), "优选：行情服务器");
    plat::ListView* list = dialog.List();
    ASSERT_EQ(list->getItemCount(), 3);
    EXPECT_EQ(dialog.RowName(0), "慢站");
    EXPECT_EQ(list->getItemText(0, 2), "7703");
    EXPECT_EQ(State(dialog, 1), "准备测试");
    EXPECT_EQ(dialog.RowRecord(0), nullptr);
    EXPECT_EQ(list->getNextItem(-1, plat::LVNI_SELECTED), 2);  // the current server

    dialog.pressButton(plat::IDOK);
    EXPECT_EQ(dialog.getDlgItemText(plat::IDOK), "停止");
    ASSERT_EQ(connector.made.size(), 3u);
    for (const auto& [handle, made] : connector.made) {
        EXPECT_EQ(made.flags & 0x1000, 0x1000);
        EXPECT_EQ(made.window, dialog.id());
    }
    const std::int32_t fast = connector.HandleOf("10.0.0.1");
    const std::int32_t slow = connector.HandleOf("10.0.0.3");
    const std::int32_t bad = connector.HandleOf("10.0.0.2");
    EXPECT_EQ(Event(dialog, fast, kCommEventConnected), 1);  // up in its start second
    EXPECT_FALSE(connector.open[fast]);
    plat::test::advanceTestClock(6000);
    Event(dialog, slow, kCommEventConnected);
    Event(dialog, bad, kCommEventFailed);
    EXPECT_EQ(Event(dialog, 999, kCommEventConnected), 1);  // no row: still 1
    EXPECT_EQ(State(dialog, 1), "最快 (<=0)");
    EXPECT_EQ(State(dialog, 0), "一般 (>5 <=10)");
    EXPECT_EQ(State(dialog, 2), "连接站点失败");

    connector.open[bad] = false;
    dialog.OnTimer();  // nothing runs and nothing is open: the test is over
    EXPECT_EQ(dialog.getDlgItemText(plat::IDOK), "测试");
    EXPECT_EQ(dialog.RowName(0), "快站");
    EXPECT_EQ(dialog.RowName(1), "慢站");
    EXPECT_EQ(dialog.RowName(2), "坏站");
    EXPECT_EQ(dialog.RowRecord(0)->value, 0);
    EXPECT_EQ(dialog.RowRecord(1)->value, 6);
    EXPECT_EQ(dialog.RowRecord(2)->value, kSrvTestFailedValue);

    dialog.pressButton(plat::IDCANCEL);  // "登录": store and close
    EXPECT_FALSE(dialog.exists());
    CommSiteInfo stored = StoredSite();
    EXPECT_EQ(SiteCurrentServer(stored, 1, false, {}, false), "行情-快站");
    std::vector<std::string> order;
    for (const std::string& s : Sections())
        if (s.rfind("行情-", 0) == 0) order.push_back(s);
    EXPECT_EQ(order, (std::vector<std::string>{"行情-快站", "行情-慢站", "行情-坏站"}));
    const std::vector<std::string> all = Sections();
    EXPECT_NE(std::find(all.begin(), all.end(), "期货-别的"), all.end());  // other kinds stay
}

TEST_F(SrvTestFixture, AListFileFillsTheRowsAndTheComboGetsTheRanking)
{
    Start();
    const std::string list = folder->Path() + "servers.ini";
    ASSERT_TRUE(plat::profile::writeString(kSrvListSection, std::string_view("甲"), "1.2.3.4:7709", list));
    ASSERT_TRUE(plat::profile::writeString(kSrvListSection, std::string_view("乙"), "5.6.7.8", list));
    ASSERT_TRUE(plat::profile::writeString(kSrvListSection, std::string_view("空"), "::", list));
    plat::ComboBox combo;
    ASSERT_TRUE(combo.create(plat::CBS_DROPDOWNLIST, {0, 0, 100, 200}, Host(), 900));
    combo.addString("旧的");

    CSrvTest dialog(5, 0, list, combo.id());
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.text(), "优选：港股服务器");
    ASSERT_EQ(dialog.List()->getItemCount(), 2);
    EXPECT_EQ(dialog.List()->getItemText(1, 2), "9999");

    dialog.pressButton(plat::IDOK);
    Event(dialog, connector.HandleOf("5.6.7.8"), kCommEventConnected);
    plat::test::advanceTestClock(20000);
    Event(dialog, connector.HandleOf("1.2.3.4"), kCommEventConnected);
    EXPECT_EQ(State(dialog, 0), "最慢 (>15)");
    dialog.pressButton(plat::IDOK);  // stop: sort and store
    ASSERT_EQ(combo.getCount(), 2);
    EXPECT_EQ(combo.getLBText(0), "乙");
    EXPECT_EQ(combo.getLBText(1), "甲");
    EXPECT_EQ(combo.getCurSel(), 0);
    const auto entries = plat::profile::sectionEntries(kSrvListSection, list);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "乙");
    EXPECT_EQ(entries[0].second, "5.6.7.8:9999");
}

TEST_F(SrvTestFixture, WithFlagsAndNoComboTheListIsEmptyAndNothingIsStored)
{
    AddServer("行情-一", "10.0.0.1", 7701);
    Start();
    const std::vector<std::string> before = Sections();
    CSrvTest dialog(1, 4, "", 0);
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.List()->getItemCount(), 0);
    dialog.pressButton(plat::IDOK);
    dialog.OnTimer();
    EXPECT_EQ(dialog.getDlgItemText(plat::IDOK), "测试");
    dialog.pressButton(plat::IDCANCEL);
    EXPECT_EQ(Sections(), before);
    EXPECT_TRUE(connector.made.empty());
}

TEST_F(SrvTestFixture, TheTickLimitStopsRowsStillTesting)
{
    AddServer("行情-一", "10.0.0.1", 7701);
    Start();
    CSrvTest dialog(1, 0, "", 0);
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.checkDlgButton(kIdcSrvTestLimitCheck, plat::BST_CHECKED);
    dialog.send(plat::WM_COMMAND, plat::makeWParam(kIdcSrvTestLimitCheck, plat::BN_CLICKED), 0);
    EXPECT_TRUE(dialog.item(kIdcSrvTestLimitEdit)->isEnabled());
    dialog.setDlgItemText(kIdcSrvTestLimitEdit, "2");
    dialog.pressButton(plat::IDOK);
    dialog.OnTimer();
    EXPECT_EQ(State(dialog, 0), "0 ");
    dialog.OnTimer();
    dialog.OnTimer();
    EXPECT_EQ(State(dialog, 0), "终止测试");
    EXPECT_EQ(dialog.RowRecord(0)->state, 2);
}

TEST_F(SrvTestFixture, RunServerTestWaitsAndTheDialogClosesItselfWhenAskedTo)
{
    AddServer("行情-一", "10.0.0.1", 7701);
    AddServer("行情-二", "10.0.0.2", 7702);
    Start();
    // Each connection comes up right after the test started it; the user ticked auto-close.
    connector.onConnect = [this](std::int32_t handle) {
        CSrvTest* open = OpenServerTest();
        ASSERT_NE(open, nullptr);
        open->checkDlgButton(kIdcSrvTestAutoClose, plat::BST_CHECKED);
        const plat::WindowId window = open->id();
        pendingHandles.push_back(handle);
        if (pendingHandles.size() == 2)
            for (std::int32_t h : pendingHandles) {
                auto record = std::make_unique<CommEventRecord>();
                record->handle = h;
                record->event = kCommEventConnected;
                plat::postMessage(window, plat::registerMessage(kCommDataMessageName), 0,
                                  reinterpret_cast<plat::LParam>(record.get()));
                events.push_back(std::move(record));
            }
    };
    EXPECT_EQ(RunServerTest(nullptr, 0, 0, 1), 1);
    EXPECT_EQ(OpenServerTest(), nullptr);
    EXPECT_EQ(connector.made.size(), 2u);
    CommSiteInfo stored = StoredSite();
    EXPECT_NE(SiteCurrentServer(stored, 1, false, {}, false), "");
}

// The library's own sessions against two stand-in quote servers and one closed port.
using SrvTestEndToEnd = settingstest::SettingsFixture;

TEST_F(SrvTestEndToEnd, TwoStandInServersRankBeforeTheClosedPort)
{
    quoteserver::Server first{quoteserver::Options{}}, second{quoteserver::Options{}}, gone{quoteserver::Options{}};
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(gone.Start());
    const std::uint16_t closedPort = gone.Port();
    gone.Stop();
    AddServer("行情-关闭", "127.0.0.1", closedPort);
    AddServer("行情-甲", "127.0.0.1", first.Port());
    AddServer("行情-乙", "127.0.0.1", second.Port());
    CommSiteInfo site;
    site.SetRawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth, "demo");
    site.SetRawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth, "demo");
    WriteSite(site);
    Start();
    const plat::test::TestClockScope clock(5000);

    CSrvTest dialog(1, 0, "", 0);
    ASSERT_TRUE(dialog.Create(nullptr));
    ASSERT_EQ(dialog.List()->getItemCount(), 3);
    dialog.pressButton(plat::IDOK);
    ASSERT_TRUE(tesseltest::PumpUntil([&] { return dialog.getDlgItemText(plat::IDOK) == "测试"; }, 15000));
    EXPECT_EQ(dialog.RowName(2), "关闭");
    EXPECT_EQ(dialog.RowRecord(2)->value, kSrvTestFailedValue);
    EXPECT_NE(dialog.List()->getItemText(2, 3).find("失败"), std::string::npos) << dialog.List()->getItemText(2, 3);
    for (int row : {0, 1}) {
        EXPECT_EQ(dialog.List()->getItemText(row, 3), "最快 (<=0)") << row;
        EXPECT_EQ(dialog.RowRecord(row)->value, 0);
    }
    EXPECT_EQ(first.Logins() + second.Logins(), 2);
    dialog.pressButton(plat::IDCANCEL);
    std::vector<std::string> order;
    for (const std::string& s : Sections())
        if (s.rfind("行情-", 0) == 0) order.push_back(s);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), "行情-关闭");
}

}  // namespace srvtest_test
