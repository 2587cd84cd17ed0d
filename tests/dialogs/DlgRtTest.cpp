// The real-time news pop-up: the slide in steps of 30 pixels every 50 ms on the test clock,
// the stack upwards from the work area's bottom, typing in the text doing nothing, and "more"
// opening only a web link.
#include "dialogs/DlgRt.h"

#include "app/AppTestSupport.h"
#include "dialogs/accounts/PromptSkinFiles.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace dlgrttest_local {

// Closing restacks the shown ones from 0, as the news view does.
class Owner : public CDlgRtOwner {
public:
    std::vector<CDlgRt*> shown;
    int settings = 0;
    void OnNewsPopupClosed(CDlgRt* notice) override
    {
        std::erase(shown, notice);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i]->m_nStackIndex = int(i);
            shown[i]->SlideStep();
        }
    }
    void ShowNewsSettings() override { ++settings; }
};

class DlgRtTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        plat::test::useSimulatedTimers(true);
        plat::setOpenUrlHookForTests([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override
    {
        plat::setOpenUrlHookForTests(nullptr);
        plat::test::useSimulatedTimers(false);
        plat::test::resetInjectedState();
        apptest::ProgramDirTest::TearDown();
    }
    static void Make(CDlgRt& d, Owner* owner)
    {
        d.m_pOwner = owner;
        ASSERT_TRUE(d.CreateNotice());
        d.moveWindow(0, 0, 300, 150);
    }
    std::vector<std::string> opened;
};

// Paints the pop-up into a canvas of its client size.
class ProbeRt : public CDlgRt {
public:
    plat::Bitmap Paint()
    {
        const plat::Rect c = clientRect();
        plat::Bitmap canvas(c.width(), c.height());
        plat::Dc dc;
        dc.selectBitmap(canvas);
        onPaint(dc);
        dc.selectBitmap(plat::Bitmap());
        return canvas;
    }
};

} // namespace dlgrttest_local
using namespace dlgrttest_local;

TEST_F(DlgRtTest, ThreeHundredPixelsSlideInOverTenTicks)
{
    CDlgRt d;
    Make(d, nullptr);
    const plat::Rect work = plat::workArea();
    d.ShowAt(0);
    std::vector<int> offsets;
    for (int tick = 0; tick < 12; ++tick) {
        offsets.push_back(work.right - d.windowRect().left);
        plat::test::advanceSimulatedTime(CDlgRt::kSlideMs);
    }
    EXPECT_EQ(offsets, (std::vector<int>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 300}));
    EXPECT_EQ(d.m_nSlideOffset, 300);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(d.id(), CDlgRt::kSlideTimer));
    EXPECT_EQ(d.windowRect().bottom, work.bottom);
    EXPECT_EQ(CDlgRt::SlideRect(work, 300, 150, 2, 300), (plat::Rect{work.right - 300, work.bottom - 450, work.right, work.bottom - 300}));
}

TEST_F(DlgRtTest, TheSecondSitsOneHeightAboveAndComesDownWhenTheFirstCloses)
{
    Owner owner;
    CDlgRt first, second;
    Make(first, &owner);
    Make(second, &owner);
    owner.shown = {&first, &second};
    first.ShowAt(0);
    second.ShowAt(1);
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(second.windowRect().bottom, first.windowRect().top);
    const int bottom = first.windowRect().bottom;
    // The close button at the top right.
    plat::test::injectMouse(first, plat::WM_LBUTTONDOWN, {290, 10});
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(second.m_nStackIndex, 0);
    EXPECT_EQ(second.windowRect().bottom, bottom);
    // The settings button asks the owner.
    plat::test::injectMouse(second, plat::WM_LBUTTONUP, {290, 10});
    plat::test::injectMouse(second, plat::WM_LBUTTONDOWN, {255, 10});
    EXPECT_EQ(owner.settings, 1);
}

TEST_F(DlgRtTest, TypingChangesNothingAndMoreOpensOnlyAWebLink)
{
    CDlgRt d;
    Make(d, nullptr);
    d.m_record.title = "快讯正文";
    d.ShowNewsItem();
    d.ShowAt(0);
    plat::Window* text = d.item(IDC_RT_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "快讯正文");
    text->setFocus();
    plat::test::injectKeyStroke(*text, 'A', 0, "a");
    plat::test::injectKeyStroke(*text, plat::VK_BACK);
    EXPECT_EQ(text->text(), "快讯正文");

    const plat::Rect more = d.MoreRect();
    const plat::Point at{more.left + 10, more.top + 10};
    struct Case {
        int kind;
        std::string link;
        bool opens;
    } cases[] = {{2, "http://127.0.0.1/content/7", true}, {2, "file:///etc/passwd", false}, {0, "http://127.0.0.1/x", false}};
    for (const Case& c : cases) {
        opened.clear();
        d.m_record.kind = c.kind;
        d.m_record.link = c.link;
        plat::test::injectMouse(d, plat::WM_LBUTTONDOWN, at);
        plat::test::injectMouse(d, plat::WM_LBUTTONUP, at);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.link;
        EXPECT_TRUE(d.isVisible());
    }
}

