// Title panels: hypertext commands, the more commands, the left menu and the panel painting.
#include "app/title/MainFrmTopTitle.h"

#include <QColor>
#include <QImage>

#include "TitleFrameSupport.h"
#include "common/settings/FilterMenuPath.h"
#include "app/title/SelfButton.h"
#include "app/title/SelfDrawSettings.h"
#include "common/settings/TitleButtonFile.h"
#include "app/title/TitleServices.h"
#include "common/settings/PublicData.h"
#include "dialogs/TradingLoginRecord.h"
#include "info/web/LoginCredentials.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Profile.h"
#include "platform/controls/Menu.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/ui/Desktop.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

namespace mainfrmtoptitle_local {


class MainFrmTopTitleTest : public titletest::TitleFrameTest {
protected:
    void TearDown() override
    {
        ClearLoginCredentials();
        GetTradingLoginRecord() = TradingLoginRecord{};
        plat::setOpenUrlHookForTests(nullptr);
        SetTitleCustomizeDialog(nullptr);
        ResetSelfDrawSettingsForTests();
        titletest::TitleFrameTest::TearDown();
    }
    // A hypertext button: command code and parameter.
    static std::unique_ptr<CSelfButton> Hyper(const std::string& code, const std::string& param, int id = 3)
    {
        auto b = std::make_unique<CSelfButton>();
        b->m_dwFlags = kSelfHypertext;
        b->m_nId = id;
        b->m_strName = code;
        b->m_strParam = param;
        return b;
    }
    // Advanced drawing from the settings file (read again).
    void UseAdvancedDrawing(const std::string& extra = {})
    {
        apptest::WriteFile(dir / "Setting" / "AdvanceFile.cfg", "[自绘制顶部工具条设置]\n是否使用高级绘制=1\n" + extra);
        ResetSelfDrawSettingsForTests();
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& d : child->drags) out.push_back(d.text);
        return out;
    }
};

} // namespace mainfrmtoptitle_local
using namespace mainfrmtoptitle_local;

TEST_F(MainFrmTopTitleTest, OpenUrlFillsTheUserAndNeverLeaksThePassword)
{
    SetLoginCredentials("张 三", "p w&d");
    apptest::WriteFile(dir / "Setting" / "Brannock.ini", "[服务器IP]\nip=acc.example:8080\n");
    CMainFrmTopTitle panel(12, 1, kTitleButtonFileName, 1, 0, 1);
    panel.OnClickUrl(0, Hyper("100", "http://a/x?u=%username%").get());
    ASSERT_EQ(child->drags.size(), 1u);
    EXPECT_EQ(child->drags[0].w, 4117u);
    EXPECT_EQ(child->drags[0].text, "http://a/x?u=%E5%BC%A0%20%E4%B8%89");
    EXPECT_EQ(child->drags[0].request, -1);
    // The password only goes to the account host over https.
    panel.OnClickUrl(0, Hyper("100", "https://acc.example/login?p=%password%").get());
    panel.OnClickUrl(0, Hyper("100", "http://acc.example/login?p=%password%").get());
    panel.OnClickUrl(0, Hyper("100", "https://other.example/login?p=%password%").get());
    ASSERT_EQ(child->drags.size(), 4u);
    EXPECT_EQ(child->drags[1].text, "https://acc.example/login?p=p%20w%26d");
    EXPECT_EQ(child->drags[2].text, "http://acc.example/login?p=");
    EXPECT_EQ(child->drags[3].text, "https://other.example/login?p=");
    // Only web addresses are sent.
    panel.OnClickUrl(0, Hyper("100", "file:///etc/passwd").get());
    EXPECT_EQ(child->drags.size(), 4u);
}

