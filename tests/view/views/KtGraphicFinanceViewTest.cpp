// The finance chart view: the items a page shows, the records it keeps, its 0x0802 request and
// answer (also the stand-in's), and the typed entries it passes to the default page.
#include "tests/view/core/PageWorkTestSupport.h"

#include "chart/figures/KtGraphicFinanceFigure.h"
#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "frame/session/DataRequest.h"
#include "host/KeyInput.h"
#include "platform/base/BinaryRecord.h"
#include "platform/ui/ScrollInfo.h"
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/FinanceAnswers.h"
#include "dialogs/datamaint/DataOutput.h"
#include "platform/base/Path.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"
#include "view/views/KtGraphicFinanceView.h"

namespace finance_view_local {

using pagework::PageWorkTest;

FinanceRecordWords Dated(std::int32_t date)
{
    FinanceRecordWords r(kFinanceRecordSize / 4, 0);
    r[0] = std::uint32_t(date);
    return r;
}

std::vector<std::int32_t> Dates(const std::vector<FinanceRecordWords>& records)
{
    std::vector<std::int32_t> d;
    for (const auto& r : records) d.push_back(std::int32_t(r[0]));
    return d;
}

TEST(FinanceRecordsTest, OnlyTheLastRecordOfEachYearIsKept)
{
    struct Case {
        std::vector<std::int32_t> in, out;
    } cases[] = {
        {{20081231, 20090630, 20091231, 20100331}, {20081231, 20091231, 20100331}},
        {{20090331, 20090630, 20090930, 20091231}, {20091231}},
        {{20100630}, {20100630}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<FinanceRecordWords> records;
        for (std::int32_t d : c.in) records.push_back(Dated(d));
        KeepLastOfYear(&records);
        EXPECT_EQ(Dates(records), c.out);
    }
}

TEST(FinanceRecordsTest, TheRequestCarriesOneCodeTwiceAndTheOwnerWord)
{
    const CodeInfo code(0x1101, "600000");
    const std::vector<std::uint8_t> r = BuildFinanceRequest(code, 7, 0xA1B2C3D4);
    ASSERT_EQ(r.size(), 28u);
    plat::RecordReader in(r.data(), r.size());
    std::uint16_t type = 0, count = 0;
    std::uint32_t owner = 0;
    in.u16(type);
    EXPECT_EQ(type, 0x0802);
    EXPECT_EQ(r[2], 7);
    EXPECT_EQ(r[3], 0);
    in.seek(4);
    in.u32(owner);
    EXPECT_EQ(owner, 0xA1B2C3D4u);
    EXPECT_TRUE(CodeInfo::fromBytes(r.data() + 8) == code);
    in.seek(16);
    in.u16(count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(CodeInfo::fromBytes(r.data() + 20) == code);
    EXPECT_STREQ(FinanceItemNames(23), "主营利润");
    EXPECT_EQ(FinanceItemUnits(20)->unitText, "元");
    EXPECT_EQ(FinanceItemUnits(3)->divisor, 10000);
    EXPECT_EQ(FinanceItemUnits(40), nullptr);
}

// A default page that records what it is given.
class KeyPage : public CViewCutPage {
public:
    ~KeyPage() override { destroy(); }
    int ShowStock(const StockUserInfo* stock, std::uint32_t, std::intptr_t, std::intptr_t) override
    {
        shown = stock;
        return 1;
    }
    int OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) override
    {
        keys.push_back(key);
        return 1;
    }
    const StockUserInfo* shown = nullptr;
    std::vector<std::uint32_t> keys;
};

class FinanceViewTest : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        SetDataRequestSenderForTests([this](const std::uint8_t* p, int n, std::uint32_t flags, int) {
            sent.emplace_back(p, p + n);
            return n;
        });
        frame = Open("finance", plat::Rect{0, 0, 900, 700});
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(view.createView(*frame, plat::Rect{0, 0, 600, 600}, plat::AFX_IDW_PANE_FIRST, nullptr));
        frame->setActiveView(&view);
        view.SetStock(Stock("600000"), 1);
    }
    void TearDown() override
    {
        SetKeyInputBuffer("");
        SetDataRequestSenderForTests({});
        view.destroy();
        PageWorkTest::TearDown();
    }
    std::string TitleOf(int k) { return view.GetFigures()[std::size_t(k)]->GetTitle(); }
    CommEventRecord Arrived(const std::vector<std::uint8_t>& packet)
    {
        CommEventRecord e;
        e.word4 = 4;
        e.total = int(packet.size());
        e.received = e.total;
        e.data = packet.data();
        return e;
    }
    std::vector<std::vector<std::uint8_t>> sent;
    CKtChildFrame* frame = nullptr;
    CKtGraphicFinanceView view;
};

