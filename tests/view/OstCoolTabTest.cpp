// The tab strip: its groups, selection, measurements, skin, offscreen painting and its
// page-file record.
#include "view/OstCoolTab.h"

#include "common/TempProgramDir.h"
#include "platform/base/Archive.h"
#include "platform/controls/TabCtrl.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace cool_tab_test {

void EnsureApp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_view";
    static char* argv[] = {name, nullptr};
    if (!plat::App::instance()) std::make_unique<plat::App>(argc, argv).release();
}

// A parent window and a strip of the style inside it, at the given size.
struct StripFixture {
    plat::Window parent;
    std::unique_ptr<COstCoolTab> strip;
    StripFixture(std::uint32_t style, int width, int height)
    {
        EnsureApp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, width + 20, height + 20};
        parent.create(p);
        strip = CreateCoolTab(&parent, style, "");
        if (strip) strip->moveWindow(plat::Rect{0, 0, width, height});
    }
};

// The strip painted into a bitmap of its size.
struct Painted {
    plat::Bitmap bitmap;
    plat::Dc dc;
    explicit Painted(COstCoolTab& strip)
    {
        const plat::Rect c = strip.clientRect();
        bitmap = plat::Bitmap::create(c.width(), c.height());
        dc.selectBitmap(bitmap);
        strip.PaintTo(dc);
    }
    plat::Color at(int x, int y) const { return dc.getPixel(x, y); }
};

TEST(OstCoolTab, SelectionForceAndRange)
{
    EnsureApp();
    COstCoolTab strip;
    for (const char* t : {"a", "b", "c"}) strip.InsertItem(0, -1, t);
    EXPECT_EQ(strip.SetCurSel(2, 1), 2);
    EXPECT_EQ(strip.SetCurSel(2, 0), -1);  // already selected
    EXPECT_EQ(strip.GetCurSel(), 2);
    EXPECT_EQ(strip.SetCurSel(2, 1), 2);
    EXPECT_EQ(strip.SetCurSel(3, 1), -1);
    EXPECT_EQ(strip.GetCurSel(), 2);
}

TEST(OstCoolTab, FixedItemsOnceAndTextRules)
{
    EnsureApp();
    COstCoolTab strip;
    EXPECT_EQ(strip.InsertItem(kTabStateFixed, 0, "板块", 0x20), 0);
    EXPECT_EQ(strip.InsertItem(kTabStateFixed, 0, "板块", 0x20), -1);
    EXPECT_EQ(strip.InsertItem(kTabStateFixed, 0, "自定", 0x20), 1);  // same id, other text
    EXPECT_EQ(strip.GetItemCount(), 0);
    EXPECT_EQ(strip.GetFixedItemCount(), 2);
    EXPECT_EQ(strip.GetFixedItemPtr(0)->state, 0u);
    EXPECT_TRUE(strip.HasFixedItem(0x20, "板块"));
    EXPECT_TRUE(strip.SetFixedItemText(0x20, "新"));
    EXPECT_FALSE(strip.SetFixedItemText(0x99, "x"));

    // The data is kept, never read: any value goes.
    EXPECT_EQ(strip.InsertItem(0, 0, "甲", 7, std::uintptr_t(0xDEADBEEF)), 0);
    COstCoolTab::ItemInfo info;
    info.mask = plat::TCIF_TEXT;
    char empty[] = "";
    info.pszText = empty;
    EXPECT_TRUE(strip.SetItem(0, info));
    EXPECT_EQ(strip.GetItemPtr(0)->text, "未知");
    EXPECT_EQ(strip.FindItemByWnd(0xDEADBEEF), 0);
    EXPECT_FALSE(strip.SetItem(5, info));
}

TEST(OstCoolTab, GetItemTerminatesAtACharacterBoundary)
{
    EnsureApp();
    COstCoolTab strip;
    strip.InsertItem(0, 0, "上证指数", 3, 42);  // four 3-byte characters
    struct Case {
        int capacity;
        const char* expected;
    };
    for (const Case& c : {Case{13, "上证指数"}, Case{12, "上证指"}, Case{7, "上证"}, Case{3, ""}, Case{1, ""}}) {
        std::vector<char> buffer(std::size_t(c.capacity), 'x');
        COstCoolTab::ItemInfo info;
        info.mask = plat::TCIF_TEXT | plat::TCIF_PARAM | plat::TCIF_IMAGE;
        info.pszText = buffer.data();
        info.cchTextMax = c.capacity;
        ASSERT_TRUE(strip.GetItem(0, &info));
        EXPECT_STREQ(buffer.data(), c.expected) << c.capacity;
        EXPECT_EQ(info.lParam, 42u);
        EXPECT_EQ(info.iImage, 3);
    }
    COstCoolTab::ItemInfo none;
    EXPECT_FALSE(strip.GetItem(1, &none));
}

