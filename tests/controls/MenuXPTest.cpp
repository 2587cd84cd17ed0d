// The XP menus: conversion and item data, measuring, shared captions and images, mnemonics
// typed in an open pop-up, and the painted pop-up.
#include "controls/MenuXP.h"

#include "ControlTestHost.h"
#include "controls/XpDrawHelpers.h"
#include "platform/controls/ControlConstants.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/ToolBar.h"
#include "platform/paint/StockObjects.h"
#include "tests/controls/TestControlHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace menuxp_test {

using plat::rgb;

constexpr plat::Color kFace = rgb(212, 208, 200);
constexpr plat::Color kHighlight = rgb(49, 106, 197);
constexpr std::uint32_t kOpenId = 32801;
constexpr std::uint32_t kExportId = 32802;
constexpr std::uint32_t kHiddenToolBarId = 59423;  // the main frame's hidden command bar
constexpr std::uint32_t kExitId = 32803;

// An opted-in window routing the four messages, as the child frames do.
class XpOwner : public plat::Window {
public:
    std::vector<std::uint32_t> menuChars;

protected:
    int onCreate() override
    {
        MenuXpEnableWindow(this, true);
        return 0;
    }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_MENUCHAR) menuChars.push_back(plat::loWord(w));
        plat::LParam result = 0;
        if (MenuXpRouteMessage(this, msg, w, l, &result)) return result;
        return 0;
    }
};

class MenuXpTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        plat::setSysColor(plat::COLOR_BTNFACE, kFace);
        plat::setSysColor(plat::COLOR_HIGHLIGHT, kHighlight);
        plat::setMenuTrackHook(nullptr);
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {100, 100, 300, 200};
        ASSERT_TRUE(owner.create(p));
    }
    void TearDown() override
    {
        owner.destroy();
        ControlTest::TearDown();
    }

    static int TextHeight()
    {
        plat::Dc dc;
        CStockFontSelector font(dc, plat::DEFAULT_GUI_FONT);
        return dc.getTextMetrics().height;
    }
    static int TextWidth(const std::string& text, bool bold = false)
    {
        plat::Dc dc;
        CStockFontSelector font(dc, plat::DEFAULT_GUI_FONT);
        CBoldFontSelector b(dc, bold);
        return dc.getTextExtent(text).cx;
    }

    XpOwner owner;
};

TEST_F(MenuXpTest, OptInIsAWindowProperty)
{
    EXPECT_TRUE(MenuXpIsEnabled(&owner));
    EXPECT_EQ(owner.getProp(kMenuXpProperty), 1);
    MenuXpEnableWindow(&owner, false);
    EXPECT_FALSE(MenuXpIsEnabled(&owner));
    EXPECT_FALSE(MenuXpIsEnabled(nullptr));

    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kOpenId, "打开");
    MenuXpInitPopup(&owner, &menu, false, false);  // not enabled: nothing
    EXPECT_FALSE(MenuXpIsOwnerDrawn(&menu));
    MenuXpInitPopup(&owner, &menu, true, false);
    EXPECT_TRUE(MenuXpIsOwnerDrawn(&menu));
}

