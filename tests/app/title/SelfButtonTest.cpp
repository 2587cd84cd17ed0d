// Title button lines and records.
#include "app/title/SelfButton.h"

#include "TitleTestSupport.h"
#include "app/title/SelfButtonBar.h"
#include "common/settings/TitleButtonFile.h"

#include <gtest/gtest.h>

namespace selfbutton_local {

using Fields = std::vector<std::string>;

class SelfButtonTest : public titletest::TitleTest {};

} // namespace selfbutton_local
using namespace selfbutton_local;

TEST_F(SelfButtonTest, LinesBecomeRecords)
{
    const SelfDrawSettings advanced = titletest::Advanced();
    // Fewer than three fields: no button.
    EXPECT_EQ(CSelfButton::CreateFromFields(Fields{"a.bmp", "0"}, &advanced), nullptr);
    // Three fields in advanced mode: a plain button with the id and empty texts.
    auto plain = CSelfButton::CreateFromFields(Fields{"", "0", "5"}, &advanced);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_dwFlags, 0u);
    EXPECT_EQ(plain->m_nId, 5);
    EXPECT_TRUE(plain->m_strName.empty() && plain->m_strParam.empty() && plain->m_strTip.empty() &&
                plain->m_strCaption.empty());
    EXPECT_TRUE(plain->m_rect.isEmpty());
    // Blanks around the texts go, not around the image; non-numbers read as 0.
    auto trimmed = CSelfButton::CreateFromFields(
        Fields{" img.bmp ", "abc", "x7", "  名称 ", " p ", "\t提示 ", " 标题 "}, &advanced);
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->m_strImage, " img.bmp ");
    EXPECT_EQ(trimmed->m_dwFlags, 0u);
    EXPECT_EQ(trimmed->m_nId, 0);
    EXPECT_EQ(trimmed->m_strName, "名称");
    EXPECT_EQ(trimmed->m_strParam, "p");
    EXPECT_EQ(trimmed->m_strTip, "提示");
    EXPECT_EQ(trimmed->m_strCaption, "标题");
}

TEST_F(SelfButtonTest, ImagesLoadFromBothSkinsOrTheButtonIsDropped)
{
    titletest::WriteButtonImages(dir, "行情.bmp", 20, 10, plat::rgb(10, 20, 30), plat::rgb(40, 50, 60));
    const Fields line{"行情.bmp", "0", "5", "", "", "", "行情"};
    auto button = CSelfButton::CreateFromFields(line, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_bmpImage.size(), (plat::Size{20, 10}));
    EXPECT_FALSE(button->m_bmpHover.isNull());
    EXPECT_FALSE(button->m_bmpDark.isNull());
    EXPECT_FALSE(button->m_bmpDarkHover.isNull());
    // A missing image, or one only in the classic skin, gives no button.
    EXPECT_EQ(CSelfButton::CreateFromFields(Fields{"无.bmp", "0", "5"}, nullptr), nullptr);
    titletest::WriteSkinImage(dir, 3, "单.bmp", 4, 4, 0);
    EXPECT_EQ(CSelfButton::CreateFromFields(Fields{"单.bmp", "0", "5"}, nullptr), nullptr);
    // Without its hover image a button still loads.
    titletest::WriteSkinImage(dir, 5, "单.bmp", 4, 4, 0);
    auto single = CSelfButton::CreateFromFields(Fields{"单.bmp", "0", "5"}, nullptr);
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->m_bmpHover.isNull());
    // An image field that is no plain file name loads nothing, so the button goes.
    titletest::WriteSkinImage(dir, 3, "x.bmp", 4, 4, 0);
    titletest::WriteSkinImage(dir, 5, "x.bmp", 4, 4, 0);
    EXPECT_EQ(CSelfButton::CreateFromFields(Fields{"../images/x.bmp", "0", "5"}, nullptr), nullptr);
    EXPECT_EQ(CSelfButton::CreateFromFields(Fields{"a/x.bmp", "0", "5"}, nullptr), nullptr);
}

