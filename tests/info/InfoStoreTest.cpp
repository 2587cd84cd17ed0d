// The local info store's services: record predicates and stars, the seen lists, the listing
// fetch against a loopback server and the opening of attachment data.
#include "common/FolderBuilder.h"
#include "info/InfoStore.h"
#include "platform/base/Path.h"
#include "platform/system/LoopbackHttpServer.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/ModalHook.h"

#include "news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using plat_test::LoopbackHttpServer;

TEST(InfoStoreTest, StarsFollowTheHighestRatingBit)
{
    struct Case {
        std::int32_t flags;
        const char* text;
    };
    for (const Case& c : {Case {0x06000000, "★★★★  "}, Case {0x08000000, "★★★★★"}, Case {0x00800000, "★        "},
                          Case {0x0F800000, "★★★★★"}, Case {0x00400000, ""}, Case {0, ""}})
        EXPECT_EQ(GetStarText(c.flags), c.text) << std::hex << c.flags;
    InfoDefaultStarFlags() = 0x01000000;
    EXPECT_EQ(GetStarText(0), "★★      ");
    InfoDefaultStarFlags() = 0;
}

TEST(InfoStoreTest, ServerNoticesCountTheirAttachments)
{
    InfoIndex notice;
    notice.setKind(kInfoKindServerNotice);
    notice.setSubKind(kNoticeSubKindWebArchive);
    notice.setAttachmentId(0, 11);
    notice.setAttachmentId(2, 12);
    notice.setAttachmentId(4, 13);
    EXPECT_TRUE(IsServerNotice(notice));
    EXPECT_TRUE(IsWebArchiveNotice(notice));
    EXPECT_EQ(GetAttachmentCount(notice), 3);
    notice.setSubKind(1);
    EXPECT_FALSE(IsServerNotice(notice));
    EXPECT_EQ(GetAttachmentCount(notice), 0);
    notice.setSubKind(0);
    notice.setKind(3);
    EXPECT_EQ(GetAttachmentCount(notice), 0);
}

TEST(InfoStoreTest, TaggedBlocksNeedTheirHeader)
{
    std::vector<std::uint8_t> block(256 * 3, 0);
    const char jarrow[8] = {'J', 'A', 'R', 'R', 'O', 'W', 0, 0};
    std::copy(jarrow, jarrow + 8, block.begin());
    int count = -1;
    EXPECT_EQ(FindInfoItems(block.data(), block.size(), count), nullptr);
    EXPECT_EQ(count, 0);
    block.resize(16 + 256 * 3);
    EXPECT_EQ(FindInfoItems(block.data(), block.size(), count), block.data() + 16);
    EXPECT_EQ(count, 3);
}

TEST(InfoStoreTest, TheListTextIsDateTimeAndTitle)
{
    InfoIndex item;
    item.setTitle("公告");
    EXPECT_EQ(FormatInfoItemTitle(item), "公告");
    item.setDate(20240105);
    EXPECT_EQ(FormatInfoItemTitle(item), "2024年01月05日00:00:01  公告");
    item.setSecondKey(93015);
    EXPECT_EQ(FormatInfoItemTitle(item), "2024年01月05日09:30:15  公告");
}

TEST(InfoStoreTest, SeenListsKeepOneLinePerKeyUnderTheDefaultName)
{
    newstest::ProgramDir dir("");
    EXPECT_EQ(AddToSeenList("2024年01月05日09:30:15  公告", 7, ""), 1);
    EXPECT_EQ(AddToSeenList("2024年01月05日09:30:15  公告", 7, ""), 1);
    const std::string path = GetProgramDir() + "Temp/" + InfoDefaultSeenListName() + "/7/7.dat";
    EXPECT_EQ(SeenListPath(7, ""), path);
    std::string text;
    ASSERT_TRUE(plat::readFile(path, text));
    EXPECT_EQ(text, "2024年01月05日09:30:15  公告\r\n");
    std::map<std::string, int> seen;
    EXPECT_EQ(LoadSeenList(seen, 7, ""), 1);
    EXPECT_EQ(seen.begin()->second, 7);
    EXPECT_EQ(AddToSeenList("", 7, ""), 0);
    EXPECT_EQ(AddToSeenList("x", 0, ""), -1);
    EXPECT_EQ(AddToSeenList("x", 7, "../up"), -1);
    EXPECT_EQ(LoadSeenList(seen, 8, "其他"), -1);
    EXPECT_TRUE(seen.empty());
}

TEST(InfoStoreTest, NewsEndTextSplitsIntoItems)
{
    const std::string text = "20240105093015;标题一;内容一<!--NewsEnd-->\r\n20240106101010;标题二;内;容<!--NewsEnd-->\r\n";
    const std::vector<NewsEndItem> items = SplitNewsEndText(text);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].date, 20240105);
    EXPECT_EQ(items[0].time, 93015);
    EXPECT_EQ(items[1].title, "标题二");
    EXPECT_EQ(items[1].content, "内;容");
    EXPECT_TRUE(SplitNewsEndText("<!--NewsEnd-->\r\n").empty());
}

class InfoFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        newstest::EnsureApp();
        ASSERT_TRUE(probe.Create());
    }
    // Waits for the fetch to end and gives the texts that reached the window.
    std::vector<std::string> Fetched()
    {
        EXPECT_TRUE(newstest::WaitFor([] { return !IsInfoFetchRunning(); }, 10000));
        plat::App::processEvents(0);
        return texts;
    }
    class TextProbe : public plat::Window {
    public:
        explicit TextProbe(std::vector<std::string>* out)
            : out_(out)
        {
        }
        bool Create()
        {
            plat::CreateParams p;
            p.style = plat::WS_POPUP;
            return create(p);
        }

    protected:
        plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg != kMsgInfoListingFetched) return 0;
            if (auto text = takePayload<std::string>()) out_->push_back(*text);
            return 1;
        }

    private:
        std::vector<std::string>* out_;
    };
    std::vector<std::string> texts;
    TextProbe probe {&texts};
    LoopbackHttpServer server;
};

std::string Chunked(const std::string& body)
{
    std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    for (std::size_t at = 0; at < body.size(); at += 40) {
        const std::string part = body.substr(at, 40);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        out += size + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

TEST_F(InfoFetchTest, AChunkedBodyWithoutLengthIsReadToItsEnd)
{
    std::string body;
    for (int i = 1; i <= 3; ++i) body += "2024010509301" + std::to_string(i) + ";第" + std::to_string(i) + "条;正文<!--NewsEnd-->\r\n";
    server.setRawAnswer("/list.txt", Chunked(body));
    ASSERT_TRUE(StartInfoFetch(server.url("/list.txt"), probe.id()));
    // One at a time: a second request while the first runs is ignored.
    EXPECT_FALSE(StartInfoFetch(server.url("/list.txt"), probe.id()));
    const std::vector<std::string> got = Fetched();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(SplitNewsEndText(got[0]).size(), 3u);
}

TEST_F(InfoFetchTest, OnlyAWholeOkAnswerReachesTheWindow)
{
    server.setRawAnswer("/missing", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\nConnection: close\r\n\r\nnope!");
    ASSERT_TRUE(StartInfoFetch(server.url("/missing"), probe.id()));
    EXPECT_TRUE(Fetched().empty());
    const std::string big(kInfoListingMaxBytes + 1, 'x');
    server.setRawAnswer("/big", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(big.size())
                                    + "\r\nConnection: close\r\n\r\n" + big);
    ASSERT_TRUE(StartInfoFetch(server.url("/big"), probe.id()));
    EXPECT_TRUE(Fetched().empty());
    EXPECT_FALSE(StartInfoFetch("file:///etc/passwd", probe.id()));
}

TEST(InfoAttachmentTest, DataThatCannotRunReachTheOpenerAsAPrivateFile)
{
    newstest::EnsureApp();  // for the box
    std::vector<std::string> opened;
    plat::setOpenLocalFileHookForTests([&opened](const std::string& p) { opened.push_back(p); });
    const std::string pdf = OpenAttachmentData("%PDF-1.4", 8, "pdf");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], pdf);
    EXPECT_EQ(pdf.substr(pdf.size() - 4), ".pdf");
    EXPECT_EQ(plat::fileName(pdf).rfind("attach", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(pdf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::unlink(pdf.c_str());
    // Kept, never started, and a box says where.
    std::vector<std::string> boxes;
    plat::setModalHook([&boxes](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalRequest::Kind::MessageBox) boxes.push_back(r.text);
        return 1;
    });
    for (const char* ext : {"sh", ".exe", "desktop"}) {
        boxes.clear();
        const std::string kept = OpenAttachmentData("#!/bin/sh\n", 10, ext);
        EXPECT_FALSE(kept.empty()) << ext;
        EXPECT_TRUE(plat::fileExists(kept)) << ext;
        ASSERT_EQ(boxes.size(), 1u) << ext;
        EXPECT_NE(boxes[0].find(kept), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("不会自动打开"), std::string::npos) << boxes[0];
        ::unlink(kept.c_str());
    }
    plat::setModalHook(nullptr);
    EXPECT_EQ(opened.size(), 1u);
    // An extension that is not a short word is dropped.
    const std::string odd = OpenAttachmentData("x", 1, "a/../../b");
    EXPECT_EQ(plat::extensionOf(odd), "");
    ::unlink(odd.c_str());
    plat::setOpenLocalFileHookForTests(nullptr);
}

}  // namespace
