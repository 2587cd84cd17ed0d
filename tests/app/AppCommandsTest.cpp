#include "app/HaldenApp.h"

#include "AppTestSupport.h"
#include "view/CodeLink.h"
#include "chart/right/DrawBox.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Ipc.h"
#include "platform/ui/Window.h"
#include "view/core/KtView.h"
#include "app/SallowApi.h"
#include "app/mainframe/MainFrame.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewCutPage.h"
#include "view/containers/ViewNewSplit.h"
#include "view/views/ViewReport.h"
#include "app/resources/AppResources.h"
#include "common/settings/FormulaLinks.h"
#include "formula/data/DragDataInfo.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/InstrumentTestSupport.h"
#include "common/instruments/StockLookup.h"
#include "frame/KtChildFrame.h"
#include "frame/ChildFrameSplit.h"
#include "frame/ChildFrames.h"
#include "host/FrameAppHost.h"
#include "info/ViewInfo.h"
#include "info/web/KtHtmlView.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FileDialog.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/Document.h"
#include "platform/frame/View.h"
#include "platform/ui/App.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHook.h"
#include "view/pagefile/KtDocManager.h"
#include "frame/ChildFrameProbe.h"
#include "fixtures/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using apptest::ProgramDirTest;

namespace {

// The application with its main frame and templates, as start-up leaves them.
class AppCommandsTest : public ProgramDirTest {
protected:
    void SetUp() override
    {
        // Windows published here are found only by this test, not by an earlier one of the program.
        ASSERT_TRUE(runtime.isValid());
        ProgramDirTest::SetUp();
        CHaldenApp::RegisterClasses();
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        app.SetMainWnd(&frame);
        ASSERT_EQ(app.CreateDocTemplates(), 20);
        app.GetDocManager()->setMainFrame(&frame);
    }
    void TearDown() override
    {
        if (app.GetDocManager()) app.GetDocManager()->closeAllDocuments();
        frame.destroy();
        ProgramDirTest::TearDown();
    }
    testsupport::ScopedRuntimeFolder runtime;
    AppCommandRecord text(const std::string& address)
    {
        AppCommandRecord record;
        record.text = address;
        return record;
    }
    AppCommandRecord key(plat::MsgId msg, plat::WParam w)
    {
        AppCommandRecord record;
        record.message.message = msg;
        record.message.wParam = w;
        return record;
    }
    CKtHtmlView* webView()
    {
        CKtChildFrame* page = OpenChildFrame(kWebPageViewType);
        return page ? dynamic_cast<CKtHtmlView*>(page->activeView()) : nullptr;
    }

    CMainFrame frame;
    CHaldenApp app{{}};
};

} // namespace

// A screen smaller than the frame's default size holds the frame whole when it is restored.
TEST_F(AppCommandsTest, TheFrameFitsTheScreensWorkArea)
{
    const plat::Rect area = plat::workArea();
    ASSERT_GT(area.width(), 0);
    const plat::Rect placed = CMainFrame::FrameRectOnScreen();
    EXPECT_GE(placed.left, area.left);
    EXPECT_GE(placed.top, area.top);
    EXPECT_LE(placed.right, area.right);
    EXPECT_LE(placed.bottom, area.bottom);
    EXPECT_EQ(placed.width(), std::min(1024, area.width()));
    EXPECT_EQ(placed.height(), std::min(768, area.height()));
    const plat::Rect frameRect = frame.windowRect();
    EXPECT_LE(frameRect.width(), area.width());
    EXPECT_LE(frameRect.height(), area.height());
}