TEST_F(MainFrmTopTitleTest, TradingPlaceholdersNeedATradingLogin)
{
    CMainFrmTopTitle panel(12, 1, kTitleButtonFileName, 1, 0, 1);
    std::vector<std::string> shown;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        shown.push_back(r.text);
        return plat::IDOK;
    });
    panel.OnClickUrl(0, Hyper("100", "http://t/?a=%ExchangeUserAccount%").get());
    EXPECT_EQ(shown, (std::vector<std::string>{"请先登录交易系统"}));
    EXPECT_TRUE(child->drags.empty());
    // At position 0 the placeholder is neither tested nor replaced (and no web address).
    panel.OnClickUrl(0, Hyper("100", "%ExchangeUserAccount%http://t/").get());
    EXPECT_EQ(shown.size(), 1u);
    // Another server than a real-trading one cannot pay.
    GetTradingLoginRecord().nLoginKind = 2;
    GetTradingLoginRecord().strAddress = "jy.example";
    GetTradingLoginRecord().strAccount = "8 8";
    panel.OnClickUrl(0, Hyper("100", "http://t/?type=pay&a=%ExchangeUserAccount%").get());
    EXPECT_EQ(shown.back(), "请先登录真实交易系统");
    EXPECT_TRUE(child->drags.empty());
    panel.OnClickUrl(0, Hyper("100", "http://t/?s=%ExchangeAddress%&a=%ExchangeUserAccount%").get());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"http://t/?s=jy.example&a=8%208"}));
    plat::setModalHook(nullptr);
}

TEST_F(MainFrmTopTitleTest, InstrumentMarketAndGenericCommands)
{
    CMainFrmTopTitle panel(12, 1, kTitleButtonFileName, 1, 0, 1);
    panel.OnClickUrl(0, Hyper("-104", "600000.1").get());
    ASSERT_EQ(child->drags.size(), 1u);
    EXPECT_EQ(child->drags[0].w, 4116u);
    EXPECT_EQ(child->drags[0].text, "600000,1");
    // 102: the market code read strictly as hexadecimal.
    panel.OnClickUrl(0, Hyper("102", "1100").get());
    ASSERT_EQ(child->drags.size(), 2u);
    EXPECT_EQ(child->drags[1].w, 4122u);
    EXPECT_EQ(child->drags[1].code, 0x1100u);
    for (const char* bad : {"", "11x0", "0x1100", " 1100", "123456789"}) {
        panel.OnClickUrl(0, Hyper("102", bad).get());
        EXPECT_EQ(child->drags.size(), 2u) << bad;
    }
    // Any other code: the button id and the parameter with the code as wParam.
    panel.OnClickUrl(0, Hyper("4200", "参数", 31).get());
    ASSERT_EQ(child->drags.size(), 3u);
    EXPECT_EQ(child->drags[2].w, 4200u);
    EXPECT_EQ(child->drags[2].request, 31);
    EXPECT_EQ(child->drags[2].text, "参数");
    EXPECT_EQ(panel.OnClickUrl(0, nullptr), 0);
}

TEST_F(MainFrmTopTitleTest, FinanceInfoOpensOnlyWebAddresses)
{
    apptest::WriteFile(dir / "Setting" / "InfoTree.ini",
                       "[金融资讯]\n网=https://news.example/;a;\n文=/etc/passwd\n");
    std::vector<std::string> opened;
    plat::setOpenUrlHookForTests([&](const std::string& url) { opened.push_back(url); });
    CMainFrmTopTitle panel(12, 1, kTitleButtonFileName, 1, 0, 1);
    EXPECT_EQ(panel.OnClickUrl(0, Hyper("103", "网").get()), 0);
    EXPECT_EQ(panel.OnClickUrl(0, Hyper("103", "文").get()), 0);
    EXPECT_EQ(panel.OnClickUrl(0, Hyper("103", "无").get()), -1);
    EXPECT_EQ(panel.OnClickUrl(0, Hyper("103", "").get()), -1);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://news.example/a"}));
}

