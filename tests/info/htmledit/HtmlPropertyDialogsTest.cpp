// The editor's property dialogs: inserting a table, the table and rule properties, the
// paragraph command's refusal, and the colour texts.
#include "HtmlEditorTestSupport.h"

#include "info/dialogs/HyperParagraphProp.h"
#include "info/htmledit/HtmlPropertyDialogs.h"
#include "info/htmledit/HtmlStyle.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace htmlprops_test {

using htmledittest::AnswerDialog;
using htmledittest::Boxes;
using htmledittest::EditorRig;
using D = CHyperTableProperties;

TEST(HtmlPropertyDialogs, NormaliseColour)
{
    const std::pair<const char*, const char*> cases[] = {
        {"#12G", "#120000"}, {"AABBCC", "AABBCC"}, {"#AABBCC", "AABBCC"}, {"xyz", ""},     {"", ""},
        {"#", ""},           {"abcdefgh", "abcdef"}, {"12345z", "123450"}, {"##f", "#f00000"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(NormaliseColour(in), out) << in;
}

TEST(HtmlPropertyDialogs, InsertTableText)
{
    D d;
    d.m_strRows = "2";
    d.m_strColumns = "3";
    d.m_strWidth = "50%";
    const std::string row = "<TR><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD></TR>";
    EXPECT_EQ(BuildInsertTableHtml(d), "<TABLE  style=\"WIDTH: 50%;\">" + row + row + "</TABLE>");
    const std::pair<const char*, const char*> widths[] = {
        {"300px", " style=\"WIDTH: 300px;\">"}, {"300", " style=\"WIDTH: 300px;\">"},
        {"150%", " style=\"WIDTH: 100%;\">"},   {"5", ">"},
        {"", ">"},                              {"300PX", " style=\"WIDTH: 300px;\">"},
    };
    for (const auto& [width, start] : widths) {
        d.m_strWidth = width;
        EXPECT_EQ(BuildInsertTableHtml(d).substr(0, 7 + std::strlen(start)), std::string("<TABLE ") + start) << width;
    }
    d.m_strWidth.clear();
    d.m_strHeight = "40";
    d.m_strCellSpacing = "2x";
    d.m_strCellPadding = "3";
    d.m_nRules = 1;
    d.m_strBorder = "1";
    d.m_strBorderColour = "#12G";
    d.m_strBgColour = "zz";
    EXPECT_EQ(BuildInsertTableHtml(d).substr(0, BuildInsertTableHtml(d).find("<TR>")),
              "<TABLE  style=\"HEIGHT: 40px;\" cellSpacing=2 cellPadding=3 rules=rows border=1 borderColor=#120000>");
    for (const char* rows : {"0", "101", "x", ""}) {
        d.m_strRows = rows;
        EXPECT_EQ(BuildInsertTableHtml(d), "") << rows;
    }
}

TEST(HtmlPropertyDialogs, InsertTableDialogInsertsAtTheCaret)
{
    EditorRig rig;
    rig.Load("<html><body><p>here</p></body></html>");
    ASSERT_TRUE(rig.Dom().PlaceCaret("here", 4));
    bool rowsEnabled = false;
    AnswerDialog([&](COstBaseDialog& dialog) {
        rowsEnabled = dialog.item(D::kRowsId)->isEnabled();
        EXPECT_EQ(dialog.getDlgItemText(D::kRowsId), "4");
        EXPECT_EQ(dialog.itemAs<plat::ComboBox>(D::kRulesId)->getCurSel(), -1);
        dialog.setDlgItemText(D::kRowsId, "2");
        dialog.setDlgItemText(D::kColumnsId, "3");
        dialog.setDlgItemText(D::kWidthId, "50%");
    });
    rig.bar->InsertTableDialog(); // 4098 cleans the page afterwards
    EXPECT_TRUE(rowsEnabled);
    const HtmlCollection tables = rig.Dom().GetElementsByTagName("TABLE");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->AttributeNames(), (std::vector<std::string>{"style"}));
    EXPECT_NE(CHtmlEditor::cHtmlElement(tables[0]).GetStyle().Get(7).find("50%"), std::string::npos);
    CHtmlEditor::cHtmlTable table(tables[0]);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 3);
    // Cancel and out-of-range counts insert nothing.
    AnswerDialog([](COstBaseDialog&) {}, 2);
    rig.bar->ExecuteCode(15);
    AnswerDialog([](COstBaseDialog& dialog) { dialog.setDlgItemText(D::kRowsId, "101"); });
    rig.bar->ExecuteCode(15);
    EXPECT_EQ(rig.Dom().GetElementsByTagName("TABLE").size(), 1u);
}

