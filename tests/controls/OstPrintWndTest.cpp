// The print preview frame: the margin bar and its fields, the shared print settings, and the
// owner told when the preview goes.
#include "tests/controls/grid/GridTestSupport.h"

#include "tests/common/TestAppServices.h"
#include "controls/OstNewsPreView.h"
#include "controls/OstPrintWnd.h"
#include "controls/PrintSettings.h"
#include "platform/frame/DialogBar.h"
#include "platform/frame/FrameIds.h"
#include "platform/frame/View.h"
#include "platform/paint/Dc.h"

namespace ostprintwndtest_local {

using namespace gridtest;

// Prints one page and notes the left margin each drawing saw.
class OwnerView : public plat::View {
public:
    std::vector<int> lefts;
    int printDone = 0;
    bool onPreparePrinting(plat::PrintInfo& info) override
    {
        info.maxPage = 1;
        return doPreparePrinting(info);
    }
    void onPrint(plat::Dc& dc, plat::PrintInfo&) override
    {
        lefts.push_back(GetPrintSettings().left);
        dc.fillSolidRect(plat::Rect{GetPrintSettings().left, 0, GetPrintSettings().left + 40, 40}, 0);
    }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(kPrintDoneMessage)) ++printDone;
        return plat::View::onMessage(msg, w, l);
    }
};

// The main window: notes the commands it is sent.
class MainWindow : public HostWindow {
public:
    std::vector<std::uint32_t> commands;

protected:
    bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override
    {
        commands.push_back(id);
        return true;
    }
};

class PrintPreviewFrame : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        GetPrintSettings() = PrintSettings{};
        app.SetMainWnd(&mainWindow);
        plat::CreateParams p;
        p.className = "OwnerFrame";
        p.style = plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE;
        p.rect = {0, 0, 600, 400};
        ASSERT_TRUE(owner.createFrame(p));
        ASSERT_TRUE(view.createChild(owner, {0, 0, 300, 200}, plat::AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        if (slot) slot->destroy();
        Pump();
        view.destroy();
        owner.destroy();
        app.SetMainWnd(nullptr);
        GridFixture::TearDown();
    }
    COstPrintWnd* Open(bool editable)
    {
        COstPrintWnd* wnd = COstPrintWnd::OpenPreview(&owner, &slot, view, editable);
        EXPECT_NE(wnd, nullptr);
        EXPECT_EQ(slot, wnd);
        return wnd;
    }
    plat::Window* Field(COstPrintWnd* wnd, int id)
    {
        COstNewsPreView* preview = wnd ? wnd->GetPreview() : nullptr;
        plat::DialogBar* bar = preview ? preview->GetMarginBar() : nullptr;
        return bar ? bar->templateItem(id) : nullptr;
    }
    void Pump() { plat::App::processEvents(30); }
    bool Closed() { return uitest::waitFor([&] { return slot == nullptr; }); }

    commontest::TestAppServices app;
    MainWindow mainWindow;
    plat::FrameWindow owner;
    OwnerView view;
    COstPrintWnd* slot = nullptr;
};

TEST_F(PrintPreviewFrame, TypingAMarginRedrawsAtOnceAndTheNextPreviewKeepsIt)
{
    COstPrintWnd* wnd = Open(true);
    plat::Window* left = Field(wnd, IDC_PRINT_LEFT);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->text(), "0");
    EXPECT_EQ(Field(wnd, IDC_PRINT_TOP)->text(), "0");
    EXPECT_FALSE(Field(wnd, IDC_PRINT_RIGHT)->isVisible());
    EXPECT_FALSE(Field(wnd, IDC_PRINT_BOTTOM)->isVisible());
    view.lefts.clear();
    left->setText("20");
    EXPECT_EQ(GetPrintSettings().left, 20);
    EXPECT_EQ(view.lefts, std::vector<int>{20});
    // The page was drawn again: the box moved to the new margin.
    EXPECT_EQ(wnd->GetPreview()->pageImage(0).pixel(25, 5), plat::Color(0));
    Field(wnd, IDC_PRINT_TITLE)->setText("我的报表");
    EXPECT_EQ(GetPrintSettings().title, "我的报表");
    Field(wnd, IDC_PRINT_TOP)->setText("abc");  // not a number
    EXPECT_EQ(GetPrintSettings().top, 0);
    // One preview per owner: opening again shows the same frame.
    EXPECT_EQ(COstPrintWnd::OpenPreview(&owner, &slot, view, true), wnd);

    wnd->GetPreview()->send(plat::WM_COMMAND, plat::AFX_ID_PREVIEW_CLOSE, 0);
    ASSERT_TRUE(Closed());
    COstPrintWnd* again = Open(true);
    EXPECT_EQ(Field(again, IDC_PRINT_LEFT)->text(), "20");
    EXPECT_EQ(Field(again, IDC_PRINT_TITLE)->text(), "");
    EXPECT_EQ(GetPrintSettings().title, "");
}

TEST_F(PrintPreviewFrame, FixedMarginsDisableTheFields)
{
    COstPrintWnd* wnd = Open(false);
    for (int id : {IDC_PRINT_LEFT, IDC_PRINT_TOP, IDC_PRINT_TITLE}) {
        ASSERT_NE(Field(wnd, id), nullptr) << id;
        EXPECT_FALSE(Field(wnd, id)->isEnabled()) << id;
    }
    wnd->destroy();
    EXPECT_EQ(slot, nullptr);
    COstPrintWnd* editable = Open(true);
    EXPECT_TRUE(Field(editable, IDC_PRINT_LEFT)->isEnabled());
}

TEST_F(PrintPreviewFrame, EscapeCloseAndPrintTellTheOwnerAndRefocusItsFrame)
{
    struct Case {
        const char* how;
        std::function<void(COstNewsPreView&)> close;
    };
    const Case cases[] = {
        {"escape", [](COstNewsPreView& p) { p.send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 0); }},
        {"close", [](COstNewsPreView& p) { p.send(plat::WM_COMMAND, plat::AFX_ID_PREVIEW_CLOSE, 0); }},
        {"print", [](COstNewsPreView& p) { p.send(plat::WM_COMMAND, plat::AFX_ID_PREVIEW_PRINT, 0); }},
    };
    int expected = 0;
    for (const Case& c : cases) {
        COstPrintWnd* wnd = Open(true);
        ASSERT_NE(wnd->GetPreview(), nullptr) << c.how;
        c.close(*wnd->GetPreview());
        ASSERT_TRUE(Closed()) << c.how;
        EXPECT_EQ(view.printDone, ++expected) << c.how;
        EXPECT_EQ(plat::Window::focus(), owner.id()) << c.how;
    }
    EXPECT_EQ(mainWindow.commands, std::vector<std::uint32_t>{plat::ID_FILE_PRINT});
}

} // namespace ostprintwndtest_local
