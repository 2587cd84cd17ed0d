// The news ticker: its stored settings, its content and strip, the quote cells, the answers it
// takes, the mouse and the settings sheet.
#include "info/news/ScollNewsCtrl.h"

#include "host/Messages.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/ValueFormat.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/data/DragDataInfo.h"
#include "frame/requests/FormulaRequests.h"
#include "info/news/ScollSetSheet.h"
#include "platform/base/Text.h"
#include "platform/controls/ColorDialog.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/ui/Input.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/TestSupport.h"
#include "tests/common/TempProgramDir.h"
#include "tests/common/TestAppServices.h"
#include "tests/info/news/NewsTestSupport.h"
#include "tools/quoteserver/QuoteServer.h"
#include "tools/webserver/F10Texts.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace scollnewstest {

std::int32_t I32(const std::uint8_t* p)
{
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void PutI32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// The main frame as the ticker sees it: it fills the block, names price units and keeps the
// drag requests.
class MainStandIn : public plat::Window {
public:
    std::vector<StockUserInfo*> block;
    std::vector<plat::WParam> asked;
    struct Drag {
        plat::WParam kind;
        std::string text;
        CodeInfo code;
    };
    std::vector<Drag> drags;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kMsgCompileData)) {
            asked.push_back(w);
            if (w == compile::kBlockRead) {
                auto* r = reinterpret_cast<BlockCopyRecord*>(l);
                r->stocks->insert(r->stocks->end(), block.begin(), block.end());
                return plat::LParam(block.size());
            }
            if (w == compile::kPriceUnit) return 1000;
            if (w == compile::kPriceDecimals) return 2;
            return 0;
        }
        if (msg == plat::registerMessage(kMsgCompileDragData)) {
            const auto* info = reinterpret_cast<const formula::DragDataInfo*>(l);
            drags.push_back({w, info->GetText(), CodeInfo::fromBytes(info->code)});
            return 1;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

std::unique_ptr<StockUserInfo> Stock(const char* code, const char* name, std::int32_t preClose)
{
    auto s = std::make_unique<StockUserInfo>();
    s->key = CodeInfo(0x1101, code);
    s->setName(name);
    s->preClose = preClose;
    return s;
}

// A quote record of a stock: 32-byte head and the 112-byte stock body.
std::vector<std::uint8_t> QuoteRecord(const StockUserInfo& s, std::int32_t price, std::vector<std::int32_t> bids = {},
                                      std::vector<std::int32_t> asks = {})
{
    std::vector<std::uint8_t> r(144, 0);
    s.key.toBytes(r.data());
    PutI32(r, 44, price);
    for (std::size_t i = 0; i < bids.size(); ++i) PutI32(r, 60 + 8 * i, bids[i]);
    for (std::size_t i = 0; i < asks.size(); ++i) PutI32(r, 100 + 8 * i, asks[i]);
    return r;
}

std::vector<std::uint8_t> QuotePacket(std::uint16_t type, std::int32_t count, const std::vector<std::vector<std::uint8_t>>& records)
{
    std::vector<std::uint8_t> p(20, 0);
    std::memcpy(p.data(), &type, 2);
    PutI32(p, 16, count);
    for (const auto& r : records) p.insert(p.end(), r.begin(), r.end());
    return p;
}

CommEventRecord EventOf(const std::vector<std::uint8_t>& bytes)
{
    CommEventRecord r;
    r.word4 = 4;
    r.total = r.received = std::int32_t(bytes.size());
    r.data = bytes.data();
    return r;
}

class TickerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { newstest::EnsureApp(); }
    void SetUp() override
    {
        plat::test::useSimulatedTimers(true);
        CScollNewsCtrl::ReleaseShared();
        ASSERT_TRUE(main.createPopup(0, plat::Rect{0, 0, 10, 10}));
        ASSERT_TRUE(host.createPopup(0, plat::Rect{100, 100, 700, 160}, plat::WS_POPUP | plat::WS_VISIBLE));
        for (auto* s : {&a, &b}) main.block.push_back(s->get());
    }
    void TearDown() override
    {
        CScollNewsCtrl::ReleaseShared();
        CScollNewsCtrl::ClearActions();
        plat::clearModalAnswers();
        plat::test::resetInjectedState();
        plat::test::useSimulatedTimers(false);
    }
    // Stores the mode: every ticker reads the settings when it is made.
    static void StoreMode(std::uint16_t mode)
    {
        CScollNewsCtrl::LoadSettings();
        CScollNewsCtrl::Settings().mode = mode;
        CScollNewsCtrl::SaveSettings();
    }
    // A child ticker of the host, with the mode stored first.
    CScollNewsCtrl* Ticker(std::uint16_t mode, int width = 600)
    {
        StoreMode(mode);
        CScollNewsCtrl* t = CScollNewsCtrl::CreateNewsTicker(&host, main.id(), "", nullptr);
        if (t) t->moveWindow(plat::Rect{0, 0, width, 26});
        return t;
    }
    void WriteNews(const std::string& ini) { WriteTestFile(dir / "Setting/dynnews.ini", ini); }
    // Twelve items with long titles: a strip longer than the ticker, so it scrolls.
    void WriteLongNews(const std::string& body)
    {
        std::string ini;
        for (int i = 0; i < 12; ++i) ini += "[n" + std::to_string(i) + "]\na=很长的新闻标题" + std::to_string(i) + "\nb=" + body + "\n";
        WriteNews(ini);
    }

    TempProgramDir dir;
    commontest::TestAppServices app;
    MainStandIn main;
    plat::Window host;
    std::unique_ptr<StockUserInfo> a = Stock("600000", "浦发银行", 10000);
    std::unique_ptr<StockUserInfo> b = Stock("600001", "邯郸钢铁", 5000);
};