TEST_F(MainFrmTopTitleTest, SelectingALeftMenuEntry)
{
    WriteButtonFile("[左侧菜单]\n0=首页.bmp,1,1\n1=资讯.bmp,0,2,x,y\n2=行情.bmp,0,5\n6=其他\n9=保留,1,9\n");
    apptest::WriteFile(dir / "Setting" / "FilterMenu.cfg", "[启动首页]\n定制页面=首页\n");
    CMainFrmTopTitle panel(100, 1, kTitleButtonFileName, 1, 0, 1);
    panel.SelectLeftMenuEntry(2);
    const std::string path = GetTitleButtonFilePath();
    EXPECT_EQ(plat::profile::readString("左侧菜单", "0", "", path), "首页.bmp,0,1");
    EXPECT_EQ(plat::profile::readString("左侧菜单", "1", "", path), "资讯.bmp,0,y");
    EXPECT_EQ(plat::profile::readString("左侧菜单", "2", "", path), "行情.bmp,1,5");
    EXPECT_EQ(plat::profile::readString("左侧菜单", "3", "", path), "0");
    EXPECT_EQ(plat::profile::readString("左侧菜单", "6", "", path), "0其他");
    EXPECT_EQ(plat::profile::readString("左侧菜单", "9", "", path), "保留,1,9");
    EXPECT_EQ(plat::profile::readString("启动首页", "定制页面", "", GetFilterMenuCfgPath()), "行情");
}

TEST_F(MainFrmTopTitleTest, MoreCommandsSendMarketsOrCustomise)
{
    UseAdvancedDrawing();
    WriteButtonFile("[行情2]\n1=,0,1,,,,甲\n2=,32768,9,更多行情,,,更多\n[更多行情]\n1=,0,1,,1200,,深证\n2=,0,2,,zz,,坏\n3=外汇空.bmp,128,1,102,,自定义,自定义,自定义\n");
    CMainFrmTopTitle panel(13, 1, kTitleButtonFileName, 1, 0, 1);
    EXPECT_EQ(panel.LoadContent(), 13);
    ASSERT_EQ(panel.GetStrip().GetCount(), 2);
    EXPECT_EQ(panel.OnMoreCommand(0), 0);
    EXPECT_EQ(panel.OnMoreCommand(32), 0);
    EXPECT_TRUE(child->drags.empty());
    panel.OnMoreCommand(1);
    ASSERT_EQ(child->drags.size(), 1u);
    EXPECT_EQ(child->drags[0].w, 4122u);
    EXPECT_EQ(child->drags[0].code, 0x1200u);
    panel.OnMoreCommand(2);  // "zz" is no hexadecimal number
    EXPECT_EQ(child->drags.size(), 1u);
    // The last entry opens the customisation; OK loads the panel again.
    int asked = 0;
    SetTitleCustomizeDialog([&] {
        ++asked;
        WriteButtonFile("[行情2]\n1=,0,1,,,,甲\n2=,0,2,,,,乙\n");
        return 1;
    });
    panel.OnMoreCommand(3);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(panel.GetStrip().GetCount(), 2);
    EXPECT_EQ(panel.GetStrip().GetAt(1)->m_nId, 2);
    EXPECT_EQ(panel.OnMoreCommand(4), 0);
}

