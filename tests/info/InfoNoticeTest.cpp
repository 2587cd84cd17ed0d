// Server notices in the info browser: the content reader, the notice file the page opens, the
// attachment, upgrade and reservation links, the attachment download window and the favourite
// records the child frame keeps.
#include "info/DlgKtInfoDataBrowse.h"

#include "chart/objects/KtRequest.h"
#include "common/InfoPaths.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "frame/FrameTestSupport.h"
#include "info/service/InfoServiceUser.h"
#include "frame/session/DataRequest.h"
#include "info/InfoOperateRequest.h"
#include "info/InfoStore.h"
#include "info/service/ZiXunUserGrade.h"
#include "info/NoticeContent.h"
#include "info/ViewInfo.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/ListView.h"
#include "platform/ui/Desktop.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/QuoteServer.h"

#include "InfoAnswerTestSupport.h"
#include "news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace infonoticetest_local {

using infotest::AnswerTo;
using infotest::EventOf;
using infotest::TypeOf;

using frametest::FrameTest;

constexpr const char* kProvider = "测试资讯";
constexpr const char* kKey = "上证F10资讯路径";

struct Sent {
    std::vector<std::uint8_t> bytes;
    std::uint32_t flags = 0;
};


std::int32_t OwnerOf(const std::vector<std::uint8_t>& b)
{
    std::int32_t o = 0;
    if (b.size() >= 8) std::memcpy(&o, b.data() + kRequestOwnerAt, 4);
    return o;
}

std::string Bytes(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }



std::string NameLine(const std::string& name)
{
    std::string line = plat::toGbk(name);
    line.resize(kNoticeNameBytes, '\0');
    return line + "\r\n";
}

InfoIndex Notice(std::int32_t number, int attachments)
{
    InfoIndex n;
    n.setKind(kInfoKindServerNotice);
    n.setColumnId(7);
    n.setTitle("公告");
    n.setDate(20240105);
    n.setSecondKey(93000);
    n.setFilePath("notice/12.htm");
    n.setField32(247, number);
    for (int i = 0; i < attachments; ++i) n.setAttachmentId(i, 11 + i);
    return n;
}

class Browser : public CDlgKtInfoDataBrowse {
public:
    explicit Browser(plat::Window* parent) : CDlgKtInfoDataBrowse(parent, nullptr, nullptr, kPopupTemplate, true) {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

class InfoNoticeTest : public FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(infotest::LoadShanghaiStock());
        ASSERT_NE(Open("info", plat::Rect {0, 0, 800, 600}), nullptr);
        SetInfoProvider(kProvider, false);
        std::ofstream(dir / "Setting" / "infopath.ini") << "[" << kProvider << "]\n" << kKey << "=f10/%s.lst;f10/%s;txt\n";
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t flags, int) {
            sent.push_back({std::vector<std::uint8_t>(p, p + n), flags});
            return n;
        });
        plat::setOpenLocalFileHookForTests([this](const std::string& path) { opened.push_back(path); });
    }
    void TearDown() override
    {
        plat::setOpenLocalFileHookForTests({});
        CZiXunUserGrade::SetRunner({});
        CDlgQVZiXunInfo::SetRunner({});
        CSpZXClickJourSet::SetSender({});
        InfoClickJournalSwitch() = false;
        SetDataRequestSenderForTests({});
        ResetInfoProviderForTests();
        ClearAllBourses();
        FrameTest::TearDown();
    }
    // Lists the notice: the request the browser sent for its content.
    void RequestNotice(Browser& browser, InfoIndex& notice, std::vector<std::uint8_t>& request)
    {
        std::vector<InfoIndex*> items {&notice};
        browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, "", kProvider, kKey,
                              "infopath.ini", nullptr, 1);
        ASSERT_FALSE(sent.empty());
        request = sent.back().bytes;
        ASSERT_EQ(TypeOf(request), kInfoTextRequestType);
        EXPECT_EQ(plat::WindowId(OwnerOf(request)), browser.id());
    }
    // Lists the notice and answers the request for its content.
    void ShowNotice(Browser& browser, InfoIndex& notice, const std::string& content)
    {
        std::vector<std::uint8_t> request;
        ASSERT_NO_FATAL_FAILURE(RequestNotice(browser, notice, request));
        const std::vector<std::uint8_t> answer = AnswerTo(request, content);
        const CommEventRecord event = EventOf(answer);
        EXPECT_EQ(browser.OnCommData(&event), 1);
    }
    std::vector<Sent> sent;
    std::vector<std::string> opened;
};

