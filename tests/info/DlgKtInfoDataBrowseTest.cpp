// The info browser: where a listing goes (an info page, the pop-up), its layout and saved
// geometry, and its favourites, save-as and clear commands on real files.
#include "info/DlgKtInfoDataBrowse.h"

#include "app/ProgramStateFormulas.h"

#include "common/AppServices.h"
#include "common/DateNumbers.h"
#include "common/InfoPaths.h"
#include "frame/FrameTestSupport.h"
#include "frame/info/InfoModuleOperate.h"
#include "frame/session/DataRequest.h"
#include "host/AnswerBus.h"
#include "info/InfoBrowser.h"
#include "info/InfoOperateRequest.h"
#include "info/InfoStore.h"
#include "info/ViewInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Static.h"
#include "platform/frame/FrameTestUtil.h"

#include "news/NewsTestSupport.h"
#include "tests/info/InfoAnswerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace dlgktinfodatabrowsetest_local {

using frametest::FrameTest;

class TestApp : public AppServices {
public:
    plat::Window* GetMainWnd() const override { return nullptr; }
};

// A browser whose questions are answered by the test.
class AnsweredBrowser : public CDlgKtInfoDataBrowse {
public:
    AnsweredBrowser(plat::Window* parent, std::uint32_t templateId)
        : CDlgKtInfoDataBrowse(parent, nullptr, nullptr, templateId, true)
    {
    }
    int ChooseClearAction() override { return clearChoice; }
    std::string AskSavePath(const std::string& proposed) override
    {
        proposedName = proposed;
        return savePath;
    }
    bool AskYesNo(const std::string&, const std::string&) override { return yes; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    int clearChoice = 0;
    bool yes = true;
    std::string savePath;
    std::string proposedName;
    std::vector<std::string> messages;
};

// A child frame that keeps the operations it is told of.
class OperateFrame : public CKtChildFrame {
public:
    std::vector<InfoOperateRequest> requests;

protected:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgInfoModuleOperate) && l)
            requests.push_back(*reinterpret_cast<const InfoOperateRequest*>(l));
        return CKtChildFrame::windowProc(msg, w, l);
    }
};

InfoIndexRecord Record(const char* title, int date)
{
    InfoIndexRecord r;
    r.item.setTitle(title);
    r.item.setDate(date);
    r.code = {};
    CodeInfo(0x1101, "600000").toBytes(r.code.data());
    r.source = "%sF10资讯路径;测试资讯;上证F10资讯路径;infopath.ini";
    return r;
}

// Two of the commentary's own records: no instrument, the commentary's source.
std::vector<InfoIndexRecord> CommentaryRecords()
{
    std::vector<InfoIndexRecord> records {Record("解盘", 20240105), Record("收盘", 20240105)};
    for (InfoIndexRecord& r : records) {
        r.code = {};
        r.source = "%sF10资讯路径;实时解盘;实时解盘; ";
    }
    return records;
}

void SelectOnly(plat::ListView& list, std::initializer_list<int> rows)
{
    list.setItemState(-1, 0, plat::LVIS_SELECTED | plat::LVIS_FOCUSED);
    // The first row named is the current one (the selection mark).
    if (rows.size()) list.setItemState(*rows.begin(), plat::LVIS_FOCUSED, plat::LVIS_FOCUSED);
    for (int row : rows) list.setItemState(row, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
}

class InfoBrowserTest : public FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        SetDataRequestSenderForTests([](const std::uint8_t*, int n, std::uint32_t, int) { return n; });
    }
    void TearDown() override
    {
        SetDataRequestSenderForTests({});
        FrameTest::TearDown();
    }
    std::string FavouritesFile() const { return GetInfoDataSubDir("") + kFavouritesFileName; }
    // Every request the browser sends, in order.
    static void KeepRequests(std::vector<std::vector<std::uint8_t>>& asked)
    {
        SetDataRequestSenderForTests([&asked](const std::uint8_t* p, int n, std::uint32_t, int) {
            asked.emplace_back(p, p + n);
            return n;
        });
    }
    // A panel listing the two commentary items from the favourites, as the tree page opens it.
    void ShowCommentary(CDlgKtInfoDataBrowse& panel)
    {
        std::vector<InfoIndexRecord> records = CommentaryRecords();
        panel.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, nullptr, "", FavouritesFile(), "", "",
                            &records, 1);
        frametest::settle();
    }
    TestApp app;
};