TEST_F(MenuXpTest, ItemDataCarriesHeightWidestShortcutAndWidestCaption)
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kOpenId, "打开(&O)\tCtrl+O");
    menu.appendSeparator();
    menu.appendMenu(plat::MF_STRING | plat::MF_DEFAULT, kExportId, "导出全部数据\tF12");
    MenuXpInitPopup(&owner, &menu, true, false);

    const int th = TextHeight();
    const int itemHeight = std::max(th + 2, 16) + 4;
    const int widestCaption = std::max(TextWidth("打开(O)"), TextWidth("导出全部数据", true));
    const int widestShortcut = std::max(TextWidth("Ctrl+O"), TextWidth("F12", true));
    const std::uintptr_t data = std::uintptr_t(itemHeight) | (std::uintptr_t(widestShortcut & 0xFF) << 8) |
                                (std::uintptr_t(widestCaption) << 16);
    for (int pos : {0, 2}) {
        EXPECT_TRUE(menu.items()[std::size_t(pos)].flags & plat::MF_OWNERDRAW) << pos;
        EXPECT_EQ(menu.items()[std::size_t(pos)].data, data) << pos;
    }
    EXPECT_TRUE(menu.items()[1].flags & plat::MF_OWNERDRAW);
    EXPECT_EQ(menu.items()[1].data, std::uintptr_t(th / 2 + 2));

    plat::MeasureItemStruct sep;
    sep.ctlType = plat::ODT_MENU;
    sep.itemData = menu.items()[1].data;
    MeasureMenuItem(sep);
    EXPECT_EQ(sep.itemWidth, 42);
    EXPECT_EQ(sep.itemHeight, th / 2 + 2);

    plat::MeasureItemStruct item;
    item.ctlType = plat::ODT_MENU;
    item.itemData = data;
    MeasureMenuItem(item);
    EXPECT_EQ(item.itemHeight, itemHeight);
    EXPECT_EQ(item.itemWidth, widestCaption + (widestShortcut & 0xFF) + 42);

    // A menu-bar item (low byte 0) is its text width and 4.
    plat::MeasureItemStruct bar;
    bar.ctlType = plat::ODT_MENU;
    bar.itemData = std::uintptr_t(37) << 16;
    MeasureMenuItem(bar);
    EXPECT_EQ(bar.itemWidth, 41);
    EXPECT_EQ(bar.itemHeight, 0);

    plat::MeasureItemStruct notMenu;
    notMenu.ctlType = plat::ODT_BUTTON;
    notMenu.itemData = data;
    notMenu.itemWidth = 7;
    MeasureMenuItem(notMenu);
    EXPECT_EQ(notMenu.itemWidth, 7);
}

TEST_F(MenuXpTest, ItemsOfOneCommandShareCaptionAndImageAndKeepThemWhenOpenedAgain)
{
    plat::FrameWindow frame;
    plat::CreateParams p;
    p.style = plat::WS_OVERLAPPEDWINDOW;
    p.rect = {0, 0, 400, 300};
    ASSERT_TRUE(frame.createFrame(p));
    plat::ToolBar bar;
    ASSERT_TRUE(bar.createBar(frame, plat::CBRS_TOP, kHiddenToolBarId));
    plat::Bitmap strip(48, 16);
    strip.fill(rgb(255, 0, 0));
    ASSERT_TRUE(bar.loadImageStrip(plat::Image(strip), 16));
    ASSERT_TRUE(bar.setButtons({{kExitId, 0, plat::TBSTYLE_BUTTON, "", ""}, {kExportId, 2, plat::TBSTYLE_BUTTON, "", ""}}));
    controlstest::TestControlHost host;
    host.toolBar = &bar;

    plat::Menu first, second;
    first.appendMenu(plat::MF_STRING, kExportId, "导出");
    first.appendMenu(plat::MF_STRING, kOpenId, "打开");
    second.appendMenu(plat::MF_STRING, kExportId, "导出数据");
    MenuXpInitPopup(&owner, &first, true, false);
    MenuXpInitPopup(&owner, &second, true, false);

    const CXpMenuItem a(first, 0, false), b(second, 0, false), open(first, 1, false);
    EXPECT_EQ(a.m_sCaption, "导出数据");  // the last converted wins
    EXPECT_EQ(b.m_sCaption, "导出数据");
    EXPECT_EQ(a.m_ImgDesc.m_hImgList, &bar.imageList());
    EXPECT_EQ(a.m_ImgDesc.m_nIndex, 2);
    EXPECT_EQ(b.m_ImgDesc.m_nIndex, 2);
    EXPECT_FALSE(open.m_ImgDesc.IsDrawable());  // not on the bar

    // Opened again: already owner-drawn, the stored caption stays; only the data is new.
    host.toolBar = nullptr;
    first.modifyMenu(0, plat::MF_BYPOSITION | plat::MF_OWNERDRAW, kExportId, "改过");
    MenuXpInitPopup(&owner, &first, true, false);
    const CXpMenuItem again(first, 0, false);
    EXPECT_EQ(again.m_sCaption, "导出数据");
    EXPECT_EQ(again.m_ImgDesc.m_nIndex, 2);
}

