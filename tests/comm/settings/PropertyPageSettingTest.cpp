// The advanced settings page (read-only connection modes, the dial-up entries of a stand-in
// library, reconnection boxes stored at each click, the hidden operator choice) and the
// "通讯设置" sheet with both pages, rendered offscreen.
#include "comm/settings/CommSettingsIds.h"
#include "comm/settings/CommSettingsSheet.h"
#include "comm/settings/PropertyPageAddress.h"
#include "comm/settings/PropertyPageSetting.h"
#include "SettingsTestSupport.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/PropertySheet.h"
#include "platform/controls/TreeView.h"
#include "common/settings/DialupApi.h"
#include "platform/system/Library.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

#include <filesystem>

namespace {

using settingstest::SettingsFixture;

class SettingPageTest : public SettingsFixture {
protected:
    void Fixture(const std::function<void(CommSiteInfo&)>& edit, bool dialup = false)
    {
        CommSiteInfo site;
        site.SetU8(CommSiteInfo::kKindSwitches, 1);
        edit(site);
        WriteSite(site);
        if (dialup) {
            // The fake dial-up library with a phone book of two entries: " 宽带连接 " in GBK,
            // with its blanks, and "Office VPN".
            const std::string path = folder->Path() + kDialupLibraryName;
            std::filesystem::copy_file(ORVEX_FAKE_DIALUP, path);
            ASSERT_TRUE(fake.load(path));
            fake.resolveFunction<void()>("FakeDialupReset")();
            const auto addEntry =
                fake.resolveFunction<void(const char*, const char*, const char*, const char*)>("FakeDialupAddEntry");
            addEntry(" \xBF\xED\xB4\xF8\xC1\xAC\xBD\xD3 ", "", "", "");
            addEntry("Office VPN", "", "", "");
        }
        Start();
    }
    CPropertyPageSetting& Open()
    {
        page = std::make_unique<CPropertyPageSetting>(*app);
        EXPECT_TRUE(page->createAsChild(Host(), {0, 0, 560, 420}));
        return *page;
    }
    plat::ComboBox& Entries() { return *page->itemAs<plat::ComboBox>(kIdcDialupEntries); }
    bool Enabled(int id) { return page->item(id)->isEnabled(); }
    bool Shown(int id) { return (page->item(id)->style() & plat::WS_VISIBLE) != 0; }
    void Click(int id) { page->itemAs<plat::Button>(id)->click(); }
    const CommSiteInfo& Site() { return app->m_siteInfo; }
    plat::Library fake;
    void TearDown() override
    {
        page.reset();
        SettingsFixture::TearDown();
    }
    std::unique_ptr<CPropertyPageSetting> page;
};

TEST_F(SettingPageTest, ConnectionModesAreShownReadOnly)
{
    Fixture([](CommSiteInfo& s) {
        s.SetU8(CommSiteInfo::kUseSystemSettings, 1);
        s.SetU8(CommSiteInfo::kUseProxy, 1);
    });
    Open();
    EXPECT_EQ(page->isDlgButtonChecked(kIdcUseBrowserSettings), 1);
    EXPECT_EQ(page->isDlgButtonChecked(kIdcUseProxy), 1);
    EXPECT_EQ(page->isDlgButtonChecked(kIdcUseDialup), 0);
    for (int id : {kIdcUseBrowserSettings, kIdcUseDialup, kIdcUseProxy})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(kIdcProxySettings));
    EXPECT_FALSE(Enabled(kIdcDialupEntries));
    for (int id : {kIdcUnifiedLogin, kIdcOperator, kIdcAskOperator, kIdcSpeedTest})
        EXPECT_FALSE(Shown(id)) << id;
    // Without a dial-up library nothing is listed, and nothing is stored for it.
    EXPECT_EQ(Entries().getCount(), 0);
    ASSERT_TRUE(page->updateData(true));
    EXPECT_EQ(Site().RawText(CommSiteInfo::kDialupEntry, 128), "");
    EXPECT_EQ(Site().U8(CommSiteInfo::kUseProxy), 1);
}

TEST_F(SettingPageTest, StoredOperatorIndexOfFiveSelectsNothingAndStoresZero)
{
    Fixture([](CommSiteInfo& s) { s.SetU8(kSiteOperator, 5); });
    Open();
    EXPECT_EQ(page->itemAs<plat::ComboBox>(kIdcOperator)->getCount(), 3);
    EXPECT_LT(page->itemAs<plat::ComboBox>(kIdcOperator)->getCurSel(), 0);
    ASSERT_TRUE(page->updateData(true));
    EXPECT_EQ(Site().U8(kSiteOperator), 0);
}

TEST_F(SettingPageTest, ReconnectBoxesAreStoredAtEachClick)
{
    Fixture([](CommSiteInfo& s) {
        s.SetU8(CommSiteInfo::kExplicitLogin, 1);
        s.SetU8(kSiteFastestSite, 1);
    });
    Open();
    EXPECT_TRUE(Enabled(kIdcFastestSite));
    Click(kIdcReconnect);  // clears it
    EXPECT_EQ(Site().U8(CommSiteInfo::kExplicitLogin), 0);
    EXPECT_FALSE(Enabled(kIdcFastestSite));
    EXPECT_EQ(Site().U8(kSiteFastestSite), 1);
    Click(kIdcReconnect);
    EXPECT_EQ(Site().U8(CommSiteInfo::kExplicitLogin), 1);
    EXPECT_TRUE(Enabled(kIdcFastestSite));
    Click(kIdcFastestSite);
    EXPECT_EQ(Site().U8(kSiteFastestSite), 0);
}

