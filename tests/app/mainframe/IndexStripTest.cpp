// The index strip: its cells formatted from quotes, the page rotation, the strip file and the
// combined quote request it sends.
#include "app/mainframe/IndexStrip.h"

#include "app/AppTestSupport.h"
#include "app/MarketTestSupport.h"
#include "frame/ChildFrames.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockLookup.h"
#include "view/FloatWatchCodes.h"
#include "frame/KtChildFrame.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/MdiFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace indexstriptest_local {

using apptest::AddBourse;

QuoteSnapshot Quote(std::int32_t price, std::int32_t amount, std::int32_t prev)
{
    QuoteSnapshot q{};
    auto put = [&q](std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) q[at + i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
    };
    put(kSnapshotPrice, price);
    put(kSnapshotAmount, amount);
    put(kSnapshotPrevClose, prev);
    return q;
}

// A child frame that keeps what it is asked to send.
class SendingFrame : public CKtChildFrame {
public:
    std::vector<std::vector<std::uint8_t>> sent;
    std::intptr_t SendRequest(void* request, int size, std::uint16_t*, int, int, void*, int) override
    {
        const auto* p = static_cast<const std::uint8_t*>(request);
        sent.emplace_back(p, p + size);
        return 1;
    }
};
const plat::ClassRegistration<plat::MdiChild, SendingFrame> g_sendingFrame("CTestSendingChildFrame");

class IndexStripTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        CPublicData* pd = GetPublicData();
        if (!pd->FindColorEntry("背景")) pd->LoadSettings();
        ClearAllBourses();
        AddBourse(0x1100, 2, {{"000001", "上证指数"}, {"600000", "浦发银行"}});
        AddBourse(0x1200, 2, {{"399001", "深证成指"}});
        AddBourse(0x8100, 4, {{"EURUSD", "欧元美元"}, {"USDJPY", "美元日元"}});
        DestroyIndexStrip();
        FreeIndexStripCells();
        strip = CreateIndexStrip();
        ASSERT_NE(strip, nullptr);
    }
    void TearDown() override
    {
        DestroyIndexStrip();
        FreeIndexStripCells();
        ClearAllBourses();
        ProgramDirTest::TearDown();
    }
    void Put(int slot, int page, std::uint16_t market, const char* code)
    {
        CodeInfo key(market, code);
        strip->Entry(slot, page).info.CopyFrom(FindStockInfo(&key));
    }
    const std::string& Cell(int i) { return GetIndexStripCells()[i].text; }
    CIndexStrip* strip = nullptr;
};

} // namespace indexstriptest_local
using namespace indexstriptest_local;

TEST_F(IndexStripTest, AQuoteFormatsPriceChangePercentAndAmount)
{
    Put(0, 0, 0x1100, "000001");
    ResetIndexStripCells(0);
    const QuoteSnapshot q = Quote(1100, 250000000, 1000);
    UpdateIndexStripSlot(CodeInfo(0x1100, "000001"), q.data(), false);
    EXPECT_EQ(Cell(0), " 上证指数");
    EXPECT_EQ(Cell(1), "+11.00 ");
    EXPECT_EQ(Cell(2), "+1.00");
    EXPECT_EQ(Cell(3), "+10.00%");
    EXPECT_EQ(Cell(4), " 250.00亿");
    // The snapshot is kept for the page's next showing.
    EXPECT_EQ(SnapshotField(strip->Entry(0, 0).quote, kSnapshotPrice), 1100);

    const QuoteSnapshot down = Quote(950, 0, 1000);
    UpdateIndexStripSlot(CodeInfo(0x1100, "000001"), down.data(), false);
    EXPECT_EQ(Cell(1), "-9.50 ");
    EXPECT_EQ(Cell(2), "-0.50");
    EXPECT_EQ(Cell(3), "-5.00%");
}