TEST(HtmlPropertyDialogs, TableProperties)
{
    EditorRig rig;
    rig.Tick();
    rig.Raw("<html><body><table style=\"width: 80%; height: 30px\" border=2><tr><td>c</td></tr></table></body></html>");
    ASSERT_TRUE(rig.Dom().PlaceCaret("c", 0));
    AnswerDialog([](COstBaseDialog& dialog) {
        EXPECT_FALSE(dialog.item(D::kRowsId)->isEnabled());
        EXPECT_EQ(dialog.getDlgItemText(D::kRowsId), "1");
        EXPECT_EQ(dialog.itemAs<plat::ComboBox>(D::kRulesId)->getCurSel(), 0);
        EXPECT_EQ(dialog.getDlgItemText(D::kWidthId), "80%");
        EXPECT_EQ(dialog.getDlgItemText(D::kHeightId), "30");
        EXPECT_EQ(dialog.getDlgItemText(D::kBorderId), "2");
        EXPECT_EQ(dialog.getDlgItemText(D::kColumnsId), "1");
        EXPECT_EQ(dialog.getDlgItemText(D::kSpacingId), "2"); // the defaults of a table without them
        EXPECT_EQ(dialog.getDlgItemText(D::kPaddingId), "1");
        EXPECT_EQ(dialog.getDlgItemText(D::kBgColourId), "");
        dialog.setDlgItemText(D::kHeightId, "120");
        dialog.setDlgItemText(D::kBorderColourId, "#00ff00");
        dialog.setDlgItemText(D::kBgColourId, "yellow");
        dialog.setDlgItemText(D::kBorderId, "3");
    });
    rig.bar->ExecuteCode(4099);
    CHtmlEditor::cHtmlTable table(rig.Dom().GetElementsByTagName("TABLE").at(0));
    EXPECT_EQ(table.GetAttribute("rules"), "all");
    EXPECT_EQ(table.GetAttribute("cellspacing"), "2");
    EXPECT_EQ(table.GetAttribute("cellpadding"), "1");
    EXPECT_EQ(table.GetBorder(), "3");
    EXPECT_EQ(table.GetBorderColor(), "#00FF00");
    EXPECT_EQ(table.GetBgColor(), "yellow");
    EXPECT_EQ(table.GetStyle().Get(7), "80%");
    EXPECT_EQ(table.GetStyle().Get(8), "120px");
    // Outside a table.
    rig.Load("<html><body><p>x</p></body></html>");
    ASSERT_TRUE(rig.Dom().PlaceCaret("x", 0));
    Boxes boxes;
    rig.bar->ExecuteCode(4099);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Please set the cursor into a table!");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(boxes.shown[0].type & 0xF0u, std::uint32_t(plat::MB_ICONERROR));
}

