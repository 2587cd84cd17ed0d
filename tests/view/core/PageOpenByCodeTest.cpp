// Opening an instrument's K-line, intraday, star-field and Gann pages from a page: the records
// the target page gets, its code list, the named layouts and their message, the right-hand
// view's redirection and the page hint.
#include "view/ViewCutPage.h"

#include "chart/objects/KtDrawObj.h"
#include "common/settings/PublicData.h"
#include "frame/replay/HisMainWnd.h"
#include "host/WorkspaceFrames.h"
#include "view/TableBaseWnd.h"
#include "view/ViewRight.h"
#include "view/core/PageWorkTestSupport.h"
#include "view/pagefile/KtPageInfoSetting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace pageopenbycodetest_local {

using namespace pagework;

class SourcePage : public CViewCutPage {
public:
    ~SourcePage() override { destroy(); }
    // The intraday command is counted, then run.
    struct Charts : PageChartSwitch {
        explicit Charts(SourcePage& p) : PageChartSwitch(p), page(p) {}
        void OnIntradayPage() override
        {
            ++page.intraday;
            PageChartSwitch::OnIntradayPage();
        }
        SourcePage& page;
    };
    PageChartSwitch& ChartSwitch() override { return charts; }
    int intraday = 0;
    Charts charts{*this};
};

// A quote table page: no chart pane, its current instrument the focused row's.
class ReportSourcePage : public SourcePage {
public:
    bool IsReportView() override { return true; }
    StockUserInfo* GetCurrentStock(int, int) override { return focused; }
    StockUserInfo* focused = nullptr;
};

class OpenByCode : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        // Style bit 1 alone: no market layouts unless a test asks for them.
        savedStyle = GetPublicData()->GetPageStyle().nStyleId;
        GetPublicData()->GetPageStyle().nStyleId = 0x81;
        quote = Open("quote", plat::Rect{0, 0, 900, 700});
        ASSERT_NE(quote, nullptr);
        target = Page(*quote);
        quote->setActiveView(target, false);
        frame = Open("source", plat::Rect{0, 0, 900, 700});
        ASSERT_NE(frame, nullptr);
        source = Page(*frame);
        frame->setActiveView(source, false);
        ASSERT_TRUE(GetWorkspaceFrames().IsCurrentFrame(frame));
    }
    void TearDown() override
    {
        pages.clear();
        GetPublicData()->GetPageStyle().nStyleId = savedStyle;
        PageWorkTest::TearDown();
    }
    SourcePage* Page(CKtChildFrame& parent)
    {
        auto page = std::make_unique<SourcePage>();
        EXPECT_TRUE(page->createView(parent, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
        SourcePage* raw = page.get();
        pages.push_back(std::move(page));
        return raw;
    }
    static int PeriodCode(const formula::FormulaParamInfo* r) { return int(std::uint32_t(r->second) & 0xFF); }
    static int ModeLow(const formula::FormulaParamInfo* r) { return int((std::uint32_t(r->second) >> 16) & 0xFF); }
    int savedStyle = 0;
    CKtChildFrame* quote = nullptr;
    CKtChildFrame* frame = nullptr;
    SourcePage* target = nullptr;
    SourcePage* source = nullptr;
    std::vector<std::unique_ptr<SourcePage>> pages;
};

} // namespace pageopenbycodetest_local
using namespace pageopenbycodetest_local;

TEST_F(OpenByCode, TheKLineGoesToTheQuoteFrameWithTheKindOfTheCodeAndTheSourcesList)
{
    services.quoteFrame = quote;
    std::vector<StockUserInfo*> list{Stock("600000"), Stock("600015")};
    formula::FormulaParamInfo own = Record(105, list[0]);
    source->SetCodeList(&own, &list, 0);
    struct Case {
        const char* code;
        int kind;
        bool listed; // the list keeps its place only for an instrument it holds
    } cases[] = {{"1A0001", 36, false}, {"600000", 105, true}};
    for (const Case& c : cases) {
        // The opening activated the quote frame: the source's frame is current again.
        main.mdiActivate(frame);
        source->OpenCodePage(Stock(c.code), true);
        EXPECT_EQ(main.activeChild(), quote) << c.code;
        const formula::FormulaParamInfo* rec = target->GetCurrentCode();
        EXPECT_EQ(rec->first, c.kind) << c.code;
        EXPECT_EQ(PeriodCode(rec), 6) << c.code;
        EXPECT_EQ(ModeLow(rec), 3) << c.code;
        EXPECT_EQ(std::string(rec->code, 6), c.code);
        ASSERT_NE(target->GetCodeList(), nullptr);
        EXPECT_EQ(*target->GetCodeList(), c.listed ? list : std::vector<StockUserInfo*>{}) << c.code;
    }
    EXPECT_EQ(services.hints, (std::vector<std::string>{"k线图", "k线图"}));
}

