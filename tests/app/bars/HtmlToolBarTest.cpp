// The hypertext menu strip: the menu strip placed by the alignment settings, the page around
// it with a hole where the strip lies, and the strip's menus.
#include "app/bars/HtmlToolBar.h"

#include "app/AppTestSupport.h"
#include "info/browser/HtmlInfoDlg.h"
#include "platform/controls/Menu.h"
#include "platform/frame/FrameWindow.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace HtmlToolBarTest_local {

using apptest::ProgramDirTest;

class HtmlToolBarTest : public ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::CreateParams p;
        p.style = plat::WS_OVERLAPPEDWINDOW;
        p.rect = {0, 0, 900, 500};
        ASSERT_TRUE(frame.createFrame(p));
        frame.show(plat::SW_SHOW);
    }
    void Settings(const std::string& section)
    {
        apptest::WriteFile(dir / "Setting" / "FilterMenu.cfg", "[IE菜单条]\n" + section);
    }
    plat::FrameWindow frame;
};

struct AlignCase {
    const char* settings;
    const char* name;
};

TEST_F(HtmlToolBarTest, TheMenuStripFollowsTheAlignment)
{
    const AlignCase cases[] = {
        {"Align=2\nLeft=10\n", "centre + 10"},
        {"Align=1\nLeft=3\nTop=2\n", "left"},
        {"Align=0\n", "right"},
        {"Align=1\nV_Align=3\n", "bottom"},
    };
    for (const AlignCase& c : cases) {
        Settings(c.settings);
        CHtmlToolBar bar;
        ASSERT_TRUE(bar.Create(frame, kHtmlToolBarTemplate, kHtmlToolBarStyle, kHtmlToolBarId,
                               plat::Size{800, 30}))
            << c.name;
        plat::ToolBarCtrl* menu = bar.GetMenuBar();
        ASSERT_NE(menu, nullptr) << c.name;
        EXPECT_EQ(menu->buttonCount(), 9) << c.name;  // the main menu's nine pop-ups
        bar.Layout();
        const int width = bar.clientRect().width();
        const int height = bar.clientRect().height();
        const plat::Size size = menu->contentSize();
        const plat::Rect r = menu->rectInParent();
        EXPECT_EQ(r.width(), size.cx) << c.name;
        switch (bar.m_nAlign) {
        case 2: EXPECT_EQ(r.left, (width - size.cx) / 2 + 10) << c.name; break;
        case 1: EXPECT_EQ(r.left, bar.m_nLeft) << c.name; break;
        default: EXPECT_EQ(r.left, std::max(0, width - size.cx)) << c.name; break;  // a wider strip starts at 0
        }
        if (bar.m_nVAlign == 3)
            EXPECT_EQ(r.top, std::max(0, height - size.cy)) << c.name;
        else
            EXPECT_EQ(r.top, bar.m_nTop) << c.name;
    }
}

TEST_F(HtmlToolBarTest, ThePageCoversTheStripButWhereTheMenuLies)
{
    Settings("Align=2\nLeft=10\n");
    // The page is a file of the tool bar's face folder.
    apptest::WriteFile(dir / "Face" / "1" / "10" / "htmlToolbar.htm", "<html></html>");
    const std::string pagePath = GetPopupFolder(1, 10) + "htmlToolbar.htm";
    CHtmlToolBar bar;
    ASSERT_TRUE(bar.Create(frame, kHtmlToolBarTemplate, kHtmlToolBarStyle, kHtmlToolBarId,
                           plat::Size{800, 30}));
    bar.Layout();
    CHtmlInfoDlg* page = bar.GetHtmlDlg();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPage(), pagePath);
    EXPECT_EQ(page->GetHtmlView()->m_nDisplayMode, 3);
    ASSERT_FALSE(page->GetHtmlView()->GetNavigations().empty());
    EXPECT_EQ(page->GetHtmlView()->GetNavigations()[0], pagePath);
    EXPECT_EQ(page->GetHtmlView()->m_nDragMode, CKtHtmlView::kDragWhole);
    const plat::Rect pageRect = page->rectInParent();
    EXPECT_EQ(pageRect.top, -4);
    EXPECT_EQ(pageRect.height(), bar.clientRect().height() + 8);
    EXPECT_EQ(pageRect.width(), bar.clientRect().width());
    const plat::Rect m = bar.GetMenuBar()->rectInParent();
    const QRegion mask = page->widget()->mask();
    EXPECT_FALSE(mask.contains(QPoint(m.left + 1, m.top + 4 + 1)));
    EXPECT_TRUE(mask.contains(QPoint(1, 1)));
    EXPECT_TRUE(mask.contains(QPoint(m.right + 2, m.top + 5)));
}

TEST_F(HtmlToolBarTest, AMenuButtonOpensItsPopUp)
{
    CHtmlToolBar bar;
    ASSERT_TRUE(bar.Create(frame, kHtmlToolBarTemplate, kHtmlToolBarStyle, kHtmlToolBarId,
                           plat::Size{800, 30}));
    std::string firstItem;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        firstItem = menu.getMenuString(0, plat::MF_BYPOSITION);
        return 0;
    });
    EXPECT_TRUE(bar.GetMenuBar()->clickButton(kHtmlMenuFirstId));
    plat::setMenuTrackHook(nullptr);
    EXPECT_EQ(firstItem, "新建(&N)");
}

TEST_F(HtmlToolBarTest, ADoubleClickMaximisesAndRestoresTheMainWindow)
{
    CHtmlToolBar bar;
    ASSERT_TRUE(bar.Create(frame, kHtmlToolBarTemplate, kHtmlToolBarStyle, kHtmlToolBarId,
                           plat::Size{800, 30}));
    ASSERT_FALSE(frame.isZoomed());
    bar.send(plat::WM_LBUTTONDBLCLK, 0, plat::makeLParam(5, 5));
    EXPECT_TRUE(frame.isZoomed());
    EXPECT_EQ(bar.dockFrame(), &frame);  // the strip stays docked
    EXPECT_FALSE(bar.isFloating());
    bar.send(plat::WM_LBUTTONDBLCLK, 0, plat::makeLParam(5, 5));
    EXPECT_FALSE(frame.isZoomed());
}

} // namespace HtmlToolBarTest_local