// ---- settings -----------------------------------------------------------------------------

TEST_F(TickerTest, TheDefaultsAreStoredAs316BytesWithTheColumnsInSlots)
{
    CScollNewsCtrl::LoadSettings();
    CScollNewsCtrl::Columns() = ParseTickerColumns("");
    CScollNewsCtrl::SaveSettings();
    EXPECT_EQ(app.GetProfileString(kScrollNewsSection, kScrollNewsEntry, "").size(), 632u);
    const std::vector<std::uint8_t> bytes = app.GetProfileBinary(kScrollNewsSection, kScrollNewsEntry);
    ASSERT_EQ(bytes.size(), 316u);
    EXPECT_EQ(I32(&bytes[0]), 0x00FF00);
    EXPECT_EQ(I32(&bytes[24]), 80);
    EXPECT_EQ(bytes[100] | bytes[101] << 8, 0x0902);
    EXPECT_EQ(I32(&bytes[102]), 2);
    const std::string block = plat::toGbk("自选板块");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[106]), block.size()), block);
    EXPECT_EQ(bytes[106 + block.size()], 0);
    const std::string columns = "10047;10049;10050;10057;10052;10051;10048;";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[154]), columns.size()), columns);
    EXPECT_EQ(bytes[154 + columns.size()], 0);
}

TEST_F(TickerTest, ARecordOfAnotherLengthGivesTheDefaultsAndTheStepIsAlwaysThree)
{
    ScrollNewsSettings stored;
    stored.interval = 33;
    stored.step = 9;
    stored.block = "../x";
    const auto full = stored.Encode();
    ASSERT_TRUE(app.WriteProfileBinary(kScrollNewsSection, kScrollNewsEntry, full.data(), full.size()));
    // Settings no ticker read this run are not written over the stored ones.
    CScollNewsCtrl::SaveSettings();
    ScrollNewsSettings read = LoadScrollNewsSettings();
    EXPECT_EQ(read.interval, 33);
    EXPECT_EQ(read.step, 3);
    EXPECT_EQ(read.block, "自选板块");  // no usable block file name
    ASSERT_TRUE(app.WriteProfileBinary(kScrollNewsSection, kScrollNewsEntry, full.data(), full.size() - 1));
    EXPECT_EQ(LoadScrollNewsSettings().interval, 80);
}

