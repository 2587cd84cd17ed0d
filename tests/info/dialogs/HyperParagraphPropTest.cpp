// The paragraph dialog: its style text, the line-height presets and the line height kept
// through OK.
#include "info/dialogs/HyperParagraphProp.h"

#include "frame/FrameTestSupport.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

namespace paragraph_test {

TEST(HyperParagraphStyle, EmptyFieldsGiveTheBareStyleText)
{
    CHyperParagraphProp dialog;
    dialog.m_nAlign = 0;
    EXPECT_EQ(dialog.GetStyleText(),
              "stytle = \"margin-top: ; margin-bottom: ;  margin-left: ; margin-right: ; text-indent: ; line-height: ; "
              "letter-spacing: \" align=0");
    dialog.m_strSpaceBefore = "2px";
    dialog.m_strSpaceAfter = "3px";
    dialog.m_strLeftIndent = "4em";
    dialog.m_strRightIndent = "5em";
    dialog.m_strTextIndent = "2em";
    dialog.m_strLineHeight = "1.5";
    dialog.m_strLetterSpacing = "1px";
    dialog.m_nAlign = 3;
    EXPECT_EQ(dialog.GetStyleText(),
              "stytle = \"margin-top: 2px; margin-bottom: 3px;  margin-left: 4em; margin-right: 5em; text-indent: 2em; "
              "line-height: 1.5; letter-spacing: 1px\" align=3");
}

class HyperParagraphTest : public frametest::FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        FrameTest::SetUpTestSuite();
    }
};

TEST_F(HyperParagraphTest, PresetsSetTheLineHeightAndOkKeepsIt)
{
    CHyperParagraphProp dialog;
    dialog.m_strLineHeight = "1.5";
    dialog.m_nAlign = 2;
    ASSERT_TRUE(dialog.createModeless(nullptr));
    EXPECT_EQ(dialog.getDlgItemText(CHyperParagraphProp::kLineHeightId), "1.5");
    auto* preset = dialog.itemAs<plat::ComboBox>(CHyperParagraphProp::kLinePresetId);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->getCount(), 5);
    EXPECT_GE(preset->getDroppedWidth(), dialog.item(CHyperParagraphProp::kLineHeightId)->rectInParent().width());
    EXPECT_EQ(dialog.itemAs<plat::ComboBox>(CHyperParagraphProp::kAlignId)->getCurSel(), 2);

    struct Case {
        int preset;
        const char* height;
    };
    const Case cases[] = {{4, "2"}, {2, "1"}, {0, "1"}, {1, ""}, {3, "1.5"}};
    for (const Case& c : cases) {
        preset->chooseItem(c.preset);
        EXPECT_EQ(dialog.getDlgItemText(CHyperParagraphProp::kLineHeightId), c.height) << c.preset;
        EXPECT_EQ(preset->getCurSel(), -1) << c.preset;
    }
    // OK reads the fields, the line height from its edit.
    dialog.setDlgItemText(CHyperParagraphProp::kSpaceBeforeId, "1px");
    dialog.send(plat::WM_COMMAND, plat::WParam(plat::IDOK), 0);
    EXPECT_EQ(dialog.m_strLineHeight, "1.5");
    EXPECT_EQ(dialog.m_strSpaceBefore, "1px");
    EXPECT_EQ(dialog.m_nAlign, 2);
    if (dialog.exists()) dialog.destroy();
}

} // namespace paragraph_test