TEST(NoticeContentTest, TheNameLinesFollowTheText)
{
    const InfoIndex notice = Notice(77, 2);
    const std::string data = plat::toGbk("<p>正文</p>") + "\r\n" + NameLine("年报.pdf") + NameLine("附表.xls");
    std::vector<tagZiXunNoticeAnnexInfo> attachments;
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
    EXPECT_EQ(ParseNoticeContent(&notice, p, data.size(), &attachments), "<p>正文</p>");
    ASSERT_EQ(attachments.size(), 2u);
    EXPECT_EQ(attachments[0].name, "年报.pdf");
    EXPECT_EQ(attachments[1].name, "附表.xls");
    EXPECT_EQ(attachments[1].id, 12);
    EXPECT_EQ(attachments[1].slot, 0x82);
    // Fewer bytes than the name lines need: all of it is text, no attachments.
    EXPECT_EQ(ParseNoticeContent(&notice, p, 10, &attachments), plat::fromGbk(data.substr(0, 10)));
    EXPECT_TRUE(attachments.empty());
    // Without a notice there are no name lines.
    EXPECT_EQ(ParseNoticeContent(nullptr, p, data.size(), &attachments).rfind("<p>正文</p>\r\n年报.pdf", 0), 0u);
    EXPECT_EQ(ParseNoticeContent(&notice, nullptr, 0, &attachments), "");
}

TEST_F(InfoNoticeTest, ANoticeOpensFromItsFileAndItsAttachmentLinkAsksForTheNumberedFile)
{
    Browser browser(&main);
    InfoIndex notice = Notice(77, 3);
    ShowNotice(browser, notice, "<p>正文</p>\r\n" + NameLine("一.pdf") + NameLine("二.pdf") + NameLine("三.pdf"));
    ASSERT_EQ(browser.GetAttachments().size(), 3u);
    const std::string file = browser.GetNoticeFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(plat::extensionOf(file), ".htm");
    std::string bytes;
    ASSERT_TRUE(plat::readFile(file, bytes));
    EXPECT_EQ(bytes, "<p>正文</p>");
    EXPECT_EQ(browser.GetPage()->GetBrowserAddress(), file);

    // The page's link to the third attachment.
    sent.clear();
    const std::string link = "file:///x/&KTINFOATTATCH&3";
    EXPECT_EQ(browser.send(plat::registerMessage(kMsgHtmlClickUrl), 0, reinterpret_cast<plat::LParam>(&link)), 1);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<std::uint8_t> request = sent[0].bytes;
    EXPECT_EQ(TypeOf(request), 0x507);
    EXPECT_NE(Bytes(request).find("f10/77003"), std::string::npos);
    CDlgDownloadAttachFile* download = browser.GetDownloadWindow();
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(plat::WindowId(OwnerOf(request)), download->id());
    EXPECT_EQ(download->text(), "下载附件");

    // Its data reach the opener as a private file with the attachment's extension.
    const std::vector<std::uint8_t> answer = AnswerTo(request, "%PDF-1.4");
    const CommEventRecord event = EventOf(answer);
    EXPECT_TRUE(download->OnCommData(&event));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(plat::extensionOf(opened[0]), ".pdf");

    // Fewer than two parts: nothing.
    const std::string bare = "&KTINFOATTATCH";
    sent.clear();
    EXPECT_EQ(browser.OnClickUrl(&bare), 0);
    EXPECT_TRUE(sent.empty());
}

// Other requests (the index strip, a page's bars) draw serials before the notice's text comes:
// the answer of the browser's own request still opens it; one of the newest serial, which the
// browser never asked, does not.
TEST_F(InfoNoticeTest, TheNoticesTextIsTakenAfterOtherRequestsDrewSerials)
{
    Browser browser(&main);
    InfoIndex notice = Notice(77, 0);
    std::vector<std::uint8_t> request;
    ASSERT_NO_FATAL_FAILURE(RequestNotice(browser, notice, request));
    NextRequestSerial(1);
    NextRequestSerial(1);

    std::vector<std::uint8_t> newest = AnswerTo(request, "<p>别的</p>");
    newest[kRequestSerialAt] = NextRequestSerial(0);
    const CommEventRecord other = EventOf(newest);
    EXPECT_EQ(browser.OnCommData(&other), 0);
    EXPECT_TRUE(browser.GetNoticeFile().empty());

    const std::vector<std::uint8_t> answer = AnswerTo(request, "<p>正文</p>");
    const CommEventRecord own = EventOf(answer);
    EXPECT_EQ(browser.OnCommData(&own), 1);
    std::string bytes;
    ASSERT_TRUE(plat::readFile(browser.GetNoticeFile(), bytes));
    EXPECT_EQ(bytes, "<p>正文</p>");
}