TEST_F(TickerTest, ColumnListsParseAndToggleFromTheEnd)
{
    EXPECT_EQ(ParseTickerColumns(""), (std::vector<std::uint32_t>{10047, 10049, 10050, 10057, 10052, 10051, 10048}));
    EXPECT_EQ(ParseTickerColumns("10047;10060;"), (std::vector<std::uint32_t>{10047, 10060}));
    CScollNewsCtrl::Columns() = {10047, 10049};
    EXPECT_EQ(CScollNewsCtrl::ToggleColumn(10070, 0), 0);
    EXPECT_EQ(CScollNewsCtrl::ToggleColumn(10049, 0), 1);
    EXPECT_EQ(CScollNewsCtrl::ToggleColumn(10070, 1), 1);
    EXPECT_EQ(CScollNewsCtrl::ToggleColumn(10049, 1), 1);
    EXPECT_EQ(CScollNewsCtrl::Columns(), (std::vector<std::uint32_t>{10047, 10070}));
    // The field keeps its terminating zero however many columns there are.
    std::vector<std::uint32_t> many(40, 10050);
    const auto field = EncodeTickerColumns(many);
    EXPECT_EQ(field.back(), 0);
    EXPECT_EQ(TickerColumnText(many).size(), ScrollNewsSettings::kMaxColumns * 6);
}

// ---- content and strip ------------------------------------------------------------------

TEST_F(TickerTest, SectionsOfTwoKeysAreNewsLinesAndAThirdKeyIsTheLink)
{
    WriteNews("[one]\nk=only\n[two]\na=标题\nb=内容\n[three]\nx=甲\ny=乙\nz=http://127.0.0.1/n\n");
    CScollNewsCtrl* t = Ticker(kTickerNews | kTickerSingleLine);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Items().size(), 2u);
    EXPECT_EQ(t->Items()[0]->title, "标题 内容");
    EXPECT_EQ(t->Items()[0]->link, "");
    EXPECT_EQ(t->Items()[1]->title, "甲 乙");
    EXPECT_EQ(t->Items()[1]->link, "http://127.0.0.1/n");
    EXPECT_EQ(t->Items()[1]->icon, kTickerIconNews);
}

TEST_F(TickerTest, TheStripIsEmptyWithoutItemsAndOneItemAddsItsGapAndTwenty)
{
    CScollNewsCtrl* t = Ticker(kTickerNews | kTickerSingleLine);
    ASSERT_NE(t, nullptr);
    t->RenderStrip();
    EXPECT_EQ(t->StripLength(), 0);
    WriteNews("[n]\na=一\nb=二\n");
    t->LoadContent();
    t->RenderStrip();
    ASSERT_EQ(t->Items().size(), 1u);
    EXPECT_EQ(t->StripLength(), t->Items()[0]->position.width() + CScollNewsCtrl::Settings().gap + 20);
    EXPECT_GT(t->Items()[0]->position.width(), 16);
}

TEST_F(TickerTest, ThePaintShowsTheStripOnItsBackgroundAndTheButtonColumnApart)
{
    WriteNews("[n]\na=一\nb=二\n");
    StoreMode(kTickerNews | kTickerSingleLine);
    CScollNewsCtrl::Settings().stripBack = 0x0000FF;  // red, as 0x00BBGGRR
    CScollNewsCtrl::SaveSettings();
    CScollNewsCtrl* t = CScollNewsCtrl::CreateNewsTicker(&host, main.id(), "", nullptr);
    ASSERT_NE(t, nullptr);
    t->moveWindow(plat::Rect{0, 0, 400, 26});
    EXPECT_EQ(t->TextArea().right, 400 - kTickerButtonWidth);
    const QImage shot = plat::test::renderWindow(*t);
    ASSERT_FALSE(shot.isNull());
    const QColor back = shot.pixelColor(t->TextArea().right - 2, 1);
    EXPECT_EQ(back, QColor(255, 0, 0));
    // Somewhere on the news line the text colour (white) shows.
    bool text = false;
    for (int x = 0; x < t->Items()[0]->position.right && !text; ++x)
        for (int y = 0; y < 26 && !text; ++y) text = shot.pixelColor(x, y).lightness() > 200;
    EXPECT_TRUE(text);
}

