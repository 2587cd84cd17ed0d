// The skinned frame alone and embedded: caption buttons, dragging, maximising and its paint.
#include "simtrade/frame/SkinManager.h"
#include "simtrade/skin/RenderManager.h"

#include "platform/base/Path.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include <unistd.h>

namespace {

class TestFrame : public CSkinManager {
public:
    bool Make(int mode, const plat::Rect& rect)
    {
        SetFrameMode(mode);
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = rect;
        return create(p);
    }
    int paints = 0;
    plat::Size painted;
    // Caption presses that reached the window (the drag itself is the platform's).
    int captionPresses = 0;
    plat::Point pressedAt;

protected:
    void onNcLButtonDown(int hitTest, plat::Point screenPt) override
    {
        if (hitTest != plat::HTCAPTION) return;
        ++captionPresses;
        pressedAt = screenPt;
    }
    int onCreate() override { return InitFrame("Res\\Main\\back.png") ? 0 : -1; }
    void DrawFrame(plat::Dc& dc, int width, int height) override
    {
        CSkinManager::DrawFrame(dc, width, height);
        ++paints;
        painted = plat::Size{width, height};
    }
};

// The base of the ticket and the password window.
class TestDialog : public CSkinDialog {
public:
    TestDialog() : CSkinDialog(130) {}
    int captionPresses = 0;
    plat::Point pressedAt;

protected:
    void onNcLButtonDown(int hitTest, plat::Point screenPt) override
    {
        if (hitTest != plat::HTCAPTION) return;
        ++captionPresses;
        pressedAt = screenPt;
    }
};

class SkinnedFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = (std::filesystem::temp_directory_path() / ("orvex-frame-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir + "Res/Main");
        plat::setProgramDirForTests(m_dir);
        CRenderManager::GetInstance()->ClearImage();
    }
    void TearDown() override
    {
        m_frame.destroy();
        plat::App::processEvents();
        CRenderManager::GetInstance()->ClearImage();
        plat::setProgramDirForTests("");
        std::filesystem::remove_all(m_dir);
    }
    // Posted messages of earlier steps handled, so a new post can be seen.
    static void Drain()
    {
        for (int i = 0; i < 20 && plat::postedMessagesWaiting(); ++i) plat::App::processEvents();
    }

    std::string m_dir;
    TestFrame m_frame;
};

} // namespace

TEST_F(SkinnedFrameTest, EmbeddedHasNoCaptionButtonsNoDragAndNoMaximise)
{
    ASSERT_TRUE(m_frame.Make(kFrameEmbedded, plat::Rect{10, 10, 410, 210}));
    for (std::uint32_t id : {kFrameClose, kFrameMaximize, kFrameMinimize}) {
        EXPECT_EQ(m_frame.CaptionButton(id), nullptr);
        EXPECT_EQ(m_frame.childById(id), nullptr);
    }
    EXPECT_FALSE(m_frame.DragsOnPress());
    const plat::Rect before = m_frame.windowRect();
    Drain();
    m_frame.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(50, 50));
    EXPECT_FALSE(plat::postedMessagesWaiting());  // no caption press to drag with
    Drain();
    EXPECT_EQ(m_frame.captionPresses, 0);
    m_frame.send(plat::WM_LBUTTONDBLCLK, plat::MK_LBUTTON, plat::makeLParam(50, 50));
    EXPECT_FALSE(m_frame.IsMaximized());
    EXPECT_EQ(m_frame.windowRect(), before);
}

TEST_F(SkinnedFrameTest, AloneTheCaptionButtonsFollowTheWidth)
{
    ASSERT_TRUE(m_frame.Make(kFrameAlone, plat::Rect{10, 10, 410, 210}));
    const auto expectPlaces = [this](int w) {
        const struct {
            std::uint32_t id;
            plat::Rect rect;
        } places[] = {{kFrameClose, {w - 41, 0, w - 2, 20}}, {kFrameMaximize, {w - 69, 0, w - 41, 20}},
                      {kFrameMinimize, {w - 97, 0, w - 69, 20}}};
        for (const auto& p : places) {
            ASSERT_NE(m_frame.CaptionButton(p.id), nullptr) << p.id;
            EXPECT_EQ(m_frame.CaptionButton(p.id)->rectInParent(), p.rect) << p.id << " at width " << w;
        }
    };
    expectPlaces(400);
    EXPECT_EQ(m_frame.CaptionButton(kFrameClose)->BackImage(1), "\\Res\\Button\\btn_close_highlight.png");
    m_frame.send(plat::WM_SIZE, 0, plat::makeLParam(650, 300));
    expectPlaces(650);

    // A press on the body asks the system to drag the window by its caption.
    EXPECT_TRUE(m_frame.DragsOnPress());
    Drain();
    m_frame.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(50, 50));
    EXPECT_TRUE(plat::postedMessagesWaiting());
    Drain();
    EXPECT_EQ(m_frame.captionPresses, 1);
    EXPECT_EQ(m_frame.pressedAt, m_frame.clientToScreen(plat::Point{50, 50}));
    m_frame.destroy();  // the drag never starts
    Drain();
}

