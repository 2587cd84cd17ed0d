// The version dialog: the text form's title, version caption, numbered rows with the
// program's version and the quote server, the link, and the picture form's picture and clicks.
#include "controls/VerInfoDlg.h"

#include "ControlTestHost.h"
#include "controls/resources/AboutResources.h"
#include "common/resources/CommonResources.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Resources.h"
#include "platform/controls/Static.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

#include <fstream>
#include <functional>

namespace verinfodlgtest_local {

using namespace ctltest;

// Runs a check from inside the dialog's modal loop, then ends it.
class ProbedVerInfoDlg : public CVerInfoDlg {
public:
    using CVerInfoDlg::CVerInfoDlg;
    using CVerInfoDlg::EndDialog;
    std::function<void()> probe;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == WM_KICKIDLE && probe) {
            auto run = std::move(probe);
            probe = nullptr;
            run();
        }
        return CVerInfoDlg::onMessage(msg, w, l);
    }
};

class VerInfoTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        plat::setOpenUrlHookForTests([this](const std::string& url) { opened.push_back(url); });
        plat::test::resetInjectedState();
    }
    void TearDown() override
    {
        plat::setOpenUrlHookForTests(nullptr);
        ControlTest::TearDown();
    }
    void WriteAdvance(const std::string& text) { std::ofstream(dir / "Setting" / "AdvanceFile.cfg") << text; }
    void WritePicture(int w, int h, plat::Color c)
    {
        plat::Bitmap b(w, h);
        b.fill(c);
        ASSERT_TRUE(plat::Image(b).save((dir / "Setting" / "about.bmp").string(), plat::ImageFormat::Bmp));
    }
    std::vector<std::string> opened;
};