TEST_F(TickerTest, AQuoteTickerAsksForItsBlockAndBuildsThePushRequest)
{
    CScollNewsCtrl* t = Ticker(kTickerQuotes | kTickerSingleLine);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Items().size(), 2u);
    EXPECT_EQ(t->Items()[0]->title, "浦发银行");
    EXPECT_EQ(t->Items()[0]->cells.size(), CScollNewsCtrl::Columns().size());
    std::int16_t serial = 0x1234;
    const plat::MsgId compile = plat::registerMessage(kMsgCompileData);
    std::unique_ptr<std::uint8_t[]> request(
        reinterpret_cast<std::uint8_t*>(t->send(compile, 3, reinterpret_cast<plat::LParam>(&serial))));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(serial, 44);
    EXPECT_EQ(request[0] | request[1] << 8, 0x0A03);
    EXPECT_EQ(request[2], 0x34);
    EXPECT_EQ(request[16] | request[17] << 8, 2);
    EXPECT_EQ(I32(&request[4]), std::int32_t(t->GetOwnerWord()));
    EXPECT_EQ(CodeInfo::fromBytes(&request[28]).codeText(), "600001");
    std::vector<StockUserInfo*> watched{nullptr};
    EXPECT_EQ(t->send(compile, 7, reinterpret_cast<plat::LParam>(&watched)), 2);
    EXPECT_EQ(watched, (std::vector<StockUserInfo*>{nullptr, a.get(), b.get()}));
}

TEST_F(TickerTest, AnAnnouncementListKeepsTheNewestTwentyAndRewritesItsFile)
{
    CScollNewsCtrl* t = Ticker(kTickerNotices | kTickerSingleLine);
    ASSERT_NE(t, nullptr);
    std::vector<std::uint8_t> p(420 + 30 * 256, 0);
    p[0] = 0x02;
    p[1] = 0x05;
    PutI32(p, 4, 0x0502);
    const std::string source = plat::toGbk("%s分时资讯路径;提供商;公告;infopath.ini");
    std::memcpy(p.data() + 32, source.data(), source.size());
    PutI32(p, 416, 30 * 256);
    for (int i = 0; i < 30; ++i) {
        InfoIndex item;
        item.setDate(20240101 + i);
        item.setSecondKey(93000);
        item.setTitle("公告" + std::to_string(i));
        std::memcpy(p.data() + 420 + 256 * i, item.bytes.data(), 256);
    }
    const CommEventRecord event = EventOf(p);
    t->send(plat::registerMessage(kMsgCommData), 0, reinterpret_cast<plat::LParam>(&event));
    ASSERT_EQ(t->Announcements().size(), 20u);
    EXPECT_EQ(t->Announcements().front()->item.title(), "公告29");
    EXPECT_EQ(t->Announcements().back()->item.title(), "公告10");
    EXPECT_EQ(ReadTestFile(TickerAnnouncementFile()).size(), 20u * 520u);
    EXPECT_EQ(t->Items().size(), 20u);
    // Another key at 4 is no answer to the ticker's list request.
    PutI32(p, 4, 0x0501);
    const CommEventRecord other = EventOf(p);
    t->LoadAnnouncementFile(5);
    t->send(plat::registerMessage(kMsgCommData), 0, reinterpret_cast<plat::LParam>(&other));
    EXPECT_EQ(t->Announcements().size(), 5u);
}

TEST_F(TickerTest, ATickerWithoutAnnouncementsLeavesTheStoredListAlone)
{
    InfoIndex item;
    item.setTitle("旧公告");
    const auto record = EncodeInfoIndexRecord(item, nullptr, "");
    const std::string stored(reinterpret_cast<const char*>(record.data()), record.size());
    WriteTestFile(TickerAnnouncementFile(), stored);
    ASSERT_NE(Ticker(kTickerNews | kTickerSingleLine), nullptr);
    CScollNewsCtrl::DestroyTickers(nullptr);
    EXPECT_EQ(ReadTestFile(TickerAnnouncementFile()), stored);
    // With announcements on, the list read comes back whole.
    CScollNewsCtrl* t = Ticker(kTickerNotices | kTickerSingleLine);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Announcements().size(), 1u);
    EXPECT_EQ(t->Items().at(0)->title, "旧公告");
    CScollNewsCtrl::DestroyTickers(t);
    EXPECT_EQ(ReadTestFile(TickerAnnouncementFile()), stored);
}

// ---- quote cells ------------------------------------------------------------------------

