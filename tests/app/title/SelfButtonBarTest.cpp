// Self-drawn strips: loading, layout, painting, hit testing and saving.
#include "app/title/SelfButtonBar.h"

#include "TitleTestSupport.h"
#include "common/settings/TitleButtonFile.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/DcSelect.h"
#include "platform/ui/ModalHook.h"

#include <QImage>
#include <gtest/gtest.h>

namespace selfbuttonbar_local {

class SelfButtonBarTest : public titletest::TitleTest {
protected:
    void TearDown() override
    {
        plat::clearModalAnswers();
        titletest::TitleTest::TearDown();
    }
    SelfDrawSettings advanced = titletest::Advanced();
};

int TextWidth(const std::string& text)
{
    plat::Dc dc;
    plat::FontSelect font(dc, GetTitleStripFont());
    return dc.getTextExtent(text).cx;
}

} // namespace selfbuttonbar_local
using namespace selfbuttonbar_local;

TEST_F(SelfButtonBarTest, LoadingASectionAndItsMoreButtons)
{
    WriteButtonFile("[行情1]\n1=,32768,90,一,,,更多一\n2=,0,5,,,,资讯\n3=,32768,91,二,,,更多二\n4=a\n5=,0,6,,,,行情\n");
    CSelfButtonBar strip;
    EXPECT_EQ(strip.Load("行情1", kTitleButtonFileName, &advanced, 0), 3);
    ASSERT_EQ(strip.GetCount(), 3);
    EXPECT_EQ(strip.GetAt(0)->m_nId, 5);
    EXPECT_EQ(strip.GetAt(1)->m_nId, 6);
    // The second more button is kept, at the end.
    EXPECT_EQ(strip.GetAt(2)->m_nId, 91);
    EXPECT_EQ(strip.GetAt(2)->m_pOwnerStrip, &strip);
    EXPECT_TRUE(strip.GetAt(2)->m_aySubButtons.empty());
    // Advanced cells: the widest caption plus the margin, the height less 2, the distance.
    EXPECT_EQ(strip.m_nCellWidth, std::max({TextWidth("资讯"), TextWidth("行情"), TextWidth("更多一"),
                                            TextWidth("更多二")}) + 4);
    EXPECT_EQ(strip.m_nCellHeight, 22);
    EXPECT_EQ(strip.m_nSpacing, 4);
    // A missing file or section gives nothing.
    CSelfButtonBar none;
    EXPECT_EQ(none.Load("无", kTitleButtonFileName, &advanced, 0), 0);
    EXPECT_EQ(none.Load("行情1", "无.cfg", &advanced, 0), 0);
}

TEST_F(SelfButtonBarTest, OneCaptionGivesItsTextWidthPlusTheMargin)
{
    WriteButtonFile("[通用]\n1=,0,5,,,,资讯\n");
    CSelfButtonBar strip;
    ASSERT_EQ(strip.Load("通用", kTitleButtonFileName, &advanced, 0), 1);
    EXPECT_EQ(strip.m_nCellWidth, TextWidth("资讯") + 4);
}

TEST_F(SelfButtonBarTest, SetAreaCentresAcrossTheStrip)
{
    CSelfButtonBar strip;
    strip.m_nOffset = 5;
    strip.SetArea(plat::Rect{0, 0, 100, 30}, 0);  // no cell width: offset kept
    EXPECT_EQ(strip.m_nOffset, 5);
    strip.SetArea(plat::Rect{0, 0, 100, 30}, 1);  // no cell height: kept
    EXPECT_EQ(strip.m_nOffset, 5);
    strip.m_nCellHeight = 20;
    strip.SetArea(plat::Rect{0, 0, 100, 31}, 1);
    EXPECT_EQ(strip.m_nOffset, 5);
    strip.m_nCellWidth = 110;
    strip.SetArea(plat::Rect{0, 0, 100, 31}, 0);
    EXPECT_EQ(strip.m_nOffset, -5);
    EXPECT_EQ(strip.m_rcArea, (plat::Rect{0, 0, 100, 31}));
}