TEST(HtmlPropertyDialogs, RuleProperties)
{
    EditorRig rig;
    rig.Load("<html><body><hr noshade><hr></body></html>");
    const HtmlCollection rules = rig.Dom().GetElementsByTagName("HR");
    ASSERT_EQ(rules.size(), 2u);
    std::string shown;
    auto readFormat = [&shown](COstBaseDialog& dialog) {
        auto* format = dialog.itemAs<plat::ComboBox>(CHyperHrProperties::kFormatId);
        shown = format->getLBText(format->getCurSel());
    };
    ASSERT_TRUE(rig.Dom().SelectControl(rules[0]));
    AnswerDialog(readFormat, 2);
    rig.bar->ExecuteCode(4097);
    EXPECT_EQ(shown, "阴影");
    ASSERT_TRUE(rig.Dom().SelectControl(rules[1]));
    AnswerDialog([&](COstBaseDialog& dialog) {
        readFormat(dialog);
        // A rule without size or width shows their defaults.
        EXPECT_EQ(dialog.getDlgItemText(CHyperHrProperties::kLengthId), "100%");
        EXPECT_EQ(dialog.getDlgItemText(CHyperHrProperties::kHeightId), "2");
        EXPECT_EQ(dialog.getDlgItemText(CHyperHrProperties::kColourId), "");
        dialog.setDlgItemText(CHyperHrProperties::kColourId, "red");
        dialog.setDlgItemText(CHyperHrProperties::kLengthId, "50%");
        dialog.setDlgItemText(CHyperHrProperties::kHeightId, "3");
    });
    rig.bar->ExecuteCode(4097);
    EXPECT_EQ(shown, "无阴影");
    EXPECT_EQ(CHtmlEditor::cHtmlHR(rules[1]).GetProperty(CHtmlEditor::cHtmlHR::kWidth), "50%");
    // The page keeps a colour name in its own case.
    EXPECT_EQ(plat::toLowerAscii(CHtmlEditor::cHtmlHR(rules[1]).GetProperty(CHtmlEditor::cHtmlHR::kColor)), "red");
    EXPECT_EQ(CHtmlEditor::cHtmlHR(rules[1]).GetProperty(CHtmlEditor::cHtmlHR::kSize), "3");
    EXPECT_TRUE(CHtmlEditor::cHtmlHR(rules[1]).IsShaded());
    rig.Load("<html><body><p>x</p></body></html>");
    ASSERT_TRUE(rig.Dom().PlaceCaret("x", 0));
    Boxes boxes;
    rig.bar->ExecuteCode(4097);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Please select a <HR> element. (horizontal line)");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(boxes.shown[0].type & 0xF0u, std::uint32_t(plat::MB_ICONERROR));
}

TEST(HtmlPropertyDialogs, ParagraphCommand)
{
    EditorRig rig;
    rig.Tick();
    rig.Raw("<html><body><table><tr><td>cell</td></tr></table>"
            "<p style=\"margin-top: 4px; margin-bottom: 5px; margin-left: 6px; margin-right: 7px\" align=center>para</p>"
            "</body></html>");
    ASSERT_TRUE(rig.Dom().PlaceCaret("cell", 1));
    {
        Boxes boxes;
        rig.bar->ExecuteCode(4115);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Please set the cursor into a paragraph!");
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_EQ(boxes.shown[0].type & 0xF0u, std::uint32_t(plat::MB_ICONERROR));
    }
    ASSERT_TRUE(rig.Dom().PlaceCaret("para", 1));
    AnswerDialog([](COstBaseDialog& dialog) {
        EXPECT_EQ(dialog.getDlgItemText(CHyperParagraphProp::kSpaceBeforeId), "4px");
        EXPECT_EQ(dialog.getDlgItemText(CHyperParagraphProp::kSpaceAfterId), "5px");
        EXPECT_EQ(dialog.getDlgItemText(CHyperParagraphProp::kLeftIndentId), "6px");
        EXPECT_EQ(dialog.getDlgItemText(CHyperParagraphProp::kRightIndentId), "7px");
        dialog.setDlgItemText(CHyperParagraphProp::kSpaceAfterId, "9px");
        dialog.setDlgItemText(CHyperParagraphProp::kTextIndentId, "2em");
    });
    rig.bar->ExecuteCode(4115);
    const CHtmlEditor::cHtmlElement p(rig.Dom().GetElementsByTagName("P").back());
    EXPECT_EQ(p.GetStyle().Get(16), "2em");
    EXPECT_EQ(p.GetStyle().Get(12), "4px");
    EXPECT_EQ(p.GetStyle().Get(kStyleMarginBottom), "9px");
    EXPECT_EQ(p.GetStyle().Get(kStyleMarginLeft), "6px");
    EXPECT_EQ(p.GetStyle().Get(kStyleMarginRight), "7px");
    EXPECT_EQ(CHtmlEditor::cHtmlParagraph(p.GetNode()).GetAlign(), 3);
}

} // namespace htmlprops_test