TEST_F(TickerTest, QuoteCellsFormatAgainstThePreviousClose)
{
    CScollNewsCtrl::Columns() = {10047, 10049, 10050, 10057, 10071, 10072};
    CScollNewsCtrl* t = Ticker(kTickerQuotes | kTickerSingleLine);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(CScollNewsCtrl::Columns().size(), 6u);
    t->LoadContent();
    t->RenderStrip();
    const auto& cells = t->Items()[0]->cells;
    struct Case {
        const char* name;
        std::int32_t price;
        std::vector<std::int32_t> bids, asks;
        std::map<std::uint32_t, std::string> want;
    };
    const Case cases[] = {
        {"risen", 10500, {100, 100, 100}, {60, 40},
         {{10049, "+10.50"}, {10050, "+0.50"}, {10057, "+5.00"}, {10071, "+50.00"}, {10072, "+2.00"}}},
        {"no price", 0, {}, {}, {{10050, NoValueText()}, {10057, NoValueText()}, {10071, NoValueText()}}},
        {"even book", 9000, {50}, {50}, {{10049, "-9.00"}, {10057, "-10.00"}, {10071, NoValueText()}}},
    };
    for (const Case& c : cases) {
        const auto packet = QuotePacket(0x0201, 1, {QuoteRecord(*a, c.price, c.bids, c.asks)});
        const CommEventRecord event = EventOf(packet);
        t->OnCommData(0, &event);
        for (const auto& [column, text] : c.want) EXPECT_EQ(cells.at(column), text) << c.name << " " << column;
    }
    // The other stock's item stays as it was.
    EXPECT_EQ(t->Items()[1]->cells.at(10049), " -");
}

TEST_F(TickerTest, ARecordOfUnknownSizeOrOneCutShortEndsTheWalk)
{
    CScollNewsCtrl::Columns() = {10047, 10049};
    CScollNewsCtrl* t = Ticker(kTickerQuotes | kTickerSingleLine);
    ASSERT_NE(t, nullptr);
    StockUserInfo unknown;
    unknown.key = CodeInfo(0x0001, "999999");
    const auto bad = QuotePacket(0x0A03, 2, {QuoteRecord(unknown, 1), QuoteRecord(*a, 10500)});
    const CommEventRecord badEvent = EventOf(bad);
    t->OnCommData(0, &badEvent);
    EXPECT_EQ(t->Items()[0]->cells.at(10049), " -");
    auto cut = QuotePacket(0x0A03, 1, {QuoteRecord(*a, 10500)});
    cut.resize(cut.size() - 1);
    const CommEventRecord cutEvent = EventOf(cut);
    t->OnCommData(0, &cutEvent);
    EXPECT_EQ(t->Items()[0]->cells.at(10049), " -");
    // A count larger than the records: the whole ones are taken.
    const auto many = QuotePacket(0x0A03, 100, {QuoteRecord(*a, 10500)});
    const CommEventRecord manyEvent = EventOf(many);
    t->OnCommData(0, &manyEvent);
    EXPECT_EQ(t->Items()[0]->cells.at(10049), "+10.50");
}

// ---- the mouse --------------------------------------------------------------------------

TEST_F(TickerTest, HoverOverAnItemPausesScrollingWithTheHandCursor)
{
    WriteLongNews("内容内容内容");
    CScollNewsCtrl* t = Ticker(kTickerNews | kTickerSingleLine, 300);
    ASSERT_NE(t, nullptr);
    ASSERT_GT(t->StripLength(), t->TextArea().width());
    ASSERT_TRUE(t->IsTimerRunning());
    const plat::Rect first = t->Items()[0]->position;
    const plat::Point over{first.left + first.width() / 2, t->TextArea().height() / 2};
    plat::setCursorPos(t->clientToScreen(over));
    plat::test::advanceSimulatedTime(80);
    EXPECT_TRUE(CScollNewsCtrl::IsScrollPaused());
    EXPECT_EQ(plat::getCursor().standardId(), plat::IDC_HAND);
    EXPECT_EQ(t->HotRect(), first);
    const int at = t->ScrollPosition();
    plat::test::advanceSimulatedTime(80);
    EXPECT_EQ(t->ScrollPosition(), at);
    plat::setCursorPos(plat::Point{5000, 5000});
    plat::test::advanceSimulatedTime(80);
    EXPECT_FALSE(CScollNewsCtrl::IsScrollPaused());
    plat::test::advanceSimulatedTime(80);
    EXPECT_EQ(t->ScrollPosition(), at + 3);
}

