// The periodic and Fibonacci time lines: where their lines stand, their labels, the ratio list
// of the section, the Fibonacci tool's second anchor and its vertical-only handles.
#include "chart/drawing/DrawLFibonacciLine.h"
#include "chart/drawing/DrawLPeriodicLine.h"

#include <QImage>

#include "chart/figures/DrawToolsTestSupport.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"

namespace drawltimetest_local {

using namespace drawtooltest;

// 300 bars on consecutive numbers as dates, bar i at x 10 + i.
class TimeFigure : public LinearToolFigure {
public:
    TimeFigure() : LinearToolFigure(Dates()) {}
    static std::vector<std::uint32_t> Dates()
    {
        std::vector<std::uint32_t> d;
        for (int i = 0; i < 300; ++i)
            d.push_back(20000000u + std::uint32_t(i));
        return d;
    }
    static double DateOf(int bar) { return 20000000.0 + bar; }
    int FindBarByDate(double date, int* index) override
    {
        const int i = int(date) - 20000000;
        if (i < 0 || i >= Count())
            return 0;
        *index = i;
        return 2;
    }
    plat::Point* DataToPoint2(plat::Point* out, const CDoublePoint& point) override
    {
        int bar = 0;
        out->x = FindBarByDate(point.x, &bar) ? 10 + bar : kInvalid;
        out->y = int(200.0 - point.y);
        return out;
    }
    CDoublePoint* PointToData2(CDoublePoint* out, int x, int y, int) override
    {
        double date = 0;
        if (GetBarDate(x - 10, &date))
            out->x = date;
        out->y = 200.0 - y;
        return out;
    }
    plat::Rect* GetPainterRect(plat::Rect* out) const override
    {
        if (out)
            *out = {0, 0, 400, 200};
        return out;
    }
};

class TimeLinesTest : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
    }
    template <class T>
    std::unique_ptr<T> Make(int firstBar, int secondBar)
    {
        auto tool = std::make_unique<T>(plat::Rect{0, 0, 0, 0}, &figure);
        tool->m_segment.first = {TimeFigure::DateOf(firstBar), 100};
        tool->m_segment.second = {TimeFigure::DateOf(secondBar), 120};
        tool->m_previewSegment = tool->m_segment;
        tool->SetView(&view);
        return tool;
    }
    // The bar of each drawn line.
    std::vector<int> Bars(CDrawLine& tool)
    {
        std::vector<int> out;
        for (int i = 1; i <= tool.GetLineCount(); ++i) {
            CMathBreakLine line;
            if (tool.GetMathLine(&line, i) && !line.IsEmpty())
                out.push_back(line.GetSegment().left - 10);
        }
        return out;
    }
    ToolView view;
    TimeFigure figure;
};

TEST_F(TimeLinesTest, TheDefaultPeriodicToolOverBarsTenAndFifteenRunsToBarSixtyFive)
{
    auto tool = Make<CDrawLPeriodicLine>(10, 15);
    EXPECT_EQ(Bars(*tool), (std::vector<int>{10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65}));
    CMathBreakLine line;
    ASSERT_TRUE(tool->GetMathLine(&line, 1));
    EXPECT_EQ(std::min(line.GetSegment().top, line.GetSegment().bottom), 0) << "top to bottom by default";
    EXPECT_EQ(std::max(line.GetSegment().top, line.GetSegment().bottom), 200);
}

TEST_F(TimeLinesTest, BothAnchorsOnOneBarPutEveryLineThereLabelledZero)
{
    auto tool = Make<CDrawLPeriodicLine>(40, 40);
    for (int bar : Bars(*tool))
        EXPECT_EQ(bar, 40);
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    plat::Dc dc(image);
    const plat::Rect clip{0, 0, 400, 200};
    tool->Draw(&dc, &clip);
    int ink = 0;
    for (int y = 180; y < 200; ++y)
        for (int x = 52; x < 110; ++x)
            ink += (image.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(ink, 0) << "the label beside the second line";
}

TEST_F(TimeLinesTest, APercentListOfOneThreeFiveLeavesThreeLines)
{
    const std::string main = CPublicData::MainProfilePath();
    ASSERT_TRUE(MakeFileDirectories(main));
    plat::profile::writeString("dengbi", "Percent", "1;3;5;", main);
    auto tool = Make<CDrawLPeriodicLine>(10, 15);
    EXPECT_EQ(tool->GetLineCount(), 3);
    EXPECT_EQ(Bars(*tool), (std::vector<int>{10, 15, 25}));
}

TEST_F(TimeLinesTest, AFibonacciToolOnBarHundredStandsOnTheFibonacciBars)
{
    auto tool = Make<CDrawLFibonacciLine>(100, 100);
    QImage image(400, 200, QImage::Format_RGB32);
    plat::Dc dc(image);
    const plat::Rect clip{0, 0, 400, 200};
    tool->Draw(&dc, &clip);
    EXPECT_EQ(tool->m_segment.second.x, TimeFigure::DateOf(101)) << "the second anchor on the next bar";
    EXPECT_EQ(Bars(*tool), (std::vector<int>{100, 101, 102, 103, 105, 108, 113, 121, 134, 155, 189, 244}));

    auto last = Make<CDrawLFibonacciLine>(299, 299);
    last->Draw(&dc, &clip);
    for (int bar : Bars(*last))
        EXPECT_EQ(bar, 299) << "placed on the last bar, all lines stand on it";
}

TEST_F(TimeLinesTest, FibonacciLinesShowInEveryPeriod)
{
    CKtBase page;
    figure.SetParent(&page);
    view.period = 6;
    auto tool = Make<CDrawLFibonacciLine>(100, 101);
    tool->m_periodFlags.fill(0);
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    plat::Dc dc(image);
    const plat::Rect clip{0, 0, 400, 200};
    tool->Draw(&dc, &clip);
    EXPECT_NE(image.pixel(110, 50) & 0xFFFFFF, 0u);
    figure.SetParent(nullptr);
}

TEST_F(TimeLinesTest, AFibonacciHandleDragChangesOnlyTheVerticalExtent)
{
    auto tool = Make<CDrawLFibonacciLine>(100, 101);
    tool->SetExtension(false, false);
    view.Tools().SetLastMouseMessage(plat::WM_MOUSEMOVE);
    ASSERT_TRUE(tool->MoveHandle(2, 250, 40, &view));
    EXPECT_EQ(tool->m_segment.second.x, TimeFigure::DateOf(101)) << "the time stays";
    EXPECT_EQ(tool->m_segment.second.y, 160.0);
    EXPECT_EQ(tool->m_segment.first.x, TimeFigure::DateOf(100));
}

TEST_F(TimeLinesTest, TheRecordKeepsRatiosAndStatesAndTheSheetOffersThem)
{
    auto tool = Make<CDrawLFibonacciLine>(100, 101);
    tool->m_states[4] = 0;
    plat::Archive out;
    tool->Serialize(out);
    EXPECT_EQ(out.data().size(), 225u + 144u);
    auto loaded = Make<CDrawLFibonacciLine>(0, 0);
    plat::Archive in(out.data().data(), out.data().size());
    loaded->Serialize(in);
    EXPECT_EQ(loaded->m_states[4], 0);
    EXPECT_EQ(loaded->m_ratios[10], 144.0);
    loaded->ApplyProperty(0, 0);
    EXPECT_EQ(view.sheetSection, "FeiBoNaQi");
    EXPECT_EQ(view.sheetKinds, (std::vector<int>{32, 1, 2, 3, 4, 128, 144}));
}

} // namespace drawltimetest_local