TEST_F(InfoBrowserTest, PlacementOneNeedsAnInfoPageInTheChildFrame)
{
    CKtChildFrame* frame = Open("page", plat::Rect {0, 0, 600, 400});
    ASSERT_NE(frame, nullptr);
    InfoIndex item;
    std::vector<InfoIndex*> items {&item};
    EXPECT_EQ(OpenInfoBrowser(frame, kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, "", "", "", "", nullptr, 1,
                              kInfoPlaceInPage),
              nullptr);
    EXPECT_EQ(CDlgKtInfoDataBrowse::GetInstance(), nullptr);
}

TEST_F(InfoBrowserTest, APopupWithoutItsListKeepsNoGeometryAndASecondListingRestoresIt)
{
    InfoIndex a, b;
    a.setTitle("甲");
    b.setTitle("乙");
    std::vector<InfoIndex*> first {&a};
    auto* shown = dynamic_cast<CDlgKtInfoDataBrowse*>(OpenInfoBrowser(
        &main, kInfoF10KeyPattern, nullptr, nullptr, nullptr, &first, "一", "", "", "", nullptr, 1, kInfoPlaceNoList));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(CDlgKtInfoDataBrowse::GetInstance(), shown);
    EXPECT_FALSE(shown->IsListShown());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->GetList()->getItemCount(), 1);

    shown->show(plat::SW_MINIMIZE);
    std::vector<InfoIndex*> second {&b, &a};
    EXPECT_EQ(OpenInfoBrowser(&main, kInfoF10KeyPattern, nullptr, nullptr, nullptr, &second, "二", "", "", "", nullptr, 1,
                              kInfoPlaceNoList),
              shown);
    EXPECT_FALSE(shown->isIconic());
    EXPECT_EQ(shown->GetList()->getItemCount(), 2);
    EXPECT_EQ(shown->text(), "二");

    shown->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_EQ(CDlgKtInfoDataBrowse::GetInstance(), nullptr);
    EXPECT_FALSE(plat::profile::hasKey(kInfoMineSection, "sizeInfoMineCX", app.GetProfileFile()));
}