TEST_F(InfoNoticeTest, ANoticeWithoutNumberAsksForTheFolderAndTheAttachmentId)
{
    Browser browser(&main);
    InfoIndex notice = Notice(0, 4);
    notice.setSubKind(kNoticeSubKindWebArchive);
    ShowNotice(browser, notice, "MIME\r\n" + NameLine("a.doc") + NameLine("b.doc") + NameLine("c.doc") + NameLine("d.doc"));
    EXPECT_EQ(plat::extensionOf(browser.GetNoticeFile()), ".mht");
    sent.clear();
    EXPECT_EQ(browser.DownloadAttachment(3), 1);
    ASSERT_EQ(sent.size(), 1u);
    // The folder of the content path, then the fourth attachment's id.
    EXPECT_NE(Bytes(sent[0].bytes).find("f10/14"), std::string::npos);
    EXPECT_EQ(browser.DownloadAttachment(4), 0);  // past the notice's attachments
}

TEST_F(InfoNoticeTest, TheUpgradeAndReservationLinksRunTheirWindows)
{
    Browser browser(&main);
    std::vector<int> grades;
    std::vector<std::pair<int, int>> columns;
    CZiXunUserGrade::SetRunner([&](int mode) {
        grades.push_back(mode);
        return 1;
    });
    CDlgQVZiXunInfo::SetRunner([&](int mode, int column) {
        columns.emplace_back(mode, column);
        return 1;
    });
    struct Case {
        const char* link;
        int result;
    };
    const Case cases[] = {
        {"&KTINFOQUICKUPDATE&,-1", 1},
        {"file:///a/&ktinforeservation&12", 1},
        {"&KTINFORESERVATION", 0},
        {"http://example.invalid/", 1},
    };
    for (const Case& c : cases) {
        const std::string link = c.link;
        EXPECT_EQ(browser.OnClickUrl(&link), c.result) << c.link;
    }
    EXPECT_EQ(browser.OnClickUrl(nullptr), 1);
    EXPECT_EQ(grades, std::vector<int> {0});
    EXPECT_EQ(columns, (std::vector<std::pair<int, int>> {{2, 12}}));
    browser.send(plat::WM_COMMAND, CDlgKtInfoDataBrowse::kCmdUpgradeGrade, 0);
    EXPECT_EQ(grades.size(), 2u);
}

TEST_F(InfoNoticeTest, TheClickJournalHearsOnlyTheUsersChoices)
{
    Browser browser(&main);
    std::vector<std::int32_t> journal;
    CSpZXClickJourSet::SetSender([&](const CSpZXClickJourSet& r) {
        journal.push_back(r.m_nNoticeNumber);
        return true;
    });
    InfoClickJournalSwitch() = true;
    InfoIndex a = Notice(5, 0), b = Notice(6, 0);
    b.setTitle("另一");
    std::vector<InfoIndex*> items {&a, &b};
    browser.ShowInfoItems(kInfoF10KeyPattern, &a, nullptr, nullptr, &items, "", kProvider, kKey, "infopath.ini",
                          nullptr, 1);
    // The listing chose the first one itself.
    EXPECT_TRUE(journal.empty());
    browser.ShowItem(1);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(InfoNoticeTest, TheLevelSystemListsTheUsersLevelsAndTheStarColumn)
{
    GetInfoLevelData() = {true, 1, 0};
    GetInfoServiceUser().m_nStarSwitch = 1;
    const auto levelled = [](const char* title, int level, int flag) {
        InfoIndex n = Notice(0, 0);
        n.setTitle(title);
        n.setField32(231, level);
        n.setField32(203, flag);
        n.setFlags(0x02000000);
        return n;
    };
    // The first one asks for a level, so the list gets its star column.
    InfoIndex mine = levelled("本级", 1, 1), open = levelled("公开", -1, 0), general = levelled("普通", 0, 1),
              other = levelled("高级", 2, 1), unflagged = levelled("未标", 1, 0);
    std::vector<InfoIndex*> items {&mine, &open, &general, &other, &unflagged};
    Browser browser(&main);
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, "", kProvider, kKey, "infopath.ini",
                          nullptr, 1);
    GetInfoLevelData() = {};
    GetInfoServiceUser().m_nStarSwitch = 0;
    plat::ListView* list = browser.GetList();
    ASSERT_EQ(list->getItemCount(), 3);
    EXPECT_TRUE(browser.HasStarColumn());
    ASSERT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->getItemText(0, 3), GetStarText(0x02000000));
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) titles.push_back(browser.GetItemRecord(i)->item.title());
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string> {"公开", "普通", "本级"}));
    // Without the level system every notice is listed and there is no star column.
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, "", kProvider, kKey, "infopath.ini",
                          nullptr, 1);
    EXPECT_EQ(list->getItemCount(), 5);
    EXPECT_EQ(list->columnCount(), 3);
}

