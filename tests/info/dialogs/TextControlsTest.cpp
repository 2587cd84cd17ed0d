// The information dialogs' controls: the progress bar's own painting and repaints, the edit's
// character check and the label's link.
#include "info/dialogs/Label.h"
#include "info/dialogs/Text.h"
#include "info/dialogs/TextProgressCtrl.h"

#include "platform/frame/Sound.h"
#include "platform/paint/Color.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

#include "tests/info/news/NewsTestSupport.h"

#include <QImage>

#include <cstdlib>

#include <gtest/gtest.h>

namespace textcontrolstest_local {

constexpr plat::Color kBar = plat::rgb(0, 0, 200);
constexpr plat::Color kBarText = plat::rgb(255, 255, 0);
constexpr plat::Color kBack = plat::rgb(230, 230, 170);
constexpr plat::Color kBackText = plat::rgb(200, 0, 0);
constexpr plat::Color kHostBack = plat::rgb(0, 128, 0);

plat::Color At(const QImage& img, int x, int y)
{
    const QRgb c = img.pixel(x, y);
    return plat::rgb(std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c)));
}

class TextControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { newstest::EnsureApp(); }
    void SetUp() override
    {
        host.setBackgroundColor(kHostBack);
        ASSERT_TRUE(host.createPopup(0, plat::Rect {0, 0, 320, 80}, plat::WS_POPUP | plat::WS_VISIBLE));
    }
    void TearDown() override { host.destroy(); }
    // Pixels near a colour (text edges are smoothed) between two columns, in the bar's rows.
    int Count(const QImage& img, plat::Color c, int fromX, int toX, int fromY = 0, int toY = 30)
    {
        auto near = [](plat::Color a, plat::Color b) {
            return std::abs(int(plat::redOf(a)) - int(plat::redOf(b))) < 60 &&
                   std::abs(int(plat::greenOf(a)) - int(plat::greenOf(b))) < 60 &&
                   std::abs(int(plat::blueOf(a)) - int(plat::blueOf(b))) < 60;
        };
        int n = 0;
        for (int y = fromY; y < toY; ++y)
            for (int x = fromX; x < toX; ++x) n += near(At(img, x, y), c);
        return n;
    }
    void MakeBar(CTextProgressCtrl& bar)
    {
        ASSERT_TRUE(bar.create(plat::WS_VISIBLE, plat::Rect {0, 0, 300, 30}, host, 10247));
        bar.SetBarColour(kBar, kBarText);
        bar.SetBkColour(kBack, kBackText);
    }
    plat::Window host;
};

TEST_F(TextControlsTest, AnEmptyRangePaintsNothingAndHalfWayShowsItsTextInTwoColours)
{
    CTextProgressCtrl bar;
    MakeBar(bar);
    bar.SetRange(0, 0);
    bar.SetPos(0);
    QImage img = plat::test::renderWindow(host);
    EXPECT_EQ(Count(img, kBar, 0, 300) + Count(img, kBack, 0, 300), 0);

    bar.SetRange(0, 100);
    bar.SetPos(50);
    img = plat::test::renderWindow(host);
    EXPECT_EQ(At(img, 2, 2), kBar);
    EXPECT_EQ(At(img, 297, 2), kBack);
    // "50%" straddles the middle: each half of its text in its own colour, never the other.
    EXPECT_GT(Count(img, kBarText, 100, 150), 0);
    EXPECT_EQ(Count(img, kBarText, 150, 300), 0);
    EXPECT_GT(Count(img, kBackText, 150, 200), 0);
    EXPECT_EQ(Count(img, kBackText, 0, 150), 0);

    // A text set on the bar takes the place of the percentage.
    bar.send(plat::WM_SETTEXT, 0, plat::LParam("建立链接..."));
    char out[64] = {};
    EXPECT_EQ(bar.send(plat::WM_GETTEXT, sizeof out, plat::LParam(out)), plat::LParam(std::string("建立链接...").size()));
    EXPECT_STREQ(out, "建立链接...");
    char small[4] = {};
    EXPECT_EQ(bar.send(plat::WM_GETTEXT, sizeof small, plat::LParam(small)), 3);
}

TEST_F(TextControlsTest, OnlyANewFilledWidthRepaints)
{
    CTextProgressCtrl unmade;
    EXPECT_EQ(unmade.SetPos(5), -1);
    CTextProgressCtrl bar;
    MakeBar(bar);
    const int before = bar.GetRepaintCount();
    EXPECT_EQ(bar.SetPos(40), 0);
    EXPECT_EQ(bar.SetPos(40), 40);
    EXPECT_EQ(bar.GetRepaintCount(), before + 1);
    // 300 pixels for 100 steps: each step is a new width.
    bar.SetPos(41);
    EXPECT_EQ(bar.GetRepaintCount(), before + 2);
    bar.ShowText(true);
    EXPECT_EQ(bar.GetRepaintCount(), before + 2);
}

class DigitsOnly : public CTextCharFilter {
public:
    bool Accept(char32_t ch) const override { return ch >= '0' && ch <= '9'; }
};

TEST_F(TextControlsTest, ADigitsOnlyTextBeepsOnALetterAndKeepsItsText)
{
    auto sink = std::make_unique<plat::RecordingSoundSink>();
    plat::RecordingSoundSink* calls = sink.get();
    plat::setSoundSink(std::move(sink));
    CText text;
    ASSERT_TRUE(text.create(plat::WS_VISIBLE, plat::Rect {0, 40, 200, 64}, host, 1));
    text.SetCharFilter(std::make_unique<DigitsOnly>());
    text.typeText("12a3");
    EXPECT_EQ(text.text(), "123");
    ASSERT_EQ(calls->calls().size(), 1u);
    EXPECT_EQ(calls->calls()[0].kind, plat::RecordingSoundSink::Call::Kind::Beep);
    EXPECT_EQ(text.SetBkColor(plat::rgb(1, 2, 3)), plat::getSysColor(plat::COLOR_WINDOW));
    EXPECT_EQ(text.GetBkColor(), plat::rgb(1, 2, 3));
    plat::setSoundSink(nullptr);
}

TEST_F(TextControlsTest, ALabelOpensItsTargetOrItsOwnWebCaption)
{
    std::vector<std::string> opened;
    plat::setOpenUrlHookForTests([&opened](const std::string& url) { opened.push_back(url); });
    CLabel label;
    ASSERT_TRUE(label.create("http://127.0.0.1/reader", plat::WS_VISIBLE, plat::Rect {0, 40, 200, 60}, host, 2));
    const struct {
        std::string target;
        std::size_t opened;
    } cases[] = {{"", 1}, {"https://127.0.0.1/x.pdf", 2}, {"file:///etc/passwd", 2}, {"../run.sh", 2}};
    for (const auto& c : cases) {
        label.SetLinkTarget(c.target);
        label.send(plat::WM_LBUTTONDOWN, 0, 0);
        EXPECT_EQ(opened.size(), c.opened) << c.target;
    }
    EXPECT_EQ(opened[0], "http://127.0.0.1/reader");
    EXPECT_EQ(opened[1], "https://127.0.0.1/x.pdf");
    label.SetLink(false);
    label.send(plat::WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(opened.size(), 2u);
    // Its own colours on its own background.
    label.SetTextColor(kBackText);
    label.SetBkColor(kBack);
    const QImage img = plat::test::renderWindow(host);
    EXPECT_EQ(At(img, 198, 58), kBack);
    EXPECT_GT(Count(img, kBackText, 0, 200, 40, 60), 0);
    plat::setOpenUrlHookForTests(nullptr);
}

}  // namespace textcontrolstest_local