TEST_F(AppCommandsTest, AddressCommandsReachTheWebView)
{
    const std::uint32_t ostMain = plat::registerMessage(kMainWindowMessage);
    // The code command is the text after the first "?": kind 80 with the flags 5.
    auto r = text("www.a.cn?80;5?x");
    EXPECT_EQ(app.DoAppCommand(ostMain, &r), 1);
    CKtHtmlView* view = webView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_codeInfo.first, 80);
    EXPECT_EQ(view->m_codeInfo.second, 5u);

    auto noDot = text("abc");
    EXPECT_EQ(app.DoAppCommand(ostMain, &noDot), 1);
    auto noQuestion = text("a.cn?");
    view->m_codeInfo.first = 0;
    EXPECT_EQ(app.DoAppCommand(ostMain, &noQuestion), 1);
    auto none = text("a.cn");
    EXPECT_EQ(app.DoAppCommand(ostMain, &none), 0);
    EXPECT_EQ(view->m_codeInfo.first, 0);
    // One web-page frame, activated again each time (the code command opens its own page too).
    EXPECT_EQ(webView(), view);
    int webFrames = 0;
    for (plat::Window* w : frame.windowList())
        if (auto* child = dynamic_cast<CKtChildFrame*>(w); child && dynamic_cast<CKtHtmlView*>(child->activeView()))
            ++webFrames;
    EXPECT_EQ(webFrames, 1);
}

TEST_F(AppCommandsTest, OnlyTypedCharactersGoToTheWebPageFrame)
{
    const struct {
        plat::MsgId msg;
        plat::WParam w;
        int result;
    } cases[] = {
        {plat::WM_CHAR, 'a', 1}, {plat::WM_CHAR, 13, 0},   {plat::WM_CHAR, 27, 0},
        {plat::WM_CHAR, 37, 0},  {plat::WM_CHAR, 40, 0},   {plat::WM_CHAR, 41, 1},
        {plat::WM_KEYUP, 'a', 0}, {0x0201 /* WM_LBUTTONDOWN */, 0, 0},
    };
    for (const auto& c : cases) {
        auto r = key(c.msg, c.w);
        EXPECT_EQ(app.DoAppCommand(0x1234, &r), c.result) << c.msg << " " << c.w;
    }
    // Without a record the command goes to the web-page frame's handler.
    EXPECT_EQ(app.DoAppCommand(40501, nullptr), 0);
    CKtChildFrame* page = OpenChildFrame(kWebPageViewType);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*page), std::vector<std::uint32_t>{40501});
}

// The host finds an open frame of a view type without opening one; a type no frame shows has none.
TEST_F(AppCommandsTest, TheHostFindsTheOpenFrameOfAViewTypeAndOpensNone)
{
    EXPECT_EQ(FindViewFrame(kWebPageViewType), nullptr);
    CKtChildFrame* page = OpenChildFrame(kWebPageViewType);
    ASSERT_NE(page, nullptr);
    const std::size_t open = GetChildFrameList().size();
    EXPECT_EQ(FindViewFrame(kWebPageViewType), page);
    EXPECT_EQ(FindViewFrame(28497), nullptr);
    EXPECT_EQ(GetChildFrameList().size(), open);
}

TEST_F(AppCommandsTest, F12ReleaseIsSwallowedAndIdleUpdatesRun)
{
    plat::Msg f12;
    f12.message = plat::WM_KEYUP;
    f12.wParam = plat::VK_F12;
    EXPECT_TRUE(app.PreTranslateMessage(f12));
    f12.message = plat::WM_KEYDOWN;
    EXPECT_FALSE(app.PreTranslateMessage(f12));
    plat::Msg other;
    other.message = plat::WM_KEYUP;
    other.wParam = plat::VK_F12 - 1;
    EXPECT_FALSE(app.PreTranslateMessage(other));

    int runs = 0;
    const plat::IdleUpdateToken token = plat::addIdleCommandUpdate([&] { ++runs; });
    plat::App::instance()->setIdleHandler([this](long count) { return app.OnIdle(count); });
    for (int i = 0; i < 5 && runs == 0; ++i) plat::App::processEvents(20);
    plat::App::instance()->setIdleHandler(nullptr);
    plat::removeIdleCommandUpdate(token);
    EXPECT_GT(runs, 0);
}

