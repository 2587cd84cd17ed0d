// The info page: its requests (F10 index or address template, user sources), the texts it shows
// as HTML files, addresses or plain text, its answers, list mode, archive value and export; and
// each page's own browser in the real engine.
#include "info/ViewInfo.h"

#include "chart/objects/KtRequest.h"
#include "common/InfoPaths.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "formula/data/DragDataInfo.h"
#include "frame/FrameTestSupport.h"
#include "frame/session/DataRequest.h"
#include "host/CommandIds.h"
#include "info/ClientHandler.h"
#include "info/InfoTextCtrl.h"
#include "info/resources/InfoMenuResources.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/Menu.h"
#include "platform/controls/Resources.h"
#include "platform/frame/Print.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "view/OstCoolTab.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ListView.h"
#include "platform/ui/App.h"
#include "platform/web/Browser.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tests/platform/system/LoopbackHttpServer.h"

#include "InfoAnswerTestSupport.h"
#include "news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <span>
#include <filesystem>
#include <fstream>

namespace viewinfotest_local {

using frametest::FrameTest;

constexpr const char* kProvider = "测试资讯";

struct Sent {
    std::vector<std::uint8_t> bytes;
    std::uint32_t flags = 0;
};

// A page whose message boxes are recorded.
class RecordingInfoPage : public CViewInfo {
public:
    ~RecordingInfoPage() override { destroy(); }
    void ShowMessage(const std::string& text, const std::string& caption, std::uint32_t type) override
    {
        boxes.push_back(text);
    }
    // The page's way back, as Esc takes it.
    bool RefreshData(int how) override
    {
        backs.push_back(how);
        return CViewInfo::RefreshData(how);
    }
    std::vector<std::string> boxes;
    std::vector<int> backs;
};

using newstest::EngineWorks;

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return pred();
        plat::App::processEvents(5);
    }
    return true;
}

std::string TextAt(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n)
{
    if (b.size() < at + n) return {};
    std::string s(reinterpret_cast<const char*>(b.data() + at), n);
    s.resize(strnlen(s.c_str(), n));
    return plat::fromGbk(s);
}

std::uint16_t TypeOf(const std::vector<std::uint8_t>& b)
{
    std::uint16_t t = 0;
    if (b.size() >= 2) std::memcpy(&t, b.data(), 2);
    return t;
}

// An answer to the page: type, serial, the page as owner, the data and its length word.
std::vector<std::uint8_t> Answer(std::uint16_t type, std::uint8_t serial, plat::WindowId owner, const std::string& data,
                                 std::int32_t lengthWord = -1)
{
    std::vector<std::uint8_t> b(420 + data.size());
    std::memcpy(b.data(), &type, 2);
    b[2] = serial;
    const std::int32_t o = std::int32_t(owner);
    std::memcpy(b.data() + 4, &o, 4);
    const std::int32_t n = lengthWord < 0 ? std::int32_t(data.size()) : lengthWord;
    std::memcpy(b.data() + 416, &n, 4);
    std::memcpy(b.data() + 420, data.data(), data.size());
    return b;
}

using infotest::EventOf;

class ViewInfoTest : public FrameTest {
protected:
    // The engine before the application: no sandbox, no GPU.
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        ClearAllBourses();
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240105, 1, {{"A股", 0x1101, 1, 0}},
                                                        {{"浦发银行", 0x1101, "600000", 100, 0}})),
                  nullptr);
        frame = Open("info", plat::Rect {0, 0, 800, 600});
        ASSERT_NE(frame, nullptr);
        SetInfoProvider(kProvider, false);
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t flags, int) {
            sent.push_back({std::vector<std::uint8_t>(p, p + n), flags});
            return n;
        });
        page = std::make_unique<RecordingInfoPage>();
        ASSERT_TRUE(page->createChild(*frame, plat::Rect {0, 0, 600, 400}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
    }
    void TearDown() override
    {
        page.reset();
        SetDataRequestSenderForTests({});
        ResetInfoProviderForTests();
        ClearAllBourses();
        FrameTest::TearDown();
    }
    void WriteSetting(const std::string& name, const std::string& text)
    {
        std::ofstream(dir / "Setting" / name) << text;
    }
    void ShowF10()
    {
        page->SetPageCode(0, kInfoPageF10, CodeInfo(0x1101, "600000"));
        page->SendPageRequest();
    }
    // The page asks for the F10 index of 600000; the serial of its request.
    std::uint8_t AskForTheIndex()
    {
        WriteSetting("infopath.ini", std::string("[") + kProvider + "]\n上证F10资讯路径=f10/%s.lst;f10;lst\n");
        sent.clear();
        ShowF10();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? std::uint8_t(0) : sent.back().bytes[2];
    }
    // An index answer of two items titled "年报" with the page's source entry.
    std::vector<std::uint8_t> IndexAnswer(std::uint8_t serial) const
    {
        std::string items(2 * 256, '\0');
        InfoIndex a;
        a.setDate(20240105);
        a.setTitle("年报");
        std::memcpy(items.data(), a.bytes.data(), 256);
        std::memcpy(items.data() + 256, a.bytes.data(), 256);
        std::vector<std::uint8_t> bytes = Answer(kInfoIndexRequestType, serial, page->id(), items);
        const std::string gbk = plat::toGbk("%sF10资讯路径;测试资讯;上证F10资讯路径;infopath.ini");
        std::memcpy(bytes.data() + 32, gbk.data(), gbk.size());
        return bytes;
    }
    CKtChildFrame* frame = nullptr;
    std::unique_ptr<RecordingInfoPage> page;
    std::vector<Sent> sent;
};

