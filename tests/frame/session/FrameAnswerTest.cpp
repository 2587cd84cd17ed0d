// Answers no view takes, through the frame: pushed quotes, data files, archives, finance and
// ex-rights records, forced disconnection, blocks, plug-ins, short-term events and the received
// Communication.ini.
#include "frame/session/StartupAnswers.h"

#include "../FrameTestSupport.h"
#include "app/OpenPromptThread.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "app/mainframe/KtStatusWnd.h"
#include "chart/objects/KtRequest.h"
#include "common/InfoIndexFile.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "data/comm/CommDataManager.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/HKBrokers.h"
#include "common/instruments/KtBourseInfo.h"
#include "dialogs/DlgAutoInfoPrompt.h"
#include "dialogs/trading/WndAlarmList.h"
#include "formula/data/DragDataInfo.h"
#include "frame/FrameServices.h"
#include "common/instruments/ReportInfoCodes.h"
#include "host/AnswerBus.h"
#include "host/TopWindows.h"
#include "dialogs/trading/RadarEvent.h"
#include "info/InfoTreePage.h"
#include "common/comm/DataAnswer.h"
#include "frame/session/DataRequest.h"
#include "frame/session/LoginDeal.h"
#include "frame/commands/ToolCommands.h"
#include "frame/download/DownloadMessages.h"
#include "dialogs/ProgressDlg.h"
#include "tools/quoteserver/QuoteServer.h"
#include "platform/base/FileStamp.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/ActiveWindow.h"
#include "view/KtFloatWnd.h"
#include "quote/KtExchangeRate.h"
#include "view/KtFloatWnd.h"
#include "view/ViewUserDefIndex.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace frameanswertest_local {

using namespace frametest;
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
void Put32(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }
void PutF(Bytes& b, std::size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }
void PutText(Bytes& b, std::size_t at, const std::string& utf8)
{
    const std::string gbk = plat::toGbk(utf8);
    std::memcpy(b.data() + at, gbk.data(), gbk.size());
}

Bytes FileAnswer(std::uint16_t type, const std::string& name, const std::string& data)
{
    Bytes b(kFileAnswerBytesAt + data.size(), 0);
    Put16(b, 0, type);
    PutText(b, kFileAnswerNameAt, name);
    Put32(b, kFileAnswerSizeAt, std::int32_t(data.size()));
    std::memcpy(b.data() + kFileAnswerBytesAt, data.data(), data.size());
    return b;
}

std::uint32_t Crc32(const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A stored (uncompressed) archive of the entries.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string out, central;
    auto u16 = [](std::string& s, std::uint16_t v) { s += char(v & 0xFF); s += char(v >> 8); };
    auto u32 = [](std::string& s, std::uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF); };
    for (const auto& [name, data] : entries) {
        const std::uint32_t offset = std::uint32_t(out.size()), crc = Crc32(data), size = std::uint32_t(data.size());
        u32(out, 0x04034b50); u16(out, 20); u16(out, 0); u16(out, 0); u16(out, 0); u16(out, 0);
        u32(out, crc); u32(out, size); u32(out, size); u16(out, std::uint16_t(name.size())); u16(out, 0);
        out += name + data;
        u32(central, 0x02014b50); u16(central, 20); u16(central, 20); u16(central, 0); u16(central, 0);
        u16(central, 0); u16(central, 0); u32(central, crc); u32(central, size); u32(central, size);
        u16(central, std::uint16_t(name.size())); u16(central, 0); u16(central, 0); u16(central, 0);
        u16(central, 0); u32(central, 0); u32(central, offset);
        central += name;
    }
    const std::uint32_t at = std::uint32_t(out.size());
    out += central;
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, std::uint16_t(entries.size()));
    u16(out, std::uint16_t(entries.size())); u32(out, std::uint32_t(central.size())); u32(out, at); u16(out, 0);
    return out;
}

CommEventRecord DataEvent(const Bytes& b, int kind = 0x0102)
{
    CommEventRecord r;
    r.size = sizeof(CommEventRecord);
    r.event = kCommEventData;
    r.kind = kind;
    r.word4 = kEventSubKindWhole;
    r.total = r.received = int(b.size());
    r.data = b.data();
    return r;
}

std::string ReadAll(const std::filesystem::path& p)
{
    std::string s;
    plat::readFile(p.string(), s);
    return s;
}

// The status window of the test: counts what the answer handler hands it.
class StatusProbe : public CKtStatusWnd {
public:
    int records = 0;
    int wholes = 0;
    void OnPushedQuoteRecord(const std::uint8_t* record) override
    {
        ++records;
        CKtStatusWnd::OnPushedQuoteRecord(record);
    }
    void OnPushedQuoteAnswer(const std::uint8_t* answer, std::size_t length) override { ++wholes; }
};

// A view stand-in among the top windows: the answers delivered after the handler.
class AnswerProbe : public plat::Window {
public:
    std::vector<std::uint16_t> types;
    void Take(const CommEventRecord& r) { types.push_back(AnswerType(r.data, r.received)); }
};

class DragFrame : public CKtChildFrame {
public:
    std::vector<std::pair<plat::WParam, std::string>> drags;
    plat::LParam OnCompileDragData(plat::WParam w, plat::LParam l) override
    {
        const auto* drag = reinterpret_cast<const DragDataInfo*>(l);
        drags.emplace_back(w, drag ? plat::fromGbk(drag->text) : std::string());
        return 0;
    }
};

class FrameAnswerTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, 900, 30};
        ASSERT_TRUE(host.create(p));
        ASSERT_TRUE(views.create(p));
        AddTopWindow(&views, [this](const CommEventRecord& r) { views.Take(r); });
    }
    void TearDown() override
    {
        g_pStatusWnd = nullptr;
        status.destroy();
        RemoveTopWindow(&views);
        views.destroy();
        host.destroy();
        SetRadarEventSink(nullptr);
        RemoveBourse(0x1100);
        FreeExRights(true);
        FreeFinanceMap(true);
        FrameTest::TearDown();
    }
    void UseStatusWindow()
    {
        ASSERT_TRUE(status.createChild(host, plat::Rect{0, 0, 900, 22}, 1001));
        g_pStatusWnd = &status;
    }
    CKtBourseInfo* Shanghai(std::int32_t date)
    {
        CKtBourseInfo* b = FindOrCreateBourse(0x1100);
        b->record().date = date;
        b->record().typeCount = 1;
        b->record().types[0].market = 0x1101;
        b->record().types[0].priceUnit = 3;
        EXPECT_TRUE(b->PrepareStockArray(1));
        b->GetStockAt(0)->key = CodeInfo(0x1101, "600000");
        b->GetStockAt(0)->setName("浦发银行");
        b->GetStockAt(0)->preClose = 10000;
        b->AddStockKeys("600000", "浦发银行", "", 0);
        return b;
    }
    // The server's ex-rights answer of one event of 600000 on 2 January 2024: its first figure
    // 0.1, its fourth `fourth`, the others 0.
    static Bytes ExRightAnswer(float fourth)
    {
        Bytes answer(20 + 16 + 20 + 4 + 4, 0);
        Put16(answer, 0, kAnswerExRightRecords);
        Put32(answer, 16, std::int32_t(answer.size() - 20));
        CodeInfo(0x1101, "600000").toBytes(&answer[20]);
        Put32(answer, 36, 20240102);
        PutF(answer, 40, 0.1f);
        PutF(answer, 52, fourth);
        Put32(answer, 56, -1);
        Put32(answer, 60, -1);
        return answer;
    }
    std::string Profile(const std::string& key)
    {
        return plat::profile::readString(kLastUpdatedSection, key, "", CPublicData::MainProfilePath());
    }
    plat::Window host;
    StatusProbe status;
    AnswerProbe views;
};

TEST_F(FrameAnswerTest, PushedQuotesReachTheStatusWindowRecordByRecordThenTheViews)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    UseStatusWindow();
    // An index of its own market: the floating quote view's item, whose entries arrive with or
    // without the status window.
    CKtBourseInfo* sz = FindOrCreateBourse(0x1200);
    sz->record().typeCount = 1;
    sz->record().types[0].market = 0x1200;
    ASSERT_TRUE(sz->PrepareStockArray(1));
    sz->GetStockAt(0)->key = CodeInfo(0x1200, "399001");
    sz->GetStockAt(0)->preClose = 10000;
    sz->AddStockKeys("399001", "成份指数", "", 0);
    CViewUserDefIndex floating;
    SetUserDefIndexWindow(&floating);
    FloatItemList().resize(1);
    FloatItemList()[0].code = "399001";
    CKtExchangeRate* rates = EnsureExchangeRate();
    const int ratesBefore = rates->GetPushedQuoteCount();
    Bytes answer(kRecordsAt + 2 * kPushedQuoteSize, 0);
    Put16(answer, 0, kAnswerPushedQuotes);
    Put16(answer, kRecordCountAt, 2);
    CodeInfo(0x1100, "000001").toBytes(&answer[20]);
    CodeInfo(0x1200, "399001").toBytes(&answer[56]);
    Put32(answer, 56 + 8, 10500);
    CommEventRecord r = DataEvent(answer);
    // The road of "OST Comm Data": the frame's handler first, then the views.
    frame->send(plat::registerMessage(kMsgCommData), 0, reinterpret_cast<plat::LParam>(&r));
    EXPECT_EQ(status.records, 2);
    EXPECT_EQ(status.wholes, 1);
    EXPECT_EQ(FloatItemList()[0].price, 10500);
    EXPECT_EQ(FloatItemList()[0].reference, 10000);  // no previous close pushed: the table's
    EXPECT_EQ(rates->GetPushedQuoteCount() - ratesBefore, 2);
    ASSERT_EQ(views.types.size(), 1u);
    EXPECT_EQ(views.types[0], kAnswerPushedQuotes);
    // A count past the bytes keeps the records they hold, and no byte past them is read.
    Put16(answer, kRecordCountAt, 9);
    frame->Session().OnDataEvent(r);
    EXPECT_EQ(status.records, 4);
    EXPECT_EQ(status.wholes, 2);
    EXPECT_EQ(rates->GetPushedQuoteCount() - ratesBefore, 4);
    EXPECT_EQ(views.types.size(), 2u);
    Put16(answer, kRecordCountAt, 2);
    frame->Session().OnDataEvent(r);
    EXPECT_EQ(status.records, 6);
    // Without the status window the strip takes nothing; the rates, the floating view and the
    // views still do.
    g_pStatusWnd = nullptr;
    const int ratesSeen = rates->GetPushedQuoteCount();
    Put32(answer, 56 + 8, 10700);
    frame->Session().OnDataEvent(r);
    EXPECT_EQ(status.records, 6);
    EXPECT_EQ(rates->GetPushedQuoteCount() - ratesSeen, 2);
    EXPECT_EQ(FloatItemList()[0].price, 10700);
    EXPECT_EQ(views.types.size(), 4u);
    SetUserDefIndexWindow(nullptr);
    FloatItemList().clear();
    RemoveBourse(0x1200);
}

TEST_F(FrameAnswerTest, AFileAnswerReloadsTheTickerOfItsNameAndIsKeptUnderItsPlainName)
{
    WriteFile(dir / "Setting" / "FilterMenu.cfg", "[VersionInfo]\r\nVerName=A1\r\n");
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(GetDynNewsFileName(), "dynnews_A1.ini");
    UseStatusWindow();
    Bytes news = FileAnswer(kAnswerFile, "news\\dynnews_A1.ini", "[x]\r\n");
    CommEventRecord r = DataEvent(news);
    frame->Session().OnDataEvent(r);
    EXPECT_EQ(status.GetNewsReloads(), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&news[kFileAnswerNameAt])), "dynnews.ini");
    EXPECT_EQ(views.types.size(), 1u);

    // The welcome page of a futures server is not shown.
    Bytes welcome = FileAnswer(kAnswerFile, "welcome_A1.htm", "欢迎");
    CommEventRecord w = DataEvent(welcome, 0x0202);
    frame->Answers().ProcessAnswer(w, w.received, 0);
    EXPECT_EQ(GetNoticeThread(1), nullptr);
    Bytes other = FileAnswer(kAnswerFile, "dynnews_B2.ini", "y");
    CommEventRecord o = DataEvent(other);
    frame->Answers().ProcessAnswer(o, o.received, 0);
    EXPECT_EQ(status.GetNewsReloads(), 1);

    Bytes hk = FileAnswer(kAnswerFile, "HKStatic.dat", "static bytes");
    CommEventRecord h = DataEvent(hk);
    frame->Answers().ProcessAnswer(h, h.received, 0);
    EXPECT_EQ(ReadAll(dir / "Setting" / "hkstatic.dat"), "static bytes");
    // A data length past the bytes: nothing.
    Put32(hk, kFileAnswerSizeAt, 1000);
    Bytes replaced = FileAnswer(kAnswerFile, "hkstatic.dat", "new");
    Put32(replaced, kFileAnswerSizeAt, 1000);
    CommEventRecord cut = DataEvent(replaced);
    frame->Answers().ProcessAnswer(cut, cut.received, 0);
    EXPECT_EQ(ReadAll(dir / "Setting" / "hkstatic.dat"), "static bytes");
}