// A hidden ticker keeps no timer that would wake the program for nothing: it scrolls on from
// where it was once shown again, and a timer started while hidden waits for the show too.
TEST_F(TickerTest, AHiddenTickerStopsItsTimerUntilItShowsAgain)
{
    WriteLongNews("内容");
    CScollNewsCtrl* t = Ticker(kTickerNews | kTickerSingleLine, 300);
    ASSERT_NE(t, nullptr);
    plat::setCursorPos(plat::Point{5000, 5000});
    ASSERT_TRUE(plat::test::hasSimulatedTimer(t->id(), 1));
    plat::test::advanceSimulatedTime(80);
    const int at = t->ScrollPosition();

    t->show(plat::SW_HIDE);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(t->id(), 1)) << "hidden";
    EXPECT_TRUE(t->IsTimerRunning()) << "the ticker still scrolls once shown";
    plat::test::advanceSimulatedTime(800);
    EXPECT_EQ(t->ScrollPosition(), at);
    // The settings sheet starts every ticker's timer again: a hidden one stays without.
    CScollNewsCtrl::SetScrollTimerAll(0, 1);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(t->id(), 1)) << "started while hidden";

    t->show(plat::SW_SHOW);
    EXPECT_TRUE(plat::test::hasSimulatedTimer(t->id(), 1)) << "shown again";
    plat::test::advanceSimulatedTime(80);
    EXPECT_EQ(t->ScrollPosition(), at + 3);

    // Stopped while hidden, it stays stopped when shown.
    t->show(plat::SW_HIDE);
    CScollNewsCtrl::SetScrollTimerAll(0, 0);
    t->show(plat::SW_SHOW);
    EXPECT_FALSE(t->IsTimerRunning());
    EXPECT_FALSE(plat::test::hasSimulatedTimer(t->id(), 1)) << "stopped while hidden";
}

TEST_F(TickerTest, SecondClickModeOpensOnEverySecondReleaseAndLongDragsOpenNothing)
{
    WriteNews("[n]\na=#标题\nb=说明文字说明文字\nc=#txt#7\n");
    CScollNewsCtrl* t = Ticker(kTickerNews | kTickerSingleLine);
    ASSERT_NE(t, nullptr);
    std::vector<std::string> runs;
    CScollNewsCtrl::RegisterAction(7, [&runs](const char* arg) { runs.push_back(arg ? arg : "(null)"); });
    const plat::Rect r = t->Items()[0]->position;
    const plat::Point on{r.left + 20, t->TextArea().height() / 2};
    ASSERT_EQ(t->HitTest(on), 0);
    const auto click = [&](int holdMs, int dx) {
        plat::App::postTask([&, holdMs, dx] {
            if (dx) plat::test::injectMouse(*t, plat::WM_MOUSEMOVE, plat::Point{on.x + dx, on.y});
            plat::test::advanceSimulatedTime(std::uint64_t(holdMs));
            plat::test::injectMouse(*t, plat::WM_LBUTTONUP, plat::Point{on.x + dx, on.y});
        });
        plat::test::injectMouse(*t, plat::WM_LBUTTONDOWN, on);
    };
    click(10, 0);
    EXPECT_EQ(runs.size(), 1u);
    CScollNewsCtrl::Settings().oneClick = 0;
    click(10, 0);
    EXPECT_EQ(runs.size(), 1u);  // the first release after the switch opens nothing
    click(10, 0);
    EXPECT_EQ(runs.size(), 2u);
    CScollNewsCtrl::Settings().oneClick = 1;
    click(150, 2);
    EXPECT_EQ(runs.size(), 2u);  // held 100 ms or more while dragging
    click(50, 2);
    EXPECT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs.back(), "txt");
}

