// The proxy list and its entry dialog: the proxy in use, the first opening with only a site
// proxy, names compared without ASCII case, preset entries, renaming and deleting the proxy
// in use, and the tunnel type while its button is hidden.
#include "comm/settings/CommSettingsIds.h"
#include "comm/settings/CommSettingsSheet.h"
#include "comm/settings/DlgProxySetting.h"
#include "comm/settings/NALDlgProxyList.h"
#include "SettingsTestSupport.h"
#include "platform/controls/ListView.h"

#include <algorithm>

namespace {

using settingstest::SettingsFixture;

ProxyInfo Proxy(const std::string& address, int port, int type, const std::string& user = {},
                const std::string& password = {})
{
    ProxyInfo p;
    p.SetRawText(ProxyInfo::kAddress, 128, address);
    p.SetI32(ProxyInfo::kPort, port);
    p.SetI32(ProxyInfo::kType, type);
    p.SetRawText(ProxyInfo::kUser, 64, user);
    p.SetRawText(ProxyInfo::kPassword, 64, password);
    return p;
}

class ProxyListTest : public SettingsFixture {
protected:
    void WriteProxy(const std::string& section, const ProxyInfo& proxy)
    {
        ASSERT_TRUE(CKtConfigBase().WriteProxyInfo(section, proxy, ini));
    }
    // The site record with a proxy in use.
    void SiteProxy(const ProxyInfo& proxy, std::uint32_t hostWindow = 0)
    {
        CommSiteInfo site;
        site.CopyBytes(CommSiteInfo::kProxy, proxy.data(), proxy.size());
        site.SetU32(CommSiteInfo::kHostWindow, hostWindow);
        WriteSite(site);
    }
    // Opens the list; `act` runs while it is open.
    void WithList(const std::function<void(NALDlgProxyList&)>& act, std::vector<std::function<int(plat::Dialog&)>> inner = {})
    {
        std::vector<std::function<int(plat::Dialog&)>> all;
        all.push_back([act](plat::Dialog& d) {
            act(static_cast<NALDlgProxyList&>(d));
            return plat::IDOK;
        });
        for (auto& f : inner)
            all.push_back(std::move(f));
        Script(std::move(all));
        NALDlgProxyList dlg(nullptr);
        EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    }
    static std::vector<std::string> Rows(NALDlgProxyList& d)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < d.List()->getItemCount(); ++i)
            rows.push_back(d.List()->getItemText(i, 0));
        return rows;
    }
    static int InUseRow(NALDlgProxyList& d)
    {
        int found = -1;
        for (int i = 0; i < d.List()->getItemCount(); ++i) {
            if (d.InUse(i)) {
                EXPECT_EQ(found, -1);
                found = i;
            }
        }
        return found;
    }
    static void Select(NALDlgProxyList& d, int row)
    {
        d.List()->setItemState(-1, 0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        d.List()->setItemState(row, plat::LVIS_SELECTED | plat::LVIS_FOCUSED, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
        d.UpdateButtons();
    }
    std::string SiteProxyAddress() const
    {
        return app->m_siteInfo.RawText(CommSiteInfo::kProxy + ProxyInfo::kAddress, 128);
    }
};

TEST_F(ProxyListTest, FirstOpeningWithOnlyASiteProxyListsItInUse)
{
    SiteProxy(Proxy("10.1.1.1", 1080, 2, "pu", "pp"));
    Start();
    WithList([&](NALDlgProxyList& d) {
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"代理1-10.1.1.1"}));
        EXPECT_EQ(InUseRow(d), 0);
        EXPECT_EQ(d.List()->getItemText(0, 1), "10.1.1.1");
        EXPECT_EQ(d.List()->getItemText(0, 2), "1080");
        EXPECT_EQ(d.List()->getItemText(0, 3), "pu");
        EXPECT_EQ(d.List()->getColumnText(3), "登录用户");
    });
    ProxyInfo stored;
    ASSERT_TRUE(app->ReadProxyInfo("代理1-10.1.1.1", stored));
    EXPECT_EQ(stored.RawText(ProxyInfo::kPassword, 64), "pp");
    EXPECT_EQ(stored.I32(ProxyInfo::kType), 2);
}