TEST_F(ViewInfoTest, AnAddressTemplateOpensTheLowerCasedAddressAndSendsNothing)
{
    struct Case {
        const char* value;
        const char* opened;
    };
    const Case cases[] = {
        {"HTTP://127.0.0.1:9/F10/%s.HTM", "http://127.0.0.1:9/f10/600000.htm"},
        // Only the first "%s" is the code; the rest is text, never a format.
        {"http://a/%s%n%s", "http://a/600000%n%s"},
    };
    for (const Case& c : cases) {
        WriteSetting("infopath.ini", std::string("[") + kProvider + "]\n上证F10资讯路径=" + c.value + "\n");
        ShowF10();
        EXPECT_TRUE(sent.empty()) << c.value;
        ASSERT_FALSE(page->m_ayOpenedUrls.empty()) << c.value;
        EXPECT_EQ(page->m_ayOpenedUrls.back(), c.opened);
        EXPECT_EQ(page->GetBrowserAddress(), c.opened);
        EXPECT_EQ(page->GetHtmlMode(), 1);
        EXPECT_EQ(page->GetTitle(), "浦发银行");
    }
}

TEST_F(ViewInfoTest, AValueWithoutAPlaceholderAsksForTheIndex)
{
    WriteSetting("infopath.ini", std::string("[") + kProvider + "]\n上证F10资讯路径=f10/%s.lst;f10;lst\n");
    ShowF10();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes.size(), 420u);
    EXPECT_EQ(TypeOf(sent[0].bytes), kInfoIndexRequestType);
    EXPECT_EQ(sent[0].flags, 1u);
    EXPECT_EQ(sent[0].bytes[2], NextRequestSerial(0));
    std::int32_t owner = 0;
    std::memcpy(&owner, sent[0].bytes.data() + 4, 4);
    EXPECT_EQ(plat::WindowId(owner), page->id());
    EXPECT_TRUE(page->m_ayOpenedUrls.empty());
    EXPECT_EQ(page->GetHtmlMode(), 0);
}

TEST_F(ViewInfoTest, AnUnknownInstrumentOrNoChildFrameSendsNothing)
{
    page->SetPageCode(0, kInfoPageF10, CodeInfo(0x1101, "999999"));
    page->SendPageRequest();
    EXPECT_TRUE(sent.empty());
    int length = -1;
    SetMainFrameWindow(nullptr);
    page->SetPageCode(0, kInfoPageF10, CodeInfo(0x1101, "600000"));
    EXPECT_EQ(page->BuildRequest(1, &length), nullptr);
    EXPECT_EQ(length, 0);
    SetMainFrameWindow(&main);
}