TEST_F(SelfButtonTest, ASavedLayoutLineAndItsLimits)
{
    CSelfButton layout;
    layout.m_dwFlags = kSelfLayout;
    layout.m_nId = 1;
    layout.m_strName = "我的版面";
    layout.m_strCaption = "我的版面";
    layout.m_strTip = "不写";
    EXPECT_EQ(layout.ToConfigLine(), ",256,1,我的版面,,,我的版面");
    EXPECT_TRUE(layout.CanWriteConfigLine());
    // Read back, the line is the same button.
    std::vector<std::string> fields;
    const SelfDrawSettings advanced = titletest::Advanced();
    fields = {"", "256", "1", "我的版面", "", "", "我的版面"};
    auto again = CSelfButton::CreateFromFields(fields, &advanced);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ToConfigLine(), layout.ToConfigLine());
    // A "," in a text would read back as other fields.
    for (std::string CSelfButton::*text : {&CSelfButton::m_strName, &CSelfButton::m_strParam, &CSelfButton::m_strCaption}) {
        CSelfButton b;
        b.*text = "a,b";
        EXPECT_FALSE(b.CanWriteConfigLine());
    }
}

TEST_F(SelfButtonTest, AddButtonRefusesALineThatWouldNotReadBack)
{
    CSelfButtonBar strip;
    CSelfButton layout;
    layout.m_dwFlags = kSelfLayout;
    layout.m_nId = 1;
    layout.m_strName = "a,b";
    layout.m_strCaption = "a,b";
    EXPECT_EQ(strip.AddButton(layout), 0);
    EXPECT_EQ(strip.GetCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "Setting" / "TopTitleButton.cfg"));
}

TEST_F(SelfButtonTest, SubButtonsOfAMoreButton)
{
    WriteButtonFile("[Top]\n1=,32768,9,下拉,,,更多\n2=,32768,9,没有的段,,,更多\n[下拉]\n1=,256,1,甲,,,甲\n2=a.bmp\n3=,128,2,100,http://a/,,乙\n");
    const SelfDrawSettings advanced = titletest::Advanced();
    CSelfButton more;
    CSelfButtonBar strip;
    more.m_hOwnerWnd = 77;
    EXPECT_EQ(more.LoadSubButtons("下拉", kTitleButtonFileName, &advanced, &strip), 2);
    ASSERT_EQ(more.m_aySubItems.size(), 2u);
    EXPECT_EQ(more.m_aySubButtons[0]->m_strName, "甲");
    EXPECT_EQ(more.m_aySubButtons[1]->m_strParam, "http://a/");
    EXPECT_EQ(more.m_aySubButtons[1]->m_pOwnerStrip, &strip);
    EXPECT_EQ(more.m_aySubButtons[1]->m_hOwnerWnd, 77u);
    // A section that does not exist gives an empty list (and empties the old one).
    EXPECT_EQ(more.LoadSubButtons("没有的段", kTitleButtonFileName, &advanced, &strip), 0);
    EXPECT_TRUE(more.m_aySubButtons.empty());
    EXPECT_TRUE(more.m_aySubItems.empty());
}

TEST(SelfButtonCaption, LongCaptionsAreCutAtACharacterBoundary)
{
    EXPECT_EQ(CutTitleCaption("深证成份指数"), "深证成份..");  // 12 GBK bytes
    EXPECT_EQ(CutTitleCaption("上证指数A"), "上证指数A");    // 9 bytes
    EXPECT_EQ(CutTitleCaption("abcdefghij"), "abcdefghij");  // 10 bytes stay
    EXPECT_EQ(CutTitleCaption("abcdefghijk"), "abcdefgh..");
    EXPECT_EQ(CutTitleCaption("a深证成份指数"), "a深证成..");  // no half character
}
