// The attachment download dialog: its connection texts, the attachment answer (opened, kept
// for "打开", never run, a length past the packet ignored), the information list shown in the
// tree page, and the HTTP document from the stand-in web service.
#include "info/dialogs/DlgDownloadAttachFile.h"

#include "chart/objects/KtRequest.h"
#include "common/InfoIndexFile.h"
#include "common/comm/CommLibraryAbi.h"
#include "frame/FrameTestSupport.h"
#include "frame/session/DataRequest.h"
#include "info/InfoTreePage.h"
#include "info/ViewInfo.h"
#include "info/browser/KtIEView.h"
#include "info/dialogs/TextProgressCtrl.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Static.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "tools/webserver/ResearchWebServer.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <sys/stat.h>

namespace dlgdownloadattachfiletest_local {

using newstest::WaitFor;

std::vector<std::uint8_t> Answer(std::uint16_t type, plat::WindowId owner, const std::string& data,
                                 std::int32_t length = -1)
{
    std::vector<std::uint8_t> a(420 + data.size(), 0);
    a[0] = std::uint8_t(type);
    a[1] = std::uint8_t(type >> 8);
    a[2] = NextRequestSerial(0);
    const std::uint32_t o = std::uint32_t(owner);
    std::memcpy(a.data() + 4, &o, 4);
    const std::int32_t n = length < 0 ? std::int32_t(data.size()) : length;
    std::memcpy(a.data() + 416, &n, 4);
    std::memcpy(a.data() + 420, data.data(), data.size());
    return a;
}

// A list request as the opener builds it: its serial drawn anew.
std::vector<std::uint8_t> ListRequest()
{
    std::vector<std::uint8_t> r(420, 0);
    r[0] = 0x02;
    r[1] = 0x05;
    r[2] = NextRequestSerial(1);
    return r;
}

CommEventRecord Data(const std::vector<std::uint8_t>& bytes)
{
    CommEventRecord r;
    r.event = kCommEventData;
    r.word4 = 4;
    r.total = r.received = std::int32_t(bytes.size());
    r.data = bytes.data();
    return r;
}

class DownloadDialogTest : public frametest::FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        frametest::FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        frametest::FrameTest::SetUp();
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t, int) {
            sent.emplace_back(p, p + n);
            return n;
        });
        plat::setOpenLocalFileHookForTests([this](const std::string& path) { opened.push_back(path); });
        SetInfoTreePageHandler([this](const InfoOpenRequest& r) {
            shown.push_back(r);
            return true;
        });
    }
    void TearDown() override
    {
        SetInfoTreePageHandler(nullptr);
        plat::setOpenLocalFileHookForTests(nullptr);
        SetDataRequestSenderForTests(nullptr);
        for (const std::string& p : opened) std::filesystem::remove(p);
        frametest::FrameTest::TearDown();
    }
    bool Gone(plat::WindowId id)
    {
        plat::App::processEvents(0);
        return plat::Window::fromId(id) == nullptr;
    }
    std::string ProgressText(CDlgDownloadAttachFile& d) { return d.GetProgress()->GetCustomText(); }
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<std::string> opened;
    std::vector<InfoOpenRequest> shown;
};