TEST_F(ViewInfoTest, UserSourcesOpenTheirAddressOrAskForTheirText)
{
    WriteSetting("userdefinfo.ini", "[我的资讯]\n网页=1,http://x\n文本=0,abc\n空=\n整条=abc\n本地=1,file:///etc/passwd\n");
    struct Case {
        int kind;
        const char* opened;  // empty: no address
        const char* key;     // empty: nothing sent
        const char* title;
    };
    const Case cases[] = {
        {kInfoPageUserDefBase + 0, "http://x", "", "网页"},
        {kInfoPageUserDefBase + 1, "", "abc", "文本"},
        {kInfoPageUserDefBase + 2, "", "abc", "整条"},  // the empty key is not counted
        {kInfoPageUserDefBase + 3, "", "", "本地"},     // only web addresses open
        {kInfoCustomPlaceholder, "", "", ""},
    };
    for (const Case& c : cases) {
        auto fresh = std::make_unique<RecordingInfoPage>();
        ASSERT_TRUE(fresh->createChild(*frame, plat::Rect {0, 0, 300, 200}, 2, plat::WS_CHILD | plat::WS_VISIBLE));
        sent.clear();
        fresh->SetPageCode(0, c.kind, CodeInfo(0x1101, "600000"));
        fresh->SendPageRequest();
        EXPECT_EQ(fresh->GetBrowserAddress(), c.opened) << c.kind;
        EXPECT_EQ(fresh->GetTitle(), c.title) << c.kind;
        if (*c.key == 0) {
            EXPECT_TRUE(sent.empty()) << c.kind;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.kind;
        EXPECT_EQ(TypeOf(sent[0].bytes), kInfoSourceTextRequestType) << c.kind;
        EXPECT_EQ(TextAt(sent[0].bytes, 228, 192), c.key) << c.kind;
    }
}

TEST_F(ViewInfoTest, ShowTextDecidesBetweenHtmlAddressesAndPlainText)
{
    page->LoadTextFromUrl("");  // makes the viewer
    ASSERT_NE(page->GetTextCtrl(), nullptr);
    page->SetPageCode(0, kInfoPageF10, CodeInfo(0x1101, "600000"));
    const std::string file = GetUserDataPath(15) + "96.htm";
    struct Case {
        const char* text;
        int asked;
        int mode;
        const char* opened;  // "file": the page's HTML file; "": none
    };
    const Case cases[] = {
        {"<p>x", 0, 1, "file"},
        {"<Pre>y</Pre>", -1, 1, "file"},
        {"<html>z</html>", -1, 0, ""},
        {"<html>z</html>", 1, 1, "file"},
        {"www.a.cn", -1, 1, "http://www.a.cn"},
        {"http://a\r\nsecond line", -1, 0, ""},
        {"plain", 0, 0, ""},
    };
    for (const Case& c : cases) {
        page->m_ayOpenedUrls.clear();
        std::filesystem::remove(file);
        page->SetPageCode(0, kInfoPageF10, CodeInfo(0x1101, "600000"));
        page->ShowText(c.text, c.asked, nullptr);
        EXPECT_EQ(page->GetHtmlMode(), c.mode) << c.text;
        if (std::string(c.opened) == "file") {
            ASSERT_EQ(page->m_ayOpenedUrls.size(), 1u) << c.text;
            EXPECT_EQ(page->m_ayOpenedUrls[0], file);
            std::string bytes;
            ASSERT_TRUE(plat::readFile(file, bytes)) << c.text;
            EXPECT_NE(bytes.find(c.text), std::string::npos) << c.text;
        } else if (*c.opened) {
            ASSERT_EQ(page->m_ayOpenedUrls.size(), 1u) << c.text;
            EXPECT_EQ(page->GetBrowserAddress(), c.opened);
        } else {
            EXPECT_TRUE(page->m_ayOpenedUrls.empty()) << c.text;
            EXPECT_EQ(page->GetTextCtrl()->text(), ReplaceAllText(c.text, "\r\n", "\n")) << c.text;
        }
    }
}

TEST_F(ViewInfoTest, TheHtmlFileIsNamedForThePageKindAndCarriesTheHeader)
{
    const std::string title = "标题";
    page->ShowText("<p>无记录", 1, &title);
    const std::string content = GetUserDataPath(15) + "content.htm";
    std::string bytes;
    ASSERT_TRUE(plat::readFile(content, bytes));
    const std::size_t lineEnd = bytes.find("\r\n");
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_NE(bytes.substr(0, lineEnd).find("charset=utf-8"), std::string::npos);
    // No font "资讯浏览" here: the header starts with the closing head tag.
    EXPECT_EQ(bytes.compare(lineEnd + 2, 7, "</HEAD>"), 0);
    EXPECT_NE(bytes.find("<title>标题</title>"), std::string::npos);
    EXPECT_NE(bytes.find("<BODY text=RGB("), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - std::strlen("<p>无记录")), "<p>无记录");

    std::string text;
    int html = -1;
    page->GetText(&text, &html);
    EXPECT_EQ(html, 1);
    EXPECT_EQ(text, bytes);
    page->ShowText("www.a.cn", -1, nullptr);
    page->GetText(&text, &html);
    EXPECT_EQ(text, "");  // a web address has no text of its own
}

TEST_F(ViewInfoTest, PlainTextWithoutAViewerOnlySetsTheMode)
{
    page->ShowText("<p>x", -1, nullptr);
    ASSERT_EQ(page->GetHtmlMode(), 1);
    page->ShowText("plain", -1, nullptr);
    EXPECT_EQ(page->GetHtmlMode(), 0);
    EXPECT_EQ(page->GetTextCtrl(), nullptr);
    std::string text = "x";
    int html = -1;
    page->GetText(&text, &html);
    EXPECT_EQ(text, "");
    EXPECT_EQ(html, 0);
}

