// The add-account dialog: the records of its form, express links and page lists as the
// stand-in server reads them, the sequence they share, and the files of the answers.
#include "info/web/KtHtmlDlg.h"

#include "WebTestSupport.h"
#include "host/Messages.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/settings/KtConfigBase.h"
#include "frame/requests/FrameRequests.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "info/web/HtmlDlgOpener.h"
#include "tools/quoteserver/QuoteServer.h"

#include <cstring>
#include <filesystem>

namespace ktdlgtest_local {

using Bytes = std::vector<std::uint8_t>;

// A current child frame that keeps the information requests it is sent.
class RecordingFrame : public CKtChildFrame {
public:
    std::vector<Bytes> requests;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgInfoDataRequest)) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(l);
            requests.emplace_back(p, p + w);
            return 0;
        }
        return CKtChildFrame::onMessage(msg, w, l);
    }
};

// The letter pairs of a path, as a page writes an express link.
std::string Letters(const std::string& path)
{
    std::string out;
    for (unsigned char c : path) {
        out += char('A' + (c & 0x0F));
        out += char('A' + (c >> 4));
    }
    return out;
}

std::string Field(const Bytes& b, std::size_t at, std::size_t width)
{
    return std::string(reinterpret_cast<const char*>(b.data() + at), width);
}

std::string Padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), '\0'); }

Bytes AddAccount(const std::string& query)
{
    QueryParamList list;
    list.Parse(query, '&');
    return BuildAddAccountRecord(list);
}

// A page answer of the type with entries (name, length word, data).
Bytes Answer(std::uint16_t type, const std::vector<std::pair<std::string, std::string>>& entries,
             std::optional<std::int32_t> lastLength = std::nullopt)
{
    Bytes b(20, 0);
    b[0] = std::uint8_t(type);
    const auto count = std::int32_t(entries.size());
    std::memcpy(b.data() + 16, &count, 4);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [name, data] = entries[i];
        const std::size_t at = b.size();
        b.resize(at + 265 + data.size(), 0);
        std::memcpy(b.data() + at, name.data(), name.size());
        const std::int32_t length = i + 1 == entries.size() && lastLength ? *lastLength : std::int32_t(data.size());
        std::memcpy(b.data() + at + 260, &length, 4);
        std::memcpy(b.data() + at + 264, data.data(), data.size());
    }
    return b;
}

std::string Read(const std::filesystem::path& p)
{
    std::string s;
    return plat::readFile(p.string(), s) ? s : "(missing)";
}

