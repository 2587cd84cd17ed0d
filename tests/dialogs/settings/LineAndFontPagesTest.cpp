// The indicator line colours dialog and the drawn text's font page.
#include "dialogs/settings/ExpressStylePage.h"
#include "dialogs/settings/TextAndFont.h"

#include "chart/drawing/DrawLinePen.h"
#include "chart/figures/TechAnalysisObj.h"
#include "formula/engine/LineProperty.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/FontDialog.h"
#include "platform/paint/Font.h"
#include "platform/ui/ModalHook.h"
#include "tests/controls/ControlsTestApp.h"

#include <gtest/gtest.h>

namespace lineandfonttest_local {

formula::CLineProperty* AddLine(CTechAnalysisObj& indicator, const std::string& name, bool data, std::uint32_t flags,
                                std::uint32_t colour)
{
    formula::CLineProperty* line = indicator.AddLine();
    line->name = name;
    if (data) line->AllocSeries(3);
    line->lineFlags = flags;
    line->colour = colour;
    line->style = 0;
    line->drawWord1 = 1;
    return line;
}

std::vector<std::string> Items(const plat::ComboBox& combo)
{
    std::vector<std::string> out;
    for (int i = 0; i < combo.getCount(); ++i) out.push_back(combo.getLBText(i));
    return out;
}

} // namespace lineandfonttest_local
using namespace lineandfonttest_local;

TEST(ExpressStylePageTest, OnlyDrawnLinesAreListedAndAStrangeColourIsTheCurrentOne)
{
    ctltest::EnsureApp();
    CTechAnalysisObj indicator;
    indicator.GetTitle().strName = "MACD";
    formula::CLineProperty* dif = AddLine(indicator, "DIF", true, 0x200000, 0x123456);
    AddLine(indicator, "EMPTY", false, 0x200000, 0);
    AddLine(indicator, "HIDDEN", true, 0, 0);
    AddLine(indicator, "DEFAULTDRAWLINE1", true, 0x200000, 0);
    formula::CLineProperty* dea = AddLine(indicator, "DEA", true, 0x200000, 0x00FFFF);
    dea->style = 2;
    dea->drawWord1 = 9;

    plat::Window view;
    plat::CreateParams params;
    params.style = plat::WS_POPUP;
    params.rect = plat::Rect{0, 0, 50, 50};
    ASSERT_TRUE(view.create(params));
    CExpressStylePage dialog;
    dialog.m_pIndicator = &indicator;
    dialog.m_pRedraw = &view;
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.text(), "设置 \" MACD \" 颜色...");
    EXPECT_EQ(Items(dialog.GetLineCombo()), (std::vector<std::string>{"DIF", "DEA"}));
    CLineStyleComboBox& colours = dialog.GetColourCombo();
    EXPECT_EQ(colours.getCount(), 17);
    const LineStyleRecord* shown = colours.GetRecord(colours.getCurSel());
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(shown->szCaption, "当前");
    EXPECT_EQ(shown->nValue, 0x123456);
    EXPECT_EQ(dialog.GetWidthCombo().getCount(), 7);
    EXPECT_EQ(dialog.GetStyleCombo().GetRecord(1)->nValue, 2);  // PS_DOT second

    // Picking 红色 recolours the line at once.
    int red = -1;
    for (int i = 0; i < colours.getCount(); ++i)
        if (std::string(colours.GetRecord(i)->szCaption) == "红色") red = i;
    ASSERT_GE(red, 0);
    colours.chooseItem(red);
    EXPECT_EQ(dif->colour, 0x0000FFu);
    EXPECT_EQ(dif->drawWord1, 1);

    // The other line: its style and an unlisted width are shown.
    dialog.GetLineCombo().chooseItem(1);
    EXPECT_EQ(dialog.GetStyleCombo().GetRecord(dialog.GetStyleCombo().getCurSel())->nValue, 2);
    EXPECT_EQ(dialog.GetWidthCombo().GetRecord(dialog.GetWidthCombo().getCurSel())->nValue, 9);
    EXPECT_EQ(dialog.GetWidthCombo().getCount(), 8);
    dialog.destroy();
    EXPECT_EQ(dif->colour, 0x0000FFu);  // what was applied stays
    view.destroy();
}

TEST(TextAndFontTest, TheChosenFontBecomesTheDescription)
{
    ctltest::EnsureApp();
    DrawLineFont font{"宋体", 12, 0};
    CTextAndFont page;
    page.m_pFont = &font;
    page.m_strText = "压力位";
    ASSERT_TRUE(page.createModeless(nullptr));
    EXPECT_EQ(page.getDlgItemText(CTextAndFont::kTextEditId), "压力位");
    ASSERT_NE(page.PreviewFont(), nullptr);
    EXPECT_EQ(page.PreviewFont()->logFont().height, -12);

    const struct {
        int weight;
        bool italic;
        bool underline;
        int flags;
    } cases[] = {{700, true, false, 6}, {600, false, true, 8}, {400, false, false, 0}};
    for (const auto& c : cases) {
        plat::pushModalAnswer([&c](const plat::ModalRequest&) {
            auto* dlg = dynamic_cast<plat::FontDialog*>(plat::CommonDialog::running());
            if (!dlg) return plat::IDCANCEL;
            plat::LogFont lf;
            lf.faceName = "黑体";
            lf.height = -20;
            lf.weight = c.weight;
            lf.italic = c.italic;
            lf.underline = c.underline;
            dlg->setAnswer(lf);
            return plat::IDOK;
        });
        page.OnFontButton();
        EXPECT_EQ(font.type, c.flags) << c.weight;
        EXPECT_EQ(font.name, "黑体");
        EXPECT_EQ(font.size, 20);
    }
    page.setDlgItemText(CTextAndFont::kTextEditId, "支撑位");
    EXPECT_TRUE(page.onApply());
    EXPECT_EQ(page.m_strText, "支撑位");
    page.destroy();
}