TEST_F(ViewInfoTest, TheViewerTakesOnlyAnswersToItsPage)
{
    const std::uint8_t serial = AskForTheIndex();
    page->LoadTextFromUrl("");
    CInfoTextCtrl* viewer = page->GetTextCtrl();
    ASSERT_NE(viewer, nullptr);
    struct Case {
        std::uint16_t type;
        std::uint8_t serial;
        plat::WindowId owner;
        std::int32_t lengthWord;
        bool taken;
        const char* shown;
    };
    const Case cases[] = {
        {kInfoTextRequestType, serial, page->id(), -1, true, "正文"},
        {kInfoSourceTextRequestType, serial, page->id(), -1, true, "来源正文"},
        {kInfoTextRequestType, std::uint8_t(serial + 1), page->id(), -1, false, ""},
        {kInfoTextRequestType, serial, page->id() + 1000, -1, false, ""},
        // A length word past the bytes received reads nothing.
        {kInfoTextRequestType, serial, page->id(), 5000, true, ""},
    };
    for (const Case& c : cases) {
        viewer->SetInfoText("before");
        const std::string data = c.type == kInfoSourceTextRequestType ? "来源正文" : "正文";
        const std::vector<std::uint8_t> bytes = Answer(c.type, c.serial, c.owner, plat::toGbk(data), c.lengthWord);
        const CommEventRecord event = EventOf(bytes);
        EXPECT_EQ(page->OnAcceptData(&event), c.taken ? 1 : 0) << c.type << " " << int(c.serial);
        EXPECT_EQ(viewer->text(), c.taken ? c.shown : "before") << c.type << " " << int(c.serial);
    }
    viewer->SetInfoText("gone");
    page->ClearItems(0);
    EXPECT_EQ(viewer->text(), "");
}

TEST_F(ViewInfoTest, AnIndexAnswerFillsTheItemList)
{
    const std::uint8_t serial = AskForTheIndex();
    page->LoadTextFromUrl("");
    const std::vector<std::uint8_t> bytes = IndexAnswer(serial);
    const CommEventRecord event = EventOf(bytes);
    EXPECT_EQ(page->OnAcceptData(&event), 1);
    ASSERT_EQ(page->GetItems().size(), 2u);
    EXPECT_EQ(page->GetItems()[0].title(), "年报");
}

// Other pages draw serials between the page's request and its answer (the index strip, a chart
// asking again): the answer to the page's own request still fills it; one of a serial the page
// never asked, the newest included, does not, nor one to its former request.
TEST_F(ViewInfoTest, TheAnswerToThePagesOwnRequestIsTakenAfterOtherRequestsDrewSerials)
{
    const std::uint8_t asked = AskForTheIndex();
    page->LoadTextFromUrl("");
    NextRequestSerial(1);
    NextRequestSerial(1);
    const std::vector<std::uint8_t> newest = IndexAnswer(NextRequestSerial(0));
    const CommEventRecord other = EventOf(newest);
    EXPECT_EQ(page->OnAcceptData(&other), 0) << "an answer to another page's request";
    EXPECT_TRUE(page->GetItems().empty());
    const std::vector<std::uint8_t> own = IndexAnswer(asked);
    const CommEventRecord event = EventOf(own);
    EXPECT_EQ(page->OnAcceptData(&event), 1);
    ASSERT_EQ(page->GetItems().size(), 2u);

    // The text of an item: the index answer is now stale, the text's answer is the page's.
    InfoIndexRecord record;
    record.item = page->GetItems()[0];
    sent.clear();
    ASSERT_TRUE(page->RequestItemText(record, false, CodeInfo(0x1101, "600000"), kInfoF10KeyPattern, kProvider,
                                      "上证F10资讯路径", "infopath.ini"));
    ASSERT_EQ(sent.size(), 1u);
    const std::uint8_t text = sent[0].bytes[2];
    NextRequestSerial(1);
    CInfoTextCtrl* viewer = page->GetTextCtrl();
    ASSERT_NE(viewer, nullptr);
    viewer->SetInfoText("before");
    const std::vector<std::uint8_t> former = Answer(kInfoTextRequestType, asked, page->id(), plat::toGbk("旧"));
    const CommEventRecord formerEvent = EventOf(former);
    EXPECT_EQ(page->OnAcceptData(&formerEvent), 0) << "an answer to the page's former request";
    EXPECT_EQ(viewer->text(), "before");
    const std::vector<std::uint8_t> answer = Answer(kInfoTextRequestType, text, page->id(), plat::toGbk("正文"));
    const CommEventRecord textEvent = EventOf(answer);
    EXPECT_EQ(page->OnAcceptData(&textEvent), 1);
    EXPECT_EQ(viewer->text(), "正文");
}

