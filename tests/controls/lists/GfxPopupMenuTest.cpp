// The owner-drawn header menu: its items, images, states and painting.
#include "ListsTestSupport.h"

#include "controls/lists/GfxListCtrl.h"
#include "controls/lists/GfxPopupMenu.h"
#include "platform/controls/Menu.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace GfxPopupMenuTest_local {

using namespace liststest;

constexpr plat::Color kMenuColour = plat::rgb(230, 230, 220);
constexpr plat::Color kMenuText = plat::rgb(5, 5, 5);
constexpr plat::Color kGreyText = plat::rgb(128, 0, 0);

class GfxPopupMenuTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        plat::setSysColor(plat::COLOR_MENU, kMenuColour);
        plat::setSysColor(plat::COLOR_MENUTEXT, kMenuText);
        plat::setSysColor(plat::COLOR_GRAYTEXT, kGreyText);
        menu = std::make_unique<CGfxPopupMenu>();  // it reads the colours when made
    }
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        ListTest::TearDown();
    }
    // Draws one record into a fresh page; the page's pixels.
    plat::Dc& Draw(const CGfxPopupMenu::ItemRecord& record, std::uint32_t state, int w = 200, int h = 22)
    {
        page = plat::Bitmap(w, h);
        dc = std::make_unique<plat::Dc>();
        dc->selectBitmap(page);
        dc->fillSolidRect(plat::Rect{0, 0, w, h}, plat::rgb(1, 1, 1));
        plat::DrawItemStruct dis;
        dis.ctlType = plat::ODT_MENU;
        dis.itemState = state;
        dis.itemData = reinterpret_cast<std::uintptr_t>(&record);
        dis.rcItem = plat::Rect{0, 0, w, h};
        dis.dc = dc.get();
        menu->DrawItem(dis);
        return *dc;
    }
    int Count(plat::Color c, plat::Rect area)
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += dc->getPixel(x, y) == c;
        return n;
    }
    plat::Bitmap page;
    std::unique_ptr<plat::Dc> dc;
    std::unique_ptr<CGfxPopupMenu> menu;
};

TEST_F(GfxPopupMenuTest, TheHeaderMenuShowsImagesForItsThreeCommandsAndSorts)
{
    CellInfoOwner owner;
    ASSERT_TRUE(owner.Make());
    CGfxListCtrl list;
    ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::LVS_OWNERDRAWFIXED | plat::WS_VISIBLE, plat::Rect{0, 0, 400, 200},
                            owner, 7, 0));
    auto columns = MakeColumns(2, 100, GFXC_SORTABLE);
    list.SetupList(columns, "", true, 17, false);
    list.InsertItemEx(0, 0);
    list.InsertItemEx(1, 0);
    list.SetItemString(0, 1, "b");
    list.SetItemString(1, 1, "a");
    struct Seen {
        int id;
        bool ownerDrawn, enabled;
        int image;
        std::string text;
    };
    std::vector<Seen> seen;
    plat::setMenuTrackHook([&](const plat::Menu& m) -> std::uint32_t {
        for (const auto& item : m.items()) {
            const auto* record = reinterpret_cast<const CGfxPopupMenu::ItemRecord*>(item.data);
            seen.push_back({int(item.id), (item.flags & plat::MF_OWNERDRAW) != 0,
                            !(item.flags & (plat::MF_GRAYED | plat::MF_DISABLED)), record ? record->image : -99,
                            record ? record->text : ""});
        }
        return ID_GFX_SORT_ASCENDING;
    });
    list.ShowHeaderMenu(list.clientToScreen(plat::Point{50, 5}));
    QApplication::processEvents();  // the chosen command is posted
    EXPECT_EQ(list.GetMenuColumn(), 1);
    EXPECT_EQ(list.getItemText(0, 1), "a");
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].id, int(ID_GFX_SORT_ASCENDING));
    EXPECT_EQ(seen[0].text, "升序");
    EXPECT_EQ(seen[0].image, 5);
    EXPECT_EQ(seen[1].image, 6);
    EXPECT_EQ(seen[2].image, CGfxPopupMenu::kSeparator);
    EXPECT_EQ(seen[3].image, 4);
    EXPECT_EQ(seen[4].id, int(ID_GFX_FORMAT_COLUMN));
    EXPECT_EQ(seen[4].image, -1);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.ownerDrawn) << s.id;
        EXPECT_TRUE(s.enabled || s.id == 0) << s.id;
    }
    // Outside every header item: the menu column is none and the sort does nothing.
    list.SetItemString(0, 1, "z");
    list.ShowHeaderMenu(list.clientToScreen(plat::Point{350, 5}));
    QApplication::processEvents();
    EXPECT_EQ(list.GetMenuColumn(), -1);
    EXPECT_EQ(list.getItemText(0, 1), "z");
    // A right click on the header itself opens the menu there.
    plat::setMenuTrackHook([](const plat::Menu&) -> std::uint32_t { return ID_GFX_SORT_DESCENDING; });
    list.SetItemString(1, 1, "y");
    emit list.treeWidget()->header()->customContextMenuRequested(QPoint(50, 3));
    QApplication::processEvents();
    EXPECT_EQ(list.GetMenuColumn(), 1);
    EXPECT_EQ(list.getItemText(0, 1), "z");
    EXPECT_EQ(list.getItemText(1, 1), "y");
    list.SetItemString(0, 1, "a");
    emit list.treeWidget()->header()->customContextMenuRequested(QPoint(50, 3));
    QApplication::processEvents();
    EXPECT_EQ(list.getItemText(0, 1), "y");
}