TEST_F(TickerTest, HashLinksRunTheNumberedActionWithTheirArgument)
{
    CScollNewsCtrl* t = Ticker(kTickerNews | kTickerSingleLine);
    ASSERT_NE(t, nullptr);
    std::vector<std::string> runs;
    CScollNewsCtrl::RegisterAction(7, [&runs](const char* arg) { runs.push_back(arg ? arg : "(null)"); });
    const struct {
        const char* link;
        std::vector<std::string> want;
    } cases[] = {{"#txt#7", {"txt"}}, {"#7", {"(null)"}}, {"#7#txt", {}}, {"#8", {}}, {"#", {}}, {"#0", {}}};
    for (const auto& c : cases) {
        runs.clear();
        CScollNewsCtrl::general_attribs item;
        item.link = c.link;
        item.Open(*t);
        EXPECT_EQ(runs, c.want) << c.link;
    }
    EXPECT_TRUE(main.drags.empty());
    CScollNewsCtrl::general_attribs web;
    web.link = "http://127.0.0.1/a";
    web.Open(*t);
    ASSERT_EQ(main.drags.size(), 1u);
    EXPECT_EQ(main.drags[0].kind, 0x100Bu);
    EXPECT_EQ(main.drags[0].text, "http://127.0.0.1/a");
}

TEST_F(TickerTest, AFloatingMultiLineTickerFindsTheItemUnderTheCursor)
{
    WriteNews("[a]\nx=第一条\ny=新闻\n[b]\nx=第二条\ny=新闻\n[c]\nx=第三条\ny=新闻\n");
    StoreMode(kTickerNews | kTickerMultiLine | kTickerFloating);
    CScollNewsCtrl* t = CScollNewsCtrl::CreateNewsTicker(nullptr, main.id(), "", nullptr);
    ASSERT_NE(t, nullptr);
    t->moveWindow(plat::Rect{50, 50, 350, 200});
    EXPECT_EQ(t->TextArea().top, kTickerCaptionBand);
    ASSERT_EQ(t->Items().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const plat::Rect r = t->Items()[std::size_t(i)]->position;
        const plat::Point screenRow{r.left + 10, t->TextArea().top + r.top - t->ScrollPosition() + r.height() / 2};
        EXPECT_EQ(t->HitTest(screenRow), i) << i;
    }
    EXPECT_TRUE(t->IsInMoveHandle(plat::Point{5, 5}));
    EXPECT_FALSE(t->IsInMoveHandle(plat::Point{5, 25}));
    // A quote item opens the instrument in the main frame.
    CScollNewsCtrl::general_attribs quote;
    quote.stock = a.get();
    quote.cells[10049] = " -";
    quote.Open(*t);
    ASSERT_EQ(main.drags.size(), 1u);
    EXPECT_EQ(main.drags[0].kind, 0x1000u);
    EXPECT_EQ(main.drags[0].code.codeText(), "600000");
}

// ---- the settings sheet -----------------------------------------------------------------

TEST_F(TickerTest, TheSheetShowsFiftyForAStillTickerAndTheSlowEndStopsEveryTicker)
{
    CScollNewsCtrl* one = Ticker(kTickerNews | kTickerSingleLine);
    CScollNewsCtrl* two = CScollNewsCtrl::CreateNewsTicker(&host, main.id(), "", nullptr);
    ASSERT_TRUE(one && two);
    CScollNewsCtrl::Settings().interval = 0;
    CScollSetSheet sheet("设置", one);
    int shown = -1, stored = -1;
    bool stopped = false, restarted = false, cancelledKept = false, chosen = false, missed = false;
    plat::pushModalAnswer([&](const plat::ModalRequest&) {
        CSetProperty& page = sheet.Page();
        auto* slider = dynamic_cast<plat::SliderCtrl*>(page.childById(CSetProperty::kSpeedSlider));
        if (!slider) return plat::IDCANCEL;
        shown = slider->getPos();
        stored = CScollNewsCtrl::Settings().interval;
        slider->setPos(0);
        page.OnSpeedReleased();
        stopped = !one->IsTimerRunning() && !two->IsTimerRunning() && CScollNewsCtrl::Settings().interval == 0;
        slider->setPos(100);
        page.OnSpeedReleased();
        restarted = one->IsTimerRunning() && two->IsTimerRunning() && CScollNewsCtrl::Settings().interval == 1;
        // A click on the strip swatch: a cancelled pick keeps the colour, a chosen one is kept.
        plat::Window* swatch = page.childById(CSetProperty::kStripSwatch);
        if (!swatch) return plat::IDCANCEL;
        const plat::Point centre = swatch->windowRect().center();
        plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDCANCEL; });
        page.PickColourAt(centre);
        cancelledKept = CScollNewsCtrl::Settings().stripBack == 0;
        plat::pushModalAnswer([](const plat::ModalRequest&) {
            if (auto* colour = dynamic_cast<plat::ColorDialog*>(plat::CommonDialog::running())) colour->setAnswer(0x123456);
            return plat::IDOK;
        });
        chosen = page.PickColourAt(centre) && CScollNewsCtrl::Settings().stripBack == 0x123456;
        missed = !page.PickColourAt(page.clientToScreen(plat::Point{1, 1}));
        return plat::IDOK;
    });
    // The sheet is opened while scrolling is off.
    EXPECT_EQ(sheet.DoModal(), plat::IDOK);
    EXPECT_EQ(shown, 50);
    EXPECT_EQ(stored, 51);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(cancelledKept);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(missed);
    EXPECT_EQ(CSetProperty::IntervalOfPosition(50), 51);
    EXPECT_EQ(CSetProperty::FontButtonText(), "宋体,14");
}

} // namespace scollnewstest

