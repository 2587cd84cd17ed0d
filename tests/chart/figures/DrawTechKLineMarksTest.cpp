// The K-line figure's bar marks: ex-rights, pick, memo and info-mine tips by band, the double
// click that opens the ex-rights dialog, and the time-axis grid lines kept 20 px apart.
#include "chart/figures/DrawTechKLine.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <set>

#include "chart/kline/TechPageInputSupport.h"
#include "chart/painter/KtLinear.h"
#include "common/DataRecordHelpers.h"
#include "common/instruments/ExRightData.h"
#include "info/InfoIndexSubList.h"
#include "chart/objects/InfoPushDecoder.h"
#include "platform/paint/Color.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"

namespace drawtechklinemarkstest_local {

using namespace techinputtest;

class KLineMarks : public TechInputFixture {
protected:
    void SetUp() override
    {
        TechInputFixture::SetUp();
        page = DayPage(60);
        main = page->GetMainFigure();
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(main->GetBars(), page->GetMainData()->Bars().data());
        draw = main->GetLinear()->GetDrawRect();
        first = main->GetStartIndex();
        ASSERT_LE(first + 20, main->GetEndIndex());
    }
    void TearDown() override
    {
        for (StockDay& bar : page->GetMainData()->Bars())
            bar.marks = nullptr;
        FreeDataMarkLists(pool);
        page.reset();
        TechInputFixture::TearDown();
    }
    StockDay& BarAt(int i) { return page->GetMainData()->Bars()[std::size_t(i)]; }
    void MarkExRights(int i, const ChuQuanData* record)
    {
        StockDay& bar = BarAt(i);
        if (!bar.marks)
            bar.marks = NewDataMarkList(pool);
        bar.flags |= 0x80;
        bar.marks->GetAt(1)->value = reinterpret_cast<std::intptr_t>(record);
    }
    void MarkPick(int i, const std::int32_t* date)
    {
        StockDay& bar = BarAt(i);
        if (!bar.marks)
            bar.marks = NewDataMarkList(pool);
        bar.flags |= 0x100;
        bar.marks->GetAt(2)->value = reinterpret_cast<std::intptr_t>(date);
    }
    plat::Point LowBand(int i) const { return {main->GetBarXAbs(i), draw.bottom - 5}; }
    std::string Tip(int i, plat::Point at, std::string* title = nullptr)
    {
        TipTextInfo tip;
        const int made = main->GetMarkTipText(&tip, i, at);
        if (title)
            *title = tip.title;
        return made ? tip.text : "(none)";
    }
    static MemoIndexRecord Memo(const std::string& text, std::int32_t date)
    {
        MemoIndexRecord record;
        record.title = text;
        record.dateNumber = date;
        return record;
    }