TEST_F(ViewInfoTest, AFlatListShowsTheNewestFirstAndADoubleClickAsksForTheText)
{
    InfoIndex older, newer, undated;
    older.setDate(20240101);
    older.setSecondKey(93000);
    older.setTitle("旧");
    newer.setDate(20240105);
    newer.setSecondKey(150000);
    newer.setTitle("新");
    undated.setTitle("无日期");
    std::vector<InfoIndex*> items {&older, &undated, &newer};
    page->ShowInfoItems(kInfoF10KeyPattern, &older, nullptr, nullptr, &items, nullptr, "列表", kProvider,
                        "上证F10资讯路径", "infopath.ini");
    plat::ListView* list = page->GetListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(page->IsListMode());
    EXPECT_EQ(page->GetTitle(), "列表");
    ASSERT_EQ(list->getItemCount(), 3);
    EXPECT_EQ(list->getItemText(0, 0), "2024年01月05日15:00:00   新");
    EXPECT_EQ(list->getItemText(1, 0), "2024年01月01日09:30:00   旧");
    EXPECT_EQ(list->getItemText(2, 0), "无日期");
    EXPECT_EQ(items[0], &newer);  // the array is in the list's order
    EXPECT_EQ(list->getItemState(1, plat::LVIS_SELECTED), plat::LVIS_SELECTED);

    WriteSetting("infopath.ini", std::string("[") + kProvider + "]\n上证F10资讯路径=f10/%s.lst;f10;lst\n");
    const void* record = reinterpret_cast<const void*>(list->getItemData(1));
    EXPECT_EQ(page->send(kMsgInfoListNotify, plat::WM_LBUTTONDBLCLK, reinterpret_cast<plat::LParam>(record)), 0);
    EXPECT_EQ(page->GetTextCtrl()->text(), "数据传输中,请稍候...");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(TypeOf(sent[0].bytes), kInfoTextRequestType);
    EXPECT_EQ(TextAt(sent[0].bytes, 164, 64), "旧");
    EXPECT_EQ(page->send(kMsgInfoListNotify, plat::WM_LBUTTONDOWN, reinterpret_cast<plat::LParam>(record)), plat::LParam(-1));
    EXPECT_EQ(page->send(kMsgInfoListNotify, plat::WM_LBUTTONDBLCLK, 0), plat::LParam(-1));
    EXPECT_EQ(sent.size(), 1u);
    page->SetDisplayMode(1);
    EXPECT_FALSE(page->IsListMode());
}

// Esc goes back from the page whether it shows its text viewer or a browser (it has no viewer
// then); the page's other keys still need the viewer.
TEST_F(ViewInfoTest, EscapeGoesBackAlsoFromAPageWithoutItsTextViewer)
{
    for (const bool viewer : {false, true}) {
        if (viewer) page->LoadTextFromUrl("");
        ASSERT_EQ(page->GetTextCtrl() != nullptr, viewer);
        page->backs.clear();
        page->send(plat::WM_KEYDOWN, plat::VK_F1, 1);
        EXPECT_TRUE(page->backs.empty()) << viewer;
        page->send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 1);
        EXPECT_EQ(page->backs, std::vector<int>{1}) << viewer;
    }
}

TEST_F(ViewInfoTest, EnterAndEscapeMoveTheFocusBetweenTheListAndTheViewer)
{
    InfoIndex item;
    item.setTitle("一条");
    std::vector<InfoIndex*> items {&item};
    page->ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, nullptr, "", "", "", "");
    ASSERT_NE(page->GetListWindow(), nullptr);
    EXPECT_EQ(page->GetFocusWindow(), page->GetListWindow());
    page->send(plat::WM_KEYDOWN, plat::VK_RETURN, 1);
    EXPECT_EQ(page->GetFocusWindow(), page->GetTextCtrl());
    page->send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 1);
    EXPECT_EQ(page->GetFocusWindow(), page->GetListWindow());
    page->send(plat::WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(page->GetFocusWindow(), page->GetTextCtrl());
}

// In list mode Enter moves the focus to the other window and Esc only back to the list; every other
// key goes to the viewer and leaves the focus where it is.
TEST_F(ViewInfoTest, OnlyEnterAndEscapeMoveTheListFocus)
{
    InfoIndex item;
    item.setTitle("一条");
    std::vector<InfoIndex*> items {&item};
    page->ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, nullptr, "", "", "", "");
    plat::Window* list = page->GetListWindow();
    plat::Window* viewer = page->GetTextCtrl();
    ASSERT_NE(list, nullptr);
    struct Case {
        std::uint32_t key;
        bool movesFromList;
        bool movesFromViewer;
    };
    const Case cases[] = {
        {plat::VK_RETURN, true, true}, {plat::VK_ESCAPE, false, true}, {plat::VK_F1, false, false},
        {plat::VK_F5, false, false},   {plat::VK_F9, false, false},    {plat::VK_F10, false, false},
        {plat::VK_PRIOR, false, false}, {plat::VK_NEXT, false, false}, {plat::VK_HOME, false, false},
        {plat::VK_END, false, false},  {plat::VK_DOWN, false, false},  {plat::VK_SPACE, false, false},
        {'A', false, false},
    };
    for (const Case& c : cases) {
        for (bool fromList : {true, false}) {
            plat::Window* from = fromList ? list : viewer;
            if (page->GetFocusWindow() != from) page->send(plat::WM_LBUTTONDBLCLK, 0, 0);
            ASSERT_EQ(page->GetFocusWindow(), from) << c.key;
            page->send(plat::WM_KEYDOWN, c.key, 1);
            ASSERT_TRUE(page->IsListMode()) << c.key;
            const bool moved = page->GetFocusWindow() != from;
            EXPECT_EQ(moved, fromList ? c.movesFromList : c.movesFromViewer) << c.key << (fromList ? " on the list" : " on the viewer");
        }
    }
}