TEST_F(FrameAnswerTest, AUserArchiveIsExtractedInsideItsFolderBeforeItsVersionIsWritten)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    auto archive = [](const std::string& name, const std::string& zip, std::int32_t kind) {
        Bytes b = FileAnswer(kAnswerUserArchive, name, zip);
        Put32(b, kArchiveVersionAt, 20240105);
        Put32(b, kArchiveFolderAt, kind);
        return b;
    };
    // A name leaving the settings folder is refused.
    Bytes escape = archive("../../y", StoredZip({{"a.txt", "a"}}), 0);
    CommEventRecord e = DataEvent(escape);
    frame->Answers().ProcessAnswer(e, e.received, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "y"));
    EXPECT_EQ(Profile("y"), "");
    // An entry leaving the folder: the archive is saved, nothing extracted, no version.
    Bytes bad = archive("bad.zip", StoredZip({{"../../x.txt", "x"}}), 0);
    CommEventRecord b = DataEvent(bad);
    frame->Answers().ProcessAnswer(b, b.received, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.txt"));
    EXPECT_EQ(Profile("bad.zip"), "");
    // An unknown folder kind.
    Bytes kind = archive("kind.zip", StoredZip({{"k.txt", "k"}}), 77);
    CommEventRecord k = DataEvent(kind);
    frame->Answers().ProcessAnswer(k, k.received, 0);
    EXPECT_EQ(Profile("kind.zip"), "");
    // A good one lands in the block folder (kind 0), then its version.
    Bytes good = archive(" user.zip ", StoredZip({{"u.blk", "codes"}}), 0);
    CommEventRecord g = DataEvent(good);
    frame->Answers().ProcessAnswer(g, g.received, 0);
    EXPECT_EQ(ReadAll(dir / "Block" / "u.blk"), "codes");
    EXPECT_EQ(Profile("user.zip"), "20240105");
}

TEST_F(FrameAnswerTest, ExRightRecordsJoinTheirInstrumentsListsAndTheFileIsSaved)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    LoadExRightData({});  // an empty map
    Bytes answer = ExRightAnswer(0.2f);
    CommEventRecord r = DataEvent(answer);
    frame->Session().OnDataEvent(r);
    const CodeInfo code(0x1101, "600000");
    ExRightList* list = FindExRightData(&code);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_FLOAT_EQ((*list)[0]->factor, 1.1f);
    EXPECT_FLOAT_EQ((*list)[0]->offset, -0.2f);
    // Without a Shanghai market record the file is saved, no version written.
    EXPECT_TRUE(std::filesystem::exists(dir / "Setting" / "default.PWR"));
    EXPECT_EQ(Profile("exright.dat"), "");
    Shanghai(20240105);
    frame->Session().OnDataEvent(r);
    EXPECT_EQ(Profile("exright.dat"), "20240105");
    // The same records at the next login replace the day's event: it is not counted twice.
    ASSERT_EQ(FindExRightData(&code)->size(), 1u);
    EXPECT_FLOAT_EQ((*FindExRightData(&code))[0]->factor, 1.1f);
    // Records that come before anything loaded the stored events join those (read from the
    // saved file), not dropped.
    FreeExRights(true);
    ASSERT_EQ(FindExRightData(&code), nullptr);
    Put32(answer, 36, 20240103);
    CommEventRecord later = DataEvent(answer);
    frame->Session().OnDataEvent(later);
    ASSERT_NE(FindExRightData(&code), nullptr);
    EXPECT_EQ(FindExRightData(&code)->size(), 2u);
}

// Every start loads the stored events, then the login brings the same records again: a start like
// the last one leaves the main profile and default.PWR as they were, not rewritten (the load
// used to stamp its newest event's day, the answer the trade date back, two syncs a start).
TEST_F(FrameAnswerTest, AStartThatBringsTheSameExRightsRewritesNeitherTheProfileNorTheFile)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Shanghai(20240105);
    LoadExRightData({});
    Bytes answer = ExRightAnswer(0.0f);
    CommEventRecord r = DataEvent(answer);
    frame->Session().OnDataEvent(r);  // the last run's login
    ASSERT_EQ(Profile("exright.dat"), "20240105");

    const std::filesystem::path profile = CPublicData::MainProfilePath();
    const std::filesystem::path events = dir / "Setting" / "default.PWR";
    struct Seen {
        ino_t inode;
        std::int64_t mtimeNs;
        std::string bytes;
    };
    auto seen = [](const std::filesystem::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return Seen{st.st_ino, std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, ReadAll(p)};
    };
    const Seen profileBefore = seen(profile);
    const Seen eventsBefore = seen(events);

    // The next start: the stored events loaded, then the same answer.
    FreeExRights(true);
    EXPECT_EQ(LoadExRightData({}), 1);
    frame->Session().OnDataEvent(r);

    for (const auto& [path, before] : {std::pair{profile, profileBefore}, std::pair{events, eventsBefore}}) {
        const Seen after = seen(path);
        EXPECT_EQ(after.inode, before.inode) << path;
        EXPECT_EQ(after.mtimeNs, before.mtimeNs) << path;
        EXPECT_EQ(after.bytes, before.bytes) << path;
    }
    plat::profile::forgetReadTextsForTests();
    EXPECT_EQ(Profile("exright.dat"), "20240105");
    const CodeInfo code(0x1101, "600000");
    ASSERT_NE(FindExRightData(&code), nullptr);
    EXPECT_EQ(FindExRightData(&code)->size(), 1u);
}