// 画面 > 分析周期 and 多日分时 on the quote table did nothing: the table has no chart to take them.
TEST_F(OpenByCode, APeriodOrDaysChosenOnTheQuoteTableOpenTheFocusedInstrumentsChart)
{
    services.quoteFrame = quote;
    ReportSourcePage report;
    ASSERT_TRUE(report.createView(*frame, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST + 1, nullptr));
    report.focused = Stock("600015");
    frame->setActiveView(&report, false);
    main.mdiActivate(frame);
    EXPECT_EQ(frame->Commands().SwitchPeriod(29853), 10);
    EXPECT_EQ(main.activeChild(), quote);
    const formula::FormulaParamInfo* rec = target->GetCurrentCode();
    EXPECT_EQ(rec->first, 105);
    EXPECT_EQ(std::string(rec->code, 6), "600015");
    // Days: the row's intraday page takes them.
    frame->setActiveView(&report, false);
    main.mdiActivate(frame);
    frame->send(plat::WM_COMMAND, 29937, 0);  // 最近2日
    EXPECT_EQ(main.activeChild(), quote);
    EXPECT_EQ(target->GetCurrentCode()->first, 96);
    EXPECT_EQ(std::string(target->GetCurrentCode()->code, 6), "600015");
    // A page that is neither a chart nor a table keeps the period to itself.
    main.mdiActivate(frame);
    frame->setActiveView(source, false);
    formula::FormulaParamInfo plain = Record(80, Stock("600000"));
    source->SetCurrentCode(&plain);
    EXPECT_EQ(frame->Commands().SwitchPeriod(29853), 10);
    EXPECT_EQ(main.activeChild(), frame);
    frame->setActiveView(nullptr, false);
    report.destroy();
}

TEST_F(OpenByCode, IntradayVariantsInAnotherFrameAndInTheSameFrame)
{
    services.quoteFrame = quote;
    // The star field of an index shows "000001".
    source->OpenKindPage(Stock("1A0001"), 30024, quote);
    EXPECT_EQ(target->GetCurrentCode()->first, 114);
    EXPECT_EQ(std::string(target->GetCurrentCode()->code, 6), "000001");
    // Gann analysis: the variant id in the period word.
    source->OpenKindPage(Stock("600000"), 30124, quote);
    EXPECT_EQ(target->GetCurrentCode()->first, 116);
    EXPECT_EQ(std::uint32_t(target->GetCurrentCode()->second) & 0xFFFF, 112u);
    // The intraday variant in another frame: kind 113 and pane flag 0x400000.
    source->OpenKindPage(Stock("600000"), 30038, quote);
    EXPECT_EQ(target->GetCurrentCode()->first, 113);
    ASSERT_NE(target->GetCurrentPane(), nullptr);
    EXPECT_NE(target->GetCurrentPane()->HasStyle(0x400000), 0u);
    // In the same frame the kind stays 96.
    services.quoteFrame = frame;
    main.mdiActivate(frame);
    source->OpenKindPage(Stock("600000"), 30038, nullptr);
    EXPECT_EQ(source->GetCurrentCode()->first, 96);
    EXPECT_EQ(source->GetViewKind(nullptr), kViewKindStockTrend);
}