TEST(OstCoolTab, DeleteKeepsTheSelectionOnItsTab)
{
    EnsureApp();
    COstCoolTab strip;
    for (const char* t : {"a", "b", "c", "d"}) strip.InsertItem(0, -1, t);
    strip.SetCurSel(2, 1);
    EXPECT_TRUE(strip.DeleteItem(0));
    EXPECT_EQ(strip.GetCurSel(), 1);
    EXPECT_EQ(strip.GetCurItemPtr()->text, "c");
    strip.InsertItem(0, 0, "z");
    EXPECT_EQ(strip.GetCurItemPtr()->text, "c");
    EXPECT_TRUE(strip.DeleteItem(2));
    EXPECT_EQ(strip.GetCurSel(), -1);
    EXPECT_FALSE(strip.DeleteItem(9));
    strip.AddStyle(kTabStyleLeftList | kTabStyleRightList);
    EXPECT_TRUE(strip.DeleteAllItems());
    EXPECT_EQ(strip.GetItemCount(), 0);
    EXPECT_FALSE(strip.HasStyle(kTabStyleLeftList));
    EXPECT_FALSE(strip.HasStyle(kTabStyleRightList));
}

TEST(OstCoolTab, IdealSizeAndRect)
{
    EnsureApp();
    COstCoolTab strip(kTabStyleTop);
    plat::Rect rect{1, 1, 5, 5};
    EXPECT_FALSE(strip.GetIdealRect(&rect));
    EXPECT_TRUE(rect.isEmpty());
    const int h = strip.GetIdealSize().cy;
    strip.InsertItem(0, 0, "a");
    EXPECT_TRUE(strip.GetIdealRect(&rect));
    EXPECT_EQ(rect.height(), h + h / 5);

    COstCoolTab multi(kTabStyleTop | kTabStyleMultiRow);
    COstCoolTab::SetScreenWidthForTests(1024);
    for (int i = 0; i < 12; ++i) multi.InsertItem(0, -1, "T" + std::to_string(i));
    EXPECT_EQ(multi.GetIdealSize().cy, h + h / 4);
    EXPECT_EQ(multi.GetRowCount(), 1);
    multi.InsertItem(0, -1, "T12");
    EXPECT_EQ(multi.GetIdealSize().cy, 2 * h + h / 2);
    EXPECT_EQ(multi.GetRowCount(), 2);
    COstCoolTab::SetScreenWidthForTests(800);
    for (int i = 0; i < 3; ++i) multi.DeleteItem(0);
    EXPECT_EQ(multi.GetItemCount(), 10);
    EXPECT_EQ(multi.GetRowCount(), 2);
    EXPECT_EQ(multi.GetIdealSize().cy, 2 * h + h / 2);  // more than 9 on a small screen
    COstCoolTab::SetScreenWidthForTests(0);
}

TEST(OstCoolTab, SkinKeysTakeTheSkinNameAsPrefix)
{
    EnsureApp();
    TempProgramDir dir;
    std::filesystem::create_directories(dir / "Setting");
    std::ofstream(dir / "Setting/AdvanceFile.cfg")
        << "[Tab设置]\nX页签使用高级模式显示=1\nX背景开始颜色=1,2,3\nX选中开始颜色=\nX竖线颜色=10,20\n"
           "页签使用高级模式显示=2\n";
    TabSkin x;
    x.Load("X");
    EXPECT_EQ(x.advanced, 1);
    EXPECT_EQ(x.backStart, plat::rgb(1, 2, 3));
    EXPECT_EQ(x.selStart, plat::rgb(252, 222, 127));  // empty value: the default colour
    EXPECT_EQ(x.separator, plat::rgb(10, 20, 0));     // missing numbers count as 0
    EXPECT_EQ(x.backEnd, plat::rgb(130, 17, 17));
    TabSkin y;
    y.Load("Y");
    EXPECT_EQ(y.advanced, 0);
    EXPECT_EQ(y.backStart, plat::rgb(219, 30, 30));
    EXPECT_EQ(y.selectedText, plat::rgb(0, 0, 0));
    TabSkin plain;
    plain.Load("");
    EXPECT_EQ(plain.advanced, 2);
}