class KtHtmlDlgTest : public webtest::WebTest {
protected:
    void SetUp() override
    {
        webtest::WebTest::SetUp();
        frame = Open<RecordingFrame>("recording", plat::Rect {0, 0, 600, 400});
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        if (COstBaseDialog* d = GetHtmlDlg()) d->destroy();
        webtest::WebTest::TearDown();
    }
    CKtHtmlDlg* Dialog()
    {
        auto* dialog = dynamic_cast<CKtHtmlDlg*>(ShowHtmlDlg(plat::SW_SHOWNORMAL));
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    RecordingFrame* frame = nullptr;
};

TEST(QueryParamListTest, PiecesNamesAndValues)
{
    QueryParamList list;
    list.Parse("A=1&limit&&=x&B=2=3&", '&');
    ASSERT_EQ(list.Params().size(), 6u);
    EXPECT_EQ(list.CountNamed(), 3);  // "A", "limit", "B"; the empty pieces and "=x" have none
    ASSERT_NE(list.Find("a"), nullptr);
    EXPECT_EQ(list.Find("a")->value, std::optional<std::string>("1"));
    EXPECT_EQ(list.Find("LIMIT")->value, std::nullopt);
    EXPECT_EQ(list.Find("b")->value, std::optional<std::string>("2=3"));
    EXPECT_EQ(list.Find("missing"), nullptr);
    list.Parse("", '&');
    EXPECT_TRUE(list.Params().empty());
}

TEST(AddAccountRecordTest, FieldsOfTheFormAsTheServerReadsThem)
{
    PageRequestSequence() = 40;
    const Bytes record = AddAccount("OstAddUsrCommand=2&user=a&password=b&checkpassword=b&limit=3&overtime=30&comment=");
    ASSERT_EQ(record.size(), 190u);
    quoteserver::AddedAccount got;
    ASSERT_TRUE(quoteserver::ReadAddAccount(record, &got));
    EXPECT_EQ(got.sequence, 41);
    EXPECT_EQ(got.records, 1);
    EXPECT_EQ(got.branch, 2);
    EXPECT_EQ(Field(record, 23, 16), Padded("a", 16));
    EXPECT_EQ(Field(record, 39, 16), Padded("b", 16));
    EXPECT_EQ(got.limit, 3);
    EXPECT_EQ(got.overtime, 30);
    EXPECT_EQ(Field(record, 62, 128), std::string(128, '\0'));
    // Nothing of the confirmation goes out: the bytes outside the fields are zero.
    for (std::size_t at : {3u, 15u, 19u, 22u, 55u, 58u, 61u}) EXPECT_EQ(record[at], 0) << at;
}

TEST(AddAccountRecordTest, MissingAndBareParametersAndLongValues)
{
    struct Case {
        const char* query;
        std::size_t at;
        std::string bytes;
    };
    const Case cases[] = {
        {"OstAddUsrCommand=1&user=abcdefghijklmnopq", 23, "abcdefghijklmnop"},  // 16 bytes, no terminator
        {"OstAddUsrCommand=1&limit", 56, "\x01"},
        {"OstAddUsrCommand=1&user=a", 56, std::string(1, '\0')},
        {"OstAddUsrCommand=1&overtime", 57, "\x05"},
        {"OstAddUsrCommand&user=a", 18, "\xFF"},
        {"user=a", 18, std::string(1, '\0')},
        // A browser sends the page's GBK bytes percent-encoded; "+" is a blank.
        {"OstAddUsrCommand=1&comment=%C4%E3%BA%C3+x", 62, Padded("\xC4\xE3\xBA\xC3 x", 8)},
        // A cut never splits a double-byte character: 15 bytes and a zero.
        {"OstAddUsrCommand=1&user=a%C4%E3%C4%E3%C4%E3%C4%E3%C4%E3%C4%E3%C4%E3%C4%E3", 23,
         Padded("a\xC4\xE3\xC4\xE3\xC4\xE3\xC4\xE3\xC4\xE3\xC4\xE3\xC4\xE3", 16)},
    };
    for (const Case& c : cases) {
        const Bytes record = AddAccount(c.query);
        EXPECT_EQ(Field(record, c.at, c.bytes.size()), c.bytes) << c.query;
    }
}

TEST(PageRequestTest, FileFetchSlotsAndTheSharedSequence)
{
    PageRequestSequence() = 7;
    const Bytes two = BuildFileFetchRecord(Letters("a/x.htm") + "&OstExpressCommand" + Letters("b.txt"));
    ASSERT_EQ(two.size(), 800u);
    EXPECT_EQ(two[0], 9);
    EXPECT_EQ(two[2], 7);  // the counter before it moves on
    std::int32_t n = 0;
    std::memcpy(&n, two.data() + 16, 4);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Field(two, 20, 260), Padded("a/x.htm", 260));
    EXPECT_EQ(Field(two, 280, 260), Padded("b.txt", 260));
    const Bytes served = quoteserver::PageFileAnswer(two);
    EXPECT_FALSE(served.empty());

    // A parameter that decodes to nothing leaves its slot zero; it still counts.
    const Bytes gap = BuildFileFetchRecord(Letters("c") + "&AA");
    ASSERT_EQ(gap.size(), 800u);
    EXPECT_EQ(gap[2], 8);
    EXPECT_EQ(Field(gap, 280, 260), std::string(260, '\0'));

    // The add-account record and the page list take the next number; 255 is followed by 0.
    PageRequestSequence() = 254;
    EXPECT_EQ(AddAccount("user=a")[2], 255);
    EXPECT_EQ(BuildPageListRecord("list.htm")[2], 0);
    EXPECT_EQ(AddAccount("user=a")[2], 1);
}

TEST(PageAnswerTest, FilesStayInTheFolderAndTheWalkStopsAtAShortEntry)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvex-page-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "in");
    const std::string folder = (dir / "in").string();
    // A fetch answered by the stand-in: each file under its own last component only.
    const Bytes fetch = BuildFileFetchRecord(Letters("doc/a.txt") + "&" + Letters("../../x") + "&" + Letters(".."));
    const Bytes answer = quoteserver::PageFileAnswer(fetch);
    std::string first;
    EXPECT_EQ(SavePageAnswer(answer.data(), answer.size(), folder, &first), 2);
    EXPECT_EQ(first, "doc/a.txt");
    EXPECT_EQ(Read(dir / "in" / "a.txt"), "file doc/a.txt\r\n");
    EXPECT_EQ(Read(dir / "in" / "x"), "file ../../x\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "in"), {}), 2);

    const Bytes three = Answer(9, {{"one", "1"}, {"two", "22"}, {"three", "333"}});
    EXPECT_EQ(SavePageAnswer(three.data(), three.size(), folder), 3);
    EXPECT_EQ(Read(dir / "in" / "three"), "333");
    // A length past the packet ends the walk before that entry; the ones before it are kept.
    const Bytes broken = Answer(9, {{"kept", "k"}, {"lost", "ll"}}, 1000);
    EXPECT_EQ(SavePageAnswer(broken.data(), broken.size(), folder), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "in" / "lost"));
    const Bytes negative = Answer(9, {{"neg", "n"}}, -5);
    EXPECT_EQ(SavePageAnswer(negative.data(), negative.size(), folder), 0);
    EXPECT_EQ(SavePageAnswer(three.data(), 19, folder), 0);
    std::filesystem::remove_all(dir);
}