// ---- the stand-in quote server's answers ------------------------------------------------

namespace scollnewstest {

TEST_F(TickerTest, TheStandInAnswersTheBlockRegistrationWithQuotesTheTickerTakes)
{
    CScollNewsCtrl::Columns() = {10047, 10049};
    CScollNewsCtrl* t = Ticker(kTickerQuotes | kTickerSingleLine);
    ASSERT_NE(t, nullptr);
    std::int16_t serial = 7;
    std::unique_ptr<std::uint8_t[]> request(reinterpret_cast<std::uint8_t*>(
        t->send(plat::registerMessage(kMsgCompileData), 3, reinterpret_cast<plat::LParam>(&serial))));
    ASSERT_NE(request, nullptr);
    const std::vector<std::uint8_t> asked(request.get(), request.get() + serial);
    const std::vector<std::uint8_t> answer = quoteserver::TickerQuoteAnswer(asked, 1);
    ASSERT_GE(answer.size(), 20u);
    EXPECT_EQ(answer[0] | answer[1] << 8, 0x0A03);
    EXPECT_EQ(I32(&answer[4]), std::int32_t(t->GetOwnerWord()));
    EXPECT_EQ(I32(&answer[16]), 2);
    const CommEventRecord event = EventOf(answer);
    t->OnCommData(0, &event);
    for (const auto& item : t->Items()) EXPECT_NE(item->cells.at(10049), " -") << item->title;
}

TEST_F(TickerTest, TheStandInSendsTheNewsFileAndTheTickerReloadsOnIt)
{
    const auto request = BuildInfoFileRequest("dynnews.ini", 1, true, 0, 0);
    ASSERT_NE(request, nullptr);
    const std::vector<std::uint8_t> answer = quoteserver::TickerNewsFileAnswer(*request);
    ASSERT_GT(answer.size(), 420u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&answer[224])), "dynnews.ini");
    EXPECT_EQ(std::size_t(I32(&answer[416])), answer.size() - 420);
    EXPECT_TRUE(quoteserver::TickerNewsFileAnswer(*BuildInfoFileRequest("welcome.htm", 1, true, 0, 0)).empty());
    // Stored as the frame stores it, the ticker takes the file when its answer passes by.
    WriteNews(std::string(answer.begin() + 420, answer.end()));
    CScollNewsCtrl* t = Ticker(kTickerSingleLine);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->Items().empty());
    CScollNewsCtrl::Settings().mode |= kTickerNews;
    const CommEventRecord event = EventOf(answer);
    t->OnCommData(0, &event);
    ASSERT_EQ(t->Items().size(), 2u);
    // The line's link is a page the demo's web stand-in serves, on its port.
    const std::string link = t->Items()[1]->link;
    const std::string host = "http://127.0.0.1:8933";
    ASSERT_EQ(link.rfind(host, 0), 0u) << link;
    EXPECT_FALSE(webserver::SeededTextPage(link.substr(host.size())).empty()) << link;
}

} // namespace scollnewstest
