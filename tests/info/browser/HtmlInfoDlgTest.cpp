// The hypertext dialog: its page folder, the title settings of its page, the timed placing of
// the alert pop-up, and the link commands of its pages with the trust of the page they come from.
#include "info/browser/HtmlInfoDlg.h"

#include "../../frame/FrameTestSupport.h"
#include "host/Messages.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "dialogs/DlgAutoInfoPrompt.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpValue.h"
#include "platform/frame/FrameWindow.h"
#include "view/views/ViewQuote.h"
#include "formula/data/DragDataInfo.h"
#include "info/web/LoginCredentials.h"
#include "info/browser/HtmlInfoLinks.h"
#include "info/web/SelfMenuManager.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A child frame that keeps what "Compile Drag Data" brought it.
class PopupDragFrame : public CKtChildFrame {
public:
    struct Drag {
        plat::WParam code = 0;
        std::int32_t request = 0;
        std::string text;
    };
    std::vector<Drag> drags;
    plat::LParam OnCompileDragData(plat::WParam w, plat::LParam l) override
    {
        const auto* record = reinterpret_cast<const formula::DragDataInfo*>(l);
        drags.push_back({w, record ? record->request : 0, record ? record->GetText() : std::string()});
        return 1;
    }
};

std::string PopupHexOfGbk(const std::string& utf8)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : plat::toGbk(utf8)) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class HtmlInfoDlgTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        frametest::FrameTest::SetUp();
        plat::test::useSimulatedTimers(true);
        frame = Open<PopupDragFrame>("child", plat::Rect{100, 50, 900, 650});
        ASSERT_NE(frame, nullptr);
        plat::setOpenUrlHookForTests([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override
    {
        CHtmlInfoDlg::ClosePopup(CHtmlInfoDlg::GetAlertPopup());
        CHtmlInfoDlg::ClosePopup(CHtmlInfoDlg::GetUserInfoPopup());
        plat::setOpenUrlHookForTests(nullptr);
        SetPageMenuTrackerForTests(nullptr);
        ClearLoginCredentials();
        plat::test::useSimulatedTimers(false);
        frametest::FrameTest::TearDown();
    }
    void Write(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path p = dir / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    CHtmlInfoDlg* Alert(const std::string& text)
    {
        AlartTextData alert;
        alert.text = text;
        return CHtmlInfoDlg::ShowAlertPopup(alert);
    }
    plat::LParam Click(CHtmlInfoDlg& dlg, const std::string& address)
    {
        return dlg.send(plat::registerMessage(kHtmlClickUrlMsg), 0, plat::LParam(address.c_str()));
    }
    void Complete(CHtmlInfoDlg& dlg, int offset = 0)
    {
        const plat::MsgId m = plat::registerMessage(kHtmlClickUrlMsg);
        dlg.send(m, m, plat::LParam(m) + offset);
    }
    PopupDragFrame* frame = nullptr;
    std::vector<std::string> opened;
};

TEST_F(HtmlInfoDlgTest, PagesLiveInTheFaceFolderOfTheirKind)
{
    const std::string program = plat::withSlash(plat::programDir());
    EXPECT_EQ(GetPopupFolder(1, 5), program + "Face/1/5/");
    EXPECT_EQ(GetPopupFolder(1, 0), program + "Face/1/");
    CHtmlInfoDlg panel(&main, nullptr, "left.htm", 1, 0, CHtmlInfoDlg::kPanelTemplate, 0);
    EXPECT_EQ(panel.GetPage(), program + "Face/1/left.htm");
    // Web addresses in any case are taken as they are.
    panel.SetPage("WWW.example.test/a");
    EXPECT_EQ(panel.GetPage(), "WWW.example.test/a");
}

TEST_F(HtmlInfoDlgTest, TheTitleSetsTheLayoutAndThePlaceholders)
{
    struct Case {
        const char* name;
        const char* file;
        int kind;
        bool found;
        int width, height, align;
        std::vector<std::pair<std::string, std::string>> replaced;
    };
    const Case cases[] = {
        {"alert", "<html><TITLE>width=320;height=160;align=4;disptext=$Text$</TITLE>", 5, true, 320, 160, 4,
         {{"$text$", "ALERT"}}},
        {"one item is none", "<title>width=300</title>", 5, false, 0, 0, 0, {}},
        {"two items count", "<title>width=300;height=200</title>", 5, true, 300, 200, 0, {}},
        {"user name for kind 7", "<title>username=%u%;align=2</title>", 7, true, 0, 0, 2, {{"%u%", "a&lt;b"}}},
        {"no user name for kind 5", "<title>username=%u%;align=2</title>", 5, true, 0, 0, 2, {}},
        {"item without value skipped", "<title>width;height=9</title>", 5, true, 0, 9, 0, {}},
    };
    for (const Case& c : cases) {
        const PopupTitleSettings s = ParsePopupTitle(c.file, c.kind, "a<b", "ALERT", PopupLayout{});
        EXPECT_EQ(s.found, c.found) << c.name;
        EXPECT_EQ(s.layout.width, c.width) << c.name;
        EXPECT_EQ(s.layout.height, c.height) << c.name;
        EXPECT_EQ(s.layout.align, c.align) << c.name;
        EXPECT_EQ(s.replacements, c.replaced) << c.name;
    }
}

TEST_F(HtmlInfoDlgTest, TheAlertPopUpTakesItsTitleAndShowsAtTheChildFramesCornerAfterASecond)
{
    Write("Face/1/5/PopupMsg.htm", "<html><title>width=320;height=160;align=4;disptext=$text$</title><body>$text$ $Text$</body>");
    CHtmlInfoDlg* dlg = Alert("<b>up</b>");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_strDisplayText, "&lt;b&gt;up&lt;/b&gt;");
    EXPECT_FALSE(dlg->isVisible());
    Complete(*dlg);
    EXPECT_EQ(dlg->GetLayout().width, 320);
    plat::test::advanceSimulatedTime(999);
    EXPECT_FALSE(dlg->isVisible());
    plat::test::advanceSimulatedTime(1);
    EXPECT_TRUE(dlg->isVisible());
    const plat::Rect f = frame->windowRect();
    const plat::Rect r = dlg->windowRect();
    EXPECT_EQ(r.right, f.right - 4);
    EXPECT_EQ(r.bottom, f.bottom - 4);
    EXPECT_EQ(r.width(), 320);
    EXPECT_EQ(r.height(), 160);
    // A second alert reuses the one pop-up; the alarm lines' markup (escaped parts) stays.
    AlartTextData line;
    line.text = "[a&amp;b]<br>x";
    line.isMarkup = true;
    EXPECT_EQ(CHtmlInfoDlg::ShowAlertPopup(line), dlg);
    EXPECT_EQ(dlg->m_strDisplayText, "[a&amp;b]<br>x");
}

TEST_F(HtmlInfoDlgTest, APageWithoutSettingsTakesTheDefaultsAndAMissingPageAsksForADoubleClick)
{
    Write("Face/1/5/PopupMsg.htm", "<html><title>width=300</title></html>");
    CHtmlInfoDlg* dlg = Alert("x");
    ASSERT_NE(dlg, nullptr);
    Complete(*dlg);
    EXPECT_EQ(dlg->GetLayout().width, 305);
    EXPECT_EQ(dlg->GetLayout().height, 121);
    EXPECT_EQ(dlg->GetLayout().align, 4);
    Complete(*dlg, 1);
    EXPECT_EQ(dlg->GetStatus(), "请鼠标双击重试！");
}

TEST_F(HtmlInfoDlgTest, PlacementByAlign)
{
    const plat::Rect r{10, 20, 410, 320};
    const plat::Rect parent{0, 0, 1000, 800};
    const plat::Rect now{5, 6, 7, 8};
    struct Case {
        int align;
        bool moved;
        plat::Rect want;
    };
    const Case cases[] = {
        {0, true, {450, 350, 550, 450}}, {1, true, {10, 20, 110, 120}}, {2, true, {310, 20, 410, 120}},
        {3, true, {10, 220, 110, 320}},  {4, true, {310, 220, 410, 320}}, {5, true, {7, 9, 107, 109}},
        {7, false, now},
    };
    for (const Case& c : cases) {
        PopupLayout layout{7, 9, 100, 100, c.align};
        plat::Rect out;
        EXPECT_EQ(PlacePopup(layout, r, parent, now, &out), c.moved) << c.align;
        EXPECT_EQ(out, c.want) << c.align;
    }
}

TEST_F(HtmlInfoDlgTest, ToolBarLinksOfATrustedPage)
{
    Write("Face/1/5/PopupMsg.htm", "<html></html>");
    CHtmlInfoDlg* dlg = Alert("x");
    ASSERT_NE(dlg, nullptr);
    dlg->show(plat::SW_SHOW);
    int commands = 0;
    main.addCommand(0, [&] { ++commands; });
    EXPECT_EQ(Click(*dlg, "x&工具条&-1"), 1);
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(Click(*dlg, "x&工具条&0"), 1);
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(Click(*dlg, "x&nothing&here"), 0);
    EXPECT_EQ(Click(*dlg, "x&y"), 0);
    // The two-field form carries the command hex-encoded: it hides, then closes after 200 ms.
    EXPECT_EQ(Click(*dlg, "x&" + PopupHexOfGbk("工具条&-109")), 1);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(CHtmlInfoDlg::GetAlertPopup(), dlg);
    plat::test::advanceSimulatedTime(200);
    EXPECT_EQ(CHtmlInfoDlg::GetAlertPopup(), nullptr);
}

TEST_F(HtmlInfoDlgTest, RightsPeriodMenusAndLinkKinds)
{
    Write("Face/1/5/PopupMsg.htm", "<html></html>");
    Write("Setting/FilterMenu.cfg", "[多周期0]\na=1分钟,1,29844\nb=5分钟,2,m5\nc=bad\n");
    CHtmlInfoDlg* dlg = Alert("x");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Click(*dlg, "x&OpenTechSys&tech&MACD&77"), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "请联系在线服务人员开通免费体验，或拨打联系电话：（全国免费热线：）。");

    int items = 0;
    SetPageMenuTrackerForTests([&](plat::Menu* menu, int, int, std::uint32_t) {
        items = menu->getMenuItemCount();
        return 2u;
    });
    EXPECT_EQ(Click(*dlg, "x&工具条&-112"), 1);
    EXPECT_EQ(items, 2);
    ASSERT_EQ(frame->drags.size(), 1u);
    EXPECT_EQ(frame->drags[0].code, 0x1014u);
    EXPECT_EQ(frame->drags[0].text, ",M5");

    EXPECT_EQ(Click(*dlg, "x&a&urlie&www.example.test|x?a＆b"), 1);
    ASSERT_EQ(frame->drags.size(), 2u);
    EXPECT_EQ(frame->drags[1].code, 0x100Bu);
    EXPECT_EQ(frame->drags[1].request, 2);
    EXPECT_EQ(frame->drags[1].text, "www.example.test/x?a&b");

    // "URL" is the link kind "url" (any case), which comes first: it goes to the child frame too.
    EXPECT_EQ(Click(*dlg, "x&a&URL&https:||example.test|p"), 1);
    ASSERT_EQ(frame->drags.size(), 3u);
    EXPECT_EQ(frame->drags[2].request, 1);
    EXPECT_EQ(frame->drags[2].text, "https://example.test/p");
    EXPECT_TRUE(opened.empty());
}