// The pop-up has no button of its own but its tool bar's: the state names each by its tip where
// it stands on the screen, greyed ones marked (a favourites listing of the list itself can't add
// to it; a listing of index records can't be cleared).
TEST_F(InfoBrowserTest, TheStateNamesThePopupsToolBarButtons)
{
    const std::vector<InfoIndexRecord> kept {Record("北向资金净流入", 20261220)};
    auto* shown = dynamic_cast<CDlgKtInfoDataBrowse*>(OpenInfoBrowser(
        &main, "", nullptr, nullptr, nullptr, nullptr, "实时解盘", "", "", "", &kept, 45, 0));
    ASSERT_NE(shown, nullptr);
    InfoIndex plain;
    plain.setTitle("甲");
    std::vector<InfoIndex*> items {&plain};
    const struct {
        const char* caption;
        bool favourites;
        std::vector<std::string> greyed;
    } cases[] = {{"实时解盘", true, {}}, {"资讯", false, {"清空数据"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        if (c.favourites)
            OpenInfoBrowser(&main, "", nullptr, nullptr, nullptr, nullptr, c.caption, "", "", "", &kept, 45, 0);
        else
            OpenInfoBrowser(&main, kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, c.caption, "", "", "",
                            nullptr, 1, 0);
        ASSERT_EQ(shown->text(), c.caption);
        std::string state;
        DescribeFormulaTools(state);
        for (const char* tip : {"加入收藏夹", "另存为", "清空数据", "查找"}) {
            const std::string head = std::string("button=") + c.caption + "|" + tip + "|";
            const std::size_t at = state.find(head);
            ASSERT_NE(at, std::string::npos) << tip << "\n" << state;
            const std::string line = state.substr(at + head.size(), state.find('\n', at) - at - head.size());
            const bool greyed = std::find(c.greyed.begin(), c.greyed.end(), tip) != c.greyed.end();
            EXPECT_EQ(line.find("|greyed") != std::string::npos, greyed) << tip << ": " << line;
            // The centre lies on the tool bar, inside the pop-up.
            int x = 0, y = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d", &x, &y), 2) << line;
            const plat::Rect r = shown->GetToolBar()->windowRect();
            EXPECT_TRUE(x >= r.left && x < r.right && y >= r.top && y < r.bottom) << tip << ": " << line;
        }
    }
    shown->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
}

TEST_F(InfoBrowserTest, APendingPositionSelectsThatRecordOnce)
{
    InfoIndex a, b, c;
    a.setDate(20240103);
    b.setDate(20240102);
    c.setDate(20240101);
    c.setTitle("第三");
    std::vector<InfoIndex*> items {&a, &b, &c};
    AnsweredBrowser browser(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    PendingInfoSelectIndex = 2;
    browser.ShowInfoItems(kInfoF10KeyPattern, &a, nullptr, nullptr, &items, "", "", "", "", nullptr, 1);
    EXPECT_EQ(PendingInfoSelectIndex, -1);
    plat::ListView& list = *browser.GetList();
    EXPECT_EQ(list.getItemState(2, plat::LVIS_SELECTED), plat::LVIS_SELECTED);
    EXPECT_EQ(list.getItemState(0, plat::LVIS_SELECTED), 0u);
    EXPECT_EQ(browser.GetTitleStatic()->text(), "  第三");
    browser.ShowInfoItems(kInfoF10KeyPattern, &a, nullptr, nullptr, &items, "", "", "", "", nullptr, 1);
    EXPECT_EQ(list.getItemState(0, plat::LVIS_SELECTED), plat::LVIS_SELECTED);
}

TEST_F(InfoBrowserTest, TheTitleStripSitsBelowTheSavedListHeight)
{
    AnsweredBrowser browser(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    ASSERT_TRUE(browser.exists());
    browser.RecalcLayout();
    const plat::Rect client = browser.clientRect();
    const plat::Rect title = browser.screenToClient(browser.GetTitleStatic()->windowRect());
    EXPECT_EQ(title.left, 0);
    EXPECT_EQ(title.top, 100);
    EXPECT_EQ(title.width(), client.width() - CDlgKtInfoDataBrowse::kToolStripWidth);
    const plat::Rect page = browser.screenToClient(browser.GetPage()->windowRect());
    EXPECT_EQ(page.top, title.bottom);
    EXPECT_EQ(page.width(), client.width());
    // The tool bar of 10125 beside the title strip.
    CToolBarXP* bar = browser.GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->buttonCount(), 4);
    EXPECT_GE(bar->commandToIndex(CDlgKtInfoDataBrowse::kCmdSearch), 0);
    const plat::Rect strip = browser.screenToClient(bar->windowRect());
    EXPECT_EQ(strip.left, title.right);
    EXPECT_EQ(strip.top, 100);
    // A listing of the recent favourites may be cleared but not added to.
    const std::vector<InfoIndexRecord> records {Record("甲", 20240105)};
    browser.ShowInfoItems("", nullptr, nullptr, nullptr, nullptr, "", FavouritesFile(), "", "", &records, 1);
    EXPECT_FALSE(bar->isButtonEnabled(CDlgKtInfoDataBrowse::kCmdAddFavourite));
    EXPECT_TRUE(bar->isButtonEnabled(CDlgKtInfoDataBrowse::kCmdClear));
    browser.destroy();
    // The pop-up with its list keeps its geometry.
    EXPECT_EQ(plat::profile::readInt(kInfoMineSection, "sizeTopCtrlCY", 0, app.GetProfileFile()), 100);
}

TEST_F(InfoBrowserTest, AFavouriteIsWrittenOnceAndAFailedWriteIsSaid)
{
    OperateFrame* frame = Open<OperateFrame>("page", plat::Rect {0, 0, 400, 300});
    ASSERT_NE(frame, nullptr);
    AnsweredBrowser browser(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    InfoIndex item;
    item.setTitle("年报");
    item.setDate(20240105);
    std::vector<InfoIndex*> items {&item};
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, "", "测试资讯", "上证F10资讯路径",
                          "infopath.ini", nullptr, 1);
    SelectOnly(*browser.GetList(), {0});
    EXPECT_EQ(browser.OnToolbarCommand(CDlgKtInfoDataBrowse::kCmdAddFavourite), 1);
    EXPECT_EQ(std::filesystem::file_size(FavouritesFile()), 520u);
    EXPECT_EQ(browser.OnToolbarCommand(CDlgKtInfoDataBrowse::kCmdAddFavourite), 1);
    EXPECT_EQ(std::filesystem::file_size(FavouritesFile()), 520u);
    const std::vector<InfoIndexRecord> records = ReadInfoIndexFile(FavouritesFile());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].item.title(), "年报");
    EXPECT_EQ(records[0].source, "%sF10资讯路径;测试资讯;上证F10资讯路径;infopath.ini");
    EXPECT_EQ(browser.messages, (std::vector<std::string> {"成功加入资讯收藏夹!", "成功加入资讯收藏夹!"}));
    // The child frame hears of the favourites file three times per add.
    ASSERT_EQ(frame->requests.size(), 6u);
    EXPECT_EQ(frame->requests[0].operation, kInfoOperateAddToInfoTree);
    EXPECT_EQ(frame->requests[2].operation, kInfoOperateAddToTreePage);
    EXPECT_EQ(frame->requests[0].item.group, "我的收藏");
    EXPECT_EQ(frame->requests[0].item.title, "最近收藏");
    EXPECT_EQ(frame->requests[0].item.kind, kInfoTreeItemFile);
    EXPECT_EQ(frame->requests[0].item.path, FavouritesFile());
    EXPECT_EQ(frame->requests[0].window, browser.id());

    // A favourites file that cannot be written.
    std::filesystem::remove(FavouritesFile());
    std::filesystem::create_directories(FavouritesFile());
    browser.messages.clear();
    EXPECT_FALSE(browser.AddItemToFavourites(0));
    EXPECT_EQ(browser.messages, (std::vector<std::string> {"加入资讯收藏夹失败!"}));
    EXPECT_EQ(frame->requests.size(), 6u);
}

TEST_F(InfoBrowserTest, ClearingRewritesTheRemainingRecordsOrRemovesTheFile)
{
    const std::string file = FavouritesFile();
    std::vector<InfoIndexRecord> records {Record("一", 20240101), Record("二", 20240102), Record("三", 20240103)};
    for (const InfoIndexRecord& r : records) {
        const CodeInfo code = CodeInfo::fromBytes(r.code.data());
        ASSERT_TRUE(AppendInfoIndexEntry(&r.item, &code, "%sF10资讯路径", "测试资讯", "上证F10资讯路径", "infopath.ini", file));
    }
    ASSERT_EQ(std::filesystem::file_size(file), 1560u);
    AnsweredBrowser browser(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    browser.ShowInfoItems("", nullptr, nullptr, nullptr, nullptr, "我的收藏", file, "", "", &records, 1);
    plat::ListView& list = *browser.GetList();
    ASSERT_EQ(list.getItemCount(), 3);
    SelectOnly(list, {0, 2});
    browser.clearChoice = 1;
    EXPECT_EQ(browser.OnToolbarCommand(CDlgKtInfoDataBrowse::kCmdClear), 1);
    EXPECT_EQ(list.getItemCount(), 1);
    const std::vector<InfoIndexRecord> left = ReadInfoIndexFile(file);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].item.title(), "二");
    EXPECT_EQ(CodeInfo::fromBytes(left[0].code.data()), CodeInfo(0x1101, "600000"));

    SelectOnly(list, {0});
    browser.clearChoice = 2;
    browser.yes = false;
    browser.OnToolbarCommand(CDlgKtInfoDataBrowse::kCmdClear);
    EXPECT_TRUE(std::filesystem::exists(file));
    browser.yes = true;
    browser.OnToolbarCommand(CDlgKtInfoDataBrowse::kCmdClear);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(list.getItemCount(), 0);
}