TEST_F(IndexStripTest, AnUnchangedPriceShowsTheEqualsSign)
{
    Put(1, 0, 0x1100, "600000");
    ResetIndexStripCells(0);
    const QuoteSnapshot q = Quote(1000, 0, 1000);
    UpdateIndexStripSlot(CodeInfo(0x1100, "600000"), q.data(), false);
    EXPECT_EQ(Cell(6), "=10.00 ");
    EXPECT_EQ(Cell(7), "=0.00");
    EXPECT_EQ(GetIndexStripCells()[6].colour, nullptr);
}

TEST_F(IndexStripTest, ForexDecimalsFollowThePrice)
{
    Put(0, 0, 0x8100, "EURUSD");
    Put(1, 0, 0x8100, "USDJPY");
    ResetIndexStripCells(0);
    const QuoteSnapshot eur = Quote(12345, 0, 12300);
    UpdateIndexStripSlot(CodeInfo(0x8100, "EURUSD"), eur.data(), false);
    EXPECT_EQ(Cell(1), "+1.2345 ");
    EXPECT_EQ(Cell(4), " ");
    const QuoteSnapshot jpy = Quote(1055000, 0, 1050000);
    UpdateIndexStripSlot(CodeInfo(0x8100, "USDJPY"), jpy.data(), false);
    EXPECT_EQ(Cell(6), "+105.50 ");
}

TEST_F(IndexStripTest, NoPreviousCloseKeepsThePercentPlaceholder)
{
    Put(0, 0, 0x1100, "000001");
    ResetIndexStripCells(0);
    const QuoteSnapshot q = Quote(1100, 0, 0);
    UpdateIndexStripSlot(CodeInfo(0x1100, "000001"), q.data(), false);
    EXPECT_EQ(Cell(3), kPercentPlaceholder);
    EXPECT_EQ(Cell(1), "=11.00 ");  // no change without a close to compare with
}

TEST_F(IndexStripTest, QuotesOfUnknownOrUnlistedInstrumentsChangeNothing)
{
    Put(0, 0, 0x1100, "000001");
    ResetIndexStripCells(0);
    const QuoteSnapshot q = Quote(1100, 0, 1000);
    UpdateIndexStripSlot(CodeInfo(0x1200, "399001"), q.data(), false);  // in no slot
    UpdateIndexStripSlot(CodeInfo(0x1100, "999999"), q.data(), false);  // no record
    UpdateIndexStripSlot(CodeInfo(), q.data(), false);
    EXPECT_EQ(Cell(1), kPricePlaceholder);
    EXPECT_EQ(Cell(2), kChangePlaceholder);
    EXPECT_EQ(Cell(4), kAmountPlaceholder);
}

TEST_F(IndexStripTest, RotationWalksThePagesInUse)
{
    Put(0, 0, 0x1100, "000001");
    Put(2, 1, 0x1200, "399001");
    EXPECT_EQ(strip->LastPageInUse(), 1);
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
        strip->ShowPage(-1);
        pages.push_back(strip->m_nPage);
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 0, 1, 0}));
    strip->ShowPage(9);
    EXPECT_EQ(strip->m_nPage, 1);
    strip->ShowPage(0);
    EXPECT_EQ(strip->m_nPage, 0);
    IndexStripEntry* e = nullptr;
    EXPECT_EQ(strip->FindEntry(CodeInfo(0x1200, "399001"), true, &e), -1);
    EXPECT_EQ(strip->FindEntry(CodeInfo(0x1200, "399001"), false, &e), 10);
    EXPECT_EQ(e, &strip->Entry(2, 1));
}