// A chart page that keeps the drags it gets.
class DropQuotePage : public CViewQuote {
public:
    std::vector<std::pair<plat::WParam, plat::LParam>> drops;
    ~DropQuotePage() override { destroy(); }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileDragData)) {
            drops.emplace_back(w, l);
            return 1;
        }
        return CViewQuote::onMessage(msg, w, l);
    }
};

// An indicator formula of a name, compiled.
class PopupFormula : public formula::CExpression {
public:
    explicit PopupFormula(const std::string& name)
    {
        SetKind(1);
        SetName(name);
        Compile("1;");
    }
};

// A map value showing a formula the test owns.
class PopupShownValue : public formula::CExpValue {
public:
    explicit PopupShownValue(formula::CExpression* formula) { SetFormula(formula); }
    ~PopupShownValue() override { SetFormula(nullptr); }
};

TEST_F(HtmlInfoDlgTest, ATechLinkPlacesTheIndicatorOnTheChartPageWithoutARightsTest)
{
    Write("Face/1/5/PopupMsg.htm", "<html></html>");
    CPublicData* data = GetPublicData();
    BuildSharedObjectTable(data, {});
    PopupFormula macd("MACD");
    PopupShownValue value(&macd);
    data->GetVarMap1()->SetAt(FormulaTypedName(&macd), &value);
    auto page = std::make_unique<DropQuotePage>();
    page->SetViewKind(4);
    ASSERT_TRUE(page->createView(*frame, plat::Rect {0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    frame->setActiveView(page.get(), false);
    CHtmlInfoDlg* dlg = Alert("x");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Click(*dlg, "x&OPENTECHSYS&tech&MACD"), 1);
    ASSERT_EQ(page->drops.size(), 1u);
    EXPECT_EQ(page->drops[0].first, 0x1005u);
    EXPECT_EQ(page->drops[0].second, plat::LParam(&macd));
    EXPECT_TRUE(boxes.empty());
    // An indicator that is not there sends nothing.
    EXPECT_EQ(Click(*dlg, "x&OPENTECHSYS&tech&KDJ"), 1);
    EXPECT_EQ(page->drops.size(), 1u);
    frame->setActiveView(nullptr, false);
    ClearVariableMap(data->GetVarMap1());
}

TEST_F(HtmlInfoDlgTest, ASectionOfEmptyValuesShowsAnEmptyMenuAndAMissingOneNone)
{
    Write("Face/1/5/PopupMsg.htm", "<html></html>");
    Write("Setting/FilterMenu.cfg", "[多图组合页面名称0]\na=\nb=\n[画线工具条0]\nc=\n[多周期0]\nd=\n[多周期1]\n");
    CHtmlInfoDlg* dlg = Alert("x");
    ASSERT_NE(dlg, nullptr);
    std::vector<std::vector<int>> shown;
    SetPageMenuTrackerForTests([&](plat::Menu* menu, int, int, std::uint32_t) {
        std::vector<int> ids;
        for (int i = 0; i < menu->getMenuItemCount(); ++i) ids.push_back(menu->getMenuItemId(i));
        shown.push_back(ids);
        return 0u;
    });
    const struct {
        const char* link;
        bool shows;
        std::vector<int> ids;
    } cases[] = {
        {"x&工具条&-106&m&0&0&0", true, {0, 40504}},  // a separator and 保存
        {"x&工具条&-111&m&0&0&0", true, {}},
        {"x&工具条&-112&m&0&0&0", true, {}},
        {"x&工具条&-112&m&0&0&1", false, {}},  // a section without keys
        {"x&工具条&-106&m&0&0&7", false, {}},  // no section
    };
    for (const auto& c : cases) {
        shown.clear();
        EXPECT_EQ(Click(*dlg, c.link), 1) << c.link;
        ASSERT_EQ(shown.size(), c.shows ? 1u : 0u) << c.link;
        if (c.shows) {
            EXPECT_EQ(shown[0], c.ids) << c.link;
        }
    }
}

TEST_F(HtmlInfoDlgTest, AWebPageKeepsOnlyItsWebLinks)
{
    CHtmlInfoDlg dlg(&main, nullptr, "http://127.0.0.1:9/page.htm", 1, 0, CHtmlInfoDlg::kPanelTemplate, 0);
    int commands = 0;
    main.addCommand(30001, [&] { ++commands; });
    EXPECT_EQ(Click(dlg, "x&工具条&30001"), 1);
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(Click(dlg, "x&OpenTechSys&tech&MACD&77"), 1);
    EXPECT_TRUE(boxes.empty());
    // A link kind passes only with a web target.
    EXPECT_EQ(Click(dlg, "x&a&url&file:||etc|passwd"), 1);
    EXPECT_TRUE(frame->drags.empty());
    EXPECT_EQ(Click(dlg, "x&a&url&https:||example.test|a"), 1);
    ASSERT_EQ(frame->drags.size(), 1u);
    EXPECT_EQ(frame->drags[0].text, "https://example.test/a");
    EXPECT_EQ(Click(dlg, "x&a&URL&https:||example.test"), 1);
    ASSERT_EQ(frame->drags.size(), 2u);
    EXPECT_EQ(frame->drags[1].text, "https://example.test");
}

TEST_F(HtmlInfoDlgTest, AccountPlaceholdersFillThePasswordOnlyForTheAccountHostOverHttps)
{
    Write("Setting/Brannock.ini", "[服务器IP]\nip=acct\n");
    SetLoginCredentials("张 三", "p&w");
    const std::string user = "%E5%BC%A0%20%E4%B8%89";
    EXPECT_EQ(ExpandAccountPlaceholders("https://acct/x?u=%username%&p=%password%"),
              "https://acct/x?u=" + user + "&p=p%26w");
    EXPECT_EQ(ExpandAccountPlaceholders("http://acct/x?u=%username%&p=%password%"), "http://acct/x?u=" + user + "&p=");
    EXPECT_EQ(ExpandAccountPlaceholders("https://other/x?p=%password%"), "https://other/x?p=");
    // The info links' list joins the account server.
    Write("Setting/FilterMenu.cfg", "[选项]\n资讯口令站点=Info.Example\n");
    EXPECT_EQ(ExpandAccountPlaceholders("https://info.example/?p=%password%"), "https://info.example/?p=p%26w");
}

TEST_F(HtmlInfoDlgTest, HexDecodingDropsAnOddLastDigit)
{
    EXPECT_EQ(HexDecodeText("414"), "A");
    EXPECT_EQ(HexDecodeText("4G42"), std::string("\x40") + "B");
    EXPECT_EQ(HexDecodeText(PopupHexOfGbk("工具条")), "工具条");
    EXPECT_TRUE(IsWebAddress("HTTP://a"));
    EXPECT_TRUE(IsWebAddress("www.a"));
    EXPECT_FALSE(IsWebAddress("https://a"));
}

} // namespace