TEST_F(SelfButtonBarTest, ATooNarrowAreaLeavesButtonsThatCannotBeHit)
{
    WriteButtonFile("[Top]\n1=,0,1,,,,一一\n2=,0,2,,,,二二\n3=,0,3,,,,三三\n");
    CSelfButtonBar strip;
    ASSERT_EQ(strip.Load("Top", kTitleButtonFileName, &advanced, 1), 3);
    QImage image(400, 30, QImage::Format_RGB32);
    plat::Dc dc(image);
    const int cw = strip.m_nCellWidth;
    strip.SetArea(plat::Rect{0, 0, 400, 30}, 1);
    strip.PaintRightToLeft(dc, 0, 0, 400, 30, &advanced);
    const plat::Rect first = strip.GetAt(0)->m_rect;
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(strip.HitTest(first.left + 1, first.top + 1), strip.GetAt(0));
    // Room for about two cells: the last two are drawn from the right, the first is not.
    const int left = 400 - 2 * cw - 4;
    strip.SetArea(plat::Rect{left, 0, 400, 30}, 1);
    strip.PaintRightToLeft(dc, left, 0, 400, 30, &advanced);
    EXPECT_FALSE(strip.GetAt(2)->m_rect.isEmpty());
    EXPECT_FALSE(strip.GetAt(1)->m_rect.isEmpty());
    EXPECT_TRUE(strip.GetAt(0)->m_rect.isEmpty());
    EXPECT_EQ(strip.HitTest(first.left + 1, first.top + 1), nullptr);
    const plat::Rect second = strip.GetAt(1)->m_rect;
    EXPECT_EQ(strip.HitTest(second.left + 1, second.top + 1), strip.GetAt(1));
    EXPECT_EQ(strip.m_nHotIndex, 1);
    // Outside the area nothing is hit.
    EXPECT_EQ(strip.HitTest(left - 1, 5), nullptr);
}

TEST_F(SelfButtonBarTest, AHoveredLayoutButtonShowsItsCloseBox)
{
    WriteButtonFile("[Right]\n1=,256,1,资讯,,,资讯\n");
    CSelfButtonBar strip;
    ASSERT_EQ(strip.Load("Right", kTitleButtonFileName, &advanced, 1), 1);
    CSelfButton& b = *strip.GetAt(0);
    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    plat::Dc dc(image);
    const plat::Rect cell{10, 0, 10 + strip.m_nCellWidth + 30, 22};
    b.Draw(dc, cell, &advanced, false);
    EXPECT_EQ(b.m_rect, (plat::Rect{cell.left, 1, cell.right, 23}));
    EXPECT_TRUE(b.m_rcClose.isEmpty());
    // Not hot: the normal gradient from its start colour.
    EXPECT_EQ(dc.getPixel(cell.left, 1), advanced.clSelBegin);
    b.m_dwFlags |= kSelfHot;
    b.Draw(dc, cell, &advanced, false);
    EXPECT_EQ(b.m_rcClose, (plat::Rect{cell.right - 17, 3, cell.right - 3, 22}));
    EXPECT_EQ(dc.getPixel(cell.left, 1), advanced.clBkBegin);
    // The caption moved left by the two blanks: its ink ends before the close box.
    int inkRight = -1;
    for (int x = cell.left; x < b.m_rcClose.left; ++x)
        for (int y = 4; y < 20; ++y)
            if (dc.getPixel(x, y) == advanced.clText) inkRight = x;
    EXPECT_GT(inkRight, cell.left);
    EXPECT_LT(inkRight, b.m_rcClose.left);
    // The close box is drawn (its pixels are no longer the gradient alone).
    bool drawn = false;
    for (int x = b.m_rcClose.left; x < b.m_rcClose.right; ++x)
        if (dc.getPixel(x, b.m_rcClose.top + 6) != dc.getPixel(cell.left, b.m_rcClose.top + 6)) drawn = true;
    EXPECT_TRUE(drawn);
}