TEST_F(AppCommandsTest, FileOpenCommandOpensTheChosenPageFile)
{
    // The split page's own view class is registered at start-up and opens the empty file.
    ASSERT_TRUE(plat::ClassRegistry::contains<plat::View>("CKtSplitViewBase"));
    const std::string page = Path("SelfDir/自选.qte");
    apptest::WriteFile(page, "");

    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
    EXPECT_TRUE(app.handleCommand(kCmdFileOpen, 0, 0));
    EXPECT_TRUE(app.GetDocManager()->documents().empty());

    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        auto* dialog = dynamic_cast<plat::FileDialog*>(plat::CommonDialog::running());
        if (!dialog) return plat::IDCANCEL;
        dialog->setAnswer(page);
        return plat::IDOK;
    });
    EXPECT_TRUE(app.handleCommand(kCmdFileOpen, 0, 0));
    plat::clearModalAnswers();
    const auto docs = app.GetDocManager()->documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs.front()->pathName(), page);
}

TEST_F(AppCommandsTest, NewQuoteFrameOpensAQuotePageAndWithoutATemplateNothing)
{
    // The quote table opens in one frame with its document.
    EXPECT_TRUE(plat::ClassRegistry::contains<plat::View>("CViewQuote"));
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDOK; });
    EXPECT_TRUE(app.handleCommand(kCmdNewQuoteFrame, 0, 0));
    plat::clearModalAnswers();
    EXPECT_EQ(frame.windowList().size(), 1u);
    EXPECT_EQ(app.GetDocManager()->documents().size(), 1u);
    // No empty quote page: the quote table's page. A second time it is the same frame.
    auto* child = dynamic_cast<CKtChildFrame*>(frame.windowList().front());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetViewTypeId(), 26201);
    EXPECT_NE(dynamic_cast<CViewReport*>(child->GetActivePage()), nullptr);
    EXPECT_TRUE(app.handleCommand(kCmdNewQuoteFrame, 0, 0));
    EXPECT_EQ(frame.windowList().size(), 1u);

    CHaldenApp bare({});
    EXPECT_EQ(bare.m_pDefaultTemplate, nullptr);
    EXPECT_TRUE(bare.handleCommand(kCmdNewQuoteFrame, 0, 0));
}

namespace {

class SelectingPage : public CViewCutPage {
public:
    int OnCodeSelected(int key, const StockUserInfo* record, int flag, int extra) override
    {
        keys.push_back(key);
        flags.push_back(flag);
        return 7;
    }
    std::vector<int> keys, flags;
};

} // namespace

TEST_F(AppCommandsTest, CodeLinkHandsTheSelectionToThePage)
{
    SelectingPage page;
    const StockUserInfo* record = reinterpret_cast<const StockUserInfo*>(&page);  // never read
    EXPECT_EQ(CodeLink::SelectCode(nullptr, 13, record), 0);
    EXPECT_EQ(CodeLink::SelectCode(&page, 13, nullptr), 0);
    EXPECT_EQ(CodeLink::SelectCode(&page, 34, record), 7);
    EXPECT_EQ(page.keys, std::vector<int>{34});
    EXPECT_EQ(page.flags, std::vector<int>{1});
    EXPECT_EQ(GetCodeLink().m_hPeerWindow, 0u);
}

namespace {
// A published window that keeps the copy-data records it is given.
class RecordingPeer : public plat::Window {
public:
    std::vector<std::pair<std::intptr_t, std::string>> records;

protected:
    bool onCopyData(std::uint64_t, const plat::CopyData& cd) override
    {
        records.emplace_back(cd.kind, std::string(static_cast<const char*>(cd.data), cd.size));
        return true;
    }
};
} // namespace