TEST_F(IndexStripTest, TheFileRoundTripsPageMajor)
{
    Put(0, 0, 0x1100, "000001");
    Put(1, 0, 0x1100, "600000");
    Put(3, 2, 0x1200, "399001");
    strip->m_nPeriod = 7000;
    strip->m_bShowThird = 1;
    ASSERT_EQ(strip->LoadOrSave(false), 1);
    const std::string bytes = apptest::ReadFile(CIndexStrip::FilePath());
    plat::Archive ar(bytes);
    std::int32_t words[5] = {};
    for (std::int32_t& w : words) ASSERT_TRUE(ar.readI32(w));
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(words[1], 1);
    EXPECT_EQ(words[2], 0);
    EXPECT_EQ(words[3], 0);
    EXPECT_EQ(words[4], 7000);
    // Page 0: slot 0, slot 1, then the empty slots 2 and 3; page 1 empty; page 2 slot 3 last.
    std::vector<std::string> codes;
    for (int i = 0; i < kIndexEntries; ++i) {
        StockUserInfo s;
        ASSERT_TRUE(s.Serialize(ar.reader())) << i;
        codes.push_back(s.key.codeText());
    }
    EXPECT_TRUE(ar.atEnd());
    EXPECT_EQ(codes[0], "000001");
    EXPECT_EQ(codes[1], "600000");
    EXPECT_EQ(codes[2 * kIndexSlots + 3], "399001");

    DestroyIndexStrip();
    CIndexStrip* again = CreateIndexStrip();
    EXPECT_EQ(again->m_nPeriod, 7000);
    EXPECT_EQ(again->m_bShowThird, 1);
    EXPECT_EQ(again->m_bShowFourth, 0);
    EXPECT_EQ(again->Entry(1, 0).info.GetName(), "浦发银行");
    EXPECT_EQ(again->Entry(3, 2).info.key, CodeInfo(0x1200, "399001"));
    std::vector<const StockUserInfo*> all;
    EXPECT_EQ(again->CollectEntries(all), 3);
}

TEST_F(IndexStripTest, ADamagedFileIsKeptAsideAndTheStripStaysEmpty)
{
    for (int i = 0; i < 12; ++i) Put(i % 4, i / 4, 0x1100, "600000");
    ASSERT_EQ(strip->LoadOrSave(false), 1);
    const std::string path = CIndexStrip::FilePath();
    std::string bytes = apptest::ReadFile(path);
    // Cut inside the ninth record: header and period, eight whole records, part of the ninth.
    plat::Archive ar(bytes);
    std::int32_t w = 0;
    for (int i = 0; i < 5; ++i) ar.readI32(w);
    for (int i = 0; i < 8; ++i) {
        StockUserInfo s;
        ASSERT_TRUE(s.Serialize(ar.reader()));
    }
    bytes.resize(ar.position() + 4);
    apptest::WriteFile(path, bytes);
    DestroyIndexStrip();
    std::filesystem::remove(path + ".bad");
    apptest::WriteFile(path, bytes);
    CIndexStrip* again = CreateIndexStrip();
    std::vector<const StockUserInfo*> all;
    EXPECT_EQ(again->CollectEntries(all), 0);
    EXPECT_EQ(again->m_nPeriod, kDefaultPagePeriod);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(apptest::ReadFile(path + ".bad"), bytes);
}