TEST_F(MenuXpTest, ImagesKeptFromAToolBarGoWithTheBar)
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kExportId, "导出");
    {
        plat::FrameWindow frame;
        plat::CreateParams p;
        p.style = plat::WS_OVERLAPPEDWINDOW;
        p.rect = {0, 0, 400, 300};
        ASSERT_TRUE(frame.createFrame(p));
        plat::ToolBar bar;
        ASSERT_TRUE(bar.createBar(frame, plat::CBRS_TOP, kHiddenToolBarId));
        plat::Bitmap strip(48, 16);
        strip.fill(rgb(255, 0, 0));
        ASSERT_TRUE(bar.loadImageStrip(plat::Image(strip), 16));
        ASSERT_TRUE(bar.setButtons({{kExportId, 1, plat::TBSTYLE_BUTTON, "", ""}}));
        controlstest::TestControlHost host;
        host.toolBar = &bar;
        MenuXpInitPopup(&owner, &menu, true, false);
        ASSERT_TRUE(CXpMenuItem(menu, 0, false).m_ImgDesc.IsDrawable());
    }
    // The bar and its image list are gone: the item shows no image, and painting it (selected,
    // as the icon is drawn) reads nothing of the old list.
    EXPECT_FALSE(CXpMenuItem(menu, 0, false).m_ImgDesc.IsDrawable());
    QImage img(120, 24, QImage::Format_RGB32);
    img.fill(Qt::white);
    plat::Dc dc(img);
    plat::DrawItemStruct dis;
    dis.ctlType = plat::ODT_MENU;
    dis.itemId = kExportId;
    dis.dc = &dc;
    dis.rcItem = {0, 0, 120, 24};
    dis.menu = &menu;
    dis.itemData = menu.items()[0].data;
    dis.itemState = plat::ODS_SELECTED;
    EXPECT_TRUE(DrawMenuItem(dis, &owner));
    EXPECT_NE(ctltest::At(img, 6, 12), rgb(255, 0, 0));
    // Opened again with no bar, it stays without one.
    MenuXpInitPopup(&owner, &menu, true, false);
    EXPECT_FALSE(CXpMenuItem(menu, 0, false).m_ImgDesc.IsDrawable());
}

TEST_F(MenuXpTest, SubMenuCaptionsAreKeptByTheirMenuUntilItGoes)
{
    plat::Menu sub;
    sub.appendMenu(plat::MF_STRING, kOpenId, "打开");
    plat::Menu menu;
    plat::Menu* kept = menu.appendPopup("更多(&M)", sub);
    MenuXpInitPopup(&owner, &menu, true, false);
    EXPECT_EQ(CXpMenuItem(menu, 0, false).m_sCaption, "更多(&M)");
    EXPECT_EQ(CXpMenuItem(menu, 0, false).m_pSubMenu, kept);
}

TEST_F(MenuXpTest, MnemonicsSkipDoubledAmpersands)
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kOpenId, "&&X 文字");
    menu.appendMenu(plat::MF_STRING, kExportId, "导出A&X");
    menu.appendMenu(plat::MF_STRING, kExitId, "退出(&Q)");
    MenuXpInitPopup(&owner, &menu, true, false);

    const struct {
        std::uint32_t ch, flags;
        plat::LParam expected;
    } cases[] = {
        {'x', plat::MF_POPUP, plat::LParam((plat::MNC_EXECUTE << 16) | 1)},
        {'X', 0, plat::LParam((plat::MNC_EXECUTE << 16) | 1)},
        {'q', plat::MF_POPUP, plat::LParam((plat::MNC_EXECUTE << 16) | 2)},
        {'z', plat::MF_POPUP, 0},
        {'x', plat::MF_POPUP | plat::MF_SYSMENU, 0},  // the system menu is not ours
        {'x', plat::MF_HILITE, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuXpOnMenuChar(&menu, c.ch, c.flags), c.expected) << char(c.ch) << " " << c.flags;
    EXPECT_EQ(MenuXpOnMenuChar(nullptr, 'x', 0), 0);
}