TEST_F(OpenByCode, ThePlaceholderOpensNothingAndAMissingLayoutOpensThePageItself)
{
    StockUserInfo* placeholder = GetDefaultRecord();
    ASSERT_EQ(placeholder->key.codeText(), "000001");
    ASSERT_TRUE(placeholder->name.empty());
    source->OpenCodePage(placeholder, true);
    source->OpenKindPage(placeholder, 30013, nullptr);
    EXPECT_TRUE(services.opened.empty());
    EXPECT_TRUE(services.hints.empty());

    GetPublicData()->GetPageStyle().nStyleId = 0x80;
    boxes.clear();
    source->OpenCodePage(Stock("600000"), true);
    EXPECT_TRUE(services.layouts.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(services.opened.empty());
    // Without a quote frame to go to, the page itself shows the instrument's K-line.
    EXPECT_EQ(std::string(source->GetCurrentCode()->code, 6), "600000");
    EXPECT_EQ(source->GetCurrentCode()->first, 105);
    EXPECT_EQ(services.hints, (std::vector<std::string>{"k线图"}));

    // A layout the page attributes know is opened by name.
    const std::filesystem::path file = GetPageInfoSetting().GetFileName();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[股票技术]\nViewType=26043\n";
    services.opened.clear();
    source->OpenCodePage(Stock("600000"), true);
    EXPECT_EQ(services.layouts, (std::vector<std::string>{"股票技术"}));
}

TEST_F(OpenByCode, FromTheRightViewEveryKindCommandOpensTheActivePagesIntraday)
{
    auto right = std::make_unique<CViewRight>();
    ASSERT_TRUE(right->createView(*frame, plat::Rect{0, 0, 200, 300}, 77, nullptr));
    formula::FormulaParamInfo shown = Record(96, Stock("600000"));
    source->SetCurrentCode(&shown);
    for (std::uint32_t command : {30013u, 30024u, 30038u, 30124u}) right->OpenKindPage(nullptr, command, nullptr);
    EXPECT_EQ(source->intraday, 4);
    right->destroy();
}

TEST_F(OpenByCode, TheKLineCommandPostsOnePageHint)
{
    formula::FormulaParamInfo shown = Record(96, Stock("600015"));
    source->CreateViewObjects(&shown, 1, 1, 0, 0);
    ASSERT_NE(source->GetCurrentPane(), nullptr);
    source->send(plat::WM_COMMAND, 30012, 0);
    EXPECT_EQ(services.hints, (std::vector<std::string>{"k线图"}));
    EXPECT_EQ(source->GetCurrentCode()->first, 105);
    EXPECT_EQ(std::string(source->GetCurrentCode()->code, 6), "600015");
}

TEST_F(OpenByCode, AContainersStockTakesTheKindOfThePagesRecord)
{
    struct Case {
        int kind;
        const char* code;
        std::uint32_t option;
        int wantKind;
        std::int32_t wantPeriod; // -1: kept
        const char* wantCode;
    } cases[] = {
        {105, "600015", 1, 105, -1, "600015"},
        {96, "1A0001", 1, 18, 48, "1A0001"},
        {96, "600015", 1, 96, -1, "600015"},
        {20, "600015", 1, 96, 48, "600015"},
        {20, "1A0002", 1, 19, 48, "1A0002"},
        {130, "600015", 1, 96, 48, "600015"},
        {0, "1A0001", 1, 18, 48, "1A0001"},
        {161, "600015", 0x10001, 161, -1, "600000"},
        {161, "600015", 1, 161, -1, "600015"},
    };
    for (const Case& c : cases) {
        formula::FormulaParamInfo r = Record(c.kind, Stock("600000"), 0x77);
        source->SetCurrentCode(&r);
        EXPECT_EQ(source->ShowStock(Stock(c.code), c.option, 0, 0), 1) << c.kind << c.code;
        const formula::FormulaParamInfo* rec = source->CKtView::GetCurrentCode();
        EXPECT_EQ(rec->first, c.wantKind) << c.kind << c.code;
        EXPECT_EQ(rec->second, c.wantPeriod < 0 ? 0x77 : c.wantPeriod) << c.kind << c.code;
        EXPECT_EQ(std::string(rec->code, 6), c.wantCode) << c.kind << c.code;
    }
    EXPECT_EQ(source->ShowStock(nullptr, 1, 0, 0), 0);
}

TEST_F(OpenByCode, APageShowingItsTableTakesNoStockAndTheDayKLineIsKindAndPeriod)
{
    CTableBaseWnd table;
    ASSERT_TRUE(table.createChild(*source, plat::Rect{0, 0, 100, 100}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
    source->SetHostedTable(&table);
    const formula::FormulaParamInfo before = *source->CKtView::GetCurrentCode();
    EXPECT_EQ(source->ShowStock(Stock("600000"), 1, 0, 0), 0);
    EXPECT_EQ(std::memcmp(&before, source->CKtView::GetCurrentCode(), sizeof before), 0);
    source->SetHostedTable(nullptr);

    source->ChartSwitch().ShowDayKLine(Stock("600015"));
    EXPECT_EQ(source->CKtView::GetCurrentCode()->first, 105);
    EXPECT_EQ(source->CKtView::GetCurrentCode()->second, 0x30006);
    EXPECT_EQ(std::string(source->CKtView::GetCurrentCode()->code, 6), "600015");
    source->ChartSwitch().ShowDayKLine(nullptr);
    EXPECT_EQ(source->CKtView::GetCurrentCode()->first, 105);
}

TEST_F(OpenByCode, ARebuildHidesTheReplayWindowExceptInViewModeTwo)
{
    ASSERT_NE(GetReplayFrame(true), nullptr);
    CHisMainWnd* replay = GetReplayWindow();
    formula::FormulaParamInfo r = Record(105, Stock("600000"), 6);
    for (int mode : {2, 1}) {
        replay->show(plat::SW_SHOW);
        source->Modes().SetMode(mode);
        source->CreateViewObjects(&r, 1, 1, 0, 0);
        EXPECT_EQ(replay->isVisible(), mode == 2) << mode;
    }
    CloseReplayWindow();
}