TEST_F(MainFrmTopTitleTest, APanelOfKind13DrawsItsButtonsInTwoRows)
{
    UseAdvancedDrawing("高度=22\n");
    WriteButtonFile("[行情2]\n1=,0,1,,,,一\n2=,0,2,,,,二\n3=,0,3,,,,三\n4=,0,4,,,,四\n5=,0,5,,,,五\n");
    CMainFrmTopTitle panel(13, 1, kTitleButtonFileName, 1, 0, 1);
    ASSERT_TRUE(panel.createBar(frame, 30883, 0x8200 | plat::CBRS_ALIGN_TOP, 30883, plat::Size{500, 48}));
    panel.show(plat::SW_SHOW);
    plat::test::renderWindow(panel);
    CSelfButtonBar& strip = panel.GetStrip();
    ASSERT_EQ(strip.GetCount(), 5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(strip.GetAt(i)->m_rect.top, 1) << i;
    for (int i = 3; i < 5; ++i) EXPECT_GT(strip.GetAt(i)->m_rect.top, 1) << i;
    EXPECT_EQ(strip.GetAt(3)->m_rect.left, 0);
    EXPECT_EQ(panel.GetPanelExtent().width(), 3 * (strip.m_nCellWidth + strip.m_nSpacing));
}

namespace mainfrmtoptitle_local {

QImage RenderBar(plat::Window& bar)
{
    bar.show(plat::SW_SHOW);
    return plat::test::renderWindow(bar);
}

} // namespace mainfrmtoptitle_local

TEST_F(MainFrmTopTitleTest, ClicksOnTheLeftMenuSelectAndRunTheButton)
{
    UseAdvancedDrawing("高度=22\n");
    WriteButtonFile("[左侧菜单]\n0=首页.bmp,1,28000,,,,首页\n1=行情.bmp,0,28001,,,,行情\n");
    CMainFrmTopTitle panel(100, 1, kTitleButtonFileName, 1, 0, 1);
    ASSERT_TRUE(panel.createBar(frame, 30883, plat::CBRS_ALIGN_LEFT, 30884, plat::Size{80, 300}));
    RenderBar(panel);
    CSelfButtonBar& strip = panel.GetStrip();
    ASSERT_EQ(strip.GetCount(), 2);
    const plat::Rect second = strip.GetAt(1)->m_rect;
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second.top, strip.GetAt(0)->m_rect.top + strip.m_nCellHeight + strip.m_nSpacing);
    plat::test::injectMouse(panel, plat::WM_LBUTTONDOWN, {second.left + 2, second.top + 2});
    plat::test::injectMouse(panel, plat::WM_LBUTTONUP, {second.left + 2, second.top + 2});
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{28001}));
    const std::string path = GetTitleButtonFilePath();
    EXPECT_EQ(plat::profile::readString("左侧菜单", "1", "", path), "行情.bmp,1,行情");
    EXPECT_EQ(plat::profile::readString("左侧菜单", "0", "", path), "首页.bmp,0,首页");
    EXPECT_EQ(plat::profile::readString("启动首页", "定制页面", "", GetFilterMenuCfgPath()), "行情");
}

TEST_F(MainFrmTopTitleTest, AHypertextButtonOfAPanelRunsItsCommand)
{
    UseAdvancedDrawing("高度=22\n");
    WriteButtonFile("[行情1]\n1=,128,3,-104,600000.1,,链接\n");
    CMainFrmTopTitle panel(12, 1, kTitleButtonFileName, 1, 0, 1);
    ASSERT_TRUE(panel.createBar(frame, 30883, plat::CBRS_ALIGN_TOP, 30885, plat::Size{400, 40}));
    RenderBar(panel);
    const plat::Rect r = panel.GetStrip().GetAt(0)->m_rect;
    ASSERT_FALSE(r.isEmpty());
    plat::test::injectMouse(panel, plat::WM_LBUTTONDOWN, {r.left + 2, r.top + 2});
    plat::test::injectMouse(panel, plat::WM_LBUTTONUP, {r.left + 2, r.top + 2});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"600000,1"}));
    EXPECT_EQ(child->drags.at(0).w, 4116u);
}