TEST_F(VerInfoTest, TextFormShowsTitleRowsAndLink)
{
    WriteAdvance("[主程序版本名称]\n小标题=自定的标题\n网址=https://quotes.example.com/about\n");
    ProbedVerInfoDlg dlg(IDD_ABOUT_TEXT);
    dlg.SetProgramFile(ORVEX_STAMPED_PROGRAM);
    std::string title, caption, notice, link, row1, ver1, row2, ver2;
    plat::Color footer = 0;
    int footerInk = 0;
    int rows = 0;
    bool iconShown = false;
    // The program's icon, as the program registers it at start.
    if (!plat::resources::contains(plat::ResourceKind::Icon, kIdiProgramIcon))
        plat::resources::addIcon(kIdiProgramIcon, [] {
            plat::Bitmap b(32, 32);
            b.fill(plat::rgb(200, 0, 0));
            return plat::Image(b);
        });
    dlg.probe = [&] {
        title = dlg.getDlgItemText(IDC_ABOUT_TITLE);
        caption = dlg.getDlgItemText(IDC_ABOUT_VERSION);
        notice = dlg.getDlgItemText(IDC_ABOUT_NOTICE);
        link = dlg.getDlgItemText(IDC_ABOUT_LINK);
        auto* list = dlg.itemAs<plat::ListView>(IDC_ABOUT_LIST);
        ASSERT_NE(list, nullptr);
        rows = list->getItemCount();
        row1 = list->getItemText(0, 0);
        ver1 = list->getItemText(0, 1);
        row2 = list->getItemText(1, 0);
        ver2 = list->getItemText(1, 1);
        for (plat::Window* w : dlg.items())
            if (auto* picture = dynamic_cast<plat::Static*>(w); picture && (w->style() & plat::SS_TYPEMASK) == plat::SS_ICON)
                iconShown = !picture->image().isNull();
        const QImage img = plat::test::renderWindow(dlg);
        footer = At(img, img.width() - 3, img.height() - 2);
        for (int y = img.height() - 25; y < img.height() - 2; ++y)
            for (int x = 5; x < img.width(); ++x)
                footerInk += plat::redOf(At(img, x, y)) < 80;
        dlg.pressButton(plat::IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(dlg.dialogTemplate().caption, "关于...");
    EXPECT_EQ(title, "自定的标题");
    EXPECT_EQ(caption, "版本信息: 14.0.3.20");
    EXPECT_TRUE(iconShown);
    EXPECT_FALSE(notice.empty());
    EXPECT_EQ(link, "https://quotes.example.com/about");
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(row1, "1、Orvex行情分析终端");
    EXPECT_EQ(ver1, "14.0.3.20");
    // Without a quote connection of kind 1 the server is "pellam".
    EXPECT_EQ(row2, "2、行情服务器");
    EXPECT_EQ(ver2, "pellam");
    // The footer strip along the bottom with the address in black.
    EXPECT_EQ(footer, plat::rgb(240, 240, 240));
    EXPECT_GT(footerInk, 20);
}

TEST_F(VerInfoTest, WithoutSettingsTheResourcesSpeakAndNoStampLeavesTheVersionEmpty)
{
    ProbedVerInfoDlg dlg(IDD_ABOUT_TEXT);
    dlg.SetProgramFile(ORVEX_PLAIN_PROGRAM);
    std::string title, caption, ver1;
    dlg.probe = [&] {
        title = dlg.getDlgItemText(IDC_ABOUT_TITLE);
        caption = dlg.getDlgItemText(IDC_ABOUT_VERSION);
        ver1 = dlg.itemAs<plat::ListView>(IDC_ABOUT_LIST)->getItemText(0, 1);
        dlg.pressButton(plat::IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(title, "Orvex行情分析终端");
    EXPECT_EQ(caption, "版本信息:");
    EXPECT_EQ(ver1, "");
}

// Both forms stand centred on the main window that opens them (it need not fill the screen), and
// on the work area while that window is hidden.
TEST_F(VerInfoTest, BothFormsStandCentredOnTheirOwner)
{
    WritePicture(120, 80, plat::rgb(10, 200, 30));
    const plat::Rect area = plat::workArea();
    plat::Window owner;
    ASSERT_TRUE(owner.create(plat::CreateParams{}));
    owner.moveWindow(area.left + 20, area.top + 10, 700, 500);
    const struct {
        std::uint32_t form;
        bool ownerShown;
    } cases[] = {{IDD_ABOUT_TEXT, true}, {IDD_ABOUT_PICTURE, true}, {IDD_ABOUT_TEXT, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << ", owner shown " << c.ownerShown);
        owner.show(c.ownerShown ? plat::SW_SHOWNA : plat::SW_HIDE);
        ProbedVerInfoDlg dlg(c.form, &owner);
        plat::Rect at;
        dlg.probe = [&] {
            at = dlg.windowRect();
            dlg.EndDialog(plat::IDCANCEL);
        };
        dlg.DoModal();
        const plat::Rect around = c.ownerShown ? owner.windowRect() : area;
        EXPECT_FALSE(at.isEmpty());
        EXPECT_LE(std::abs((at.left + at.right) - (around.left + around.right)), 1);
        EXPECT_LE(std::abs((at.top + at.bottom) - (around.top + around.bottom)), 1);
    }
    owner.destroy();
}

TEST_F(VerInfoTest, ALeftClickOpensTheLinkAndTheTextFormStaysOpen)
{
    WriteAdvance("[主程序版本名称]\n网址=https://quotes.example.com/\n");
    ProbedVerInfoDlg dlg(IDD_ABOUT_TEXT);
    bool openAfterClicks = false;
    dlg.probe = [&] {
        // The link static has no size in the template; give it one to reach it.
        plat::Window* link = dlg.item(IDC_ABOUT_LINK);
        link->moveWindow(plat::Rect{10, 10, 110, 30});
        plat::test::injectMouse(*link, plat::WM_LBUTTONDOWN, {20, 5});
        plat::test::injectMouse(*link, plat::WM_LBUTTONUP, {20, 5});
        // A click elsewhere in the text form does not close it.
        plat::test::injectMouse(dlg, plat::WM_LBUTTONDOWN, {150, 5});
        plat::test::injectMouse(dlg, plat::WM_LBUTTONUP, {150, 5});
        openAfterClicks = dlg.isVisible() && !dlg.hasEnded();
        dlg.pressButton(plat::IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_TRUE(openAfterClicks);
    EXPECT_EQ(opened, std::vector<std::string>{"https://quotes.example.com/"});
}

TEST_F(VerInfoTest, ALinkThatIsNoWebAddressOpensNothing)
{
    WriteAdvance("[主程序版本名称]\n网址=file:/etc/passwd\n");
    ProbedVerInfoDlg dlg(IDD_ABOUT_TEXT);
    dlg.probe = [&] {
        plat::Window* link = dlg.item(IDC_ABOUT_LINK);
        link->moveWindow(plat::Rect{10, 10, 110, 30});
        plat::test::injectMouse(*link, plat::WM_LBUTTONDOWN, {20, 5});
        dlg.pressButton(plat::IDOK);
    };
    dlg.DoModal();
    EXPECT_TRUE(opened.empty());
}

TEST_F(VerInfoTest, PictureFormShowsThePictureAndClosesOnALeftClick)
{
    WritePicture(120, 80, plat::rgb(10, 200, 30));
    ProbedVerInfoDlg dlg(IDD_ABOUT_PICTURE);
    plat::Rect client;
    plat::Color centre = 0;
    dlg.probe = [&] {
        client = dlg.clientRect();
        centre = At(plat::test::renderWindow(dlg), 60, 40);
        plat::test::injectMouse(dlg, plat::WM_LBUTTONDOWN, {30, 30});
    };
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(dlg.Picture().width(), 120);
    EXPECT_EQ(client.width(), 120);
    EXPECT_EQ(client.height(), 80);
    EXPECT_EQ(centre, plat::rgb(10, 200, 30));
}

TEST_F(VerInfoTest, PictureFormClosesOnARightPress)
{
    WritePicture(60, 40, plat::rgb(200, 0, 0));
    ProbedVerInfoDlg dlg(IDD_ABOUT_PICTURE);
    dlg.probe = [&] { plat::test::injectMouse(dlg, plat::WM_RBUTTONDOWN, {10, 10}); };
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
}

TEST_F(VerInfoTest, WithoutAPictureThePictureFormStillOpensAndCloses)
{
    ProbedVerInfoDlg dlg(IDD_ABOUT_PICTURE);
    bool shown = false;
    dlg.probe = [&] {
        shown = dlg.exists();
        plat::test::injectMouse(dlg, plat::WM_LBUTTONDOWN, {5, 5});
    };
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dlg.Picture().width(), 0);
}

TEST_F(VerInfoTest, StampVersionsAreFormatted)
{
    const std::pair<const char*, const char*> cases[] = {
        {"E014.00.03.20", "14.0.3.20"}, {"D014.00.03.11", "14.0.3.11"}, {"E1.2.3.4", "1.2.3.4"},
        {"", ""}, {"E", ""}, {"E014.00.03", ""}, {"E014.00.x3.20", ""}, {"E014..03.20", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FormatStampVersion(in), out) << in;
}

}  // namespace verinfodlgtest_local
using namespace verinfodlgtest_local;