TEST_F(GfxPopupMenuTest, ToolBarImagesGoToTheirCommands)
{
    ASSERT_TRUE(menu->LoadToolBar(kGfxMenuToolBar));
    EXPECT_EQ(menu->CellSize(), (plat::Size{16, 15}));
    EXPECT_EQ(menu->ImageOf(57635), 0);
    EXPECT_EQ(menu->ImageOf(32804), 6);
    EXPECT_EQ(menu->ImageOf(32801), -1);
    EXPECT_FALSE(menu->LoadToolBar(61777));
    CGfxPopupMenu::ItemRecord record{5, int(ID_GFX_SORT_ASCENDING), "升序"};
    Draw(record, 0);
    EXPECT_GT(Count(plat::rgb(160, 96, 0), plat::Rect{0, 0, 22, 22}), 10);
}

TEST_F(GfxPopupMenuTest, ADisabledItemIsEmbossedAndOnTheHighlightInTheMenuColour)
{
    CGfxPopupMenu::ItemRecord record{-1, 100, "Disabled item"};
    Draw(record, plat::ODS_GRAYED | plat::ODS_DISABLED);
    const plat::Rect text{22, 0, 200, 22};
    EXPECT_GT(Count(kGreyText, text), 5);
    // The light copy shows beside the grey strokes (blended at their edges).
    int light = 0;
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x) {
            const plat::Color c = dc->getPixel(x, y);
            light += plat::redOf(c) >= 240 && plat::greenOf(c) >= 235;
        }
    EXPECT_GT(light, 5);
    Draw(record, plat::ODS_GRAYED | plat::ODS_DISABLED | plat::ODS_SELECTED);
    EXPECT_EQ(Count(kGreyText, text), 0);
    EXPECT_GT(Count(kHighlight, text), 100);
    EXPECT_GT(Count(kMenuColour, text), 5);
}

TEST_F(GfxPopupMenuTest, TheTextAfterATabIsRightAligned)
{
    CGfxPopupMenu::ItemRecord record{-1, 100, "Open\tCtrl+O"};
    Draw(record, 0, 300);
    // Ink in the last 60 pixels before the 15-pixel margin, none in the middle.
    EXPECT_GT(Count(kMenuText, plat::Rect{300 - 15 - 60, 0, 300 - 15, 22}), 5);
    EXPECT_EQ(Count(kMenuText, plat::Rect{120, 0, 170, 22}), 0);
    CGfxPopupMenu::ItemRecord plain{-1, 100, "Open"};
    Draw(plain, 0, 300);
    EXPECT_EQ(Count(kMenuText, plat::Rect{300 - 15 - 60, 0, 300 - 15, 22}), 0);
}