TEST_F(FinanceViewTest, PagingShowsThreeItemsPerScreenAndStopsAtTheLast)
{
    ASSERT_EQ(view.GetFigures().size(), 3u);
    EXPECT_EQ(TitleOf(0).rfind("应收款", 0), 0u);
    view.ScrollItems(plat::SB_PAGEDOWN, 0);
    EXPECT_EQ(view.GetFirstItem(), 3);
    EXPECT_EQ(TitleOf(0).rfind("主营利润", 0), 0u);
    EXPECT_EQ(TitleOf(1).rfind("税后利润", 0), 0u);
    EXPECT_EQ(TitleOf(2).rfind("净利润", 0), 0u);
    view.ScrollItems(plat::SB_THUMBPOSITION, 18);
    view.ScrollItems(plat::SB_PAGEDOWN, 0);
    EXPECT_EQ(view.GetFirstItem(), 18);
    EXPECT_EQ(TitleOf(0).rfind("长期负债", 0), 0u);
    EXPECT_EQ(TitleOf(1), "");
    EXPECT_EQ(TitleOf(2), "");
    view.ScrollItems(plat::SB_TOP, 0);
    EXPECT_EQ(view.GetFirstItem(), 0);
    EXPECT_EQ(view.GetTitleText(), "财务图示");
    EXPECT_EQ(view.GetPageTitleText(), "浦发银行 600000 - 多股财务图");
}

TEST_F(FinanceViewTest, TheStandInsAnswerFillsTheFiguresAndAnotherSerialIsIgnored)
{
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), view.GetLastRequest());
    // On 4 January 2027 the stand-in's newest report is the half-year's of 2026.
    ASSERT_TRUE(standin::SetClock("2027-01-04 02:00"));
    std::vector<std::uint8_t> answer = quoteserver::FinanceAnswer(view.GetLastRequest(), 7);
    standin::Clock() = {};
    ASSERT_GT(answer.size(), 20u);
    std::vector<std::uint8_t> stale = answer;
    stale[2] = std::uint8_t(stale[2] + 1);
    CommEventRecord e = Arrived(stale);
    EXPECT_EQ(view.OnAcceptData(0, &e), 0);
    EXPECT_TRUE(view.GetRecords().empty());

    // Other requests draw serials before the answer comes: it is still the answer to the page's.
    NextRequestSerial(1);
    NextRequestSerial(1);
    e = Arrived(answer);
    EXPECT_EQ(view.OnAcceptData(0, &e), 1);
    // Two reports a year: one a year stays, the year-end one, and 2026's half-year one.
    EXPECT_EQ(Dates(view.GetRecords()),
              (std::vector<std::int32_t>{20221231, 20231231, 20241231, 20251231, 20260630}));
    for (const auto& figure : view.GetFigures()) EXPECT_EQ(figure->GetItemCount(), 5);

    // A record cut short is not taken.
    std::vector<std::uint8_t> cut(answer.begin(), answer.begin() + 20 + 160 + 100);
    view.RequestFinanceData();
    cut[2] = view.GetLastRequest()[2];
    e = Arrived(cut);
    EXPECT_EQ(view.OnAcceptData(0, &e), 1);
    EXPECT_EQ(view.GetRecords().size(), 1u);
}