// The data files of a login arrive in one read: their stamps of the main profile reach the disk
// in one write once the turn is over, holding every stamp.
TEST_F(FrameAnswerTest, TheStampsOfAnswersHandledInOneTurnAreWrittenOnce)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Shanghai(20240105);
    LoadExRightData({});
    LoadCurFinance({});
    Bytes finance(20 + kFinanceRecordSize, 0);
    Put16(finance, 0, kAnswerFinanceRecords);
    Put16(finance, kRecordCountAt, 1);
    CodeInfo(0x1101, "600000").toBytes(&finance[20]);
    Bytes exRights(20 + 16 + 20 + 4 + 4, 0);
    Put16(exRights, 0, kAnswerExRightRecords);
    Put32(exRights, 16, std::int32_t(exRights.size() - 20));
    CodeInfo(0x1101, "600000").toBytes(&exRights[20]);
    Put32(exRights, 36, 20240102);
    Put32(exRights, 56, -1);
    Put32(exRights, 60, -1);
    CommEventRecord first = DataEvent(finance);
    CommEventRecord second = DataEvent(exRights);
    const std::string profile = CPublicData::MainProfilePath();
    std::map<std::string, int> writes;
    plat::setWriteFileHookForTests([&](std::string_view path) {
        ++writes[plat::fileName(std::string(path))];
        return 0;
    });
    plat::LocalLoop loop;
    ASSERT_TRUE(plat::App::postTask([&] {
        frame->Session().OnDataEvent(first);
        frame->Session().OnDataEvent(second);
        plat::App::postTask([&] { loop.exit(0); });
    }));
    loop.exec();
    plat::App::processEvents(0);
    plat::setWriteFileHookForTests(nullptr);
    EXPECT_EQ(writes[plat::fileName(profile)], 1);
    plat::profile::forgetReadTextsForTests();
    EXPECT_EQ(Profile("curfinance.fin"), "20240105");
    EXPECT_EQ(Profile("exright.dat"), "20240105");
}

TEST(StartupAnswers, NamesAndMarketWords)
{
    EXPECT_EQ(PlainFileAnswerName("dynnews_A1.ini"), "dynnews.ini");
    EXPECT_EQ(PlainFileAnswerName("_a.ini"), "");
    EXPECT_EQ(PlainFileAnswerName("plain.ini"), "");
    EXPECT_EQ(LastPathPart("a\\b/c.txt"), "c.txt");
    EXPECT_EQ(MarketCategory(0x9100), std::int16_t(0x9000 - 0x10000));
    EXPECT_EQ(BourseKey(0x1101), 0x1100);
}

TEST_F(FrameAnswerTest, ExRightWalksStopAtTheBytesAndTheDeclaredLength)
{
    Bytes answer(20 + 16 + 20 + 4, 0);
    Put16(answer, 0, kAnswerExRightRecords);
    Put32(answer, 16, std::int32_t(answer.size() - 20));
    CodeInfo(0x1101, "600000").toBytes(&answer[20]);
    Put32(answer, 36, 20240102);
    PutF(answer, 40, -0.5f);
    PutF(answer, 44, -0.5f);
    Put32(answer, 56, -1);
    std::vector<ExRightGroup> groups = WalkExRightGroups(answer.data(), answer.size());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_FLOAT_EQ(groups[0].items[0].factor, 1.0f);  // 0 becomes 1
    // Cut inside the item, or a declared length shorter than the group: nothing.
    EXPECT_TRUE(WalkExRightGroups(answer.data(), answer.size() - 10).empty());
    Put32(answer, 16, 30);
    EXPECT_TRUE(WalkExRightGroups(answer.data(), answer.size()).empty());
    // A huge declared length is cut to the bytes.
    Put32(answer, 16, 0x7FFFFFFF);
    EXPECT_EQ(WalkExRightGroups(answer.data(), answer.size()).size(), 1u);
}

// The records come with the markets at login, maybe before anything loaded the stored figures:
// they are merged into those (a stored code stays), not dropped.
TEST_F(FrameAnswerTest, FinanceRecordsAreMergedIntoTheStoredFiguresLoadedOrNot)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Shanghai(20240105);
    LoadCurFinance({});
    FinanceRecordForEdit("600001")->values[0] = 7.0f;
    LoadCurFinance(CurFinancePath());  // stored
    Bytes answer(20 + kFinanceRecordSize, 0);
    Put16(answer, 0, kAnswerFinanceRecords);
    Put16(answer, kRecordCountAt, 1);
    CodeInfo(0x1101, "600000").toBytes(&answer[20]);
    Put32(answer, 28, 1);
    PutF(answer, 32, 12.5f);
    CommEventRecord r = DataEvent(answer);
    const CodeInfo code(0x1101, "600000");
    const CodeInfo stored(0x1101, "600001");
    for (const bool loaded : {false, true}) {
        FreeFinanceMap(true);
        if (loaded) LoadCurFinance({});
        frame->Answers().ProcessAnswer(r, r.received, 0);
        const HisFinanceData* entry = FindFinanceData(&code);
        ASSERT_NE(entry, nullptr) << loaded;
        EXPECT_FLOAT_EQ(entry->values[0], 12.5f) << loaded;
        ASSERT_NE(FindFinanceData(&stored), nullptr) << loaded;
        EXPECT_FLOAT_EQ(FindFinanceData(&stored)->values[0], 7.0f) << loaded;
    }
    EXPECT_EQ(Profile("curfinance.fin"), "20240105");
    // Written back with both codes.
    FreeFinanceMap(true);
    EXPECT_EQ(LoadCurFinance({}), 2);
}

// Start-up answers cut short (a count or a declared length the bytes don't hold) leave the
// stored files and their [LastUpdated] dates as they were.
TEST_F(FrameAnswerTest, CutStartUpAnswersNeitherReplaceNorStampTheStoredFiles)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Shanghai(20240105);
    LoadCurFinance({});
    LoadExRightData({});
    const auto finance = dir / "Setting" / "curfinance.fin";
    const auto exrights = dir / "Setting" / "default.PWR";
    std::filesystem::remove(finance);
    std::filesystem::remove(exrights);

    Bytes claims(20 + 8, 0);  // 65,535 finance records counted, none whole
    Put16(claims, 0, kAnswerFinanceRecords);
    Put16(claims, kRecordCountAt, 0xFFFF);
    CommEventRecord f = DataEvent(claims);
    frame->Answers().ProcessAnswer(f, f.received, 0);
    EXPECT_FALSE(std::filesystem::exists(finance));
    EXPECT_EQ(Profile("curfinance.fin"), "");

    Bytes cut(20 + 16 + 12, 0);  // declares a group with an item and its closing mark
    Put16(cut, 0, kAnswerExRightRecords);
    Put32(cut, 16, 16 + 20 + 4 + 4);
    CodeInfo(0x1101, "600000").toBytes(&cut[20]);
    Put32(cut, 36, 20240102);
    CommEventRecord e = DataEvent(cut);
    frame->Session().OnDataEvent(e);
    EXPECT_FALSE(std::filesystem::exists(exrights));
    EXPECT_EQ(Profile("exright.dat"), "");
}

