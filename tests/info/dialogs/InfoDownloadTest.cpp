// The information fetch against the stand-in research-report web service: documents to files
// and as text, the failures (404, no length, bad addresses) and a stop in the middle of a body;
// and the text-file helpers.
#include "info/dialogs/InfoDownload.h"

#include "common/comm/CommLibraryAbi.h"
#include "platform/base/Path.h"
#include "platform/base/Sync.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "tools/common/StandInClock.h"
#include "tools/webserver/ResearchWebServer.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>
#include <unistd.h>

namespace {

// The dialog's side: what the download posts to it.
class NotifyWindow : public plat::Window {
public:
    std::vector<DownloadProgressRecord> progress;
    std::vector<std::string> texts;
    int cancels = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kCommDataMessageName) && w == kDownloadProgressCode) {
            if (auto* r = reinterpret_cast<DownloadProgressRecord*>(l))
                progress.push_back(*r);
            return 0;
        }
        if (msg == plat::registerMessage(kDownloadMessageName)) {
            if (auto* t = reinterpret_cast<std::string*>(l))
                texts.push_back(*t);
            return 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
    bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override
    {
        if (id == std::uint32_t(plat::IDCANCEL))
            ++cancels;
        return true;
    }
};

using newstest::WaitFor;

class InfoDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        newstest::EnsureApp();
        dir = std::filesystem::temp_directory_path() /
              ("orvex-download-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(notify.createPopup(0, plat::Rect{0, 0, 10, 10}));
    }
    void TearDown() override
    {
        notify.destroy();
        server.stop();
        standin::Clock() = {};
        std::filesystem::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
    // The fetch on a worker, as the windows run it, the UI thread taking what it posts.
    std::string FetchOnWorker(const std::string& url, const std::string& file, bool wantText)
    {
        auto result = std::async(std::launch::async, [&] {
            return HttpFetchToFile(url, file, true, notify.id(), wantText);
        });
        WaitFor(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        const std::string text = result.get();
        plat::App::processEvents(0);
        return text;
    }

    std::filesystem::path dir;
    webserver::Server server;
    NotifyWindow notify;
};

TEST_F(InfoDownloadTest, ADocumentIsPostedForAndWrittenWithItsProgress)
{
    server.setDocument("A1", std::string(3000, 'd'));
    const std::string file = Path("a1.pdf");
    EXPECT_EQ(FetchOnWorker(server.url("/yjbg/file?wj=A1"), file, false), "1");
    std::string bytes;
    ASSERT_TRUE(plat::readFile(file, bytes));
    EXPECT_EQ(bytes, std::string(3000, 'd'));
    ASSERT_FALSE(notify.progress.empty());
    EXPECT_EQ(notify.progress.back().total, 3000);
    EXPECT_EQ(notify.progress.back().received, 3000);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_NE(requests[0].headers.find("Accept: */*   User-Agent:HttpClient"), std::string::npos)
        << requests[0].headers;
    // The list as text; the "URL:" prefix and the blank behind it are dropped. The stand-in's
    // reports are of the asked code and its last trading days.
    ASSERT_TRUE(standin::SetClock("2027-01-04 02:00"));
    const std::string list = FetchOnWorker("URL: " + server.url("/yjbg/list?codes=600000"), "", true);
    EXPECT_EQ(list, webserver::SeededListReply("600000"));
    EXPECT_NE(list.find("\r\nR1001,20270104,"), std::string::npos) << list;
    EXPECT_EQ(FetchOnWorker("URL:" + server.url("/yjbg/list"), "", true), "");
    EXPECT_EQ(notify.texts.back(), kTextBadUrl);
}

TEST_F(InfoDownloadTest, AnythingButAWholeSuccessFailsAndKeepsTheOldFile)
{
    const std::string file = Path("kept.txt");
    ASSERT_TRUE(plat::writeFileAtomic(file, "old"));
    server.setMode(webserver::Mode::notFound);
    EXPECT_EQ(FetchOnWorker(server.url("/yjbg/file?wj=R1001"), file, false), "");
    server.setMode(webserver::Mode::noLength);
    EXPECT_EQ(FetchOnWorker(server.url("/yjbg/file?wj=R1001"), file, false), "");
    EXPECT_EQ(FetchOnWorker(server.url("/yjbg/list"), "", true), "");
    std::string bytes;
    ASSERT_TRUE(plat::readFile(file, bytes));
    EXPECT_EQ(bytes, "old");
    EXPECT_FALSE(plat::fileExists(file + ".part"));
    EXPECT_EQ(FetchOnWorker("abc", "", true), "");
    EXPECT_EQ(notify.texts.back(), kTextBadUrlFormat);
    EXPECT_EQ(FetchOnWorker("ftp://127.0.0.1/x", "", true), "");
    EXPECT_EQ(notify.texts.back(), kTextBadUrl);
}

TEST_F(InfoDownloadTest, AStopInTheMiddleOfTheBodyEndsTheThreadWithZeroAndItsDialogIsTold)
{
    server.setDocument("big", std::string(200000, 'b'));
    server.setMode(webserver::Mode::holdBody);
    auto params = std::make_unique<HttpDownloadParams>();
    auto stop = std::make_shared<plat::Event>(true);
    params->stopEvent = stop;
    params->url = server.url("/yjbg/file?wj=big");
    params->filePath = Path("big.bin");
    params->notifyWindow = notify.id();
    auto result = std::async(std::launch::async, [p = std::move(params)]() mutable {
        return AttachmentDownloadThread(std::move(p));
    });
    ASSERT_TRUE(server.waitForHeldBody(10000));
    stop->set();
    ASSERT_TRUE(WaitFor(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(result.get(), 0);
    EXPECT_TRUE(WaitFor([&] { return notify.cancels == 1; }));
    EXPECT_FALSE(stop->isSet());
    EXPECT_FALSE(plat::fileExists(Path("big.bin")));

    server.setMode(webserver::Mode::answer);
    auto whole = std::make_unique<HttpDownloadParams>();
    whole->stopEvent = stop;
    whole->url = server.url("/yjbg/file?wj=R1002");
    whole->filePath = Path("r.pdf");
    whole->notifyWindow = notify.id();
    EXPECT_EQ(AttachmentDownloadThread(std::move(whole)), 1);
    EXPECT_TRUE(WaitFor([&] { return notify.cancels == 2; }));
}

TEST_F(InfoDownloadTest, LineListsDropCommentsAndAMissingListIsMadeFromItsDefault)
{
    const std::string file = Path("list.txt");
    std::vector<std::string> lines{"old"};
    EXPECT_EQ(LoadLineList(lines, file, "a\r\nb"), 0);
    EXPECT_TRUE(lines.empty());
    std::string bytes;
    ASSERT_TRUE(plat::readFile(file, bytes));
    EXPECT_EQ(bytes, "a\r\nb");
    ASSERT_EQ(WriteTextToFile(";note\r\nx\r\n\r\n；全角\r\ny", file), 1);
    ASSERT_EQ(LoadLineList(lines, file, ""), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"x", "", "y"}));
    ASSERT_EQ(WriteTextToFile(";only", file), 1);
    EXPECT_EQ(LoadLineList(lines, file, "d"), 0);
    std::vector<std::uint8_t> buffer{1};
    EXPECT_EQ(ReadWholeFile(buffer, file), 0);
    buffer.clear();
    EXPECT_EQ(ReadWholeFile(buffer, ""), 0);
    ASSERT_EQ(ReadWholeFile(buffer, file), 1);
    EXPECT_EQ(buffer.size(), 5u);
    EXPECT_EQ(FindStringFrom({"a", "b", "a"}, "a", 1), 2);
    EXPECT_EQ(FindStringFrom({"a", "b"}, "A", 0), -1);
    EXPECT_EQ(FindStringFrom({"a", "b"}, "a", 2), -1);
    EXPECT_EQ(FindStringFrom({"a", "b"}, "", 0), -1);
    EXPECT_EQ(FindStringFrom({"a", "b"}, "a", -1), -1);
}

}  // namespace