TEST_F(KtHtmlDlgTest, TheFormOfTheOfferedPageReachesTheFrameAsOneRecord)
{
    if (!newstest::EngineWorks()) GTEST_SKIP() << "the browser engine does not run here";
    CKtHtmlDlg* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetView(), nullptr);
    plat::Browser* browser = dialog->GetView()->GetBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(newstest::WaitFor([&] { return plat::Browser::isResourceUrl(browser->locationUrl()); }, 15000));
    ASSERT_TRUE(browser->waitForDocument(15000));
    PageRequestSequence() = 9;
    std::string r;
    ASSERT_TRUE(browser->runScriptAndWait(
        "var f = document.frmLogin; f.OstAddUsrCommand.value = '2'; f.user.value = 'a'; f.password.value = 'b';"
        "f.checkpassword.value = 'b'; f.limit.value = '3'; f.overtime.value = '30';"
        "f.comment.value = '\u4f60\u597d x'; f.submit(); 1",
        &r, 10000));
    ASSERT_TRUE(newstest::WaitFor([&] { return !frame->requests.empty(); }, 10000));
    const Bytes& record = frame->requests.front();
    ASSERT_EQ(record.size(), 190u);
    quoteserver::AddedAccount got;
    ASSERT_TRUE(quoteserver::ReadAddAccount(record, &got));
    EXPECT_EQ(got.sequence, 10);
    EXPECT_EQ(got.branch, 2);
    EXPECT_EQ(got.user, "a");
    EXPECT_EQ(got.password, "b");
    EXPECT_EQ(got.limit, 3);
    EXPECT_EQ(got.overtime, 30);
    EXPECT_EQ(got.comment, plat::toGbk("你好 x"));
}

TEST_F(KtHtmlDlgTest, AnExpressLinkAndAPageListTab)
{
    if (!newstest::EngineWorks()) GTEST_SKIP() << "the browser engine does not run here";
    CKtHtmlDlg* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetView(), nullptr);
    dialog->OnExpressCommand(Letters("a.htm") + "&" + Letters("b.htm"));
    dialog->OnExpressCommand("");
    ASSERT_EQ(frame->requests.size(), 1u);
    EXPECT_EQ(frame->requests[0].size(), 800u);

    PageRequestSequence() = 65;
    const HtmlTabItem list {HtmlTabItem::kPageList, "列表", "pages/list.htm"};
    EXPECT_EQ(list.Show(*dialog, ""), 1);
    PageRequestSequence() = 65;
    const Bytes record = BuildPageListRecord("pages/list.htm");
    ASSERT_EQ(record.size(), 276u);
    ASSERT_FALSE(dialog->GetView()->GetNavigations().empty());
    EXPECT_EQ(dialog->GetView()->GetNavigations().back(),
              std::string("OstDownIndexCommand") + "B" + "&" + EncodeTaggedBytes(record.data(), record.size()));
}

TEST_F(KtHtmlDlgTest, TheFramePassesPageAnswersToTheDialog)
{
    if (!newstest::EngineWorks()) GTEST_SKIP() << "the browser engine does not run here";
    CKtHtmlDlg* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    const std::filesystem::path temp = dir / "SelfTemp";
    std::filesystem::create_directories(temp);
    // A page list whose first entry names no plain file: 临时.tmp, then 临时1.tmp.
    const Bytes list = Answer(8, {{"a|b", "<html>1</html>"}});
    CommEventRecord event;
    event.event = kCommEventData;
    event.word4 = 4;
    event.received = event.total = std::int32_t(list.size());
    EXPECT_TRUE(PassPageAnswer(event, list.data()));
    EXPECT_EQ(Read(temp / "临时.tmp"), "<html>1</html>");
    EXPECT_TRUE(PassPageAnswer(event, list.data()));
    EXPECT_EQ(Read(temp / "临时1.tmp"), "<html>1</html>");
    ASSERT_NE(dialog->GetView(), nullptr);
    EXPECT_EQ(dialog->GetView()->GetNavigations().back(), "a|b");
    // Other answers are not the dialog's; a record of another event is not taken.
    Bytes other = list;
    other[0] = 0x18;
    EXPECT_FALSE(PassPageAnswer(event, other.data()));
    CommEventRecord wrong = event;
    wrong.data = list.data();
    EXPECT_EQ(dialog->OnDownloadData(0, &wrong), 0);
    EXPECT_FALSE(std::filesystem::exists(temp / "临时2.tmp"));
}

} // namespace ktdlgtest_local