TEST_F(FrameAnswerTest, AForcedDisconnectionAskingForItEndsInTheReconnectCommand)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Bytes answer(24, 0);
    Put16(answer, 0, kAnswerForcedDisconnect);
    answer[2] = 1;  // no notice
    Put32(answer, 4, 1);
    CommEventRecord r = DataEvent(answer);
    CCommDataManager& manager = GetCommDataManager();
    manager.owners.push_back(std::make_unique<CommThreadData>(&manager, frame->id(), 1, 0x0102));
    manager.owners.back()->connection = std::make_unique<CommConnection>();
    manager.owners.back()->connection->handle = 4713;
    ChildFrameProbe::ClearReceivedCommands(*frame);
    frame->Answers().ProcessAnswer(r, r.received, 0);
    EXPECT_EQ(manager.owners.back()->connection->handle, 0);  // every connection dropped
    manager.owners.pop_back();
    plat::App::processEvents(0);
    const auto& commands = ChildFrameProbe::GetReceivedCommands(*frame);
    EXPECT_NE(std::find(commands.begin(), commands.end(), kCmdConnect), commands.end());
    Put32(answer, 4, 0);
    ChildFrameProbe::ClearReceivedCommands(*frame);
    frame->Answers().ProcessAnswer(r, r.received, 0);
    plat::App::processEvents(0);
    EXPECT_EQ(std::count(ChildFrameProbe::GetReceivedCommands(*frame).begin(), ChildFrameProbe::GetReceivedCommands(*frame).end(), kCmdConnect), 0);
}

TEST_F(FrameAnswerTest, ABlockAnswerWritesOnlyAPlainBlockNameAndOpensIt)
{
    auto* frame = Open<DragFrame>();
    ASSERT_NE(frame, nullptr);
    auto block = [](const std::string& name, const std::string& data) {
        Bytes b(kServerBlockBytesAt + data.size(), 0);
        Put16(b, 0, kAnswerServerBlock);
        Put32(b, 4, kServerBlockTag);
        PutText(b, kServerBlockNameAt, name);
        Put32(b, kServerBlockSizeAt, std::int32_t(data.size()));
        std::memcpy(b.data() + kServerBlockBytesAt, data.data(), data.size());
        return b;
    };
    Bytes escape = block("../b", "x");
    CommEventRecord e = DataEvent(escape);
    frame->Answers().ProcessAnswer(e, e.received, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "b.BLK"));
    EXPECT_TRUE(frame->drags.empty());
    Bytes sys = block("sys", "600000");
    CommEventRecord s = DataEvent(sys);
    frame->Answers().ProcessAnswer(s, s.received, 0);
    EXPECT_EQ(ReadAll(dir / "Block" / "sys.BLK"), "600000");
    ASSERT_EQ(frame->drags.size(), 1u);
    EXPECT_EQ(frame->drags[0].first, kDragOpenBlockInReport);
    EXPECT_EQ(frame->drags[0].second, "sys");
    // Another tag is not a block.
    Bytes other = block("other", "1");
    Put32(other, 4, 5);
    CommEventRecord o = DataEvent(other);
    frame->Answers().ProcessAnswer(o, o.received, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "Block" / "other.BLK"));
}

// The stand-in's answer to the stock-pool command's own request is kept as the block 系统股票池,
// with the codes it lists, and the block opens.
TEST_F(FrameAnswerTest, TheStandInsStockPoolIsKeptAsTheSystemStockPoolBlock)
{
    auto* frame = Open<DragFrame>();
    ASSERT_NE(frame, nullptr);
    Bytes answer = quoteserver::ScreeningFamilyAnswer(BuildStockPoolRequest(3), 7);
    ASSERT_GE(answer.size(), std::size_t(kServerBlockBytesAt) + 12);
    CommEventRecord e = DataEvent(answer);
    frame->Answers().ProcessAnswer(e, e.received, 0);
    const std::string kept = ReadAll(dir / "Block" / "系统股票池.BLK");
    const std::size_t size = std::size_t(answer[kServerBlockSizeAt] | (answer[kServerBlockSizeAt + 1] << 8));
    ASSERT_EQ(kept.size(), size);
    EXPECT_EQ(kept, std::string(reinterpret_cast<const char*>(answer.data() + kServerBlockBytesAt), size));
    EXPECT_EQ(kept.size() % 8, 4u) << "the block image word, then 8-byte codes";
    ASSERT_EQ(frame->drags.size(), 1u);
    EXPECT_EQ(frame->drags[0].second, "系统股票池");
}

TEST_F(FrameAnswerTest, APluginAnswerGetsTheMarkedHeader)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Bytes answer(284 + 3, 0);
    Put16(answer, 0, 0x0708);
    PutText(answer, 24, "plug.so");
    Put32(answer, 280, 3);
    std::memcpy(answer.data() + 284, "abc", 3);
    CommEventRecord r = DataEvent(answer);
    frame->Answers().ProcessAnswer(r, r.received, 0);
    const std::string file = ReadAll(dir / "ExternDll" / "plug.so");
    ASSERT_EQ(file.size(), kPluginHeaderSize + 3);
    EXPECT_EQ(file.substr(0, 8), std::string("DllFile\0", 8));
    EXPECT_EQ(std::uint8_t(file[10]), 0x08);  // the answer's own bytes follow the marker
    EXPECT_EQ(file.substr(kPluginHeaderSize), "abc");
}

TEST_F(FrameAnswerTest, ShortTermEventsOfKnownInstrumentsReachTheEventLists)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Shanghai(20240105);
    struct Seen {
        std::string code, strEvent, strTime, strPrice;
        int nUp, nFirst;
    };
    std::vector<Seen> items;
    SetRadarEventSink([&](const RadarEventItem& item) {
        items.push_back({item.stock.key.codeText(), item.strEvent, item.strTime, item.strPrice, item.nUp, item.nFirst});
    });
    Bytes answer(20 + 2 * RadarEventEntry::kSize, 0);
    Put16(answer, 0, kAnswerRadarEvents);
    Put16(answer, kRecordCountAt, 3);  // one more than the bytes hold
    CodeInfo(0x1101, "600000").toBytes(&answer[20]);
    Put32(answer, 28, 0x2);
    Put32(answer, 32, 1704159900);  // 2024-01-02 09:45:00 in UTC+8
    Put32(answer, 36, 10500);
    PutF(answer, 40, 1234.0f);
    CodeInfo(0x1101, "699999").toBytes(&answer[44]);
    CommEventRecord r = DataEvent(answer);
    frame->Answers().ProcessAnswer(r, r.received, 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].code, "600000");
    EXPECT_EQ(items[0].strEvent, "巨额买入:1234 万");
    EXPECT_EQ(items[0].strTime, "09:45:00");
    EXPECT_EQ(items[0].strPrice, "10.500");
    EXPECT_EQ(items[0].nUp, 1);
    EXPECT_EQ(items[0].nFirst, -1);
}