TEST_F(ProxyListTest, NoRowInUseMakesTheFirstOneTheProxyInUse)
{
    WriteProxy("代理1-A", Proxy("a.proxy", 8080, 1));
    WriteProxy("代理1-B", Proxy("b.proxy", 8081, 0));
    AddServer("行情-一号", "10.0.0.1", 7001);  // a server is never listed as a proxy
    Start();
    WithList([&](NALDlgProxyList& d) {
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"代理1-A", "代理1-B"}));
        EXPECT_EQ(InUseRow(d), 0);
    });
    EXPECT_EQ(StoredSite().RawText(CommSiteInfo::kProxy + ProxyInfo::kAddress, 128), "a.proxy");
}

TEST_F(ProxyListTest, AddingANameThatExistsInAnotherCaseIsRefused)
{
    WriteProxy("代理1-Office", Proxy("o.proxy", 3128, 1));
    Start();
    WithList([&](NALDlgProxyList& d) {
        d.OnAdd();
        EXPECT_EQ(d.List()->getItemCount(), 1);
    },
             {[](plat::Dialog& e) {
                 e.setDlgItemText(kIdcAddress, "n.proxy");
                 e.setDlgItemText(kIdcPort, "1");
                 e.setDlgItemText(kIdcProxyName, "OFFICE");
                 return plat::IDOK;
             }});
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "该名称已经存在!");
    const std::vector<std::string> sections = Sections();
    EXPECT_EQ(std::count_if(sections.begin(), sections.end(), [](const std::string& s) { return s.starts_with("代理"); }), 1);
}

TEST_F(ProxyListTest, EntryChecksInOrder)
{
    Start();
    struct Case {
        const char* address;
        const char* port;
        const char* name;
        const char* message;
    };
    const Case cases[] = {{"", "0", "", "请输入代理服务器的IP地址!"},
                          {"a", "0", "", "请输入代理服务器的端口号!"},
                          {"a", "", "n", "请输入代理服务器的端口号!"},
                          {"a", "80", "", "请输入代理服务器的代理名称!"}};
    for (const Case& c : cases) {
        boxes = {};
        answered.clear();
        Script({[&](plat::Dialog& e) {
            e.setDlgItemText(kIdcAddress, c.address);
            e.setDlgItemText(kIdcPort, c.port);
            e.setDlgItemText(kIdcProxyName, c.name);
            return plat::IDOK;
        }});
        CDlgProxySetting dlg(nullptr);
        EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL) << c.message;
        ASSERT_EQ(boxes.texts.size(), 1u) << c.message;
        EXPECT_EQ(boxes.texts[0], c.message);
        EXPECT_EQ(boxes.captions[0], "设置代理服务器");
    }
}

TEST_F(ProxyListTest, AddedProxyIsWrittenAndInUse)
{
    WriteProxy("代理1-A", Proxy("a.proxy", 8080, 1));
    Start();
    WithList([&](NALDlgProxyList& d) {
        d.OnAdd();
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"代理1-A", "代理1-新"}));
        EXPECT_EQ(InUseRow(d), 1);
    },
             {[](plat::Dialog& e) {
                 e.setDlgItemText(kIdcAddress, "new.proxy");
                 e.setDlgItemText(kIdcPort, "1081");
                 e.setDlgItemText(kIdcProxyUser, "u");
                 e.setDlgItemText(kIdcPassword, "secret");
                 e.setDlgItemText(kIdcProxyName, "新");
                 e.pressButton(kIdcTypeSocks4A);
                 return plat::IDOK;
             }});
    const CommSiteInfo site = StoredSite();
    EXPECT_EQ(site.RawText(CommSiteInfo::kProxy + ProxyInfo::kAddress, 128), "new.proxy");
    EXPECT_EQ(site.I32(CommSiteInfo::kProxy + ProxyInfo::kType), 5);
    EXPECT_EQ(site.RawText(CommSiteInfo::kProxy + ProxyInfo::kPassword, 64), "secret");
    ProxyInfo stored;
    ASSERT_TRUE(app->ReadProxyInfo("代理1-新", stored));
    EXPECT_EQ(stored.I32(ProxyInfo::kPort), 1081);
}

