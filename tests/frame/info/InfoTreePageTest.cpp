// The info-tree page from the service table and the templates, the service tables it fills, the
// service request, the forwarding to the trading library's window and the information send.
#include "frame/info/InfoTreePage.h"

#include "../FrameTestSupport.h"
#include "host/Messages.h"
#include "common/TableRequest.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/CommDataManager.h"
#include "common/settings/PublicData.h"
#include "info/service/InfoServiceUser.h"
#include "common/comm/DataAnswer.h"
#include "frame/session/StartupAnswers.h"
#include "common/UserRights.h"
#include "info/InfoServiceWindows.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/ui/Messages.h"
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace infotreepagetest_local {

using namespace frametest;
using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }
std::int32_t Get32(const Bytes& b, std::size_t at)
{
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A table reply as the information server sends it (texts GBK, fields split by 0x01).
Bytes TableReply(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows)
{
    std::string text = std::to_string(columns.size()) + "\x01" + std::to_string(rows.size());
    for (const auto& c : columns) text += "\x01" + c;
    for (const auto& row : rows)
        for (const auto& v : row) text += "\x01" + plat::toGbk(v);
    Bytes out(16, 0);
    const std::uint32_t w1 = __builtin_bswap32(std::uint32_t(19 + text.size())), w2 = 0x12345678;
    const std::uint32_t sum = TableHeaderChecksum(w1, w2);
    std::memcpy(out.data() + 4, &w1, 4);
    std::memcpy(out.data() + 8, &w2, 4);
    std::memcpy(out.data() + 12, &sum, 4);
    Bytes block;
    BuildTableQueryBlock(7, text, block);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

Bytes TableAnswer(std::int32_t frameKey, const Bytes& reply)
{
    Bytes b(20, 0);
    b[0] = 0x0A;
    b[1] = 0x0C;
    Put32(b, 4, frameKey);
    Put32(b, 16, std::int32_t(reply.size()));
    b.insert(b.end(), reply.begin(), reply.end());
    return b;
}

// An information answer (0x0D04) carrying the data after its 20-byte head.
Bytes InfoAnswer(const std::string& data)
{
    Bytes b(20 + data.size(), 0);
    b[0] = 0x04;
    b[1] = 0x0D;
    Put32(b, 16, std::int32_t(data.size()));
    std::copy(data.begin(), data.end(), b.begin() + 20);
    return b;
}

CommEventRecord Event(const Bytes& b)
{
    CommEventRecord r;
    r.size = sizeof r;
    r.event = kCommEventData;
    r.word4 = kEventSubKindWhole;
    r.total = r.received = int(b.size());
    r.data = b.data();
    return r;
}

const std::vector<std::string> kColumns = {"l_service_no", "vc_service_name", "l_color", "l_title",
                                           "vc_service_site", "vc_link", "l_crc_zx"};

// The trading library's window stand-in: the records "OSTKTMSG" brings.
class TradingProbe : public plat::Window {
public:
    std::vector<Bytes> records;
protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kTradingLibraryMessage) && l) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(l);
            records.emplace_back(p, p + w);
            return 1;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

// The service-grade window stand-in: the information answers it reads, and those sent to it as
// messages.
class GradeProbe : public plat::Window, public ServiceAnswerReader {
public:
    int seen = 0;
    int messages = 0;
    bool OnCommData(const CommEventRecord* record) override
    {
        if (record) ++seen;
        return true;
    }
protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCommData)) ++messages;
        return plat::Window::onMessage(msg, w, l);
    }
};

class InfoTreePageTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteFile(dir / "Setting" / "Main.txt", "<html>@@@Body@@@</html>");
        WriteFile(dir / "Setting" / "Body.txt", "<div id=\"@@@Key@@@\">@@@Item@@@<ul>@@@SubItem@@@</ul></div>");
        WriteFile(dir / "Setting" / "Item.txt", "<b>@@@Item@@@</b>");
        WriteFile(dir / "Setting" / "SubItem.txt",
                  "<li c=\"@@@FontColor@@@\" h=\"@@@LinkURL@@@\" x=\"@@@HEX_Herf_Config@@@\" "
                  "i=\"@@@SubItemID@@@\" t=\"@@@ShowType@@@\">@@@SubItem@@@</li>");
        GetInfoServiceUser().ResetUserRecord();
        GetInfoServiceUser().m_strServiceLevel = "L1";
    }
    void TearDown() override
    {
        GetInfoServiceUser().ResetUserRecord();
        SetTradingLibraryWindow(0);
        SetServiceGradeWindow({});
        SetInfoSendTransport(nullptr);
        if (UserRightsRecord* rights = GetPublicData()->GetUserRights()) *rights = UserRightsRecord{};
        FrameTest::TearDown();
    }
    std::string Page()
    {
        std::string s;
        plat::readFile((dir / "Setting" / "L1leftinfo.htm").string(), s);
        return s;
    }
};

TEST_F(InfoTreePageTest, TheTableBecomesThePageTheTreeEntriesAndTheServiceTables)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    CInfoServiceUser& user = GetInfoServiceUser();
    EXPECT_EQ(user.IsItemFree("<b>"), 1);  // before loading every item is free
    const Bytes reply = TableReply(kColumns, {
        {"10", "新闻", "0", "0", "A", "", "5"},
        {"12", "<b>", "255", "1", "A1", "", ""},
        {"13", "要闻", "16711680", "0", "A2", "javascript:alert(1)", ""},
        {"0", "免费", "0", "0", "A3", "https://example.com/f", ""},
        {"14", "孤儿", "0", "0", "B1", "", "0"},  // a last empty field would not count
    });
    Bytes answer = TableAnswer(std::int32_t(frame->id()), reply);
    CommEventRecord r = Event(answer);
    frame->Session().OnDataEvent(r);
    const std::string page = Page();
    EXPECT_NE(page.find("c=\"#FF0000\""), std::string::npos);
    EXPECT_NE(page.find("c=\"#0000FF\""), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;</li>"), std::string::npos);
    EXPECT_EQ(page.find("<b></li>"), std::string::npos);
    EXPECT_EQ(page.find("javascript"), std::string::npos);
    EXPECT_NE(page.find("h=\"https://example.com/f\""), std::string::npos);
    EXPECT_NE(page.find("id=\"KeyId0\""), std::string::npos);
    EXPECT_NE(page.find("<b>新闻</b>"), std::string::npos);
    EXPECT_EQ(page.find("孤儿"), std::string::npos);
    // The configuration keeps the raw name, in hexadecimal, with its link after the defaults.
    EXPECT_NE(page.find(HexEncodeText("新闻&<b>&12&1&0&about:blank&1")), std::string::npos);
    EXPECT_EQ(plat::profile::readString("_系统信息_", "<b>", "", (dir / "Setting" / "InfoTree.ini").string()),
              "12\\12;12\\%s");
    EXPECT_EQ(plat::profile::readString("LastUpdated", "L1leftinfo.htm", "", CPublicData::MainProfilePath()), "5");
    EXPECT_EQ(user.AreServiceTablesLoaded(), 1);
    EXPECT_EQ(user.IsItemFree("免费"), 1);
    EXPECT_EQ(user.IsItemFree("<b>"), 0);
    EXPECT_EQ(user.IsTitleAllowed(12), 0);
    EXPECT_EQ(user.IsTitleAllowed(13), 1);
    EXPECT_EQ(user.CheckItemService("新闻", "<b>"), 12);
    EXPECT_EQ(user.CheckItemService("新闻", "没有"), 0);
    EXPECT_EQ(user.CheckItemService("别的", "<b>"), 1);
    EXPECT_EQ(user.GetItemNameNumber("新闻"), 0);
    EXPECT_EQ(user.GetItemNameNumber("没有"), 1);
    EXPECT_EQ(user.m_strServiceLevel, "L1");  // the tables were emptied, not the record

    // "-1": the list is unchanged, page and tables stay.
    const Bytes same = TableReply(kColumns, {{"99", "新", "0", "0", "C", "", "-1"}});
    Bytes again = TableAnswer(std::int32_t(frame->id()), same);
    CommEventRecord a = Event(again);
    frame->Answers().ProcessAnswer(a, a.received, 0);
    EXPECT_EQ(Page(), page);
    EXPECT_EQ(user.IsItemFree("<b>"), 0);
    // Another frame's answer is not this frame's.
    Bytes foreign = TableAnswer(std::int32_t(frame->id()) + 1000, reply);
    GetInfoServiceUser().ClearServiceTables();
    CommEventRecord f = Event(foreign);
    frame->Answers().ProcessAnswer(f, f.received, 0);
    EXPECT_EQ(user.GetItemServiceCount(), 0u);
}