TEST_F(InfoBrowserTest, ThePanelLivesInsideItsPageThePopupIsAWindowOfItsOwn)
{
    AnsweredBrowser panel(&main, CDlgKtInfoDataBrowse::kPanelTemplate);
    ASSERT_TRUE(panel.exists());
    EXPECT_EQ(panel.parent(), &main);
    EXPECT_NE(panel.style() & plat::WS_CHILD, 0u);
    EXPECT_EQ(panel.windowRect(), main.clientToScreen(main.clientRect()));
    AnsweredBrowser popup(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    ASSERT_TRUE(popup.exists());
    EXPECT_EQ(popup.parent(), nullptr);
}

TEST_F(InfoBrowserTest, SaveAsWritesThePageTextAndThePanelMayNotSave)
{
    InfoIndex item;
    item.setTitle("年报:全文");
    std::vector<InfoIndex*> items {&item};
    AnsweredBrowser popup(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    popup.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, "", "", "", "", nullptr, 1);
    popup.GetPage()->LoadTextFromUrl("");
    popup.GetPage()->ShowText("正文", 0, nullptr);
    SelectOnly(*popup.GetList(), {0});
    popup.savePath = (dir / "saved").string();
    EXPECT_EQ(popup.OnToolbarCommand(CDlgKtInfoDataBrowse::kCmdSaveAs), 1);
    EXPECT_EQ(popup.proposedName, "年报");
    std::string bytes;
    ASSERT_TRUE(plat::readFile((dir / "saved.txt").string(), bytes));
    EXPECT_EQ(bytes, "正文");

    AnsweredBrowser panel(&main, CDlgKtInfoDataBrowse::kPanelTemplate);
    panel.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, "", "", "", "", nullptr, 1);
    SelectOnly(*panel.GetList(), {0});
    panel.savePath = (dir / "panel").string();
    EXPECT_EQ(panel.OnToolbarCommand(CDlgKtInfoDataBrowse::kCmdSaveAs), 1);
    EXPECT_EQ(panel.messages, (std::vector<std::string> {"无权保存。"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "panel.txt"));
}

} // namespace dlgktinfodatabrowsetest_local