TEST_F(ProxyListTest, PresetRowsCannotBeChangedOrDeleted)
{
    WriteProxy("代理0-预置", Proxy("p.proxy", 80, 1));
    WriteProxy("代理1-Own", Proxy("o.proxy", 81, 1));
    Start();
    WithList([&](NALDlgProxyList& d) {
        Select(d, 0);
        EXPECT_FALSE(d.item(kIdcModify)->isEnabled());
        EXPECT_FALSE(d.item(kIdcDelete)->isEnabled());
        Select(d, 1);
        EXPECT_TRUE(d.item(kIdcModify)->isEnabled());
        EXPECT_TRUE(d.item(kIdcDelete)->isEnabled());
    });
}

TEST_F(ProxyListTest, RenamingTheProxyInUseKeepsItInUse)
{
    const ProxyInfo a = Proxy("a.proxy", 8080, 1);
    SiteProxy(a);
    WriteProxy("代理1-A", a);
    WriteProxy("代理1-B", Proxy("b.proxy", 8081, 0));
    Start();
    std::string shownName;
    WithList([&](NALDlgProxyList& d) {
        EXPECT_EQ(InUseRow(d), 0);
        Select(d, 0);
        d.OnModify();
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"代理1-A2", "代理1-B"}));
        EXPECT_EQ(InUseRow(d), 0);
    },
             {[&](plat::Dialog& e) {
                 shownName = e.getDlgItemText(kIdcProxyName);
                 e.setDlgItemText(kIdcProxyName, "A2");
                 e.setDlgItemText(kIdcPort, "9090");
                 return plat::IDOK;
             }});
    EXPECT_EQ(shownName, "A");
    EXPECT_EQ(Sections(), (std::vector<std::string>{"站点公共信息", "代理1-B", "代理1-A2"}));
    const CommSiteInfo site = StoredSite();
    EXPECT_EQ(site.RawText(CommSiteInfo::kProxy + ProxyInfo::kAddress, 128), "a.proxy");
    EXPECT_EQ(site.I32(CommSiteInfo::kProxy + ProxyInfo::kPort), 9090);
}

TEST_F(ProxyListTest, DeletingTheProxyInUseMovesItToTheNextRow)
{
    const ProxyInfo a = Proxy("a.proxy", 8080, 1);
    SiteProxy(a);
    WriteProxy("代理1-A", a);
    WriteProxy("代理1-B", Proxy("b.proxy", 8081, 0));
    Start();
    boxes.boxAnswer = plat::IDYES;
    WithList([&](NALDlgProxyList& d) {
        Select(d, 0);
        d.OnDelete();
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"代理1-B"}));
        EXPECT_EQ(InUseRow(d), 0);
        // The last proxy goes too: the proxy in use stays as it was.
        Select(d, 0);
        d.OnDelete();
        EXPECT_EQ(d.List()->getItemCount(), 0);
    });
    EXPECT_EQ(StoredSite().RawText(CommSiteInfo::kProxy + ProxyInfo::kAddress, 128), "b.proxy");
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"您真的确定删除选中项？", "您真的确定删除选中项？"}));
}

TEST_F(ProxyListTest, TunnelTypeWhileItsButtonIsHiddenShowsConnectAndStaysTunnel)
{
    plat::profile::writeInt(kMarketSwitchSection, "交易", 1, brannock);
    const ProxyInfo t = Proxy("t.proxy", 80, 3);
    SiteProxy(t, 77);
    WriteProxy("代理1-T", t);
    Start();
    bool getShown = true;
    int connectChecked = -1;
    WithList([&](NALDlgProxyList& d) {
        Select(d, 0);
        d.OnModify();
    },
             {[&](plat::Dialog& e) {
                 getShown = (e.item(kIdcTypeHttpGet)->style() & plat::WS_VISIBLE) != 0;
                 connectChecked = e.isDlgButtonChecked(kIdcTypeHttpConnect);
                 return plat::IDOK;
             }});
    EXPECT_FALSE(getShown);
    EXPECT_EQ(connectChecked, 1);
    ProxyInfo stored;
    ASSERT_TRUE(app->ReadProxyInfo("代理1-T", stored));
    EXPECT_EQ(stored.I32(ProxyInfo::kType), 3);
}

}  // namespace