TEST_F(InfoTreePageTest, WithoutALevelThePageIsTheNotice)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    GetInfoServiceUser().m_strServiceLevel.clear();
    const Bytes reply = TableReply(kColumns, {{"10", "新闻", "0", "0", "A", "", "5"}});
    Bytes answer = TableAnswer(std::int32_t(frame->id()), reply);
    CommEventRecord r = Event(answer);
    frame->Answers().ProcessAnswer(r, r.received, 0);
    std::string page;
    plat::readFile((dir / "Setting" / "leftinfo.htm").string(), page);
    EXPECT_EQ(page, kNoInfoLevelText);
    plat::profile::writeString("QV_ZXINFO_HELP", "NO_ZIXUN_INFO", "请申请", CPublicData::MainProfilePath());
    frame->Answers().ProcessAnswer(r, r.received, 0);
    plat::readFile((dir / "Setting" / "leftinfo.htm").string(), page);
    EXPECT_EQ(page, "请申请");
}

TEST_F(InfoTreePageTest, GroupHtmlSkipsShortRecordsAndFillsDefaults)
{
    const std::string folder = (dir / "Setting").string() + "/";
    const std::string html = BuildInfoGroupHtml("G", {"a|1|#112233|||https://x.org/|", "short|2|0|1|0|"}, folder, 3);
    EXPECT_NE(html.find("id=\"KeyId3\""), std::string::npos);
    EXPECT_NE(html.find(">a</li>"), std::string::npos);
    EXPECT_EQ(html.find("short"), std::string::npos);
    EXPECT_NE(html.find("t=\"1\""), std::string::npos);
    EXPECT_EQ(HexEncodeText("abc"), "616263");
    EXPECT_EQ(HexEncodeText("\x0F\xF0"), "0FF0");
    EXPECT_EQ(InfoColourText("255"), "#FF0000");
    EXPECT_EQ(InfoColourText("16711680"), "#0000FF");
    EXPECT_EQ(SafeInfoLink("HTTP://a/"), "HTTP://a/");
    EXPECT_EQ(SafeInfoLink("file:///etc/passwd"), "about:blank");
    EXPECT_EQ(LoadTemplateReplace("x", "y", folder + "Missing.txt"), "");
    EXPECT_EQ(LeftInfoPagePath("../x"), "");
    EXPECT_EQ(LeftInfoPagePath("L1"), folder + "L1leftinfo.htm");
}

TEST_F(InfoTreePageTest, TheServiceRequestRefusesANameThatWouldAddFields)
{
    Bytes request;
    EXPECT_FALSE(BuildInfoTreeRequest("a,b", 5, 1, request));
    EXPECT_FALSE(BuildInfoTreeRequest("a\r\nb", 5, 1, request));
    ASSERT_TRUE(BuildInfoTreeRequest("demo", 5, 77, request));
    EXPECT_EQ(Get32(request, 4), 77);
    const std::string bytes(request.begin(), request.end());
    EXPECT_NE(bytes.find(std::string("vc_user_no\x01l_crc_zx\x01") + "demo\x01" + "5\x01"), std::string::npos);
}