TEST_F(DownloadDialogTest, TheFullFormShowsItsConnectionAndOpensOnlyItsOwnAttachment)
{
    CDlgDownloadAttachFile* d = CDlgDownloadAttachFile::OpenAttachment("年报.pdf", std::vector<std::uint8_t>(420, 0));
    ASSERT_NE(d, nullptr);
    const plat::WindowId id = d->id();
    EXPECT_EQ(d->text(), "下载附件");
    EXPECT_EQ(d->getDlgItemText(CDlgDownloadAttachFile::kNameCaptionId), "附件名称");
    ASSERT_EQ(sent.size(), 1u);  // no connection of its own here: the frame's channel
    CommEventRecord event;
    for (const auto& [kind, text] : {std::pair {kCommEventConnecting, kTextConnecting},
                                     std::pair {kCommEventConnected, kTextConnected},
                                     std::pair {kCommEventFailed, kTextConnectFailed},
                                     std::pair {kCommEventClosed, kTextDisconnected}}) {
        event.event = kind;
        EXPECT_TRUE(d->OnCommData(&event));
        EXPECT_EQ(ProgressText(*d), text);
    }
    // Another dialog's attachment, and one whose length passes the packet: nothing.
    const auto other = Answer(0x507, id + 1, "%PDF");
    const auto longer = Answer(0x507, id, "%PDF", 5000);
    for (const auto* bytes : {&other, &longer}) {
        const CommEventRecord r = Data(*bytes);
        d->OnCommData(&r);
    }
    EXPECT_TRUE(opened.empty());
    ASSERT_FALSE(Gone(id));
    const auto own = Answer(0x507, id, "%PDF-1.4");
    const CommEventRecord r = Data(own);
    d->OnCommData(&r);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(plat::extensionOf(opened[0]), ".pdf");
    EXPECT_EQ(plat::fileName(opened[0]).rfind("attach", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(opened[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(Gone(id));
}

// The full form stands in the middle of the screen and shows the picture of its file's type,
// as its own small icon too; the compact form has no picture.
TEST_F(DownloadDialogTest, TheFullFormIsCentredAndShowsItsFileTypesPicture)
{
    CDlgDownloadAttachFile* d = CDlgDownloadAttachFile::OpenAttachment("年报.pdf", std::vector<std::uint8_t>(420, 0));
    ASSERT_NE(d, nullptr);
    const plat::Rect r = d->windowRect();
    EXPECT_NEAR((r.left + r.right) / 2, plat::getSystemMetrics(plat::SM_CXFULLSCREEN) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, plat::getSystemMetrics(plat::SM_CYFULLSCREEN) / 2, 1);
    auto* picture = dynamic_cast<plat::Static*>(d->item(CDlgDownloadAttachFile::kIconId));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image().size(), (plat::Size {16, 16}));
    ASSERT_NE(d->icon(false), nullptr);
    EXPECT_TRUE(d->icon(false)->image().samePixels(picture->image()));
    const plat::WindowId id = d->id();
    d->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_TRUE(Gone(id));

    CDlgDownloadAttachFile* list = CDlgDownloadAttachFile::OpenInfoList("栏目", std::vector<std::uint8_t>(420, 0));
    ASSERT_NE(list, nullptr);
    // While the library waits (event 512) the program idles; 1 only while messages wait.
    plat::App::processEvents();
    CommEventRecord idle;
    idle.event = 512;
    EXPECT_FALSE(list->OnCommData(&idle));
    list->post(plat::WM_NULL);
    EXPECT_TRUE(list->OnCommData(&idle));
    plat::App::processEvents();
    EXPECT_FALSE(list->OnCommData(&idle));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->icon(false), nullptr);
    const plat::WindowId listId = list->id();
    list->send(plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_TRUE(Gone(listId));
}

TEST_F(DownloadDialogTest, UncheckedTheDocumentWaitsForOpenAndARunnableTypeIsNeverOpened)
{
    CDlgDownloadAttachFile* d = CDlgDownloadAttachFile::OpenAttachment("说明.txt", std::vector<std::uint8_t>(420, 0));
    ASSERT_NE(d, nullptr);
    const plat::WindowId id = d->id();
    d->checkDlgButton(CDlgDownloadAttachFile::kAutoOpenId, 0);
    const auto own = Answer(0x507, id, "text");
    const CommEventRecord r = Data(own);
    d->OnCommData(&r);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(d->item(CDlgDownloadAttachFile::kOpenId)->isEnabled());
    EXPECT_EQ(d->GetKeptBytes().size(), 4u);
    d->send(plat::WM_COMMAND, CDlgDownloadAttachFile::kOpenId, 0);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(Gone(id));

    CDlgDownloadAttachFile* run = CDlgDownloadAttachFile::OpenAttachment("run.sh", std::vector<std::uint8_t>(420, 0));
    ASSERT_NE(run, nullptr);
    const auto script = Answer(0x507, run->id(), "#!/bin/sh\necho hi\n");
    const CommEventRecord s = Data(script);
    std::vector<std::string> boxes;
    plat::setModalHook([&boxes](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
        return int(plat::IDOK);
    });
    run->OnCommData(&s);
    plat::setModalHook(nullptr);
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_FALSE(run->GetOpenedPath().empty());
    // The box says where the kept file is.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(run->GetOpenedPath()), std::string::npos) << boxes[0];
    EXPECT_TRUE(std::filesystem::exists(run->GetOpenedPath()));
    std::filesystem::remove(run->GetOpenedPath());
}

// Other requests draw serials before the list comes: the answer of the dialog's own request's
// serial is still its list, and one of another serial, the newest included, is not.
TEST_F(DownloadDialogTest, ACompactListForAStockKeepsTheHeadsThatNameItAndCloses)
{
    const std::vector<std::uint8_t> request = ListRequest();
    CDlgDownloadAttachFile* d = CDlgDownloadAttachFile::OpenInfoList("栏目", request);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsCompact());
    EXPECT_EQ(d->text(), "下载资讯标题");
    std::string items;
    for (const char* title : {"600000 年报", "其他公司", "浦发 600000 快讯"}) {
        InfoIndex head;
        head.setTitle(title);
        head.setDate(20240105);
        items.append(reinterpret_cast<const char*>(head.bytes.data()), head.bytes.size());
    }
    std::vector<std::uint8_t> answer = Answer(0x502, d->id(), items);
    answer[8] = 0x01;
    answer[9] = 0x11;
    std::memcpy(answer.data() + 10, "600000", 6);
    const std::string source = plat::toGbk("%s特色资讯路径;栏目;名称;InfoTree.ini");
    std::memcpy(answer.data() + 32, source.data(), source.size());
    answer[2] = request[2];
    NextRequestSerial(1);
    NextRequestSerial(1);
    // Another serial: nothing shown, the dialog closes all the same.
    std::vector<std::uint8_t> old = answer;
    old[2] = NextRequestSerial(0);
    const CommEventRecord o = Data(old);
    const plat::WindowId first = d->id();
    d->OnCommData(&o);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(Gone(first));

    d = CDlgDownloadAttachFile::OpenInfoList("栏目", request);
    ASSERT_NE(d, nullptr);
    const std::uint32_t owner = std::uint32_t(d->id());
    std::memcpy(answer.data() + 4, &owner, 4);
    NextRequestSerial(1);
    const CommEventRecord r = Data(answer);
    d->OnCommData(&r);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].heads.size(), 2u);
    EXPECT_EQ(shown[0].heads[0].title(), "600000 年报");
    EXPECT_EQ(shown[0].heads[1].title(), "浦发 600000 快讯");
    EXPECT_EQ(shown[0].key, "%s特色资讯路径");
    EXPECT_EQ(shown[0].title, "栏目-名称");
    EXPECT_EQ(shown[0].kind, "InfoTree.ini");
}

