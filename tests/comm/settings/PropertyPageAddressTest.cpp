// The server address page: rows of the kind, the current server, the main login box, adding,
// changing and deleting servers (every deleted row checked for being current), the plain mode.
#include "comm/settings/CommSettingsIds.h"
#include "comm/settings/PropertyPageAddress.h"
#include "comm/settings/SiteServerChoice.h"
#include "SettingsTestSupport.h"
#include "platform/controls/ListView.h"

namespace {

using settingstest::SettingsFixture;

class AddressPageTest : public SettingsFixture {
protected:
    // Four quote servers, one futures server, one proxy; the current quote server `current`.
    void Fixture(const std::string& current, const char* login = "1")
    {
        if (login)
            plat::profile::writeString("登录设置", "Login", login, brannock);
        CommSiteInfo site;
        site.SetRawText(0, 128, plat::toGbk(current));
        site.SetU8(CommSiteInfo::kKindSwitches, 1);
        WriteSite(site);
        AddServer("行情-一号", "10.0.0.1", 7001);
        AddServer("期货-期一", "10.0.1.1", 7101);
        AddServer("行情-二号", "10.0.0.2", 7002);
        AddServer("行情-Three", "10.0.0.3", 7003);
        AddServer("行情-四号", "10.0.0.4", 7004);
        Start();
    }
    CPropertyPageAddress& Open()
    {
        page = std::make_unique<CPropertyPageAddress>(kIddAddressPage, 0, *app);
        EXPECT_TRUE(page->createAsChild(Host(), {0, 0, 560, 420}));
        return *page;
    }
    plat::ListView& List() { return *page->List(); }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < List().getItemCount(); ++i)
            rows.push_back(List().getItemText(i, 0));
        return rows;
    }
    int CurrentRow()
    {
        int found = -1;
        for (int i = 0; i < List().getItemCount(); ++i) {
            plat::LvItem it;
            it.mask = plat::LVIF_IMAGE;
            it.iItem = i;
            List().getItem(it);
            if (it.iImage == 0) {
                EXPECT_EQ(found, -1) << "two current rows";
                found = i;
            }
        }
        return found;
    }
    std::string Current() { return CKtConfigBase::GetCurrentServerName(app->m_siteInfo, 1); }
    void Select(std::initializer_list<int> rows)
    {
        List().setItemState(-1, 0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        for (int r : rows)
            List().setItemState(r, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
        List().setItemState(*rows.begin(), plat::LVIS_FOCUSED, plat::LVIS_FOCUSED);
        page->UpdateButtons();
    }
    bool Enabled(int id) { return page->item(id)->isEnabled(); }
    bool Shown(int id) { return (page->item(id)->style() & plat::WS_VISIBLE) != 0; }
    void TearDown() override
    {
        page.reset();
        SettingsFixture::TearDown();
    }

    std::unique_ptr<CPropertyPageAddress> page;
};

TEST_F(AddressPageTest, ListsTheKindsServersAndMarksTheCurrentOne)
{
    Fixture("行情-three");  // the key matches without regard to case
    Open();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"一号", "二号", "Three", "四号"}));
    ASSERT_EQ(List().columnCount(), 3);
    EXPECT_EQ(List().getColumnText(1), "服务器地址");
    EXPECT_EQ(List().getColumnWidth(0), 128);
    EXPECT_EQ(List().getItemText(1, 1), "10.0.0.2");
    EXPECT_EQ(List().getItemText(1, 2), "7002");
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_EQ(Current(), "行情-Three");
    EXPECT_TRUE(Shown(kIdcAdd) && Shown(kIdcModify) && Shown(kIdcDelete));
    EXPECT_FALSE(Shown(kIdcAutoSite));
    // The main login kind is this page's: ticked and locked.
    EXPECT_EQ(page->isDlgButtonChecked(kIdcMainLogin), 1);
    EXPECT_FALSE(Enabled(kIdcMainLogin));
    EXPECT_FALSE(Enabled(kIdcSetDefault));  // the current row is selected
    Select({0});
    EXPECT_TRUE(Enabled(kIdcSetDefault));
    page->pressButton(kIdcSetDefault);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(Current(), "行情-一号");
    EXPECT_EQ(StoredSite().RawText(0, 128), plat::toGbk("行情-three"));  // written only by the sheet
}