TEST_F(InfoTreePageTest, InformationAnswersReachTheRegisteredTradingWindowOnly)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Bytes login = InfoAnswer("abc");
    CommEventRecord r = Event(login);
    frame->Answers().ProcessAnswer(r, r.received, 0);  // none registered: nothing to send
    TradingProbe probe;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = plat::Rect{0, 0, 10, 10};
    ASSERT_TRUE(probe.create(p));
    SetTradingLibraryWindow(probe.id());
    GradeProbe grade;
    ASSERT_TRUE(grade.create(p));
    SetServiceGradeWindow({grade.id(), &grade});
    frame->Answers().ProcessAnswer(r, r.received, 0);
    EXPECT_EQ(grade.seen, 1);
    ASSERT_EQ(probe.records.size(), 1u);
    ASSERT_EQ(probe.records[0].size(), 11u);
    EXPECT_EQ(Get32(probe.records[0], 0), 35);
    EXPECT_EQ(Get32(probe.records[0], 4), 11);
    EXPECT_EQ(std::string(probe.records[0].begin() + 8, probe.records[0].end()), "abc");
    // A data length past the bytes is not forwarded.
    Put32(login, 16, 50);
    frame->Answers().ProcessAnswer(r, r.received, 0);
    EXPECT_EQ(probe.records.size(), 1u);
    EXPECT_EQ(grade.seen, 2);
    SetServiceGradeWindow({});
    grade.destroy();
    probe.destroy();
}

// The grade window reads each information answer once, by a call, while it is open; a
// registration whose window has gone (a saved one put back after it closed) reads nothing.
TEST_F(InfoTreePageTest, TheServiceGradeWindowReadsEachInformationAnswerOnceWhileItIsOpen)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const Bytes login = InfoAnswer(std::string(3, '\0'));
    CommEventRecord r = Event(login);
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = plat::Rect{0, 0, 10, 10};
    const struct {
        const char* name;
        bool registered;
        bool closed;
        int seen;
    } cases[] = {
        {"open and registered", true, false, 1},
        {"registered, then closed", true, true, 0},
        {"open, not registered", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GradeProbe grade;
        ASSERT_TRUE(grade.create(p));
        if (c.registered) SetServiceGradeWindow({grade.id(), &grade});
        if (c.closed) grade.destroy();
        frame->Answers().ProcessAnswer(r, r.received, 0);
        EXPECT_EQ(grade.seen, c.seen);
        EXPECT_EQ(grade.messages, 0);
        SetServiceGradeWindow({});
    }
}

TEST_F(InfoTreePageTest, SendingToUsersNeedsRightThirteen)
{
    std::vector<Bytes> sent;
    SetInfoSendTransport([&](Bytes packet) { sent.push_back(std::move(packet)); });
    InfoSendInstrument part;
    CodeInfo(0x1101, "600000").toBytes(part.code);
    part.text1 = "标题";
    part.value = 9;
    const std::string users = "u1.x;u2.y";
    InfoSendMessage message{42, &part, &users};
    EXPECT_EQ(SendInfoToUsers(nullptr, &message), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "无权限发送！");
    EXPECT_TRUE(sent.empty());

    GetPublicData()->GetUserRights()->rights[13] = "";
    CommSiteInfo site;
    site.SetRawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth, "demo");
    ASSERT_TRUE(CKtConfigBase().WriteSiteInfo(site));
    EXPECT_EQ(SendInfoToUsers(nullptr, &message), 0);
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& b = sent[0];
    const std::string text = "u1;u2";
    ASSERT_EQ(b.size(), text.size() + kInfoSendRecordSize + 119);
    EXPECT_EQ(b[0] | b[1] << 8, 0x0F08);
    EXPECT_EQ(Get32(b, 4), 42);
    EXPECT_EQ(b[20] | b[21] << 8, 0x0104);
    EXPECT_EQ(Get32(b, 24), std::int32_t(b.size() - 28));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[28])), "demo");
    EXPECT_EQ(Get32(b, 92), std::int32_t(text.size()));
    EXPECT_EQ(Get32(b, 96), std::int32_t(kInfoSendRecordSize));
    EXPECT_EQ(std::string(b.begin() + 100, b.begin() + 100 + text.size()), text);
    EXPECT_EQ(Get32(b, 100 + text.size()), 1);
    const std::size_t data = 108 + text.size();
    EXPECT_EQ(std::string(b.begin() + data + 2, b.begin() + data + 8), "600000");
    EXPECT_EQ(Get32(b, data + 136), 9);

    GetPublicData()->GetUserRights()->rights.clear();
    GetPublicData()->GetUserRights()->flags = kUserRightEvery;
    EXPECT_TRUE(HasUserRight(13));
    EXPECT_TRUE(HasUserRight(10));
    // Nothing to send: nothing built.
    EXPECT_TRUE(BuildInfoSendPacket(1, "", b.data(), 4).empty());
}