namespace dlgktinfodatabrowsetest_local {

TEST_F(InfoBrowserTest, TheChildFrameAnswersWithItsInfoPageAndNeedsTheBarForTreeItems)
{
    CKtChildFrame* frame = Open("info", plat::Rect {0, 0, 400, 300});
    ASSERT_NE(frame, nullptr);
    const plat::MsgId message = plat::registerMessage(kMsgInfoModuleOperate);
    InfoOperateRequest request;
    request.operation = kInfoOperateFindInfoPage;
    EXPECT_EQ(frame->send(message, 0, reinterpret_cast<plat::LParam>(&request)), 0);
    CViewInfo page;
    ASSERT_TRUE(page.createChild(*frame, plat::Rect {0, 0, 200, 100}, 7, plat::WS_CHILD | plat::WS_VISIBLE));
    EXPECT_EQ(frame->send(message, 0, reinterpret_cast<plat::LParam>(&request)), reinterpret_cast<plat::LParam>(&page));
    // No info-tree bar in this main frame: nothing to add to.
    request.operation = kInfoOperateAddToInfoTree;
    request.item = {"我的收藏", "最近收藏", kInfoTreeItemFile, "/x/最近收藏.fav", 1, 0};
    EXPECT_EQ(frame->send(message, 0, reinterpret_cast<plat::LParam>(&request)), 0);
    EXPECT_EQ(frame->send(message, 0, 0), 0);
}

} // namespace dlgktinfodatabrowsetest_local