TEST_F(DownloadDialogTest, AnHttpLinkDownloadsItsDocumentAndANewLinkStopsTheOldOne)
{
    webserver::Server server;
    ASSERT_TRUE(server.start());
    server.setDocument("A1", "%PDF-1.4 report");
    const std::string link = server.url("/yjbg/file?wj=A1") + "&KTINFOKTURL&A1&2";
    CDlgDownloadAttachFile* d = CDlgDownloadAttachFile::OpenHttpDocument(link);
    ASSERT_NE(d, nullptr);
    const plat::WindowId id = d->id();
    EXPECT_EQ(d->getDlgItemText(CDlgDownloadAttachFile::kFileNameId), "A1");
    EXPECT_FALSE(d->item(plat::IDOK)->isEnabled());
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(WaitFor([&] { return Gone(id); }));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(plat::fileName(opened[0]).rfind("attach", 0), 0u);
    EXPECT_EQ(plat::extensionOf(opened[0]), ".PDF");
    std::string bytes;
    ASSERT_TRUE(plat::readFile(opened[0], bytes));
    EXPECT_EQ(bytes, "%PDF-1.4 report");

    // A type outside 0-4 or no document: nothing starts.
    d = CDlgDownloadAttachFile::OpenHttpDocument(server.url("/yjbg/file?wj=A1") + "&KTINFOKTURL&A1&5");
    ASSERT_NE(d, nullptr);
    plat::App::processEvents(0);
    EXPECT_FALSE(d->IsDownloading());
    const std::string empty = server.url("/x") + "&KTINFOKTURL&&1";
    d->send(plat::registerMessage("HTML_MSG_CLICKURL"), 0, plat::LParam(&empty));
    plat::App::processEvents(0);
    EXPECT_FALSE(d->IsDownloading());

    // A held download, then a second link: the first stops, the second is fetched.
    server.setMode(webserver::Mode::holdBody);
    server.setDocument("B2", std::string(4000, 'b'));
    const std::string held = server.url("/yjbg/file?wj=B2") + "&KTINFOKTURL&B2&3";
    d->send(plat::registerMessage("HTML_MSG_CLICKURL"), 0, plat::LParam(&held));
    plat::App::processEvents(0);
    ASSERT_TRUE(d->IsDownloading());
    ASSERT_TRUE(server.waitForHeldBody(5000));
    const std::string firstTarget = d->GetTargetPath();
    server.setMode(webserver::Mode::answer);
    const std::string next = server.url("/yjbg/file?wj=A1") + "&KTINFOKTURL&A1&0";
    const plat::WindowId second = d->id();
    d->send(plat::registerMessage("HTML_MSG_CLICKURL"), 0, plat::LParam(&next));
    ASSERT_TRUE(WaitFor([&] { return Gone(second); }));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(plat::extensionOf(opened[1]), ".TXT");
    EXPECT_NE(opened[1], firstTarget);
    std::filesystem::remove(firstTarget);

    // A link without "&" opens nothing, but the dialog before it still ends.
    d = CDlgDownloadAttachFile::OpenHttpDocument(server.url("/yjbg/file?wj=A1") + "&KTINFOKTURL&A1&5");
    ASSERT_NE(d, nullptr);
    const plat::WindowId idle = d->id();
    EXPECT_EQ(CDlgDownloadAttachFile::OpenHttpDocument("http://a.cn/KTINFOKTURL"), nullptr);
    EXPECT_TRUE(WaitFor([&] { return Gone(idle); }));
    server.stop();
}