TEST_F(AddressPageTest, UnknownCurrentServerMakesTheFirstRowCurrent)
{
    Fixture("行情-gone");
    Open();
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(Current(), "行情-一号");
}

TEST_F(AddressPageTest, EmptyListHasNoCurrentAndNoButtons)
{
    plat::profile::writeString("登录设置", "Login", "1", brannock);
    Start();
    Open();
    EXPECT_EQ(List().getItemCount(), 0);
    EXPECT_EQ(Current(), "");
    EXPECT_FALSE(Enabled(kIdcModify));
    EXPECT_FALSE(Enabled(kIdcDelete));
    EXPECT_FALSE(Enabled(kIdcSetDefault));
    EXPECT_TRUE(Enabled(kIdcAdd));
}

TEST_F(AddressPageTest, PlainModeShowsOneWideColumnAndNoEditing)
{
    for (const char* login : {"0", static_cast<const char*>(nullptr)}) {
        TearDown();
        SetUp();
        Fixture("行情-一号", login);
        Open();
        ASSERT_EQ(List().columnCount(), 1);
        EXPECT_EQ(List().getColumnWidth(0), 330);
        EXPECT_FALSE(Shown(kIdcAdd) || Shown(kIdcModify) || Shown(kIdcDelete));
        EXPECT_TRUE(Shown(kIdcSetDefault));
        const auto before = Sections();
        Select({0});
        page->OnDelete();
        page->OnAdd();
        EXPECT_EQ(Sections(), before);
        EXPECT_EQ(List().getItemCount(), 4);
    }
}

TEST_F(AddressPageTest, DeletingTheCurrentLastRowMakesTheNewLastRowCurrent)
{
    Fixture("行情-四号");
    Open();
    Select({3});
    Script({});
    boxes.boxAnswer = plat::IDYES;
    page->pressButton(kIdcDelete);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "您真的确定删除选中项？");
    EXPECT_EQ(boxes.captions[0], "提示：");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"一号", "二号", "Three"}));
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_EQ(Current(), "行情-Three");
    EXPECT_FALSE(plat::profile::hasSection("行情-四号", ini));
}

TEST_F(AddressPageTest, DeletingTwoRowsWithTheCurrentOneLeavesAServerThatExists)
{
    // The current one is the second selected row, which is deleted first.
    Fixture("行情-Three");
    Open();
    Select({0, 2});
    Script({});
    boxes.boxAnswer = plat::IDYES;
    page->OnDelete();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"二号", "四号"}));
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(Current(), "行情-二号");
    CommConnectInfo server;
    EXPECT_TRUE(app->ReadServerInfo(Current(), server, 1));
}

TEST_F(AddressPageTest, DeletingEveryRowLeavesNoCurrentServer)
{
    Fixture("行情-一号");
    Open();
    Select({0, 1, 2, 3});
    Script({});
    boxes.boxAnswer = plat::IDYES;
    page->OnDelete();
    EXPECT_EQ(List().getItemCount(), 0);
    EXPECT_EQ(Current(), "");
    EXPECT_TRUE(plat::profile::hasSection("期货-期一", ini));
}

TEST_F(AddressPageTest, AnsweringNoDeletesNothing)
{
    Fixture("行情-一号");
    Open();
    Select({1});
    Script({});
    boxes.boxAnswer = plat::IDNO;
    page->OnDelete();
    EXPECT_EQ(List().getItemCount(), 4);
    EXPECT_TRUE(plat::profile::hasSection("行情-二号", ini));
}