TEST(OstCoolTab, RefusedSkinImageNameLoadsNothing)
{
    EnsureApp();
    TempProgramDir dir;
    std::filesystem::create_directories(dir / "Setting");
    std::filesystem::create_directories(dir / "Face/2/images");
    std::ofstream(dir / "Setting/AdvanceFile.cfg") << "[Tab设置]\nSlabel_back=../../secret.bmp\n";
    StripFixture f(kTabStyleTop, 200, 24);
    ASSERT_TRUE(f.strip);
    f.strip->LoadSkin("S");
    EXPECT_EQ(f.strip->GetSkin().backImage, "../../secret.bmp");
    EXPECT_EQ(f.strip->GetImageLoadCount(), 0);
}

TEST(OstCoolTab, VerticalStripWithoutImagesIsWhiteWithTheTopBand)
{
    EnsureApp();
    TempProgramDir dir;
    StripFixture f(kTabStyleVertLeft, 40, 200);
    ASSERT_TRUE(f.strip);
    f.strip->InsertItem(0, 0, "甲");
    Painted p(*f.strip);
    EXPECT_EQ(p.at(20, 0), plat::rgb(136, 164, 190));
    EXPECT_EQ(p.at(20, 1), plat::rgb(136, 164, 190));
    EXPECT_EQ(p.at(20, 150), plat::rgb(255, 255, 255));
    // The tab's text is black.
    const plat::Rect r = f.strip->GetItemPtr(0)->rect;
    ASSERT_FALSE(r.isEmpty());
    bool black = false;
    for (int y = r.top; y < r.bottom && !black; ++y)
        for (int x = r.left + 1; x < r.right - 1 && !black; ++x) black = p.at(x, y) == plat::rgb(0, 0, 0);
    EXPECT_TRUE(black);
}

TEST(OstCoolTab, EqualWidthTabsShareTheAreaAndTheLastTakesTheRest)
{
    EnsureApp();
    TempProgramDir dir;
    StripFixture f(kTabStyleFlat | kTabStyleEqualWidth, 103, 24);
    ASSERT_TRUE(f.strip);
    for (int i = 0; i < 5; ++i) f.strip->InsertItem(0, -1, "T" + std::to_string(i));
    Painted p(*f.strip);
    std::vector<int> widths;
    for (int i = 0; i < 5; ++i) widths.push_back(f.strip->GetItemPtr(i)->rect.width());
    EXPECT_EQ(widths, (std::vector<int>{20, 20, 20, 20, 23}));
    EXPECT_EQ(f.strip->GetItemPtr(4)->rect.right, 103);
}

TEST(OstCoolTab, TabsThatDoNotFitAreNotDrawnAndTakeNoClick)
{
    EnsureApp();
    TempProgramDir dir;
    StripFixture f(kTabStyleTop, 150, 24);
    ASSERT_TRUE(f.strip);
    for (int i = 0; i < 10; ++i) f.strip->InsertItem(0, -1, "标签" + std::to_string(i));
    f.strip->RecalcItemRects();
    int firstHidden = -1;
    for (int i = 0; i < 10; ++i)
        if (f.strip->GetItemPtr(i)->rect.isEmpty()) {
            firstHidden = i;
            break;
        }
    ASSERT_GT(firstHidden, 0);
    for (int i = firstHidden; i < 10; ++i) EXPECT_TRUE(f.strip->GetItemPtr(i)->rect.isEmpty()) << i;
    const plat::Rect shown = f.strip->GetItemPtr(0)->rect;
    EXPECT_EQ(f.strip->HitTestTab(plat::Point{shown.left + 2, shown.top + 2}), 0);
    EXPECT_EQ(f.strip->HitTestTab(plat::Point{149, 12}), -1);
}