TEST_F(GfxPopupMenuTest, ItemsMeasureByTheirKind)
{
    CGfxPopupMenu::ItemRecord separator{CGfxPopupMenu::kSeparator, CGfxPopupMenu::kSeparator, "--"};
    plat::MeasureItemStruct mis;
    mis.itemData = reinterpret_cast<std::uintptr_t>(&separator);
    menu->MeasureItem(mis);
    EXPECT_EQ(mis.itemWidth, 10);
    EXPECT_EQ(mis.itemHeight, 6);
    CGfxPopupMenu::ItemRecord empty{-1, 100, ""};
    mis.itemData = reinterpret_cast<std::uintptr_t>(&empty);
    menu->MeasureItem(mis);
    EXPECT_EQ(mis.itemHeight, 25);
    EXPECT_EQ(mis.itemWidth, 100);
    CGfxPopupMenu::ItemRecord command{-1, 100, "升序"};
    mis.itemData = reinterpret_cast<std::uintptr_t>(&command);
    menu->MeasureItem(mis);
    EXPECT_GE(mis.itemHeight, 25);
    EXPECT_GT(mis.itemWidth, 17 + 25);
}

TEST_F(GfxPopupMenuTest, LongTextsAreCutAt127Characters)
{
    plat::Menu popup;
    popup.appendMenu(plat::MF_STRING, 100, std::string(200, 'x'));
    popup.appendMenu(plat::MF_STRING, 101, std::string(130 * 3, '\0').replace(0, 390, [] {
        std::string s;
        for (int i = 0; i < 130; ++i)
            s += "字";
        return s;
    }()));
    menu->MakeOwnerDraw(popup);
    const auto* a = reinterpret_cast<const CGfxPopupMenu::ItemRecord*>(popup.items()[0].data);
    const auto* b = reinterpret_cast<const CGfxPopupMenu::ItemRecord*>(popup.items()[1].data);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->text.size(), 127u);
    EXPECT_EQ(b->text.size(), 127u * 3);
    EXPECT_EQ(a->kind, 100);
}

} // namespace GfxPopupMenuTest_local

namespace GfxPopupMenuTest_local {

TEST_F(GfxPopupMenuTest, SubMenuEntriesAreOwnerDrawnTitlesAtTheTopAndSubMenusBelow)
{
    plat::Menu inner;
    inner.appendMenu(plat::MF_STRING, 57634, "&Copia");
    plat::Menu middle;
    middle.appendMenu(plat::MF_STRING, 57635, "&Taglia");
    middle.appendPopup("deeper", inner);
    plat::Menu top;
    top.appendPopup("titolo", middle);
    top.appendPopup("", plat::Menu());  // an entry without text stays as it is
    menu->LoadToolBar(kGfxMenuToolBar);
    menu->MakeOwnerDraw(top);
    const plat::Menu::Item& title = top.items()[0];
    EXPECT_TRUE(title.flags & plat::MF_OWNERDRAW);
    ASSERT_NE(title.popup, nullptr);
    const auto* t = reinterpret_cast<const CGfxPopupMenu::ItemRecord*>(title.data);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, CGfxPopupMenu::kTitle);
    EXPECT_EQ(t->text, "titolo");
    EXPECT_FALSE(top.items()[1].flags & plat::MF_OWNERDRAW);
    const plat::Menu::Item& deeper = title.popup->items()[1];
    EXPECT_TRUE(deeper.flags & plat::MF_OWNERDRAW);
    const auto* d = reinterpret_cast<const CGfxPopupMenu::ItemRecord*>(deeper.data);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, CGfxPopupMenu::kSubMenu);
    const auto* copy = reinterpret_cast<const CGfxPopupMenu::ItemRecord*>(deeper.popup->items()[0].data);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->image, menu->ImageOf(57634));
    EXPECT_GE(copy->image, 0);
    // The title is drawn centred in the menu colour.
    Draw(*t, 0);
    EXPECT_GT(Count(kMenuColour, plat::Rect{0, 0, 200, 22}), 0);
}

} // namespace GfxPopupMenuTest_local