TEST_F(SelfButtonBarTest, FiveButtonsOfKind13LieInTwoRows)
{
    WriteButtonFile("[行情2]\n1=,0,1,,,,一\n2=,0,2,,,,二\n3=,0,3,,,,三\n4=,0,4,,,,四\n5=,0,5,,,,五\n");
    CSelfButtonBar strip;
    strip.m_nOwnerKind = 13;
    ASSERT_EQ(strip.Load("行情2", kTitleButtonFileName, &advanced, 0), 5);
    QImage image(600, 60, QImage::Format_RGB32);
    plat::Dc dc(image);
    strip.PaintRows(dc, 0, 0, 600, 60, &advanced);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(strip.GetAt(i)->m_rect.top, 1) << i;
    const int second = 1 + strip.m_nCellHeight + strip.m_nSpacing;
    for (int i = 3; i < 5; ++i) EXPECT_EQ(strip.GetAt(i)->m_rect.top, second) << i;
    EXPECT_EQ(strip.GetAt(3)->m_rect.left, 0);
    EXPECT_EQ(strip.GetAt(1)->m_rect.left, strip.m_nCellWidth + strip.m_nSpacing);
    // The extent of a two-row panel counts its first row.
    EXPECT_EQ(strip.GetExtent(), (plat::Rect{0, 0, 3 * (strip.m_nCellWidth + strip.m_nSpacing), 0}));
    // Kind 11 keeps one row.
    strip.m_nOwnerKind = 11;
    strip.PaintRows(dc, 0, 0, 600, 60, &advanced);
    EXPECT_EQ(strip.GetAt(4)->m_rect.top, 1);
}

TEST_F(SelfButtonBarTest, ImagesStayLoadedWhenTheFilesGo)
{
    titletest::WriteButtonImages(dir, "甲.bmp", 30, 20, 0x0000FF, 0x00FF00);
    titletest::WriteButtonImages(dir, "乙.bmp", 30, 20, 0xFF0000, 0x00FF00);
    WriteButtonFile("[分析]\n1=甲.bmp,0,1,,,,甲\n2=乙.bmp,0,2,,,,乙\n");
    CSelfButtonBar strip;
    ASSERT_EQ(strip.Load("分析", kTitleButtonFileName, nullptr, 0), 2);
    std::filesystem::remove_all(dir / "Face");
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    plat::Dc dc(image);
    strip.m_nCellWidth = 40;
    strip.PaintLeftToRight(dc, 0, 0, 200, 40, nullptr);
    EXPECT_EQ(strip.GetAt(0)->m_rect, (plat::Rect{0, 0, 30, 20}));
    EXPECT_EQ(strip.GetAt(1)->m_rect, (plat::Rect{41, 0, 71, 20}));
    EXPECT_EQ(dc.getPixel(2, 18), 0x0000FFu);
    EXPECT_EQ(dc.getPixel(43, 18), 0xFF0000u);
    // Hot, the hover image.
    strip.GetAt(1)->m_dwFlags |= kSelfHot;
    strip.PaintLeftToRight(dc, 0, 0, 200, 40, nullptr);
    EXPECT_EQ(dc.getPixel(43, 18), 0x00FF00u);
}

TEST_F(SelfButtonBarTest, HoverTracksTheButtonsAndTheArea)
{
    WriteButtonFile("[Top]\n1=,0,1,,,,一\n2=,0,0,,,,零\n");
    CSelfButtonBar strip;
    ASSERT_EQ(strip.Load("Top", kTitleButtonFileName, &advanced, 0), 2);
    strip.GetAt(0)->m_rect = plat::Rect{0, 0, 20, 20};
    strip.GetAt(1)->m_rect = plat::Rect{20, 0, 40, 20};
    strip.SetArea(plat::Rect{0, 0, 40, 20}, 1);
    plat::Window window;
    ASSERT_TRUE(window.createPopup(0, plat::Rect{0, 0, 50, 30}));
    int changed = 0;
    strip.TrackHover(changed, 5, 5, &window);
    EXPECT_TRUE(strip.GetAt(0)->IsHot());
    strip.TrackHover(changed, 25, 5, &window);  // id 0 is never hovered
    EXPECT_FALSE(strip.GetAt(0)->IsHot());
    EXPECT_FALSE(strip.GetAt(1)->IsHot());
    EXPECT_EQ(strip.HitTest(25, 5), nullptr);
    strip.TrackHover(changed, 5, 5, &window);
    strip.TrackHover(changed, 45, 5, &window);  // leaving the area
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(strip.GetAt(0)->IsHot());
    strip.GetAt(0)->m_dwFlags |= kSelfHot;
    EXPECT_EQ(strip.ClearHover(), 1);
    EXPECT_FALSE(strip.GetAt(0)->IsHot());
}