TEST_F(FrameAnswerTest, WithoutASinkShortTermEventsBecomeRowsOfTheEventLists)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    Shanghai(20240105);
    SetRadarEventSink(nullptr);
    CWndAlarmList events(CWndAlarmList::kShortEventKind);
    CWndAlarmList alarms(CWndAlarmList::kAlarmKind);
    ASSERT_TRUE(events.CreatePanel(host, plat::Rect{0, 0, 300, 200}, CWndAlarmList::kShortEventKind));
    ASSERT_TRUE(alarms.CreatePanel(host, plat::Rect{0, 0, 300, 200}, CWndAlarmList::kAlarmKind));
    Bytes answer(20 + RadarEventEntry::kSize, 0);
    Put16(answer, 0, kAnswerRadarEvents);
    Put16(answer, kRecordCountAt, 1);
    CodeInfo(0x1101, "600000").toBytes(&answer[20]);
    Put32(answer, 28, 0x1);
    Put32(answer, 32, 1704159900);
    Put32(answer, 36, 10500);
    CommEventRecord r = DataEvent(answer);
    frame->Answers().ProcessAnswer(r, r.received, 0);
    ASSERT_EQ(events.GetList().getItemCount(), 1);
    EXPECT_EQ(events.GetList().getItemText(0, 1), "大幅放量");
    EXPECT_EQ(events.GetList().getItemText(0, 2), "10.500");
    EXPECT_EQ(alarms.GetList().getItemCount(), 0) << "only the short-term event lists";
}

TEST_F(FrameAnswerTest, AReceivedCommunicationIniReplacesOrMergesOnlyTheSettingsFile)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const auto comm = dir / "Setting" / "Communication.ini";
    WriteFile(comm, "[本地]\r\nk=old\r\n");
    auto answerOf = [](const std::string& path, const std::string& text) {
        Bytes b(kCommIniAnswerDataAt + text.size(), 0);
        Put16(b, 0, kAnswerCommIni);
        PutText(b, 20, path);
        Put32(b, kCommIniAnswerLengthAt, std::int32_t(text.size()));
        std::memcpy(b.data() + kCommIniAnswerDataAt, text.data(), text.size());
        return b;
    };
    // A merge keeps the local sections and writes the version.
    Bytes merge = answerOf("../x.ini", "[站点公共信息]\r\n当前版本号=7\r\n[新]\r\nn=1\r\n");
    CommEventRecord m = DataEvent(merge);
    frame->Answers().ProcessAnswer(m, m.received, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Setting" / "x.ini"));
    EXPECT_EQ(plat::profile::readString("本地", "k", "", comm.string()), "old");
    EXPECT_EQ(plat::profile::readString("新", "n", "", comm.string()), "1");
    EXPECT_EQ(plat::profile::readString("站点公共信息", "当前版本号", "", comm.string()), "7");
    // Forced: the old file stays as Communication.iniBak.
    const std::string before = ReadAll(comm);
    Bytes forced = answerOf("../x.ini", "[站点公共信息]\r\n当前版本号=8\r\n强制使用服务器配置=1\r\n[服务器]\r\ns=2\r\n");
    CommEventRecord f = DataEvent(forced);
    EXPECT_EQ(ApplyServerCommunicationIni(forced.data(), forced.size()), 1);
    EXPECT_EQ(ReadAll(dir / "Setting" / "Communication.iniBak"), before);
    EXPECT_EQ(plat::profile::readString("本地", "k", "", comm.string()), "");
    EXPECT_EQ(plat::profile::readString("服务器", "s", "", comm.string()), "2");
    EXPECT_FALSE(std::filesystem::exists(dir / "x.ini"));
    // A length past the bytes changes nothing.
    Put32(forced, kCommIniAnswerLengthAt, 100000);
    const std::string now = ReadAll(comm);
    EXPECT_EQ(ApplyServerCommunicationIni(forced.data(), forced.size()), 0);
    EXPECT_EQ(ReadAll(comm), now);
    (void)f;
}

TEST_F(FrameAnswerTest, TheReportInformationListReplacesTheCodesWithReportInformation)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    ClearReportInfoCodes();
    Bytes answer = FileAnswer(kAnswerInfoPath, "report.txt", "600000\r\n000001");
    PutText(answer, 32, "%s报表资讯路径;p;k;infopath.ini");
    CommEventRecord r = DataEvent(answer);
    frame->Answers().ProcessAnswer(r, r.received, 0);
    EXPECT_TRUE(HasReportInfo("600000"));
    EXPECT_TRUE(HasReportInfo("000001"));
    // Another source leaves the list.
    Bytes other = FileAnswer(kAnswerInfoPath, "f10.txt", "300001");
    PutText(other, 32, "%sF10资讯路径;p;k;infopath.ini");
    CommEventRecord o = DataEvent(other);
    frame->Answers().ProcessAnswer(o, o.received, 0);
    EXPECT_FALSE(HasReportInfo("300001"));
    EXPECT_TRUE(HasReportInfo("600000"));
    ClearReportInfoCodes();
}

// The featured column's list of two heads, as the server answers the column's request.
Bytes FeaturedListAnswer()
{
    std::string items;
    for (const char* title : {"年报", "快讯"}) {
        InfoIndex head;
        head.setTitle(title);
        head.setDate(20240105);
        items.append(reinterpret_cast<const char*>(head.bytes.data()), head.bytes.size());
    }
    Bytes answer = FileAnswer(kAnswerInfoPath, "list.dat", items);
    PutText(answer, 32, "%s特色资讯路径;栏目;名称;InfoTree.ini");
    return answer;
}

// Asks for the featured column's list as a text link of the info menus does; answers the
// request's serial.
std::uint8_t AskForFeaturedList(CKtChildFrame* frame, const std::filesystem::path& dir)
{
    std::ofstream(dir / "Setting" / "InfoTree.ini") << "[栏目]\n名称=list.dat;txt\n";
    PostInfoSpecialRequest(frame, "栏目", "名称", "InfoTree.ini");
    return NextRequestSerial(0);
}

TEST_F(FrameAnswerTest, AnInformationListForTheCurrentRequestOpensInTheInformationTreePage)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    std::vector<InfoOpenRequest> shown;
    SetInfoTreePageHandler([&shown](const InfoOpenRequest& r) {
        shown.push_back(r);
        return true;
    });
    const std::uint8_t asked = AskForFeaturedList(frame, dir);
    Bytes answer = FeaturedListAnswer();
    // An older request's list, and the current one.
    answer[2] = std::uint8_t(asked - 1);
    CommEventRecord old = DataEvent(answer);
    frame->Answers().ProcessAnswer(old, old.received, 0);
    EXPECT_TRUE(shown.empty());
    answer[2] = asked;
    CommEventRecord r = DataEvent(answer);
    frame->Answers().ProcessAnswer(r, r.received, 0);
    SetInfoTreePageHandler(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].heads.size(), 2u);
    EXPECT_EQ(shown[0].heads[1].title(), "快讯");
    EXPECT_EQ(shown[0].title, "栏目-名称");
}