TEST_F(FinanceViewTest, TypingZeroFourOpensTheDefaultPageAndSendsItF4)
{
    KeyPage target;
    ASSERT_TRUE(target.createView(*frame, plat::Rect{0, 0, 200, 200}, 7003, nullptr));
    CKtChildFrame* quote = Open("quote", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(quote, nullptr);
    KeyPage other;
    ASSERT_TRUE(other.createView(*quote, plat::Rect{0, 0, 200, 200}, plat::AFX_IDW_PANE_FIRST, nullptr));
    quote->setActiveView(&other);
    services.quoteFrame = quote;
    SetKeyInputBuffer("04");
    view.OnKeyDown(plat::VK_RETURN, 4096, 0);
    ASSERT_FALSE(services.opened.empty());
    EXPECT_EQ(services.opened.back().first, -1);
    EXPECT_EQ(other.keys, (std::vector<std::uint32_t>{plat::VK_F4}));
    ASSERT_NE(other.shown, nullptr);
    EXPECT_EQ(other.shown->key.codeText(), "600000");
    // "4" alone is no function key.
    other.keys.clear();
    SetKeyInputBuffer("4");
    view.OnKeyDown(plat::VK_RETURN, 4096, 0);
    EXPECT_TRUE(other.keys.empty());
    other.destroy();
    target.destroy();
}

// A code typed before the typed-input key shows its instrument; the company file key the menu
// sends with the marker leaves the instrument as it is.
TEST_F(FinanceViewTest, ATypedCodeShowsItsInstrumentUnlessTheCompanyFileKeyCameWithIt)
{
    struct Case {
        std::uint32_t key;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {plat::VK_RETURN, "600015", "600015"}, {plat::VK_F10, "600007", "600015"}, {plat::VK_F9, "600007", "600007"},
    };
    for (const Case& c : cases) {
        SetKeyInputBuffer(c.typed);
        view.OnKeyDown(c.key, 4096, 0);
        ASSERT_NE(view.GetStock(), nullptr) << c.key;
        EXPECT_EQ(view.GetStock()->key.codeText(), c.shown) << c.key << " " << c.typed;
    }
}

// The paging and arrow keys scroll the items; F2-F5 go to the chart page with the instrument.
TEST_F(FinanceViewTest, ThePagingKeysScrollAndTheChartKeysGoToTheChartPage)
{
    CKtChildFrame* quote = Open("quote", plat::Rect{0, 0, 400, 300});
    ASSERT_NE(quote, nullptr);
    KeyPage chart;
    ASSERT_TRUE(chart.createView(*quote, plat::Rect{0, 0, 200, 200}, plat::AFX_IDW_PANE_FIRST, nullptr));
    quote->setActiveView(&chart);
    services.quoteFrame = quote;
    struct Case {
        std::uint32_t key;
        int firstItem;
    };
    const Case scrolls[] = {
        {plat::VK_NEXT, 3}, {plat::VK_DOWN, 4}, {plat::VK_UP, 3}, {plat::VK_PRIOR, 0},
        {plat::VK_END, 18}, {plat::VK_HOME, 0},
    };
    for (const Case& c : scrolls) {
        EXPECT_EQ(view.OnKeyDown(c.key, 1, 0), 1) << c.key;
        EXPECT_EQ(view.GetFirstItem(), c.firstItem) << c.key;
    }
    EXPECT_TRUE(chart.keys.empty());
    for (std::uint32_t key : {plat::VK_F2, plat::VK_F3, plat::VK_F4, plat::VK_F5}) EXPECT_EQ(view.OnKeyDown(key, 1, 0), 1);
    EXPECT_EQ(chart.keys, (std::vector<std::uint32_t>{plat::VK_F2, plat::VK_F3, plat::VK_F4, plat::VK_F5}));
    ASSERT_NE(chart.shown, nullptr);
    EXPECT_EQ(chart.shown->key.codeText(), "600000");
    chart.destroy();
}

TEST_F(FinanceViewTest, ExportAsksForTheFileConfirmsAndWritesThePicture)
{
    const std::string path = dir.string() + "/finance.bmp";
    std::vector<std::string> asked;
    const auto answer = [&](int confirm) {
        plat::setModalHook([&, confirm](const plat::ModalRequest& r) {
            if (auto* output = dynamic_cast<CDataOutput*>(plat::Window::fromId(r.window))) {
                output->setDlgItemText(CDataOutput::kNameEditId, path);
                return plat::IDOK;
            }
            asked.push_back(r.text.empty() ? r.caption : r.text);
            return confirm;
        });
    };
    answer(plat::IDNO);
    view.OnExportData();
    EXPECT_FALSE(plat::fileExists(path));
    ASSERT_EQ(asked.size(), 1u);
    answer(plat::IDYES);
    view.OnExportData();
    EXPECT_TRUE(plat::fileExists(path));
    std::string bytes;
    plat::readFile(path, bytes);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    plat::setModalHook({});
}

} // namespace finance_view_local