    std::unique_ptr<CCutTechAnalysis> page;
    CDrawTechKLine* main = nullptr;
    plat::Rect draw;
    int first = 0;
    DataMarkLists pool;
};

// With no cursor bar the title names the bar under the resting pointer, on a scrolled chart too.
TEST_F(KLineMarks, TheTitleNamesTheBarUnderTheRestingPointer)
{
    if (first == 0)
        main->SetStartIndex(&input, 10, true);
    first = main->GetStartIndex();
    ASSERT_GT(first, 0);
    QImage image = paintertest::BlackImage(800, 600);
    plat::Dc dc(image);
    const int middle = (draw.top + draw.bottom) / 2;
    for (int i : {first + 1, first + 7, main->GetEndIndex() - 2}) {
        main->SetCursorIndex(-1, &input, nullptr);
        plat::setCursorPos(viewWindow.clientToScreen(plat::Point{main->GetBarXAbs(i), middle}));
        main->DrawCursorBar(&dc, 0);
        EXPECT_EQ(main->GetCursorIndex(), i);
    }
}

// The bar number under the mouse is the page's bar, also once the chart has scrolled.
TEST_F(KLineMarks, TheBarNumberUnderThePointCountsFromThePagesFirstBar)
{
    if (first == 0)
        main->SetStartIndex(&input, 10, true);
    first = main->GetStartIndex();
    ASSERT_GT(first, 0);
    const int middle = (draw.top + draw.bottom) / 2;
    for (int i : {first, first + 3, main->GetEndIndex() - 1}) {
        const plat::Point at{main->GetBarXAbs(i), middle};
        EXPECT_EQ(main->GetBarNumberAt(at, true), i + 1) << i;
        EXPECT_EQ(main->GetPageBarAt(at.x, at.y, true), i) << i;
    }
}

// A search by date finds every loaded bar, near the edges too: only a date before the first
// bar answers -1 (more history is asked for); between bars and after the last, the lower bar.
TEST_F(KLineMarks, ASearchByDateFindsTheBarsNearTheEdges)
{
    std::vector<StockDay>& bars = page->GetMainData()->Bars();
    const int n = int(bars.size());
    for (int i = 0; i < n; ++i)
        bars[std::size_t(i)].date = 20240100u + 2u * std::uint32_t(i);
    const std::uint32_t last = bars.back().date;
    const struct {
        std::uint32_t date;
        int expected;
    } cases[] = {
        {20240100, 0}, {20240102, 1}, {20240101, 0}, {20240103, 1}, {20240099, -1},
        {last, n - 1}, {last - 1, n - 2}, {last + 1, n - 1}, {last + 400, n - 1},
        {20240100u + 2u * std::uint32_t(main->GetVisibleCount() / 2 - 1), main->GetVisibleCount() / 2 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(main->FindBarNearDate(c.date), c.expected) << c.date;
    bars.front().date = 0;
    EXPECT_EQ(main->FindBarNearDate(20240102), -2) << "bars without dates";
}

TEST_F(KLineMarks, AnExRightsTipListsTheNonZeroPartsPerTenShares)
{
    struct Case {
        float bonus, rights, price, dividend;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, 0.5f, "2015年06月15日除权(每十股:红利5元)"},
        {0.3f, 0.2f, 8.5f, 0, "2015年06月15日除权(每十股:送3股,配2股,配股价8.5)"},
        {0.25f, 0, 0, 0, "2015年06月15日除权(每十股:送2.5股)"},
        {0.1f, 0, 0, 0.123f, "2015年06月15日除权(每十股:送1股,红利1.23元)"},
    };
    const int b = first + 5;
    for (const Case& c : cases) {
        ChuQuanData record;
        record.date = 20150615;
        record.bonus = c.bonus;
        record.rights = c.rights;
        record.rightsPrice = c.price;
        record.dividend = c.dividend;
        MarkExRights(b, &record);
        std::string title;
        EXPECT_EQ(Tip(b, LowBand(b), &title), c.text);
        EXPECT_EQ(title, "除权日提示");
    }
}

TEST_F(KLineMarks, AnExRightsBarShowsItsOwnTextThoughAPickLiesCloseBeforeIt)
{
    ChuQuanData record;
    record.date = 20150615;
    record.dividend = 0.5f;
    const std::int32_t pickDate = 20150610;
    const int b = first + 8;
    MarkExRights(b, &record);
    MarkPick(b - 2, &pickDate);
    EXPECT_EQ(Tip(b, LowBand(b)), "2015年06月15日除权(每十股:红利5元)");
    std::string title;
    EXPECT_EQ(Tip(b - 1, LowBand(b - 1), &title), "2015年06月10日 ") << "a bar without a mark takes the first one near it";
    EXPECT_EQ(title, "选股提示");
    EXPECT_EQ(Tip(b, {LowBand(b).x, draw.bottom - 60}), "(none)") << "above the bands";
}

TEST_F(KLineMarks, MemosOfTheBarsDateAreNumbered)
{
    const int b = first + 4;
    const std::int32_t date = std::int32_t(BarAt(b).date);
    page->Marks().memos = {Memo("first note", date), Memo("other day", date + 1), Memo("second note", date)};
    BarAt(b).flags |= 0x400;
    std::string title;
    EXPECT_EQ(Tip(b, {main->GetBarXAbs(b), draw.bottom - 25}, &title), "1、first note\r\n2、second note\r\n");
    EXPECT_EQ(title, "备忘录提示");
    BarAt(b).flags &= ~0x400;
    EXPECT_EQ(Tip(b, {main->GetBarXAbs(b), draw.bottom - 25}), "(none)") << "the memo band needs the bar's own flag";
}

TEST_F(KLineMarks, InfoMinesListTheItemsOfTheBarsDay)
{
    const int b = first + 6;
    auto list = std::make_unique<InfoIndexSubList>();
    InfoDateGroup day;
    day.date = std::int32_t(BarAt(b).date);
    InfoIndex one, two;
    one.setTitle(" 年报 ");
    two.setTitle("分红");
    day.items = {one, two};
    list->days.push_back(day);
    page->Rebuild().AttachBarMarks(std::move(list), page->GetMainData()->Bars().data(), page->GetBarCount());
    ASSERT_TRUE(BarAt(b).flags & 0x1);
    EXPECT_EQ(Tip(b + 1, {main->GetBarXAbs(b + 1), draw.top + 4}), "1、 年报\r\n2、分红");
}

// Info mines pushed after the bars leave the bar the title names where it was (under a resting
// pointer it is the pointer's bar).
TEST_F(KLineMarks, PushedInfoMinesKeepTheBarTheTitleNames)
{
    const int b = first + 6;
    SetInfoPushDecoder([&](const std::uint8_t*, int, InfoIndexSubList* list) {
        InfoDateGroup day;
        day.date = std::int32_t(BarAt(b).date);
        day.items = {InfoIndex{}};
        list->days.push_back(day);
        return true;
    });
    const std::uint8_t asked = charttest::AskWithInfoPath(*page, input);
    auto push = [&] {
        std::vector<std::uint8_t> bytes(24, 0);
        bytes[0] = 0x02;
        bytes[1] = 0x01;
        bytes[2] = asked;
        CommEventRecord record;
        record.word4 = 4;
        record.total = record.received = int(bytes.size());
        record.data = bytes.data();
        page->OnDataNotify(&record, &input);
    };
    main->SetCursorIndex(b, &input, nullptr);
    push();
    EXPECT_TRUE(BarAt(b).flags & 0x1) << "the push was taken";
    EXPECT_EQ(main->GetCursorIndex(), b);
    main->SetCursorIndex(-1, &input, nullptr);
    push();
    EXPECT_EQ(main->GetCursorIndex(), -1) << "a title following the pointer keeps following it";
    SetInfoPushDecoder(nullptr);
}

TEST_F(KLineMarks, ADoubleClickOpensTheExRightsDialogFromTwoBarsLeftToThreeRight)
{
    ChuQuanData record;
    record.date = 20150615;
    record.dividend = 0.5f;
    const int e = first + 10;
    MarkExRights(e, &record);
    struct Case {
        int offset;
        bool opens;
    };
    for (const Case& c : {Case{-2, true}, Case{3, true}, Case{0, true}, Case{-3, false}, Case{4, false}}) {
        input.codes.clear();
        const plat::Point at = LowBand(e + c.offset);
        std::uint8_t hit = 255;
        main->OnLButtonDblClk(0, at.x, at.y, &hit);
        EXPECT_EQ(input.Dispatched(30019), c.opens) << c.offset;
    }
}

TEST_F(KLineMarks, GridLinesKeepTwentyPixelsApartAndLeaveTheFirstTwenty)
{
    // Many bars zoomed out: month labels come closer than 20 pixels.
    page = DayPage(1500);
    main = page->GetMainFigure();
    for (int i = 0; i < 30; ++i)
        page->Zoom().ZoomKLine(-1, &input, 0);
    ASSERT_LT(main->GetBarStep(), 1.0f);
    draw = main->GetLinear()->GetDrawRect();
    const plat::Color grid = main->GetLinear()->GetGridVColor().crColor;
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(plat::toPixel(grid == 0 ? plat::rgb(1, 1, 1) : 0));
    {
        plat::Dc dc(image);
        main->DrawTimeAxisGrid(&dc);
    }
    std::set<int> columns;
    const int y = draw.top + 3 * ((draw.height() / 2) / 3);
    for (int x = 0; x < 800; ++x)
        for (int dy = 0; dy < 3; ++dy)
            if (plat::fromPixel(image.pixel(x, y + dy)) == grid)
                columns.insert(x);
    EXPECT_GE(columns.size(), 2u);
    int last = 0;
    for (int x : columns) {
        EXPECT_GE(x - last, 20) << x;
        last = x;
    }
    // One dot every 3 pixels down the line.
    if (!columns.empty()) {
        const int x = *columns.begin();
        int dots = 0;
        for (int yy = draw.top; yy < draw.top + 30; ++yy)
            dots += plat::fromPixel(image.pixel(x, yy)) == grid ? 1 : 0;
        EXPECT_EQ(dots, 10);
    }
}

} // namespace drawtechklinemarkstest_local