TEST_F(InfoTreePageTest, TheInformationLoginPutsThePlaceholderUntilThePageComes)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Bytes notice(20, 0);
    notice[0] = 0x04;
    notice[1] = 0x0D;
    CommEventRecord r = Event(notice);
    r.handle = 4712;
    frame->Answers().ProcessAnswer(r, r.received, r.handle);
    EXPECT_FALSE(std::filesystem::exists(dir / "Setting" / "L1leftinfo.htm"));  // no connection
    CCommDataManager& manager = GetCommDataManager();
    manager.owners.push_back(std::make_unique<CommThreadData>(&manager, frame->id(), 3, 0x0103));
    manager.owners.back()->connection = std::make_unique<CommConnection>();
    manager.owners.back()->connection->handle = 4712;
    frame->Answers().ProcessAnswer(r, r.received, r.handle);
    EXPECT_EQ(Page(), kInfoPagePlaceholderText);
    WriteFile(dir / "Setting" / "L1leftinfo.htm", "<html>old</html>");
    frame->Answers().ProcessAnswer(r, r.received, r.handle);
    EXPECT_EQ(Page(), "<html>old</html>");
    manager.owners.pop_back();
}

TEST_F(InfoTreePageTest, TheStandInsServiceTableBuildsThePageAndAnswersTheCurrentVersionWithMinusOne)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(quoteserver::InfoLoginNotice()[1], 0x0D);
    Bytes request;
    ASSERT_TRUE(BuildInfoTreeRequest("demo", 0, std::int32_t(frame->id()), request));
    Bytes answer = quoteserver::InfoTreeTableAnswer(request, 3);
    ASSERT_FALSE(answer.empty());
    CommEventRecord r = Event(answer);
    frame->Session().OnDataEvent(r);
    const std::string page = Page();
    EXPECT_NE(page.find("<b>资讯</b>"), std::string::npos);
    EXPECT_NE(page.find(">新闻</li>"), std::string::npos);
    EXPECT_NE(page.find("h=\"http://127.0.0.1/news\""), std::string::npos);
    EXPECT_EQ(plat::profile::readString("LastUpdated", "L1leftinfo.htm", "", CPublicData::MainProfilePath()), "3");
    // Asked with the current version: "-1", nothing changes.
    ASSERT_TRUE(BuildInfoTreeRequest("demo", 3, std::int32_t(frame->id()), request));
    Bytes same = quoteserver::InfoTreeTableAnswer(request, 3);
    GetInfoServiceUser().SetItemService("kept", InfoServiceRecord{});
    CommEventRecord s = Event(same);
    frame->Session().OnDataEvent(s);
    EXPECT_EQ(Page(), page);
    EXPECT_NE(GetInfoServiceUser().FindItemService("kept"), nullptr);
    // Other procedures get no table.
    Bytes other;
    BuildProcedureRequest({"x"}, "%s", other, 1, 123);
    EXPECT_TRUE(quoteserver::InfoTreeTableAnswer(other, 3).empty());
}

} // namespace infotreepagetest_local