TEST_F(AppCommandsTest, TheCodeLinkPeerTakesTheDataWindowValuesInGbk)
{
    RecordingPeer peer;
    plat::CreateParams p;
    p.className = "OrvexDataPeer";
    p.text = "data peer";
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 10, 10};
    ASSERT_TRUE(peer.create(p));
    ASSERT_TRUE(plat::Ipc::publish(peer.id()));
    plat::RemoteWindow rw;
    ASSERT_TRUE(plat::Ipc::findWindow("OrvexDataPeer", "data peer", &rw));
    GetCodeLink().SetPeerWindow(rw.handle());

    CDrawBox box(plat::Rect{0, 0, 200, 20});
    box.Configure(nullptr, 0x10000004);
    plat::Window host;
    plat::CreateParams hp;
    hp.style = plat::WS_POPUP;
    hp.rect = {0, 0, 200, 20};
    ASSERT_TRUE(host.create(hp));
    struct HostView : CKtView {
        plat::Window* w = nullptr;
        plat::Window* GetViewWnd() override { return w; }
    } view;
    view.w = &host;
    box.UpdateValues({"09:35", "+12.34"}, &view, nullptr);
    for (int i = 0; i < 20 && peer.records.empty(); ++i) plat::App::processEvents(10);
    GetCodeLink().SetPeerWindow(0);
    ASSERT_EQ(peer.records.size(), 1u);
    EXPECT_EQ(peer.records[0].first, 1000);
    const std::string expected{'\x7C', '\xCA', '\xB1', '\x3D', '\x30', '\x39', '\x3A', '\x33', '\x35', '\x7C',
                               '\xBF', '\xAA', '\x3D', '\x2B', '\x31', '\x32', '\x2E', '\x33', '\x34'};
    EXPECT_EQ(peer.records[0].second, expected);
    plat::Ipc::unpublish(peer.id());
}

TEST_F(AppCommandsTest, ActiveFrameIsThePageFrameOnceOneIsOpen)
{
    bool maximised = true;
    EXPECT_EQ(frame.MDIGetActive(&maximised), nullptr);
    EXPECT_FALSE(maximised);
    EXPECT_EQ(frame.GetActiveFrame(), &frame);
    CKtChildFrame* page = OpenChildFrame(kWebPageViewType);
    ASSERT_NE(page, nullptr);
    plat::App::processEvents(20);
    EXPECT_EQ(frame.MDIGetActive(&maximised), page);
    EXPECT_EQ(frame.GetActiveFrame(), page);
    EXPECT_EQ(GetHiddenToolBar(), frame.GetHiddenToolBar());
}

TEST_F(AppCommandsTest, MissingResourceLibraryIsSkipped)
{
    CSallowApi sallow;
    EXPECT_FALSE(sallow.IsLoaded());
    EXPECT_FALSE(sallow.Load(Path("")));
    EXPECT_EQ(sallow.m_pfnOstGetFile, nullptr);
}

// 论坛资讯浏览 and the super-stock page opened from another page: the red placeholder steps aside
// and the page shows one empty analysis unit with its prompt, filling the frame; asked again,
// the same frame keeps its one unit.
TEST_F(AppCommandsTest, TheSplitPagesOpenOnAnEmptyUnitWithItsPrompt)
{
    frame.show(plat::SW_SHOW);
    for (const std::uint16_t viewType : {std::uint16_t(28497), std::uint16_t(28495)}) {
        SCOPED_TRACE(viewType);
        CKtChildFrame* report = OpenChildFrame(26201);
        ASSERT_NE(report, nullptr);
        report->send(plat::WM_COMMAND, viewType, 0);
        auto* split = dynamic_cast<CChildFrameSplit*>(GetCurrentChildFrame());
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(split->GetViewTypeId(), int(viewType));
        auto* placeholder = dynamic_cast<CViewNewSplit*>(split->GetFirstView());
        ASSERT_NE(placeholder, nullptr);
        EXPECT_FALSE(placeholder->isVisible());
        auto* unit = dynamic_cast<CKtSplitViewBase*>(split->GetActivePage());
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->isVisible());
        EXPECT_EQ(unit->GetShownPrompt(), "请用鼠标右键选择分析单元！");
        EXPECT_EQ(unit->clientRect().width(), split->clientRect().width());
        EXPECT_EQ(unit->clientRect().height(), split->clientRect().height());

        report->OnInfoMenuCommand(viewType);
        EXPECT_EQ(GetCurrentChildFrame(), split);
        EXPECT_EQ(split->GetActivePage(), unit);
    }
}