TEST_F(ViewInfoTest, TheArchiveValueHoldsTheHtmlModeAndTheMode)
{
    page->ShowText("<p>x", -1, nullptr);
    EXPECT_EQ(page->GetArchiveValue(), 1u);
    page->SetDisplayMode(2);
    EXPECT_EQ(page->GetArchiveValue(), 0x201u);
    plat::Archive out;
    page->SerializePageData(out);
    const std::vector<std::uint8_t> bytes = out.data();
    RecordingInfoPage other;
    ASSERT_TRUE(other.createChild(*frame, plat::Rect {0, 0, 100, 100}, 3, plat::WS_CHILD));
    plat::Archive in {std::span<const std::uint8_t>(bytes)};
    other.SerializePageData(in);
    EXPECT_EQ(other.GetArchiveValue(), 0x201u);
    const std::vector<std::uint8_t> shortBytes {1, 2};
    plat::Archive truncated {std::span<const std::uint8_t>(shortBytes)};
    other.SerializePageData(truncated);
    EXPECT_EQ(other.GetArchiveValue(), 0x201u);
}

TEST_F(ViewInfoTest, AnExportThatCannotBeWrittenSaysSo)
{
    // A folder that is a file: no one can write below it.
    const std::filesystem::path locked = dir / "locked";
    std::ofstream(locked) << "x";
    EXPECT_EQ(page->ExportToFile((locked / "page.bmp").string(), 2, 0), -1);
    ASSERT_EQ(page->boxes.size(), 1u);
    EXPECT_EQ(page->boxes[0], "导出文件失败!");
    EXPECT_EQ(page->ExportToFile((dir / "page.bmp").string(), 2, 0), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "page.bmp"));
    // Other kinds are the page framework's capture, which says nothing when it fails.
    EXPECT_EQ(page->ExportToFile((locked / "other.bmp").string(), 1, 0), -1);
    EXPECT_EQ(page->ExportToFile((dir / "other.bmp").string(), 1, 0), 0);
    EXPECT_EQ(page->boxes.size(), 1u);
}

TEST_F(ViewInfoTest, ThePageIsAFrameworkPage)
{
    EXPECT_NE(plat::ClassRegistry::create<plat::View>("CViewInfo"), nullptr);
    EXPECT_EQ(page->GetTitleText(), "信息浏览");
    page->SetPageCode(0, kInfoPageBrowser, CodeInfo(0x1101, "600000"));
    EXPECT_EQ(page->GetTitleText(), "浏览器");
    page->AddViewStyle(kViewStyleBasicInfo, false);
    EXPECT_EQ(page->GetTitleText(), "基本面分析");

    // The framework hands the page an instrument: F10 and its request.
    WriteSetting("infopath.ini", std::string("[") + kProvider + "]\n上证F10资讯路径=f10/%s.lst;f10;lst\n");
    page->SetPageCode(0, 0, CodeInfo());
    const CodeInfo code(0x1101, "600000");
    EXPECT_EQ(page->ShowStock(FindStockByCodeInfo(&code, false), 1, 0, 0), 1);
    EXPECT_EQ(page->GetPageKind(), kInfoPageF10);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(TypeOf(sent[0].bytes), kInfoIndexRequestType);
    // Its request as the framework asks for it stays with the page.
    int length = 0;
    const std::uint8_t* request = page->BuildRequest(nullptr, NextRequestSerial(1), &length, 0, 0, nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(length, 420);
    EXPECT_EQ(std::vector<std::uint8_t>(request, request + 2), std::vector<std::uint8_t>(sent[0].bytes.begin(), sent[0].bytes.begin() + 2));
}

// A page of the frame that counts what it is offered.
class CountingPage : public CViewCutPage {
public:
    ~CountingPage() override { destroy(); }
    int OnAcceptData(int, const CommEventRecord* record) override
    {
        if (record) ++offered;
        return -2;
    }
    int offered = 0;
};

TEST_F(ViewInfoTest, AnAnswerToTheInfoPageReachesTheFramesOtherPagesToo)
{
    CountingPage other;
    ASSERT_TRUE(other.createChild(*frame, plat::Rect {0, 0, 100, 100}, 9, plat::WS_CHILD | plat::WS_VISIBLE));
    const std::uint8_t serial = AskForTheIndex();
    page->LoadTextFromUrl("");
    const std::vector<std::uint8_t> bytes = Answer(kInfoTextRequestType, serial, page->id(), "正文");
    const CommEventRecord event = EventOf(bytes);
    // The frame publishes the answer; each of its pages hears it once.
    frame->Session().DeliverDataEvent(event);
    EXPECT_EQ(page->GetTextCtrl()->text(), "正文");
    EXPECT_EQ(other.offered, 1);
}

TEST_F(ViewInfoTest, TheTabsComeFromTheirMenuAndANewRecordOnlyClearsTheSelection)
{
    page->SetCurrentCode(0, kInfoPageF10, CodeInfo(0x1101, "600000"));
    COstCoolTab* strip = page->GetTabCtrl();
    ASSERT_NE(strip, nullptr);
    // 网上F10 only while the info tree lists online information.
    ASSERT_GE(strip->GetItemCount(), 4);
    EXPECT_EQ(strip->GetItemPtr(0)->text, "分时图");
    EXPECT_EQ(strip->GetItemPtr(2)->text, "浏览器");
    strip->SetCurSel(1);
    const int count = strip->GetItemCount();
    page->SetCurrentCode(0, kInfoPageF10, CodeInfo(0x1101, "600000"));
    EXPECT_EQ(strip->GetItemCount(), count);
    EXPECT_EQ(strip->GetCurSel(), -1);
}

TEST_F(ViewInfoTest, TheContextMenuDependsOnWhatThePageShows)
{
    int tracked = 0;
    plat::setMenuTrackHook([&](const plat::Menu&) {
        ++tracked;
        return 0u;
    });
    page->SetPageCode(0, kInfoPageBrowser, CodeInfo());
    page->BuildContextMenu(0, 10, 10);
    EXPECT_EQ(page->GetLastContextMenu(), 0);
    page->SetPageCode(0, kInfoPageF10, CodeInfo());
    InfoIndex item;
    item.setTitle("甲");
    std::vector<InfoIndex*> items {&item};
    page->ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, nullptr, "列表", kProvider, "k", "infopath.ini");
    ASSERT_EQ(page->GetFocusWindow(), page->GetListWindow());
    page->BuildContextMenu(0, 10, 10);
    EXPECT_EQ(page->GetLastContextMenu(), int(IDR_MENU_INFO_LIST));
    std::optional<plat::Menu> menu = plat::resources::menu(IDR_MENU_INFO_LIST);
    ASSERT_TRUE(menu);
    ASSERT_NE(menu->getSubMenu(0), nullptr);
    EXPECT_EQ(menu->getSubMenu(0)->getMenuItemId(0), 57636);
    EXPECT_EQ(tracked, 1);
    plat::setMenuTrackHook({});
}