// Pages and the index strip ask for their data after the column asked for its list: the list of
// the column's request still opens, one of the newest serial (another's request) does not, and
// once the column asks again the former request's list is stale.
TEST_F(FrameAnswerTest, TheListOfTheUsersRequestOpensAfterOtherRequestsDrewSerials)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    int shown = 0;
    SetInfoTreePageHandler([&shown](const InfoOpenRequest&) {
        ++shown;
        return true;
    });
    Bytes answer = FeaturedListAnswer();
    const auto deliver = [&](std::uint8_t serial) {
        answer[2] = serial;
        CommEventRecord r = DataEvent(answer);
        frame->Answers().ProcessAnswer(r, r.received, 0);
    };
    const std::uint8_t asked = AskForFeaturedList(frame, dir);
    NextRequestSerial(1);
    NextRequestSerial(1);
    deliver(NextRequestSerial(0));
    EXPECT_EQ(shown, 0) << "the list of another's request";
    deliver(asked);
    EXPECT_EQ(shown, 1);

    const std::uint8_t again = AskForFeaturedList(frame, dir);
    ASSERT_NE(again, asked);
    NextRequestSerial(1);
    deliver(asked);
    EXPECT_EQ(shown, 1) << "the former request's list";
    deliver(again);
    EXPECT_EQ(shown, 2);
    SetInfoTreePageHandler(nullptr);
}

TEST_F(FrameAnswerTest, TheCommentaryWindowIsMadeOnceAndClosedWhenItsFirstAnswerIsRefused)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    // A packet of category 258 with one record of the text, or none.
    auto commentary = [](const std::string& text, int count) {
        Bytes b(20 + (count ? 76 + std::max<std::size_t>(text.size(), 1) : 0), 0);
        Put16(b, 0, 0x0A08);
        Put16(b, 16, 258);
        Put16(b, 18, std::uint16_t(count));
        if (count) {
            Put32(b, 20, 20240305);
            Put32(b, 24, 93100);
            Put16(b, 20 + 74, std::uint16_t(text.size()));
            std::memcpy(b.data() + 96, text.data(), text.size());
        }
        return b;
    };
    struct Failing : CKtFloatWnd {
        bool Create(plat::Window&) override { return false; }
    };
    Bytes text = commentary(plat::toGbk("大盘点评"), 1);
    CommEventRecord t = DataEvent(text);
    SetCommentaryWindowMakerForTests([] { return std::unique_ptr<CKtFloatWnd>(std::make_unique<Failing>()); });
    frame->Answers().ProcessAnswer(t, t.received, 0);
    EXPECT_EQ(GetCommentaryWindow(), nullptr);  // creation failed: none, the next answer tries again
    SetCommentaryWindowMakerForTests(nullptr);
    Bytes empty = commentary("", 0);
    CommEventRecord e = DataEvent(empty);
    frame->Answers().ProcessAnswer(e, e.received, 0);
    EXPECT_EQ(GetCommentaryWindow(), nullptr);  // made, refused, closed
    frame->Answers().ProcessAnswer(t, t.received, 0);
    CKtFloatWnd* window = GetCommentaryWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetList(), nullptr);
    EXPECT_EQ(window->GetList()->getCount(), 1);
    EXPECT_EQ(window->GetList()->ItemAt(0)->body, "大盘点评\r\n");
    EXPECT_TRUE(window->isVisible());
    // An answer it refuses leaves the open window as it was.
    frame->Answers().ProcessAnswer(e, e.received, 0);
    EXPECT_EQ(GetCommentaryWindow(), window);
    window->destroy();
    EXPECT_EQ(GetCommentaryWindow(), nullptr);
}

TEST_F(FrameAnswerTest, InformationPromptsGoToTheOwnerlessPopUpMadeOnFirstUse)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(CDlgAutoInfoPrompt::GetInstance(0, false), nullptr);
    Bytes answer(24, 0);
    answer[0] = 0x06;
    answer[1] = 0x09;
    CommEventRecord r = DataEvent(answer);
    frame->Answers().ProcessAnswer(r, r.received, 0);
    frame->Answers().ProcessAnswer(r, r.received, 0);
    CDlgAutoInfoPrompt* prompt = CDlgAutoInfoPrompt::GetInstance(0, false);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetAnswerCount(), 2);
    EXPECT_EQ(prompt->GetLastAnswerType(), 0x0906);
    prompt->destroy();
}

// The price alarm monitor hears the quote lists and pushes on the answer bus, after the others.
TEST_F(FrameAnswerTest, TheAlarmListsRoadBringsEveryPartOfACombinedAnswer)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    struct Heard {
        std::uint16_t type;
        int length;
    };
    std::vector<Heard> heard;
    host::AnswerFilter prices;
    prices.types = {0x0A03, 0x0201};
    host::AnswerSubscription list =
        host::Answers().Subscribe(host::AnswerBand::AlarmList, std::move(prices), [&](const host::Answer& answer) {
            heard.push_back({answer.type, answer.record ? answer.record->received : 0});
        });
    // A combined answer of a 0x0A03 push (28 bytes) and a 0x0201 list (20 bytes).
    Bytes push(28, 0), quotes(20, 0);
    Put16(push, 0, 0x0A03);
    Put16(quotes, 0, 0x0201);
    Bytes combined(18 + 4, 0);
    Put16(combined, 0, 0x8FFE);
    Put16(combined, 16, 2);
    Put16(combined, 18, 28);
    Put16(combined, 20, 20);
    combined.insert(combined.end(), push.begin(), push.end());
    combined.insert(combined.end(), quotes.begin(), quotes.end());
    CommEventRecord r = DataEvent(combined);
    frame->Session().OnDataEvent(r);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].type, 0x0A03);
    EXPECT_EQ(heard[0].length, 28);
    EXPECT_EQ(heard[1].type, 0x0201);
    EXPECT_EQ(heard[1].length, 20);
}

namespace {

// One commentary push (0x0A08) of category 258 with a single full-text record.
Bytes CommentaryPacket()
{
    Bytes b(20 + 76 + 3, 0);
    b[0] = 0x08;
    b[1] = 0x0A;
    b[16] = 0x02;  // 258
    b[17] = 0x01;
    b[18] = 1;
    b[20 + 74] = 3;  // the text's length, with its zero
    b[20 + 76] = 'o';
    b[20 + 77] = 'k';
    return b;
}

} // namespace