TEST_F(InfoNoticeTest, TheChildFrameKeepsAFavouriteRecordOnce)
{
    CKtChildFrame* frame = Open("page", plat::Rect {0, 0, 400, 300});
    ASSERT_NE(frame, nullptr);
    InfoIndexRecord record;
    record.item.setTitle("年报");
    record.item.setDate(20240105);
    CodeInfo(0x1101, "600000").toBytes(record.code.data());
    record.source = JoinInfoSourceEntry(kInfoF10KeyPattern, kProvider, kKey, "infopath.ini");
    const std::string file = GetInfoDataSubDir("") + kInfoFavouritesFile;
    const plat::MsgId message = plat::registerMessage(kMsgInfoModuleOperate);
    for (int operation : {kInfoOperateAddToFavouritesTree, kInfoOperateAddToTreePage, kInfoOperateAddToInfoTree}) {
        InfoOperateRequest request;
        request.operation = operation;
        request.dataKind = kInfoOperateDataRecord;
        request.record = &record;
        const plat::LParam done = frame->send(message, 0, reinterpret_cast<plat::LParam>(&request));
        // No info-tree bar in this main frame: the tree cannot take the file.
        EXPECT_EQ(done, operation == kInfoOperateAddToInfoTree ? 0 : 1) << operation;
    }
    const std::vector<InfoIndexRecord> kept = ReadInfoIndexFile(file);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].item.title(), "年报");
    InfoOperateRequest empty;
    empty.dataKind = kInfoOperateDataRecord;
    EXPECT_EQ(frame->send(message, 0, reinterpret_cast<plat::LParam>(&empty)), 0);
}