// A document that does not come, or that nothing may open, is named in a box with the reason;
// a download the user stops says nothing.
TEST_F(DownloadDialogTest, AFailedOrUnopenedDocumentSaysWhyAndAStoppedOneSaysNothing)
{
    webserver::Server server;
    ASSERT_TRUE(server.start());
    std::vector<std::string> boxes;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
        return int(plat::IDOK);
    });
    struct Case {
        const char* wj;
        std::vector<std::string> words;
    };
    server.setDocument("A1", "%PDF-1.4 report");
    const Case cases[] = {
        {"MISSING", {"MISSING", "下载失败"}},  // the stand-in answers 404
        {"A1", {}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        CDlgDownloadAttachFile* d =
            CDlgDownloadAttachFile::OpenHttpDocument(server.url(std::string("/yjbg/file?wj=") + c.wj) + "&KTINFOKTURL&" + c.wj + "&2");
        ASSERT_NE(d, nullptr);
        const plat::WindowId id = d->id();
        std::string target;
        ASSERT_TRUE(WaitFor([&] {
            if (plat::Window* w = plat::Window::fromId(id)) target = static_cast<CDlgDownloadAttachFile*>(w)->GetTargetPath();
            return !target.empty() || Gone(id);
        }));
        ASSERT_TRUE(WaitFor([&] { return Gone(id); })) << c.wj;
        if (c.words.empty()) {
            EXPECT_TRUE(boxes.empty()) << c.wj;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << c.wj;
        for (const std::string& w : c.words) EXPECT_NE(boxes[0].find(w), std::string::npos) << boxes[0];
        EXPECT_FALSE(plat::fileExists(target)) << "a failed download leaves no empty file";
    }

    // Stopped by the user while the body is held: no box.
    boxes.clear();
    server.setMode(webserver::Mode::holdBody);
    server.setDocument("B2", std::string(4000, 'b'));
    CDlgDownloadAttachFile* d = CDlgDownloadAttachFile::OpenHttpDocument(server.url("/yjbg/file?wj=B2") + "&KTINFOKTURL&B2&3");
    ASSERT_NE(d, nullptr);
    plat::App::processEvents(0);
    ASSERT_TRUE(d->IsDownloading());
    ASSERT_TRUE(server.waitForHeldBody(5000));
    const plat::WindowId held = d->id();
    d->pressButton(plat::IDCANCEL);  // 退出
    EXPECT_TRUE(WaitFor([&] { return Gone(held); }));
    EXPECT_TRUE(boxes.empty());
    plat::setModalHook(nullptr);
    server.setMode(webserver::Mode::answer);
    server.stop();
}

// A click on a report title in the research page: the page's browser (the info page's and the
// browser view's) hands the link to the dialog, which fetches the document and opens it. The
// link has page-link parts ("…&KTINFOKTURL&name&kind"), which the page-link reader does not
// know: they must not stop the click.
TEST_F(DownloadDialogTest, AReportTitleClickedInAPageIsFetchedAndOpened)
{
    webserver::Server server;
    ASSERT_TRUE(server.start());
    server.setDocument("A1", "%PDF-1.4 report");
    ASSERT_NE(Open(), nullptr);  // a current frame: page links are read
    CKtIEView view;
    const std::string link = server.url("/yjbg/file?wj=A1") + "&KTINFOKTURL&A1&2";
    const std::function<bool()> clicks[] = {
        [&] { return CViewInfo::TakeProgramLink(0, link); },
        [&] {
            bool cancel = false;
            view.OnBeforeNavigate2(link, 0, {}, {}, {}, &cancel);
            return cancel;
        },
    };
    for (std::size_t i = 0; i < std::size(clicks); ++i) {
        opened.clear();
        EXPECT_TRUE(clicks[i]()) << i;  // the page loads nothing
        ASSERT_TRUE(WaitFor([&] { return opened.size() == 1; })) << i;
        std::string bytes;
        ASSERT_TRUE(plat::readFile(opened[0], bytes));
        EXPECT_EQ(bytes, "%PDF-1.4 report") << i;
        EXPECT_EQ(plat::lastOpenedLocalFile(), opened[0]);
        std::filesystem::remove(opened[0]);
    }
    // Other addresses still load in the info page.
    EXPECT_FALSE(CViewInfo::TakeProgramLink(0, server.url("/yjbg/file?wj=A1")));
    server.stop();
}

TEST_F(DownloadDialogTest, ThirtySecondsWithoutAnAnswerCloseTheDialogButTheFirstBlockStopsTheClock)
{
    struct SimulatedTimers {
        SimulatedTimers() { plat::test::useSimulatedTimers(true); }
        ~SimulatedTimers() { plat::test::useSimulatedTimers(false); }
    } clock;
    CDlgDownloadAttachFile* d = CDlgDownloadAttachFile::OpenAttachment("a.pdf", std::vector<std::uint8_t>(420, 0));
    ASSERT_NE(d, nullptr);
    const plat::WindowId id = d->id();
    EXPECT_EQ(plat::test::simulatedTimerInterval(id, CDlgDownloadAttachFile::kTimeoutTimer), 30000u);
    plat::test::advanceSimulatedTime(29999);
    EXPECT_FALSE(Gone(id));
    CommEventRecord first;
    first.event = kCommEventData;
    first.word4 = 1;
    first.total = 1000;
    d->OnCommData(&first);
    plat::test::advanceSimulatedTime(60000);
    EXPECT_FALSE(Gone(id));
    // A new connection attempt arms the clock again.
    CommEventRecord connecting;
    connecting.event = kCommEventConnecting;
    d->OnCommData(&connecting);
    plat::test::advanceSimulatedTime(30000);
    EXPECT_TRUE(Gone(id));
    EXPECT_TRUE(opened.empty());
}

}  // namespace dlgdownloadattachfiletest_local