// A commentary push arriving again and again shows the notice and adds its lines, and the
// keyboard stays where the user types: the active window and the focused window do not change.
TEST_F(FrameAnswerTest, CommentaryNoticesNeverTakeTheKeyboard)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    plat::Window typing;
    plat::CreateParams p;
    p.style = plat::WS_POPUP | plat::WS_VISIBLE;
    p.rect = plat::Rect{0, 0, 300, 200};
    ASSERT_TRUE(typing.create(p));
    typing.show(plat::SW_SHOW);
    typing.setFocus();
    plat::App::processEvents(10);
    ASSERT_EQ(plat::Window::focus(), typing.id());
    const plat::WindowId active = plat::activeWindow();
    for (int push = 1; push <= 3; ++push) {
        Bytes packet = CommentaryPacket();
        CommEventRecord r = DataEvent(packet);
        frame->Answers().ProcessAnswer(r, r.received, 0);
        plat::App::processEvents(10);
        CKtFloatWnd* notice = GetCommentaryWindow();
        ASSERT_NE(notice, nullptr) << push;
        EXPECT_TRUE(notice->isVisible()) << push;
        EXPECT_EQ(notice->GetList()->getCount(), push) << push;
        EXPECT_EQ(plat::Window::focus(), typing.id()) << push;
        EXPECT_EQ(plat::activeWindow(), active) << push;
        EXPECT_NE(plat::activeWindow(), notice->id()) << push;
    }
    if (CKtFloatWnd* notice = GetCommentaryWindow()) notice->destroy();
    typing.destroy();
}

// Closed with its ×, the notice stays away through the pushes that follow (they are still
// counted) until the commentary is asked for again (资讯 > 实时解盘).
TEST_F(FrameAnswerTest, ACommentaryNoticeClosedByItsCrossStaysAwayUntilAskedFor)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const auto push = [&] {
        Bytes packet = CommentaryPacket();
        CommEventRecord r = DataEvent(packet);
        frame->Answers().ProcessAnswer(r, r.received, 0);
        plat::App::processEvents(10);
    };
    push();
    CKtFloatWnd* notice = GetCommentaryWindow();
    ASSERT_NE(notice, nullptr);
    const plat::Rect cross = notice->CaptionButtonOnScreen(2);
    ASSERT_FALSE(cross.isEmpty());
    const plat::Point at = notice->screenToClient(plat::Point{(cross.left + cross.right) / 2, (cross.top + cross.bottom) / 2});
    ASSERT_TRUE(plat::test::injectMouse(*notice, plat::WM_LBUTTONDOWN, at));
    plat::test::injectMouse(*notice, plat::WM_LBUTTONUP, at);
    for (int i = 0; i < 5 && GetCommentaryWindow(); ++i) plat::App::processEvents(10);
    ASSERT_EQ(GetCommentaryWindow(), nullptr);
    const int offered = CKtFloatWnd::PacketsOffered();
    push();
    push();
    EXPECT_EQ(GetCommentaryWindow(), nullptr);
    EXPECT_EQ(CKtFloatWnd::PacketsOffered(), offered + 2);
    // What 资讯 > 实时解盘 does before it lists the notices kept.
    SetCommentaryClosedByUser(false);
    push();
    ASSERT_NE(GetCommentaryWindow(), nullptr);
    EXPECT_TRUE(GetCommentaryWindow()->isVisible());
    GetCommentaryWindow()->destroy();
    SetCommentaryClosedByUser(false);
}

// A broker table that comes after the first lookup replaces the one read before it.
TEST_F(FrameAnswerTest, AReceivedBrokerTableIsTheOneLookedUpNext)
{
    ReleaseHKBrokers(true);
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    const auto table = [](const char* name) {
        return std::string("[BROKER]\r\nNUM=1\r\n[DETAIL]\r\nNC0=") + name + "\r\nNE0=E\r\nCS0=1001\r\nCE0=1002\r\n";
    };
    WriteFile(dir / "Setting" / "broker.ini", table("甲"));
    ASSERT_NE(FindHKBroker("1001"), nullptr);
    EXPECT_EQ(FindHKBroker("1001")->chineseName, "甲");
    WriteFile(dir / "Setting" / "broker.ini", table("乙"));
    EXPECT_EQ(FindHKBroker("1001")->chineseName, "甲") << "read once until a new table comes";
    Bytes other = FileAnswer(kAnswerFile, "other.ini", "x");
    CommEventRecord o = DataEvent(other);
    frame->Answers().ProcessAnswer(o, o.received, 0);
    EXPECT_EQ(FindHKBroker("1001")->chineseName, "甲");
    Bytes brokers = FileAnswer(kAnswerFile, "Broker.ini", table("乙"));
    CommEventRecord b = DataEvent(brokers);
    frame->Answers().ProcessAnswer(b, b.received, 0);
    ASSERT_NE(FindHKBroker("1001"), nullptr);
    EXPECT_EQ(FindHKBroker("1001")->chineseName, "乙");
    ReleaseHKBrokers(true);
}

// The stand-in's help file ends the help download: its progress window closes once the answer
// has been handled (the window stayed until 关闭); another download's window stays.
TEST_F(FrameAnswerTest, TheHelpFileClosesOnlyTheHelpDownloadsProgressWindow)
{
    CKtChildFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    auto request = BuildInfoFileRequest((dir / "Setting" / "help.chm").string(), 1, false, 0, 0);
    ASSERT_NE(request, nullptr);
    const Bytes help = quoteserver::HelpFileAnswer(*request);
    ASSERT_GT(help.size(), std::size_t(kFileAnswerBytesAt));
    const struct {
        const char* progress;
        bool closes;
    } cases[] = {{"正在下载帮助，正常情况下请别退出...", true}, {"准备...", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        auto progress = std::make_unique<CProgressDlg>(frame, nullptr);
        ASSERT_TRUE(progress->Create());
        progress->SetStatusText(c.progress);
        SetDataTaskProgressDlg(std::move(progress));
        Bytes answer = help;
        CommEventRecord r = DataEvent(answer);
        frame->Answers().ProcessAnswer(r, r.received, 0);
        for (int i = 0; i < 20 && GetDataTaskProgressDlg(); ++i) plat::App::processEvents(0);
        EXPECT_EQ(GetDataTaskProgressDlg() == nullptr, c.closes);
        ReleaseDataTaskProgressDlg();
    }
}

} // namespace frameanswertest_local