TEST_F(InfoNoticeTest, TheStandInsListsParseAsTheProgramReadsThem)
{
    const CodeInfo code(0x1101, "600000");
    // A Monday after New Year's Day: the items are of the day and of the trading day before it.
    ASSERT_TRUE(standin::SetClock("2027-01-04 02:00"));
    struct ClockReset {
        ~ClockReset() { standin::Clock() = {}; }
    } reset;
    struct Case {
        const char* ini;
        std::vector<std::int32_t> dates;  // of the items
    };
    std::ofstream(dir / "Setting" / "secrettree.ini") << "[" << kProvider << "]\n" << kKey << "=f10/%s.lst;f10/%s;txt\n";
    for (const Case& c : {Case {"infopath.ini", {20270104, 20270104, 20261231, 20261231}},
                          Case {"secrettree.ini", {20270104, 20270104, 20261231}}}) {
        auto request = LoadLocalInfoData(&code, NextRequestSerial(1), kInfoIndexRequestType, kInfoF10KeyPattern, 5,
                                         nullptr, kProvider, kKey, c.ini);
        ASSERT_NE(request, nullptr) << c.ini;
        const std::vector<std::uint8_t> answer = quoteserver::InfoItemAnswer(*request);
        const CommEventRecord event = EventOf(answer);
        std::vector<InfoIndex> items;
        std::vector<InfoDateGroup> groups;
        ASSERT_TRUE(GetInfoFilePath(80, &event, &items, &groups, false)) << c.ini;
        std::vector<std::int32_t> dates, groupDates;
        for (const InfoIndex& item : items) dates.push_back(item.date());
        for (const InfoDateGroup& group : groups) groupDates.push_back(group.date);
        EXPECT_EQ(dates, c.dates) << c.ini;
        EXPECT_EQ(groupDates, (std::vector<std::int32_t>{20270104, 20261231})) << c.ini;
    }
    // A notice's text with its attachments, and an attachment's data.
    auto list = LoadLocalInfoData(&code, NextRequestSerial(1), kInfoIndexRequestType, kInfoF10KeyPattern, 5, nullptr,
                                  kProvider, kKey, "secrettree.ini");
    const std::vector<std::uint8_t> listAnswer = quoteserver::InfoItemAnswer(*list);
    const CommEventRecord listEvent = EventOf(listAnswer);
    std::vector<InfoIndex> notices;
    ASSERT_TRUE(GetInfoFilePath(80, &listEvent, &notices, nullptr, false));
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_TRUE(IsServerNotice(notices[0]));
    EXPECT_EQ(notices[0].author(), "编辑部");
    EXPECT_EQ(notices[0].noticeNumber(), 77);
    EXPECT_EQ(GetAttachmentCount(notices[0]), 2);
    EXPECT_EQ(notices[1].requiredLevel(), 2);
    EXPECT_TRUE(IsWebArchiveNotice(notices[1]));
    auto text = LoadLocalInfoData(&code, NextRequestSerial(1), kInfoTextRequestType, kInfoF10KeyPattern, 5, &notices[0],
                                  kProvider, kKey, "secrettree.ini");
    ASSERT_NE(text, nullptr);
    const std::vector<std::uint8_t> textAnswer = quoteserver::InfoItemAnswer(*text);
    std::vector<tagZiXunNoticeAnnexInfo> attachments;
    EXPECT_EQ(ParseNoticeContent(&notices[0], textAnswer.data() + 420, textAnswer.size() - 420, &attachments),
              "<p>年度报告</p>");
    ASSERT_EQ(attachments.size(), 2u);
    EXPECT_EQ(attachments[0].name, "年报.pdf");
    auto data = LoadLocalInfoData(&code, NextRequestSerial(1), 0x507, kInfoF10KeyPattern, 5, &notices[0], kProvider,
                                  kKey, "secrettree.ini");
    ASSERT_NE(data, nullptr);
    const std::vector<std::uint8_t> dataAnswer = quoteserver::InfoItemAnswer(*data);
    EXPECT_EQ(std::string(dataAnswer.begin() + 420, dataAnswer.begin() + 428), "%PDF-1.4");
    EXPECT_TRUE(quoteserver::InfoItemAnswer(std::vector<std::uint8_t>(20, 0)).empty());
}

TEST_F(InfoNoticeTest, TheStandInsNoticesOpenInTheBrowser)
{
    const CodeInfo code(0x1101, "600000");
    // The stand-in's notice tree.
    std::ofstream(dir / "Setting" / "secrettree.ini") << "[" << kProvider << "]\n" << kKey << "=f10/%s.lst;f10/%s;txt\n";
    auto noticeList = LoadLocalInfoData(&code, NextRequestSerial(1), kInfoIndexRequestType, kInfoF10KeyPattern, 5,
                                        nullptr, kProvider, kKey, "secrettree.ini");
    const std::vector<std::uint8_t> answer = quoteserver::InfoItemAnswer(*noticeList);
    const CommEventRecord event = EventOf(answer);
    std::vector<InfoIndex> notices;
    ASSERT_TRUE(GetInfoFilePath(80, &event, &notices, nullptr, false));
    std::vector<InfoIndex*> items;
    for (InfoIndex& n : notices) items.push_back(&n);
    Browser browser(&main);
    browser.ShowInfoItems(kInfoF10KeyPattern, nullptr, nullptr, nullptr, &items, "", kProvider, kKey, "infopath.ini",
                          nullptr, 1);
    ASSERT_FALSE(sent.empty());
    // The stand-in answers the browser's request; the chosen notice opens from its file.
    const std::vector<std::uint8_t> text = quoteserver::InfoItemAnswer(sent.back().bytes);
    const CommEventRecord textEvent = EventOf(text);
    EXPECT_EQ(browser.OnCommData(&textEvent), 1);
    ASSERT_FALSE(browser.GetNoticeFile().empty());
    std::string bytes;
    ASSERT_TRUE(plat::readFile(browser.GetNoticeFile(), bytes));
    EXPECT_EQ(bytes.rfind("<p>", 0), 0u);
}

}  // namespace infonoticetest_local