TEST_F(ViewInfoTest, ThePreviewShowsTheViewersTextInPages)
{
    page->LoadTextFromUrl("");
    std::string text;
    for (int i = 0; i < 400; ++i) text += "第" + std::to_string(i) + "行\r";
    page->ShowText(text, 0, nullptr);
    plat::PrintInfo info;
    info.drawRect = plat::Rect {0, 0, 400, 300};
    plat::Bitmap bitmap(400, 300);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    CInfoTextCtrl* viewer = page->GetTextCtrl();
    viewer->OnBeginPrinting(dc, info);
    EXPECT_GT(info.maxPage, 1);
    EXPECT_EQ(info.maxPage, viewer->GetPrintPageCount());
    viewer->OnEndPrinting();

    page->send(plat::WM_COMMAND, 57609, 0);
    EXPECT_TRUE(page->IsPreviewing());
    EXPECT_EQ(viewer->GetTextColour(), plat::rgb(0, 0, 0));
    EXPECT_TRUE(page->boxes.empty());
    // The preview's end: screen colours again.
    page->send(plat::registerMessage(kMsgPrintOnPrint), 0, 0);
    EXPECT_FALSE(page->IsPreviewing());
    EXPECT_NE(viewer->GetBackColour(), plat::rgb(255, 255, 255));
}

TEST_F(ViewInfoTest, TheOpenLinkCommandOpensTheAddressOfTheDragRecord)
{
    formula::DragDataInfo record;
    record.SetText("http://127.0.0.1:9/a");
    EXPECT_EQ(page->RouteInnerCommand(kInfoOpenLinkCode, &record), 1);
    EXPECT_EQ(page->GetBrowserAddress(), "http://127.0.0.1:9/a");
    EXPECT_EQ(page->GetPageKind(), kInfoPageBrowser);
    EXPECT_EQ(page->GetFirstInt(), kInfoFirstIntAddress);
    EXPECT_EQ(page->RouteInnerCommand(0x1000, &record), 0);
}

TEST_F(ViewInfoTest, EveryPageShowsItsOwnAddressInItsOwnBrowser)
{
    if (!EngineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment";
    auto second = std::make_unique<RecordingInfoPage>();
    ASSERT_TRUE(second->createChild(*frame, plat::Rect {0, 0, 300, 200}, 2, plat::WS_CHILD | plat::WS_VISIBLE));
    plat_test::LoopbackHttpServer server;
    ASSERT_GT(server.port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    for (const char* target : {"/first", "/second", "/third"})
        server.setRawAnswer(target, std::string("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 12\r\n"
                                                "Connection: close\r\n\r\n<p>page</p>\n"));
    page->OpenUrl(base + "/first", 0);
    second->OpenUrl(base + "/second", 0);
    ASSERT_NE(page->GetClientHandler(), nullptr);
    ASSERT_NE(second->GetClientHandler(), nullptr);
    plat::Browser* a = page->GetClientHandler()->GetBrowser();
    plat::Browser* b = second->GetClientHandler()->GetBrowser();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // A page that loads an address shows its browser (a hidden one left the page black).
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return b->locationUrl() == base + "/second" && !b->isBusy(); }));
    EXPECT_TRUE(WaitUntil([&] { return a->locationUrl() == base + "/first"; }));
    page.reset();
    second->OpenUrl(base + "/third", 0);
    EXPECT_EQ(second->GetClientHandler()->GetBrowser(), b);
    EXPECT_TRUE(WaitUntil([&] { return b->locationUrl() == base + "/third"; }));
    // Server content gets a restricted browser of its own.
    second->ShowText("<p>notice", 1, nullptr);
    ASSERT_NE(second->GetClientHandler()->GetBrowser(), nullptr);
    EXPECT_TRUE(second->GetClientHandler()->GetBrowser()->restricted());
}