TEST_F(IndexStripTest, TheQuoteRequestIsOneCombinedPacketThroughTheChildFrame)
{
    plat::MdiFrame main;
    ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 800, 600}));
    SetMainFrameWindow(&main);
    auto* frame = dynamic_cast<SendingFrame*>(main.createChildFrame("CTestSendingChildFrame", "page"));
    ASSERT_NE(frame, nullptr);
    main.mdiActivate(frame);
    EXPECT_EQ(RequestIndexStripQuotes(), 0);  // an empty strip asks nothing
    EXPECT_TRUE(frame->sent.empty());

    Put(0, 0, 0x1100, "000001");
    Put(1, 0, 0x1200, "399001");
    Put(0, 1, 0x1100, "000001");  // once only
    FloatWatchExtraCodes() = {CodeInfo(0x8100, "EURUSD")};
    EXPECT_EQ(RequestIndexStripQuotes(), 1);
    FloatWatchExtraCodes().clear();
    ASSERT_EQ(frame->sent.size(), 1u);
    const std::vector<std::uint8_t>& p = frame->sent[0];
    auto u16 = [&p](std::size_t at) { return int(p[at] | p[at + 1] << 8); };
    ASSERT_GE(p.size(), 20u);
    EXPECT_EQ(u16(0), 0x8FFE);
    EXPECT_EQ(u16(16), 1);
    const int part = u16(18);
    EXPECT_EQ(part, 20 + 3 * 8);
    ASSERT_EQ(p.size(), std::size_t(20 + part));
    const std::uint8_t* r = p.data() + 20;
    EXPECT_EQ(r[0] | r[1] << 8, 0x0A02);
    EXPECT_EQ(r[16] | r[17] << 8, 3);
    EXPECT_EQ(CodeInfo::fromBytes(r + 20), CodeInfo(0x1100, "000001"));
    EXPECT_EQ(CodeInfo::fromBytes(r + 28), CodeInfo(0x1200, "399001"));
    EXPECT_EQ(CodeInfo::fromBytes(r + 36), CodeInfo(0x8100, "EURUSD"));
    EXPECT_EQ(p[3], r[3]);  // the server kind of the part

    // The answer: a count at 16, 36-byte records from 20.
    std::vector<std::uint8_t> answer(20 + 2 * 36, 0);
    answer[0] = 0x02;
    answer[1] = 0x0A;
    answer[16] = 2;
    CodeInfo(0x1100, "000001").toBytes(&answer[20]);
    const QuoteSnapshot q = Quote(1100, 0, 1000);
    std::copy(q.begin(), q.end(), answer.begin() + 28);
    CodeInfo(0x1200, "399001").toBytes(&answer[56]);
    const QuoteSnapshot q2 = Quote(900, 0, 1000);
    std::copy(q2.begin(), q2.end(), answer.begin() + 64);
    EXPECT_EQ(OnIndexStripAnswer(answer.data(), answer.size()), 2);
    EXPECT_EQ(Cell(1), "+11.00 ");
    EXPECT_EQ(Cell(6), "-9.00 ");
    // A count past the bytes is refused whole.
    answer[16] = 3;
    EXPECT_EQ(OnIndexStripAnswer(answer.data(), answer.size()), -1);
    SetMainFrameWindow(nullptr);
    main.destroy();
}

TEST(IndexSlotPlan, DropsTheChangeThenThePercentAndKeepsASpaceBetweenTexts)
{
    // Widths of name, price, change and percent: 60 + 40 + 30 + 40 = 170; a space is 6.
    const int widths[4] = {60, 40, 30, 40};
    struct Case {
        int room, quarterGap;
        bool shown[4];
        int gap, nameWidth;
    } cases[] = {
        {400, 20, {true, true, true, true}, 20, 60},    // the quarter's own gap fits
        {200, 20, {true, true, true, true}, 10, 60},    // less room: the gap shrinks to what there is
        {188, 20, {true, true, true, true}, 6, 60},     // exactly a space each
        {187, 20, {true, true, false, true}, 20, 60},   // one pixel short: the change goes
        {152, 20, {true, true, false, true}, 6, 60},
        {151, 20, {true, true, false, false}, 20, 60},  // name and price alone, with room to spare
        {106, 20, {true, true, false, false}, 6, 60},
        {50, 20, {true, true, false, false}, 6, 4},     // even they don't fit: the name is cut
        {30, 20, {true, true, false, false}, 6, 0},     // the price alone
        {400, -5, {true, true, true, true}, 6, 60},     // a negative quarter gap becomes a space
    };
    for (const Case& c : cases) {
        const IndexSlotPlan plan = PlanIndexSlot(widths, c.room, c.quarterGap, 6);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(plan.shown[k], c.shown[k]) << "room " << c.room << " cell " << k;
        EXPECT_EQ(plan.gap, c.gap) << "room " << c.room;
        EXPECT_EQ(plan.nameWidth, c.nameWidth) << "room " << c.room;
    }
}