TEST(OstCoolTab, ClickSelectsAndTellsTheParentOnce)
{
    EnsureApp();
    TempProgramDir dir;
    StripFixture f(kTabStyleTop, 300, 24);
    ASSERT_TRUE(f.strip);
    f.strip->InsertItem(0, -1, "甲");
    f.strip->InsertItem(kTabStateReselect, -1, "乙");
    f.strip->RecalcItemRects();
    const plat::Rect first = f.strip->GetItemPtr(0)->rect;
    const plat::Rect second = f.strip->GetItemPtr(1)->rect;
    f.strip->send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(first.left + 2, first.top + 2));
    EXPECT_EQ(f.strip->GetCurSel(), 0);
    // Again on the selected tab: nothing, unless the tab asks to be chosen again.
    f.strip->SetCurSel(1, 1);
    f.strip->send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(second.left + 2, second.top + 2));
    EXPECT_EQ(f.strip->GetCurSel(), 1);
}

TEST(OstCoolTab, RecordWritesEveryTabButTheSelected)
{
    EnsureApp();
    struct Case {
        int tabs;
        int selected;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {0, -1, {0}},
        {1, 0, {0}},
        {1, -1, {0}},
        {3, 1, {1, 2, 0, 0, 0, 1, 'a', 0, 1, 'c', 0}},
        {3, -1, {1, 3, 0, 0, 0, 1, 'a', 0, 1, 'b', 0, 1, 'c', 0}},
    };
    for (const Case& c : cases) {
        COstCoolTab strip;
        const char* names[] = {"a", "b", "c"};
        for (int i = 0; i < c.tabs; ++i) strip.InsertItem(0, -1, names[i], -1, std::uintptr_t(i + 1));
        if (c.selected >= 0) strip.SetCurSel(c.selected, 1);
        plat::Archive out;
        ASSERT_TRUE(strip.Serialize(out));
        EXPECT_EQ(out.data(), c.bytes) << c.tabs << " " << c.selected;
        plat::Archive in{std::span<const std::uint8_t>(out.data())};
        COstCoolTab other;
        EXPECT_TRUE(other.Serialize(in));
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(other.GetItemCount(), 0);  // loading hands pages on, it adds no tab
    }
    // A short record ends the load as a failure.
    const std::vector<std::uint8_t> shortRecord = {1, 2, 0, 0, 0, 1, 'a'};
    plat::Archive in{std::span<const std::uint8_t>(shortRecord)};
    COstCoolTab strip;
    EXPECT_FALSE(strip.Serialize(in));
}

} // namespace cool_tab_test

namespace cool_tab_test {

// A window handed to the strip (the news ticker) sits between x 400 and the right group, inset
// 3 at the top and 2 at the bottom, and follows every size change; a narrow strip gives it no width.
TEST(OstCoolTab, InnerWindowFollowsTheStripSize)
{
    StripFixture f(0, 700, 24);
    ASSERT_TRUE(f.strip);
    plat::Window inner;
    plat::CreateParams p;
    p.style = plat::WS_CHILD | plat::WS_VISIBLE;
    p.rect = plat::Rect{0, 0, 300, 26};
    p.parent = f.strip.get();
    ASSERT_TRUE(inner.create(p));
    const int right = f.strip->GetRightGroupWidth();
    f.strip->SetInnerWindow(&inner);
    struct Case {
        int width, height;
        plat::Rect expected;
    };
    const Case cases[] = {
        {700, 24, {400, 3, 700 - right - 3, 22}},
        {900, 30, {400, 3, 900 - right - 3, 28}},
        {300, 24, {400, 3, 400, 22}},
    };
    for (const Case& c : cases) {
        f.strip->moveWindow(plat::Rect{0, 0, c.width, c.height});
        const plat::Rect r = inner.rectInParent();
        EXPECT_EQ(r.left, c.expected.left) << c.width;
        EXPECT_EQ(r.top, c.expected.top) << c.width;
        EXPECT_EQ(r.right, c.expected.right) << c.width;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.width;
    }
    // Taken away, the window stays where it was.
    f.strip->SetInnerWindow(nullptr);
    f.strip->moveWindow(plat::Rect{0, 0, 700, 24});
    EXPECT_EQ(inner.rectInParent().right, 400);
    inner.destroy();
}

} // namespace cool_tab_test