TEST_F(SkinnedFrameTest, MaximiseCoversTheWorkAreaAndRestoresTheStoredRectangle)
{
    ASSERT_TRUE(m_frame.Make(kFrameAlone, plat::Rect{10, 10, 410, 210}));
    const plat::Rect before = m_frame.windowRect();
    CSkinButton* max = m_frame.CaptionButton(kFrameMaximize);
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(max->BackImage(0), "\\Res\\Button\\btn_max_normal.png");

    m_frame.send(plat::WM_COMMAND, kFrameMaximize, 0);  // BN_CLICKED of 2012
    EXPECT_TRUE(m_frame.IsMaximized());
    EXPECT_EQ(m_frame.windowRect(), plat::workArea());
    EXPECT_EQ(CSkinManager::RestoreRect(), before);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(max->BackImage(i), std::string("\\Res\\Button\\btn_restore_") + (i == 1 ? "highlight" : i == 2 ? "down" : "normal") + ".png");
    // Maximised: no dragging.
    EXPECT_FALSE(m_frame.DragsOnPress());
    Drain();
    m_frame.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(50, 50));
    EXPECT_FALSE(plat::postedMessagesWaiting());
    Drain();
    EXPECT_EQ(m_frame.captionPresses, 0);

    // A double click toggles back.
    m_frame.send(plat::WM_LBUTTONDBLCLK, plat::MK_LBUTTON, plat::makeLParam(50, 50));
    EXPECT_FALSE(m_frame.IsMaximized());
    EXPECT_EQ(m_frame.windowRect(), before);
    EXPECT_EQ(max->BackImage(0), "\\Res\\Button\\btn_max_normal.png");
}

TEST_F(SkinnedFrameTest, PaintsTheDarkFillAndTheStretchedBackgroundThroughTheHook)
{
    ASSERT_TRUE(m_frame.Make(kFrameAlone, plat::Rect{10, 10, 410, 210}));
    m_frame.show(plat::SW_SHOW);
    QImage shot = plat::test::renderWindow(m_frame);
    EXPECT_GT(m_frame.paints, 0);
    EXPECT_EQ(m_frame.painted, (plat::Size{400, 200}));
    EXPECT_EQ(QColor(shot.pixel(200, 120)), QColor(32, 32, 32));  // no background image yet

    plat::Bitmap red(3, 3);
    red.fill(plat::rgb(200, 0, 0));
    ASSERT_TRUE(plat::Image(red).save(m_dir + "Res/Main/back.png"));
    m_frame.invalidate();
    shot = plat::test::renderWindow(m_frame);
    EXPECT_EQ(QColor(shot.pixel(200, 120)), QColor(200, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(5, 195)), QColor(200, 0, 0));
    // The frame's image leaves the cache when the frame goes.
    EXPECT_EQ(CRenderManager::GetInstance()->ImageCount(), 1u);
    m_frame.destroy();
    EXPECT_EQ(CRenderManager::GetInstance()->ImageCount(), 0u);
}

TEST_F(SkinnedFrameTest, SwitchingModesOnALiveFrameAddsOrRemovesTheButtons)
{
    ASSERT_TRUE(m_frame.Make(kFrameEmbedded, plat::Rect{10, 10, 410, 210}));
    EXPECT_EQ(m_frame.CaptionButton(kFrameClose), nullptr);
    m_frame.SetFrameMode(kFrameAlone);
    ASSERT_NE(m_frame.CaptionButton(kFrameClose), nullptr);
    EXPECT_EQ(m_frame.CaptionButton(kFrameClose)->rectInParent(), (plat::Rect{359, 0, 398, 20}));
    m_frame.SetFrameMode(kFrameEmbedded);
    EXPECT_EQ(m_frame.childById(kFrameClose), nullptr);
}

TEST_F(SkinnedFrameTest, ASkinnedDialogIsDraggedByItsBody)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.createPopup(0, plat::Rect{20, 20, 220, 120}, plat::WS_POPUP));
    Drain();
    dlg.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(30, 40));
    Drain();
    EXPECT_EQ(dlg.captionPresses, 1);
    EXPECT_EQ(dlg.pressedAt, dlg.clientToScreen(plat::Point{30, 40}));
    dlg.destroy();
}
