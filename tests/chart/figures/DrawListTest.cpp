// The text item grid: grid size, item positions, key navigation, multi-selection, hits and
// the current item's mark.
#include "chart/figures/DrawList.h"

#include <QImage>
#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"
#include "platform/paint/Dc.h"

namespace drawlisttest_local {

using namespace paintertest;

std::vector<std::string> Texts(int n)
{
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i)
        texts.push_back("item" + std::to_string(i));
    return texts;
}

struct ListCase {
    int columns;
    int rows;
    std::uint32_t style;
};

std::unique_ptr<CDrawList> MakeList(const ListCase& c, int items)
{
    Settings();
    static plat::Color white = plat::rgb(255, 255, 255);
    auto list = std::make_unique<CDrawList>(plat::Rect{0, 0, 300, 200}, c.columns, c.rows, nullptr, &white, c.style);
    list->LoadItems(Texts(items), nullptr);
    return list;
}

TEST(DrawList, SevenItemsInThreeColumnsMakeThreeRows)
{
    auto list = MakeList({3, 0, 0}, 7);
    EXPECT_EQ(list->GridColumns(), 3);
    EXPECT_EQ(list->GridRows(), 3);
    EXPECT_EQ(list->PositionOfItem(4).x, 1);
    EXPECT_EQ(list->PositionOfItem(4).y, 1);
    EXPECT_EQ(list->PositionOfItem(8).x, -1);
    EXPECT_EQ(list->ItemIndexAt(-1, 0), -1);
}

TEST(DrawList, ColumnMajorPutsItemFourAtColumnOneRowOne)
{
    auto list = MakeList({0, 3, kListColumnMajor}, 7);
    EXPECT_EQ(list->GridColumns(), 3);
    const plat::Point p = list->PositionOfItem(4);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(list->ItemIndexAt(1, 1), 4);
}

TEST(DrawList, ArrowsWrapAtThePartlyFilledRowAndTheLastRow)
{
    auto list = MakeList({3, 0, 0}, 7);
    // Item 6 is column 0 of row 2, the only one there.
    ASSERT_EQ(list->ToggleItem(6, nullptr), 6);
    EXPECT_EQ(list->OnToolKey(39, 1, 0, nullptr), 1);
    EXPECT_EQ(list->CurrentPosition().x, 0);
    EXPECT_EQ(list->CurrentPosition().y, 2);
    list->ToggleItem(5, nullptr);  // column 2, row 1
    list->OnToolKey(40, 1, 0, nullptr);
    EXPECT_EQ(list->CurrentPosition().y, 0);
    EXPECT_EQ(list->OnToolKey('X', 1, 0, nullptr), 0);
    EXPECT_EQ(list->GetCurrentItem(), 2);
}

TEST(DrawList, MultiSelectEnterTogglesAndAltCClears)
{
    auto list = MakeList({3, 0, kListMultiSelect}, 7);
    list->ToggleItem(2, nullptr);
    list->ToggleItem(4, nullptr);
    ASSERT_EQ(list->Selection().size(), 2u);
    EXPECT_EQ(list->GetCurrentItem(), -1);
    EXPECT_EQ(list->OnToolKey(13, 1, 0, nullptr), 1);  // on item 4, selected
    EXPECT_EQ(list->IsSelected(4), -1);
    EXPECT_EQ(list->IsSelected(2), 0);
    EXPECT_EQ(list->OnToolKey('C', 1, 0, nullptr), 0);  // without Alt
    EXPECT_EQ(list->OnToolKey('c', 1, kListKeyAltDown, nullptr), 1);
    EXPECT_TRUE(list->Selection().empty());
    auto single = MakeList({3, 0, 0}, 7);
    EXPECT_EQ(single->OnToolKey(13, 1, 0, nullptr), 0);
}

TEST(DrawList, ClickOutsideEveryTextAnswersNothing)
{
    auto list = MakeList({3, 0, 0}, 7);
    list->ToggleItem(1, nullptr);
    EXPECT_EQ(list->HitTest(299, 5, nullptr, 0, 0), 0);
    EXPECT_EQ(list->GetCurrentItem(), 1);
    plat::Rect r;
    ASSERT_TRUE(list->GetItemRect(4, &r));
    EXPECT_EQ(list->HitTest(r.left + 1, r.top + 2, nullptr, 0, 0), 5);
    EXPECT_EQ(list->GetCurrentItem(), 4);
}

TEST(DrawList, CurrentItemIsFramedInRedOrMarkedWithTheIcon)
{
    for (std::uint32_t style : {0u, kListMarkCurrent}) {
        auto list = MakeList({3, 0, style}, 7);
        list->ToggleItem(4, nullptr);
        plat::Rect r;
        ASSERT_TRUE(list->GetItemRect(4, &r));
        plat::Dc measure;
        list->TextRect(&r, 4, &measure);
        QImage image = BlackImage(320, 240);
        {
            plat::Dc dc(image);
            list->Draw(&dc, nullptr);
        }
        const bool redFrame = MostlyRed(PixelAt(image, r.left - 1, r.top + 1));
        if (style == 0) {
            EXPECT_TRUE(redFrame);
        } else {
            EXPECT_FALSE(redFrame);
            EXPECT_TRUE(AnyPixel(image, {r.left - 32, r.top, r.left, r.top + 16},
                                 [](plat::Color c) { return plat::redOf(c) > 200 && plat::greenOf(c) > 200 &&
                                                            plat::blueOf(c) < 40; }));
        }
    }
}

}  // namespace drawlisttest_local