TEST_F(SettingPageTest, DialupEntriesOfTheBoundLibrary)
{
    Fixture([](CommSiteInfo& s) { s.SetRawText(CommSiteInfo::kDialupEntry, 128, "宽带连接  "); }, true);
    ASSERT_TRUE(app->IsDialupBound());
    EXPECT_EQ(app->EnumDialupEntries(), (std::vector<std::string>{" 宽带连接 ", "Office VPN"}));
    Open();
    ASSERT_EQ(Entries().getCount(), 2);
    // Blanks around the stored name do not count; the ANSI name in the record is GBK.
    EXPECT_EQ(Entries().getCurSel(), 0);
    EXPECT_FALSE(Enabled(kIdcDialupEntries));  // byte 785 is clear
    Entries().setCurSel(1);
    ASSERT_TRUE(page->updateData(true));
    EXPECT_EQ(Site().RawText(CommSiteInfo::kDialupEntry, 128), "Office VPN");
    EXPECT_EQ(Site().U8(CommSiteInfo::kUseDialup), 0);
}

TEST_F(SettingPageTest, StoredEntryThatIsGoneSelectsTheFirst)
{
    Fixture([](CommSiteInfo& s) {
        s.SetRawText(CommSiteInfo::kDialupEntry, 128, "gone");
        s.SetU8(CommSiteInfo::kUseDialup, 1);
    }, true);
    Open();
    EXPECT_TRUE(Enabled(kIdcDialupEntries));
    EXPECT_EQ(Entries().getCurSel(), 0);
    ASSERT_TRUE(page->updateData(true));
    EXPECT_EQ(Site().RawText(CommSiteInfo::kDialupEntry, 128), plat::toGbk(" 宽带连接 "));
}

TEST_F(SettingPageTest, SheetWithBothPagesRendersOffscreen)
{
    plat::profile::writeString("登录设置", "Login", "1", brannock);
    AddServer("行情-一号", "10.0.0.1", 7001);
    AddServer("行情-二号", "10.0.0.2", 7002);
    Fixture([](CommSiteInfo& s) { s.SetRawText(0, 128, plat::toGbk("行情-二号")); });
    int pages = 0;
    int columns = 0;
    bool buttonsShown = false;
    std::vector<std::string> titles;
    int ink = 0;
    const std::string png = std::string(ORVEX_BINARY_DIR) + "/tests/screenshots/comm_settings_sheet.png";
    std::filesystem::create_directories(std::filesystem::path(png).parent_path());
    std::filesystem::remove(png);
    plat::pushModalAnswer([&](const plat::ModalRequest& req) {
        auto* sheet = dynamic_cast<plat::PropertySheet*>(plat::Window::fromId(req.window));
        if (!sheet)
            return plat::IDCANCEL;
        pages = sheet->getPageCount();
        for (int i = 0; i < pages; ++i)
            titles.push_back(sheet->getPage(i)->title());
        if (auto* address = dynamic_cast<CPropertyPageAddress*>(sheet->getPage(0)); address && address->List()) {
            columns = address->List()->columnCount();
            buttonsShown = true;
            for (int id : {kIdcAdd, kIdcModify, kIdcDelete})
                buttonsShown = buttonsShown && (address->item(id)->style() & plat::WS_VISIBLE);
        }
        sheet->show();
        const QImage image = plat::test::renderWindow(*sheet);
        image.save(QString::fromStdString(png));
        const QRgb back = image.pixel(2, image.height() / 2);
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                ink += image.pixel(x, y) != back;
        return plat::IDCANCEL;
    });
    CommSheetRequest request;
    request.offerAddressPage = true;
    request.notify = true;
    EXPECT_EQ(ShowCommSettingsSheet(*app, request), 0);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(titles, (std::vector<std::string>{"行情地址", "高级设置"}));
    EXPECT_EQ(columns, 3);
    EXPECT_TRUE(buttonsShown);
    EXPECT_GT(ink, 1000);
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_TRUE(OpenAddressPages().empty());  // the kind map is emptied with the sheet
}

TEST_F(SettingPageTest, SheetWithoutTheAddressPageWhenTheQuotesSwitchIsOff)
{
    plat::profile::writeInt(kMarketSwitchSection, "行情", 0, brannock);
    Fixture([](CommSiteInfo&) {});
    int pages = 0;
    plat::pushModalAnswer([&](const plat::ModalRequest& req) {
        if (auto* sheet = dynamic_cast<plat::PropertySheet*>(plat::Window::fromId(req.window)))
            pages = sheet->getPageCount();
        return plat::IDCANCEL;
    });
    CommSheetRequest request;
    request.offerAddressPage = true;
    ShowCommSettingsSheet(*app, request);
    EXPECT_EQ(pages, 1);
}

}  // namespace