namespace dlgktinfodatabrowsetest_local {

InfoIndex Notice(const char* title, int date, const char* author, const char* source)
{
    InfoIndex n;
    n.setKind(kInfoKindServerNotice);
    n.setColumnId(7);
    n.setTitle(title);
    n.setDate(date);
    n.setSecondKey(93000);
    n.setAuthor(author);
    n.setSourceName(source);
    return n;
}

std::string PageText(const CDlgKtInfoDataBrowse& browser)
{
    std::string text;
    int html = 0;
    browser.GetPage()->GetText(&text, &html);
    return text;
}

TEST_F(InfoBrowserTest, ANewsEndListingShowsEachItemsOwnTextAndAFavouritesListingIsNormalAgain)
{
    AnsweredBrowser browser(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    const std::string text = "20240105093000;第一;内容一<!--NewsEnd-->\r\n"
                             "20240104100000;第二;内容二<!--NewsEnd-->\r\n"
                             "20240103110000;第三;内容三<!--NewsEnd-->\r\n";
    browser.ShowInfoItems({}, nullptr, nullptr, nullptr, nullptr, "", "", text, "", nullptr, 254);
    plat::ListView& list = *browser.GetList();
    ASSERT_EQ(list.getItemCount(), 3);
    EXPECT_EQ(browser.GetListMode(), -2);
    EXPECT_EQ(list.getItemText(1, 0), "2024年01月04日 10:00:00   第二");
    EXPECT_EQ(CDlgKtInfoDataBrowse::GetContentTexts().size(), 3u);
    EXPECT_TRUE(browser.ShowItem(1));
    EXPECT_EQ(browser.GetTitleStatic()->text(), "第二");
    EXPECT_EQ(PageText(browser), "内容二");

    // A fetched listing comes back the same way.
    ASSERT_TRUE(plat::postMessage(browser.id(), kMsgInfoListingFetched, 1,
                                  std::make_unique<std::string>("20240106093000;取回;正文<!--NewsEnd-->\r\n")));
    ASSERT_TRUE(frametest::waitUntil([&] { return list.getItemCount() == 1; }));
    EXPECT_EQ(PageText(browser), "正文");

    const std::vector<InfoIndexRecord> favourites {Record("收藏", 20240101)};
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, nullptr, "", FavouritesFile(), "", "",
                          &favourites, 1);
    EXPECT_EQ(browser.GetListMode(), 1);
    ASSERT_EQ(list.getItemCount(), 1);
    EXPECT_EQ(browser.GetItemImage(0), 1);
    EXPECT_TRUE(CDlgKtInfoDataBrowse::GetContentTexts().empty());
}

// The info-tree page's panel asks for an item's text and shows the answer, also while the
// pop-up exists (which alone used to hear the answers, so the panel's page stayed empty).
TEST_F(InfoBrowserTest, ThePanelShowsTheTextAnsweredForItsChosenItem)
{
    std::vector<std::uint8_t> asked;
    SetDataRequestSenderForTests([&asked](const std::uint8_t* p, int n, std::uint32_t, int) {
        asked.assign(p, p + n);
        return n;
    });
    AnsweredBrowser popup(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    AnsweredBrowser panel(&main, CDlgKtInfoDataBrowse::kPanelTemplate);
    std::vector<InfoIndexRecord> records = CommentaryRecords();
    panel.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, nullptr, "", FavouritesFile(), "", "",
                        &records, 1);
    ASSERT_EQ(panel.GetList()->getItemCount(), 2);
    for (const auto& [row, text] : {std::pair {1, "收盘的正文"}, std::pair {0, "解盘的正文"}}) {
        asked.clear();
        SelectOnly(*panel.GetList(), {row});
        panel.ShowItem(row);
        ASSERT_EQ(infotest::TypeOf(asked), 0x0503) << row;
        const std::vector<std::uint8_t> answer = infotest::AnswerTo(asked, text);
        host::Answers().Publish(host::ReadAnswer(infotest::EventOf(answer), 0, false));
        EXPECT_EQ(PageText(panel), text) << row;
        EXPECT_EQ(PageText(popup), "") << row;
    }
}

// Sorting keeps the chosen item chosen and brings its text back: a favourite record stays one, so
// its text is asked for through its own source again (it lost its kind and was asked for nothing).
TEST_F(InfoBrowserTest, SortingAFavouritesListingShowsTheChosenItemsTextAgain)
{
    std::vector<std::vector<std::uint8_t>> asked;
    KeepRequests(asked);
    AnsweredBrowser panel(&main, CDlgKtInfoDataBrowse::kPanelTemplate);
    ShowCommentary(panel);
    ASSERT_EQ(asked.size(), 1u);
    host::Answers().Publish(host::ReadAnswer(infotest::EventOf(infotest::AnswerTo(asked.back(), "解盘的正文")), 0, false));
    ASSERT_EQ(PageText(panel), "解盘的正文");
    plat::ListView& list = *panel.GetList();
    for (const int column : {0, 0}) {  // ascending, then descending
        const std::size_t before = asked.size();
        panel.OnColumnClick(column);
        frametest::settle();
        const int chosen = list.getSelectionMark();
        ASSERT_GE(chosen, 0);
        EXPECT_EQ(panel.GetItemRecord(chosen)->item.title(), "解盘");
        for (int row = 0; row < list.getItemCount(); ++row) EXPECT_EQ(panel.GetItemImage(row), 1) << row;
        ASSERT_GT(asked.size(), before);
        ASSERT_EQ(infotest::TypeOf(asked.back()), 0x0503);
        host::Answers().Publish(host::ReadAnswer(infotest::EventOf(infotest::AnswerTo(asked.back(), "解盘的正文")), 0, false));
        EXPECT_EQ(PageText(panel), "解盘的正文");
    }
}

// A click or an arrow key that makes another item the chosen one shows it (a double-click was
// the only way); the listing's own choice is shown once, not again when its selection is made.
TEST_F(InfoBrowserTest, AnItemChosenByClickOrArrowKeyIsShownOnce)
{
    std::vector<std::vector<std::uint8_t>> asked;
    KeepRequests(asked);
    AnsweredBrowser panel(&main, CDlgKtInfoDataBrowse::kPanelTemplate);
    ShowCommentary(panel);
    ASSERT_EQ(asked.size(), 1u);
    SelectOnly(*panel.GetList(), {1});
    ASSERT_TRUE(frametest::waitUntil([&] { return asked.size() == 2; }));
    const std::vector<std::uint8_t> answer = infotest::AnswerTo(asked.back(), "收盘的正文");
    host::Answers().Publish(host::ReadAnswer(infotest::EventOf(answer), 0, false));
    EXPECT_EQ(PageText(panel), "收盘的正文");
    EXPECT_EQ(panel.GetTitleStatic()->text(), "  收盘");
    // Choosing the same item again asks nothing more.
    SelectOnly(*panel.GetList(), {1});
    frametest::settle();
    EXPECT_EQ(asked.size(), 2u);
}

// More than the 128 positions a record byte could hold: each item keeps its own text.
TEST_F(InfoBrowserTest, ALongNewsEndListingShowsTheRightTextPastOneHundredAndTwentyEight)
{
    AnsweredBrowser browser(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "20240105093000;标题" + std::to_string(i) + ";正文" + std::to_string(i) + "<!--NewsEnd-->\r\n";
    browser.ShowInfoItems({}, nullptr, nullptr, nullptr, nullptr, "", "", text, "", nullptr, 254);
    ASSERT_EQ(browser.GetList()->getItemCount(), 200);
    EXPECT_TRUE(browser.ShowItem(170));
    EXPECT_EQ(PageText(browser), "正文170");
}

TEST_F(InfoBrowserTest, ANoticeListingHasAuthorAndSourceColumnsAndAPlainOneTheTitleOnly)
{
    AnsweredBrowser browser(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    plat::ListView& list = *browser.GetList();
    InfoIndex plain;
    plain.setTitle("普通");
    std::vector<InfoIndex*> plainItems {&plain};
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &plainItems, "", "", "", "", nullptr, 1);
    EXPECT_EQ(list.columnCount(), 1);

    InfoIndex a = Notice("公告甲", 20240102, "张三", "交易所");
    InfoIndex b = Notice("公告乙", 20240101, "李四", "公司");
    std::vector<InfoIndex*> notices {&a, &b};
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &notices, "", "", "", "", nullptr, 1);
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.style() & plat::LVS_NOCOLUMNHEADER, 0u);
    EXPECT_EQ(list.getItemText(0, 1), "张三");
    EXPECT_EQ(list.getItemText(0, 2), "交易所");
    EXPECT_EQ(list.getItemText(1, 1), "李四");

    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &plainItems, "", "", "", "", nullptr, 1);
    EXPECT_EQ(list.columnCount(), 1);
    EXPECT_NE(list.style() & plat::LVS_NOCOLUMNHEADER, 0u);
}