// Opened another way than its menu item (the new-page list, a page file), a split page is no
// red placeholder either: it gets its unit and prompt once it is made.
TEST_F(AppCommandsTest, ASplitPageOpenedWithoutItsMenuItemGetsItsUnit)
{
    frame.show(plat::SW_SHOW);
    auto* split = dynamic_cast<CChildFrameSplit*>(OpenChildFrame(28497));
    ASSERT_NE(split, nullptr);
    auto* placeholder = dynamic_cast<CViewNewSplit*>(split->GetFirstView());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->isVisible());
    auto* unit = dynamic_cast<CKtSplitViewBase*>(split->GetActivePage());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetShownPrompt(), "请用鼠标右键选择分析单元！");
}

// 网上F10's online profile chosen on a chart page shows in the information page, which comes to
// the front (it opened the chart again, so nothing seemed to happen).
TEST_F(AppCommandsTest, TheOnlineProfileFromAChartPageShowsInTheInformationPage)
{
    frame.show(plat::SW_SHOW);
    CKtChildFrame* chart = OpenChildFrame(std::uint16_t(-1));
    ASSERT_NE(chart, nullptr);
    chart->InfoLinks().OpenInfoItem("http://127.0.0.1:9/ZS/%s.txt;url", "网上个股资料", "公司概况");
    CKtChildFrame* current = GetCurrentChildFrame();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetViewTypeId(), 28491);
    auto* info = dynamic_cast<CViewInfo*>(current->GetActivePage());
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(info->m_ayOpenedUrls.empty());
    EXPECT_EQ(info->m_ayOpenedUrls.back().rfind("http://127.0.0.1:9/ZS/", 0), 0u) << info->m_ayOpenedUrls.back();
}

// The profiles are filed by code alone: from a chart of the Shanghai index 000001 a profile
// would be the Shenzhen share 000001's, by 网上F10's item as by the information tree's address
// (made with the code, the record naming the instrument). The information page says it has none.
TEST_F(AppCommandsTest, TheOnlineProfileOfAnIndexWithAShareCodeIsNotTheShares)
{
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240105, 1, {{"上证指数", 0x110E, 1, 0}},
                  {{"上证指数", 0x110E, "000001", 3000, 0}})),
        nullptr);
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20240105, 1, {{"深证A股", 0x1201, 1, 0}},
                  {{"平安银行", 0x1201, "000001", 1000, 0}})),
        nullptr);
    frame.show(plat::SW_SHOW);
    const CodeInfo index(0x110E, "000001");
    StockUserInfo* stock = FindStockByCodeInfo(&index, false);
    ASSERT_NE(stock, nullptr);
    const auto fromMenu = [](CKtChildFrame* chart) {
        chart->InfoLinks().OpenInfoItem("http://127.0.0.1:9/ZS/%s.txt;url", "网上个股资料", "公司概况");
    };
    const auto fromTree = [&](CKtChildFrame* chart) {
        formula::DragDataInfo record;
        record.request = -1;
        record.SetText("http://127.0.0.1:9/ZS/000001.txt");
        index.toBytes(record.code);
        chart->send(plat::registerMessage(kMsgCompileDragData), 0x100B, plat::LParam(&record));
    };
    const struct {
        const char* road;
        std::function<void(CKtChildFrame*)> open;
    } roads[] = {{"网上F10", fromMenu}, {"资讯树", fromTree}};
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        CKtChildFrame* chart = OpenChildFrame(std::uint16_t(-1));
        ASSERT_NE(chart, nullptr);
        ASSERT_NE(chart->GetActivePage(), nullptr);
        chart->GetActivePage()->ShowStock(stock, 1, 0, 0);
        const StockUserInfo* shown = chart->GetActivePage()->GetCurrentStock();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->key, index);
        r.open(chart);
        CKtChildFrame* current = GetCurrentChildFrame();
        ASSERT_NE(current, nullptr);
        auto* info = dynamic_cast<CViewInfo*>(current->GetActivePage());
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->m_ayOpenedUrls.empty()) << info->m_ayOpenedUrls.back();
        EXPECT_EQ(info->GetShownText(), kNoInfoText);
        EXPECT_EQ(info->GetPageCodeInfo(), index);
        app.GetDocManager()->closeAllDocuments();
    }
    ClearAllBourses();
}