TEST_F(MainFrmTopTitleTest, PanelsPaintTheirSkinOrLogo)
{
    titletest::WriteSkinImage(dir, 3, "left_toolbar_back.bmp", 2, 2, 0x00FFFF);
    CMainFrmTopTitle blank(101, 1, kTitleButtonFileName, 1, 0, 1);
    ASSERT_TRUE(blank.createBar(frame, 30883, plat::CBRS_ALIGN_LEFT, 30886, plat::Size{60, 200}));
    QImage shot = RenderBar(blank);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(0xFF, 0xFF, 0));

    // The hypertext title: the page window comes from its maker, the logo's lower half below.
    plat::Bitmap logo(8, 8);
    {
        plat::Dc paint;
        paint.selectBitmap(logo);
        paint.fillSolidRect(plat::Rect{0, 0, 8, 4}, 0x00FF00);
        paint.fillSolidRect(plat::Rect{0, 4, 8, 8}, 0xFF0000);
    }
    std::filesystem::create_directories(dir / "Face" / "2" / "images");
    ASSERT_TRUE(plat::Image(logo).save((dir / "Face" / "2" / "images" / "LeftLogo.bmp").string(), plat::ImageFormat::Bmp));
    std::vector<std::string> pages;
    SetHypertextWindowFactory([&](plat::Window& parent, const std::string& page, int source, int display) {
        pages.push_back(page + "," + std::to_string(source) + "," + std::to_string(display));
        auto w = std::make_unique<plat::Window>();
        w->createChild(parent, plat::Rect{0, 0, 10, 10}, 1, 0);
        return w;
    });
    CMainFrmTopTitle title(1, 1, "title.htm", 1, 1, 0);
    ASSERT_TRUE(title.createBar(frame, 30883, plat::CBRS_ALIGN_TOP, 30887, plat::Size{300, 30}));
    EXPECT_EQ(pages, (std::vector<std::string>{"title.htm,1,1"}));
    ASSERT_NE(title.GetHypertextView(), nullptr);
    title.Navigate("title.htm");
    EXPECT_EQ(title.GetNavigatedPage(), "title.htm");
    shot = RenderBar(title);
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(0, 0, 0xFF));
    // The web button panel opens its address when the file names one.
    WriteButtonFile("[WebButton]\nUrl=https://w.example/\n");
    CMainFrmTopTitle web(20, 1, kTitleButtonFileName, 1, 0, 1);
    ASSERT_TRUE(web.createBar(frame, 30883, plat::CBRS_ALIGN_TOP, 30888, plat::Size{300, 30}));
    EXPECT_EQ(pages.back(), "https://w.example/,1,0");
    SetHypertextWindowFactory(nullptr);
}

TEST_F(MainFrmTopTitleTest, TheKitsPopupItemsAreWhiteOnBlack)
{
    QImage image(120, 24, QImage::Format_RGB32);
    image.fill(Qt::gray);
    plat::Dc dc(image);
    dc.setTextColor(0x0000FF);
    CMainFrmTopTitle::DrawPopupItem(dc, plat::Rect{0, 0, 120, 24}, "上证指数");
    EXPECT_EQ(dc.getPixel(10, 1), 0u);
    EXPECT_EQ(dc.getPixel(109, 19), 0u);
    EXPECT_NE(dc.getPixel(9, 1), 0u);
    EXPECT_NE(dc.getPixel(10, 20), 0u);
    bool white = false;
    for (int x = 10; x < 110; ++x)
        for (int y = 1; y < 20; ++y)
            if (dc.getPixel(x, y) == 0xFFFFFFu) white = true;
    EXPECT_TRUE(white);
    EXPECT_EQ(dc.textColor(), 0x0000FFu);  // restored
    // Through the kit's registered messages on a panel.
    CMainFrmTopTitle panel(11, 1, kTitleButtonFileName, 1, 0, 1);
    ASSERT_TRUE(panel.createBar(frame, 30883, plat::CBRS_ALIGN_TOP, 30889, plat::Size{300, 30}));
    EXPECT_EQ(panel.send(plat::registerMessage("CExtPopupMenuWnd::g_nMsgPrepareMenu"), 0, 0), 1);
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, 7, "深证");
    image.fill(Qt::gray);
    plat::DrawItemStruct item;
    item.dc = &dc;
    item.rcItem = plat::Rect{0, 0, 120, 24};
    item.itemId = 7;
    item.menu = &menu;
    EXPECT_EQ(panel.send(plat::registerMessage("CExtPopupMenuWnd::g_nMsgPopupDrawItem"), 0,
                         reinterpret_cast<plat::LParam>(&item)),
              1);
    EXPECT_EQ(dc.getPixel(10, 1), 0u);
}