TEST_F(InfoBrowserTest, ColumnClicksSortAscendingFirstThenToggle)
{
    AnsweredBrowser browser(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    InfoIndex a = Notice("甲", 20240103, "b", "x");
    InfoIndex b = Notice("乙", 20240102, "c", "y");
    InfoIndex c = Notice("丙", 20240101, "a", "z");
    std::vector<InfoIndex*> notices {&a, &b, &c};
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &notices, "", "", "", "", nullptr, 1);
    plat::ListView& list = *browser.GetList();
    auto authors = [&] {
        std::string out;
        for (int i = 0; i < list.getItemCount(); ++i) out += list.getItemText(i, 1);
        return out;
    };
    EXPECT_EQ(authors(), "bca");  // newest first
    browser.OnColumnClick(1);
    EXPECT_EQ(authors(), "abc");
    browser.OnColumnClick(1);
    EXPECT_EQ(authors(), "cba");
    browser.OnColumnClick(9);  // past the last column: the last one
    EXPECT_EQ(list.getItemText(0, 2), "x");
}

TEST_F(InfoBrowserTest, TheSameInfoTreeColumnWithAnUnchangedNewestTitleKeepsTheList)
{
    AnsweredBrowser browser(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    plat::ListView& list = *browser.GetList();
    InfoIndex a, b;
    a.setTitle("新");
    a.setDate(20240102);
    b.setTitle("旧");
    b.setDate(20240101);
    std::vector<InfoIndex*> items {&b, &a};
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, "", "栏目", "键", "InfoTree.ini", nullptr, 1);
    ASSERT_EQ(list.getItemCount(), 2);
    const std::uintptr_t before = list.getItemData(0);
    std::vector<InfoIndex*> again {&b, &a};
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &again, "", "栏目", "键", "infotree.INI", nullptr, 1);
    EXPECT_EQ(list.getItemData(0), before);

    InfoIndex c;
    c.setTitle("更新");
    c.setDate(20240103);
    std::vector<InfoIndex*> changed {&b, &a, &c};
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &changed, "", "栏目", "键", "InfoTree.ini", nullptr, 1);
    EXPECT_EQ(list.getItemCount(), 3);
}