TEST_F(AddressPageTest, AddedServerIsWrittenAndBecomesCurrent)
{
    Fixture("行情-一号");
    app->m_siteInfo.SetRawText(CommSiteInfo::kUser, 64, "site-user");
    app->m_siteInfo.SetRawText(CommSiteInfo::kPassword, 64, "site-pass");
    app->m_siteInfo.SetU8(CommSiteInfo::kLoginFlag, 1);
    Open();
    std::string proposedPort;
    Script({[&](plat::Dialog& d) {
        proposedPort = d.getDlgItemText(kIdcPort);
        d.setDlgItemText(kIdcName, "新站");
        d.setDlgItemText(kIdcAddress, "quote.example");
        d.setDlgItemText(kIdcPort, "9100");
        return plat::IDOK;
    }});
    page->pressButton(kIdcAdd);
    EXPECT_EQ(proposedPort, "9988");
    EXPECT_EQ(Rows().back(), "新站");
    EXPECT_EQ(CurrentRow(), 4);
    EXPECT_EQ(Current(), "行情-新站");
    CommConnectInfo server;
    ASSERT_TRUE(app->ReadServerInfo("行情-新站", server, 1));
    EXPECT_EQ(server.Name(), "行情-新站");
    EXPECT_EQ(server.Address(), "quote.example");
    EXPECT_EQ(server.Port(), 9100);
    EXPECT_EQ(server.RawText(CommConnectInfo::kUser, 64), "site-user");
    EXPECT_EQ(server.RawText(CommConnectInfo::kPassword, 64), "site-pass");
    // The password is kept protected, never as letters of the readable text.
    const std::string stored = plat::profile::readString("行情-新站", "行情-新站", "", ini);
    const std::string plainLetters = EncodeBytesAsLetters(reinterpret_cast<const std::uint8_t*>("site-pass"), 9);
    EXPECT_EQ(stored.find(plainLetters), std::string::npos);
}

TEST_F(AddressPageTest, RenamingTheCurrentServerKeepsItCurrent)
{
    Fixture("行情-二号");
    Open();
    Select({1});
    Script({[&](plat::Dialog& d) {
        d.setDlgItemText(kIdcName, "二号新");
        d.setDlgItemText(kIdcPort, "8002");
        return plat::IDOK;
    }});
    page->pressButton(kIdcModify);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"一号", "二号新", "Three", "四号"}));
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(Current(), "行情-二号新");
    EXPECT_FALSE(plat::profile::hasSection("行情-二号", ini));
    CommConnectInfo server;
    ASSERT_TRUE(app->ReadServerInfo("行情-二号新", server, 1));
    EXPECT_EQ(server.Port(), 8002);
    EXPECT_EQ(server.Address(), "10.0.0.2");
    EXPECT_EQ(List().getItemText(1, 2), "8002");
}

TEST_F(AddressPageTest, RenamingAnotherServerLeavesTheCurrentOne)
{
    Fixture("行情-二号");
    Open();
    Select({3});
    Script({[&](plat::Dialog& d) {
        d.setDlgItemText(kIdcName, "四号乙");
        return plat::IDOK;
    }});
    page->OnModify();
    EXPECT_EQ(Rows()[3], "四号乙");
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(Current(), "行情-二号");
}

TEST_F(AddressPageTest, SiteRoutines)
{
    CommSiteInfo site;
    site.Zero();
    EXPECT_EQ(MainLoginKind(site), 1);
    EXPECT_EQ(site.U8(CommSiteInfo::kKindSwitches), 1);
    SetMainLoginKind(site, CommSiteInfo::kKindSwitches + 2, 3);
    EXPECT_EQ(site.U8(CommSiteInfo::kKindSwitches), 0);
    EXPECT_EQ(MainLoginKind(site), 3);
    site.SetU8(kMainLoginKind7, 7);
    SetMainLoginKind(site, CommSiteInfo::kKindSwitches, 1);
    EXPECT_EQ(site.U8(kMainLoginKind7), 0);
    // Kinds 6 and 7 store their own names in their own slots.
    SiteCurrentServer(site, 6, true, "纽约", false);
    SiteCurrentServer(site, 7, true, "券商", false);
    EXPECT_EQ(SiteCurrentServer(site, 6, false, {}, false), "外盘-纽约");
    EXPECT_EQ(SiteCurrentServer(site, 7, false, {}, false), "交易-券商");
    EXPECT_EQ(site.RawText(CommSiteInfo::ServerNameOffset(7), 128), plat::toGbk("交易-券商"));
    EXPECT_EQ(SiteCurrentServer(site, 1, false, {}, false), "");
    // A name too long for the slot is cut on a character boundary (two bytes per character).
    SiteCurrentServer(site, 2, true, "a" + std::string(200, 'y'), false);
    EXPECT_EQ(site.RawText(128, 128).size(), 128u);
    std::string wide;
    for (int i = 0; i < 70; ++i)
        wide += "站";
    SiteCurrentServer(site, 2, true, wide, false);  // "期货-" is 5 bytes, then 61 characters
    EXPECT_EQ(site.RawText(128, 128).size(), 127u);
}

}  // namespace