TEST_F(SelfButtonBarTest, LayoutButtonsAreAddedAndRemovedInSectionRight)
{
    WriteButtonFile("[Right]\n1=,256,1,甲,,,甲\n2=,32768,9,更多行情,,,更多\n[Top]\nk=v\n");
    CSelfButtonBar strip;
    ASSERT_EQ(strip.Load("Right", kTitleButtonFileName, &advanced, 1), 2);
    CSelfButton layout;
    layout.m_dwFlags = kSelfLayout;
    layout.m_nId = 1;
    layout.m_strName = "我的版面";
    layout.m_strCaption = "我的版面";
    EXPECT_EQ(strip.AddButton(layout), 0);
    ASSERT_EQ(strip.GetCount(), 3);
    EXPECT_EQ(strip.GetAt(1)->m_strName, "我的版面");
    EXPECT_EQ(strip.GetAt(2)->m_nId, 9);  // the more button stays last
    const std::string path = GetTitleButtonFilePath();
    EXPECT_EQ(plat::profile::sectionEntries("Right", path),
              (std::vector<std::pair<std::string, std::string>>{
                  {"1", ",256,1,甲,,,甲"}, {"2", ",256,1,我的版面,,,我的版面"}, {"3", ",32768,9,更多行情,,,更多"}}));
    EXPECT_EQ(plat::profile::readString("Top", "k", "", path), "v");
    // The same name again is not added.
    EXPECT_EQ(strip.AddButton(layout), 0);
    EXPECT_EQ(strip.GetCount(), 3);
    // Removing asks first: No keeps it, Yes rewrites the section without it.
    plat::pushModalAnswer([](const plat::ModalRequest& r) {
        EXPECT_EQ(r.text, "是否从工具条里删除?");
        EXPECT_EQ(r.type & plat::MB_DEFBUTTON2, plat::MB_DEFBUTTON2);
        return plat::IDNO;
    });
    strip.RemoveButton(layout);
    EXPECT_EQ(strip.GetCount(), 3);
    plat::pushModalAnswer([](const plat::ModalRequest&) { return plat::IDYES; });
    strip.RemoveButton(layout);
    EXPECT_EQ(strip.GetCount(), 2);
    EXPECT_EQ(plat::profile::keyNames("Right", path), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(plat::profile::readString("Right", "2", "", path), ",32768,9,更多行情,,,更多");
}

TEST_F(SelfButtonBarTest, SaveRightLeavesOutALineThatWouldNotReadBack)
{
    WriteButtonFile("[Right]\nold=,0,1,,,,旧\n");
    CSelfButtonBar strip;
    for (const char* name : {"甲", "乙,丙", "丁"}) {
        auto b = std::make_unique<CSelfButton>();
        b->m_dwFlags = kSelfLayout;
        b->m_nId = 1;
        b->m_strName = name;
        b->m_strCaption = name;
        strip.m_ayButtons.push_back(std::move(b));
    }
    EXPECT_EQ(strip.SaveRight(), 1);
    EXPECT_EQ(plat::profile::sectionEntries("Right", GetTitleButtonFilePath()),
              (std::vector<std::pair<std::string, std::string>>{{"1", ",256,1,甲,,,甲"}, {"2", ",256,1,丁,,,丁"}}));
}