TEST_F(InfoBrowserTest, ChoosingAnUnseenNoticeMarksItSeen)
{
    const plat::test::TestClockScope clock;  // the date stands still for the code and the test
    const int today = TimeToDateNumber(plat::nowUtc());
    InfoIndex fresh = Notice("今日", today, "甲", "乙");
    InfoIndex old = Notice("昨日", plat::addDays(today, -1), "甲", "乙");
    std::vector<InfoIndex*> notices {&fresh, &old};
    AnsweredBrowser browser(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &notices, "", "", "", "", nullptr, 1);
    // The first is shown at once and so seen; the older one is new.
    EXPECT_EQ(browser.GetItemImage(0), 3);
    EXPECT_EQ(browser.GetItemImage(1), 4);
    browser.ShowItem(1);
    EXPECT_EQ(browser.GetItemImage(1), 5);
    std::map<std::string, int> seen;
    EXPECT_EQ(LoadSeenList(seen, 7, {}), 2);
    EXPECT_EQ(seen.count(FormatInfoItemTitle(old)), 1u);

    // Listed again, both show as seen.
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &notices, "", "", "", "", nullptr, 1);
    EXPECT_EQ(browser.GetItemImage(1), 5);
}

} // namespace dlgktinfodatabrowsetest_local

namespace dlgktinfodatabrowsetest_local {

// Opens the page's browser: left out of the sanitizer run with the other engine tests.
TEST_F(InfoBrowserTest, AGatedListingShowsTheUpgradePageForEveryChoice)
{
    AnsweredBrowser browser(&main, CDlgKtInfoDataBrowse::kPopupTemplate);
    InfoIndex a, b;
    a.setTitle("甲");
    b.setTitle("乙");
    std::vector<InfoIndex*> items {&a, &b};
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, "", "", "", "", nullptr, 1);
    browser.SetListMode(0);
    EXPECT_TRUE(browser.ShowItem(1));
    std::string page = browser.GetPage()->GetBrowserAddress();
    EXPECT_EQ(browser.GetPage()->GetHtmlMode(), 1);
    std::string bytes;
    ASSERT_TRUE(plat::readFile(page, bytes));
    EXPECT_NE(bytes.find("对不起，目前您没有权限查看该信息。\r\n可以通过提升会员等级获得相应权限。\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("<a href=\"&KTINFOQUICKUPDATE&,-1\"><font color=\"red\">马上升级</font></a>"), std::string::npos);
    // The missing text file gets its template.
    ASSERT_TRUE(plat::readFile((dir / "Setting" / "Send_UpdateGrade.ini").string(), bytes));
    EXPECT_NE(bytes.find("QRMHTML_Replace_Info_Href"), std::string::npos);

    // The file's own lines (GBK), joined.
    frametest::WriteFile(dir / "Setting" / "Send_UpdateGrade.ini", plat::toGbk("<P>一</P>\r\n<P>二</P>\r\n"));
    browser.ShowItem(0);
    page = browser.GetPage()->GetBrowserAddress();
    ASSERT_TRUE(plat::readFile(page, bytes));
    EXPECT_NE(bytes.find("<DIV>  </DIV><P>一</P><P>二</P>"), std::string::npos);
}

} // namespace dlgktinfodatabrowsetest_local