// An item comes every few seconds while the user types elsewhere: showing one leaves the
// keyboard where it was, a first item or the next in the same pop-up. Once the user clicked into
// the pop-up, Esc closes it (and tells the owner), the text's focus or the window's.
TEST_F(DlgRtTest, AnItemNeverTakesTheKeyboardAndEscClosesThePopUpItHas)
{
    plat::Window typing;
    ASSERT_TRUE(typing.createPopup(0, plat::Rect{0, 0, 200, 100}, plat::WS_POPUP | plat::WS_VISIBLE));
    Owner owner;
    CDlgRt d;
    Make(d, &owner);
    for (int item = 0; item < 3; ++item) {
        typing.setFocus();
        ASSERT_EQ(plat::Window::focus(), typing.id());
        d.m_record.title = "快讯 " + std::to_string(item);
        d.ShowAt(0);
        d.ShowNewsItem();
        EXPECT_EQ(plat::Window::focus(), typing.id()) << "item " << item;
    }
    plat::Window* text = d.item(IDC_RT_TEXT);
    ASSERT_NE(text, nullptr);
    for (plat::Window* clicked : {text, static_cast<plat::Window*>(&d)}) {
        owner.shown = {&d};
        d.ShowAt(0);
        ASSERT_TRUE(d.isVisible());
        clicked->setFocus();
        plat::test::injectKeyStroke(*clicked, plat::VK_ESCAPE);
        EXPECT_FALSE(d.isVisible()) << (clicked == text ? "text" : "window");
        EXPECT_TRUE(owner.shown.empty());
    }
    typing.destroy();
}

TEST_F(DlgRtTest, ThePicturesLieInTheirPlacesAndTheButtonsLightUnderTheMouse)
{
    // The pictures the program draws when missing: solid colours with a centred mark.
    EnsurePromptSkinFiles();
    ProbeRt d;
    Make(d, nullptr);
    d.show(plat::SW_SHOW);
    const plat::Rect c = d.clientRect();
    const plat::Rect more = d.MoreRect();
    const plat::Point moreCorner{more.left + 1, more.top + 1}, closeCorner{c.right - 29, 2},
        settingsCorner{c.right - 59, 2}, textArea{c.left + 5, c.bottom - 5};
    const plat::Color back = plat::rgb(250, 250, 252), moreColour = plat::rgb(46, 98, 178);
    d.m_record.kind = 0;
    plat::Bitmap shot = d.Paint();
    EXPECT_EQ(shot.pixel(textArea.x, textArea.y), back);
    EXPECT_EQ(shot.pixel(moreCorner.x, moreCorner.y), back);  // no link: no "more"
    EXPECT_EQ(shot.pixel(closeCorner.x, closeCorner.y), plat::rgb(30, 58, 112));
    EXPECT_EQ(shot.pixel(settingsCorner.x, settingsCorner.y), plat::rgb(30, 58, 112));
    d.m_record.kind = CDlgRt::kLinkKind;
    EXPECT_EQ(d.Paint().pixel(moreCorner.x, moreCorner.y), moreColour);

    // Over the close button its lit picture; over the settings button that one's, the close plain.
    const int w = c.width();
    plat::test::injectMouse(d, plat::WM_MOUSEMOVE, {w - 15, 15});
    EXPECT_EQ(d.m_strCloseImage, "实时关闭_后.bmp");
    EXPECT_EQ(d.Paint().pixel(closeCorner.x, closeCorner.y), plat::rgb(220, 70, 60));
    plat::test::injectMouse(d, plat::WM_MOUSEMOVE, {w - 45, 15});
    EXPECT_EQ(d.m_strCloseImage, "实时关闭_前.bmp");
    EXPECT_EQ(d.m_strSettingsImage, "实时设置_后.bmp");
    shot = d.Paint();
    EXPECT_EQ(shot.pixel(closeCorner.x, closeCorner.y), plat::rgb(30, 58, 112));
    EXPECT_EQ(shot.pixel(settingsCorner.x, settingsCorner.y), plat::rgb(46, 98, 178));
}