// Runs fn on the open pop-up shortly after it shows.
void OnOpenPopup(const std::function<void(QMenu*)>& fn)
{
    QTimer::singleShot(50, [fn] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        fn(menu);
    });
}

TEST_F(MenuXpTest, TypingTheMnemonicInTheOpenPopupChoosesTheItem)
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kOpenId, "&&X 文字");
    menu.appendMenu(plat::MF_STRING, kExportId, "导出A&X");
    MenuXpInitPopup(&owner, &menu, true, false);
    bool sawPopup = false;
    OnOpenPopup([&](QMenu* qmenu) {
        sawPopup = true;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QApplication::sendEvent(qmenu, &press);
        if (qmenu->isVisible()) qmenu->close();  // never hang the test
    });
    const std::uint32_t chosen = menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY, 300, 300, &owner);
    EXPECT_TRUE(sawPopup);
    EXPECT_EQ(owner.menuChars, std::vector<std::uint32_t>{'x'});
    EXPECT_EQ(chosen, kExportId);
}

TEST_F(MenuXpTest, PaintedPopupShowsTheIconStripAndTheTextArea)
{
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, kOpenId, "打开(&O)\tCtrl+O");
    menu.appendMenu(plat::MF_STRING, kExportId, "导出");
    MenuXpInitPopup(&owner, &menu, true, false);
    QImage shot;
    QRect item;
    OnOpenPopup([&](QMenu* qmenu) {
        item = qmenu->actionGeometry(qmenu->actions().at(1));
        shot = qmenu->grab().toImage();
        qmenu->close();
    });
    menu.trackPopupMenu(plat::TPM_RETURNCMD | plat::TPM_NONOTIFY, 300, 300, &owner);
    ASSERT_FALSE(shot.isNull());
    ASSERT_GT(item.width(), kMenuXpIconStrip);
    const int y = item.top() + item.height() / 2;
    const int dpr = int(shot.devicePixelRatio());
    EXPECT_EQ(ctltest::At(shot, (item.left() + 2) * dpr, y * dpr), ShiftHls(kFace, 20, 0));
    EXPECT_EQ(ctltest::At(shot, (item.left() + 21) * dpr, y * dpr), rgb(219, 216, 210));
    EXPECT_EQ(ctltest::At(shot, (item.right() - 2) * dpr, y * dpr), rgb(243, 242, 240));
}

TEST_F(MenuXpTest, DrawingNeedsAMenuItemOfALiveMenu)
{
    QImage img(120, 24, QImage::Format_RGB32);
    plat::Dc dc(img);
    plat::DrawItemStruct dis;
    dis.ctlType = plat::ODT_MENU;
    dis.itemId = kOpenId;
    dis.dc = &dc;
    dis.rcItem = {0, 0, 120, 24};
    EXPECT_FALSE(DrawMenuItem(dis, &owner));  // no menu
    auto menu = std::make_unique<plat::Menu>();
    menu->appendMenu(plat::MF_STRING | plat::MF_CHECKED, kOpenId, "打开");
    MenuXpInitPopup(&owner, menu.get(), true, false);
    dis.menu = menu.get();
    dis.itemData = menu->items()[0].data;
    dis.itemState = plat::ODS_SELECTED;
    EXPECT_TRUE(DrawMenuItem(dis, &owner));
    // Selected: the item is framed in the highlight colour and filled with its tint.
    EXPECT_EQ(ctltest::At(img, 0, 12), kHighlight);
    EXPECT_EQ(ctltest::At(img, 60, 2), rgb(204, 212, 225));
    dis.ctlType = plat::ODT_BUTTON;
    EXPECT_FALSE(DrawMenuItem(dis, &owner));
    dis.ctlType = plat::ODT_MENU;
    // The address of a menu that has gone, on purpose (the drawing looks it up, never follows it);
    // volatile, as -Wuse-after-free would take that for a mistake.
    volatile std::uintptr_t gone = reinterpret_cast<std::uintptr_t>(menu.get());
    menu.reset();
    dis.menu = reinterpret_cast<plat::Menu*>(gone);
    EXPECT_FALSE(DrawMenuItem(dis, &owner));
}

} // namespace menuxp_test