TEST_F(ViewInfoTest, TheHandlerKeepsOnlyItsFirstBrowser)
{
    if (!EngineWorks()) GTEST_SKIP() << "QtWebEngine does not run in this environment";
    ClientHandler handler;
    EXPECT_EQ(handler.GetBrowser(), nullptr);
    EXPECT_FALSE(handler.LoadURL("http://127.0.0.1:9/"));
    ASSERT_TRUE(handler.CreateBrowser(*page, plat::Rect {}, ""));
    plat::Browser* kept = handler.GetBrowser();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(handler.GetWindowHandle(), kept->id());
    EXPECT_EQ(kept->restricted(), false);
    EXPECT_FALSE(handler.CreateBrowser(*page, plat::Rect {}, ""));
    EXPECT_EQ(handler.GetBrowser(), kept);
    plat::Browser other;
    handler.OnBeforeClose(&other);  // not the kept window
    EXPECT_EQ(handler.GetBrowser(), kept);
    handler.CloseBrowser();
    EXPECT_EQ(handler.GetBrowser(), nullptr);
    EXPECT_FALSE(handler.MoveBrowser(plat::Rect {0, 0, 10, 10}));
}

} // namespace viewinfotest_local


namespace viewinfotest_local {
// The page's current instrument is the one its code record names (an F10 page for 600000 filled
// the online profile's address with the fallback 000001); without a record, the fallback.
TEST_F(ViewInfoTest, TheCurrentInstrumentIsTheOneThePageShows)
{
    const struct {
        const char* what;
        int pageKind;
        const char* code;
        const char* expected;
    } cases[] = {
        {"F10 text", kInfoPageF10, "600000", "600000"},
        {"an address", kInfoPageBrowser, "600000", "600000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page->SetCurrentCode(0x50, c.pageKind, CodeInfo(0x1101, c.code));
        const StockUserInfo* stock = page->GetCurrentStock();
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(stock->key.codeText(), c.expected);
    }
    RecordingInfoPage fresh;
    ASSERT_TRUE(fresh.createChild(*frame, plat::Rect{0, 0, 100, 100}, 3, plat::WS_CHILD));
    const StockUserInfo* fallback = fresh.GetCurrentStock();
    EXPECT_TRUE(!fallback || fallback->key.codeText() != "600000");
    fresh.destroy();
}

// What the page says it shows is what its viewer holds now: a new instrument's record clears
// the viewer, and a text fetched while a local page was in the browser takes the page back to
// its viewer (it stayed behind the browser, and the old text was still said to show).
TEST_F(ViewInfoTest, TheTextOnScreenIsWhatTheViewerHoldsWhileItShows)
{
    plat_test::LoopbackHttpServer server;
    ASSERT_GT(server.port(), 0);
    const std::string body = "【公司概况】\r\n证券代码：600004\r\n";
    server.setRawAnswer("/ZS/600004.txt", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    page->LoadTextFromUrl("");  // makes the viewer
    page->ShowText("【公司概况】 600000", 0, nullptr);
    EXPECT_EQ(page->GetTextOnScreen(), "【公司概况】 600000");
    page->SetCurrentCode(0x50, kInfoPageF10, CodeInfo(0x1101, "600000"));
    EXPECT_EQ(page->GetTextOnScreen(), "");

    const std::string local = GetUserDataPath(4) + "SearChHtml.html";
    ASSERT_TRUE(plat::writeFileAtomic(local, "<p>reports</p>"));
    page->OpenLocalPage(local);
    ASSERT_EQ(page->GetHtmlMode(), 1);
    if (page->BrowserShown()) {
        EXPECT_EQ(page->GetTextOnScreen(), "");
    }
    page->LoadTextFromUrl(server.url("/ZS/600004.txt"));
    EXPECT_TRUE(WaitUntil([&] { return page->GetTextOnScreen().find("600004") != std::string::npos; }))
        << page->GetTextOnScreen();
    EXPECT_EQ(page->GetHtmlMode(), 0);
    EXPECT_FALSE(page->BrowserShown());
    EXPECT_TRUE(page->boxes.empty());
}

} // namespace viewinfotest_local
