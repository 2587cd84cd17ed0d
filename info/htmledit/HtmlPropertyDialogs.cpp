#include "info/htmledit/HtmlPropertyDialogs.h"

#include "common/InfoPaths.h"
#include "info/dialogs/HyperParagraphProp.h"
#include "info/htmledit/HtmlDocument.h"
#include "info/htmledit/HtmlEditor.h"
#include "info/htmledit/HtmlStyle.h"
#include "platform/base/Text.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/DialogTemplate.h"

#include <cctype>
#include <cstdio>

namespace htmlprops_detail {

constexpr const char* kRuleTexts[] = {"所有的线和边框", "水平线和边框", "垂直线和边框", "仅仅边框"};
constexpr const char* kRuleAttributes[] = {" rules=all", " rules=rows", " rules=cols", " rules=none"};

plat::DialogTemplate RuleTemplate()
{
    using D = CHyperHrProperties;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = "分隔符属性";
    t.rect = {0, 0, 200, 110};
    t.ltext("长度（像素，％）", plat::IDC_STATIC, {10, 12, 70, 10});
    t.editText(D::kLengthId, {85, 10, 100, 12});
    t.ltext("高度（像素）", plat::IDC_STATIC, {10, 30, 70, 10});
    t.editText(D::kHeightId, {85, 28, 100, 12});
    t.ltext("格式", plat::IDC_STATIC, {10, 48, 70, 10});
    t.comboBox(D::kFormatId, {85, 46, 100, 60}, plat::CBS_DROPDOWNLIST);
    t.ltext("颜色", plat::IDC_STATIC, {10, 66, 70, 10});
    t.editText(D::kColourId, {85, 64, 100, 12});
    t.defPushButton("确定", plat::IDOK, {80, 88, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {135, 88, 50, 14});
    return t;
}

plat::DialogTemplate TableTemplate()
{
    using D = CHyperTableProperties;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = "表格属性";
    t.rect = {0, 0, 230, 200};
    t.groupBox("大小", plat::IDC_STATIC, {5, 4, 220, 34});
    t.ltext("行数", plat::IDC_STATIC, {12, 18, 30, 10});
    t.editText(D::kRowsId, {45, 16, 60, 12});
    t.ltext("列数", plat::IDC_STATIC, {118, 18, 30, 10});
    t.editText(D::kColumnsId, {150, 16, 60, 12});
    t.groupBox("属性", plat::IDC_STATIC, {5, 42, 220, 132});
    t.ltext("边框宽度（像素）", plat::IDC_STATIC, {12, 56, 80, 10});
    t.editText(D::kBorderId, {100, 54, 110, 12});
    t.ltext("边框颜色", plat::IDC_STATIC, {12, 72, 80, 10});
    t.editText(D::kBorderColourId, {100, 70, 110, 12});
    t.comboBox(D::kRulesId, {12, 86, 198, 70}, plat::CBS_DROPDOWNLIST);
    t.ltext("单元格衬垫", plat::IDC_STATIC, {12, 104, 80, 10});
    t.editText(D::kPaddingId, {100, 102, 110, 12});
    t.ltext("单元格间隔", plat::IDC_STATIC, {12, 120, 80, 10});
    t.editText(D::kSpacingId, {100, 118, 110, 12});
    t.ltext("宽度（像素或％）", plat::IDC_STATIC, {12, 136, 80, 10});
    t.editText(D::kWidthId, {100, 134, 110, 12});
    t.ltext("高度（像素或％）", plat::IDC_STATIC, {12, 152, 80, 10});
    t.editText(D::kHeightId, {100, 150, 50, 12});
    t.ltext("背景色", plat::IDC_STATIC, {155, 152, 25, 10});
    t.editText(D::kBgColourId, {180, 150, 30, 12});
    t.defPushButton("确定", plat::IDOK, {110, 180, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {170, 180, 50, 14});
    return t;
}

// The leading decimal number of a text (0 without one), kept below overflow.
unsigned LeadingNumber(const std::string& text)
{
    unsigned n = 0;
    for (std::size_t i = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n < 100000000u; ++i)
        n = n * 10 + unsigned(text[i] - '0');
    return n;
}

std::string WithoutPx(const std::string& text) { return ReplaceAllText(text, "px", ""); }

std::string Format(const char* format, unsigned n)
{
    char text[48];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

} // namespace htmlprops_detail

namespace hpd = htmlprops_detail;

CHyperHrProperties::CHyperHrProperties(plat::Window* parent) : COstBaseDialog(hpd::RuleTemplate(), parent) {}

bool CHyperHrProperties::OnInitDialog()
{
    if (auto* format = itemAs<plat::ComboBox>(kFormatId)) {
        format->resetContent();
        format->addString("阴影");
        format->addString("无阴影");
        format->setCurSel(m_nFormat);
    }
    return true;
}

void CHyperHrProperties::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kLengthId, m_strLength);
    plat::ddxText(dx, kHeightId, m_strHeight);
    int format = m_nFormat;
    plat::ddxCBIndex(dx, kFormatId, format);
    m_nFormat = format;
    plat::ddxText(dx, kColourId, m_strColour);
}

CHyperTableProperties::CHyperTableProperties(plat::Window* parent) : COstBaseDialog(hpd::TableTemplate(), parent) {}

bool CHyperTableProperties::OnInitDialog()
{
    if (auto* rules = itemAs<plat::ComboBox>(kRulesId)) {
        rules->resetContent();
        for (const char* text : hpd::kRuleTexts) rules->addString(text);
        rules->setCurSel(m_nRules);
    }
    if (plat::Window* rows = item(kRowsId)) rows->enable(m_bInsertMode);
    if (plat::Window* columns = item(kColumnsId)) columns->enable(m_bInsertMode);
    return true;
}

void CHyperTableProperties::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kRowsId, m_strRows);
    plat::ddxText(dx, kColumnsId, m_strColumns);
    plat::ddxText(dx, kBorderId, m_strBorder);
    plat::ddxText(dx, kBorderColourId, m_strBorderColour);
    int rules = m_nRules;
    plat::ddxCBIndex(dx, kRulesId, rules);
    m_nRules = rules;
    plat::ddxText(dx, kPaddingId, m_strCellPadding);
    plat::ddxText(dx, kSpacingId, m_strCellSpacing);
    plat::ddxText(dx, kWidthId, m_strWidth);
    plat::ddxText(dx, kHeightId, m_strHeight);
    plat::ddxText(dx, kBgColourId, m_strBgColour);
}

std::string NormaliseColour(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != '#') digits += c;
    if (digits.empty()) return {};
    // Six characters at most; a character of a longer UTF-8 letter counts as one byte here,
    // and each such byte becomes "0".
    if (digits.size() > 6) digits.resize(6);
    bool anyHex = false;
    for (char& c : digits) {
        if (std::isxdigit(static_cast<unsigned char>(c))) anyHex = true;
        else c = '0';
    }
    if (!anyHex) return {};
    if (digits.size() < 6) return "#" + digits + std::string(6 - digits.size(), '0');
    return digits;
}

std::string BuildInsertTableHtml(const CHyperTableProperties& d)
{
    const unsigned rows = hpd::LeadingNumber(d.m_strRows);
    const unsigned columns = hpd::LeadingNumber(d.m_strColumns);
    if (rows < 1 || rows > 100 || columns < 1 || columns > 100) return {};
    std::string html = "<TABLE ";
    const std::string width = hpd::WithoutPx(plat::toLowerAscii(d.m_strWidth));
    const std::string height = hpd::WithoutPx(plat::toLowerAscii(d.m_strHeight));
    std::string style = " style=\"";
    auto length = [&style](const std::string& text, const char* percent, const char* pixels) {
        if (text.size() <= 1) return;
        unsigned n = hpd::LeadingNumber(text);
        if (text.find('%') != std::string::npos) style += hpd::Format(percent, std::min(n, 100u));
        else style += hpd::Format(pixels, n);
    };
    length(width, "WIDTH: %u%%;", "WIDTH: %upx;");
    length(height, "HEIGHT: %u%%;", "HEIGHT: %upx;");
    style += "\"";
    if (style.find(':', 5) != std::string::npos) html += style;
    if (!d.m_strCellSpacing.empty()) html += hpd::Format(" cellSpacing=%u", hpd::LeadingNumber(d.m_strCellSpacing));
    if (!d.m_strCellPadding.empty()) html += hpd::Format(" cellPadding=%u", hpd::LeadingNumber(d.m_strCellPadding));
    if (d.m_nRules >= 0 && d.m_nRules < 4) html += hpd::kRuleAttributes[d.m_nRules];
    if (!d.m_strBorder.empty()) html += hpd::Format(" border=%u", hpd::LeadingNumber(d.m_strBorder));
    if (const std::string c = NormaliseColour(d.m_strBorderColour); !c.empty()) html += " borderColor=" + c;
    if (const std::string c = NormaliseColour(d.m_strBgColour); !c.empty()) html += " bgColor=" + c;
    html += ">";
    for (unsigned r = 0; r < rows; ++r) {
        html += "<TR>";
        for (unsigned c = 0; c < columns; ++c) html += "<TD><P>&nbsp;</P></TD>";
        html += "</TR>";
    }
    return html + "</TABLE>";
}

// ----- the tool bar's dialogs -----

void CHyperToolBar::EditRuleProperties()
{
    if (!m_pEditor) return;
    CHtmlEditor::cHtmlHR rule(m_pEditor->GetDocument().GetSelectedElement(true).GetElementReference());
    if (!rule.IsValid()) {
        ShowError("Please select a <HR> element. (horizontal line)");
        return;
    }
    CHyperHrProperties dialog(this);
    dialog.m_strColour = rule.GetProperty(CHtmlEditor::cHtmlHR::kColor);
    dialog.m_strLength = rule.GetProperty(CHtmlEditor::cHtmlHR::kWidth);
    dialog.m_strHeight = rule.GetProperty(CHtmlEditor::cHtmlHR::kSize);
    dialog.m_nFormat = rule.IsShaded() ? 1 : 0;
    if (dialog.DoModal() != plat::IDOK) return;
    rule.SetProperty(CHtmlEditor::cHtmlHR::kColor, dialog.m_strColour);
    rule.SetProperty(CHtmlEditor::cHtmlHR::kWidth, dialog.m_strLength);
    rule.SetProperty(CHtmlEditor::cHtmlHR::kSize, dialog.m_strHeight);
    rule.SetShaded(dialog.m_nFormat == 1);
}

void CHyperToolBar::EditTableProperties()
{
    if (!m_pEditor) return;
    CHtmlEditor::cHtmlTable table(
        m_pEditor->GetDocument().GetSelectedElement(true).FindAncestorByTag("TABLE").GetElementReference());
    if (!table.IsValid()) {
        ShowError("Please set the cursor into a table!");
        return;
    }
    CHyperTableProperties dialog(this);
    dialog.m_strRows = std::to_string(unsigned(table.GetRowCount()));
    dialog.m_strColumns = std::to_string(unsigned(table.GetColumnCount()));
    dialog.m_nRules = table.GetRules();
    dialog.m_strBgColour = table.GetBgColor();
    dialog.m_strBorderColour = table.GetBorderColor();
    dialog.m_strBorder = table.GetBorder();
    dialog.m_strCellSpacing = table.GetCellSpacing();
    dialog.m_strCellPadding = table.GetCellPadding();
    CHtmlEditor::cHtmlStyle style = table.GetStyle();
    dialog.m_strWidth = hpd::WithoutPx(style.Get(kStyleWidth));
    dialog.m_strHeight = hpd::WithoutPx(style.Get(kStyleHeight));
    if (dialog.DoModal() != plat::IDOK) return;
    table.SetRules(dialog.m_nRules);
    table.SetBgColor(dialog.m_strBgColour);
    table.SetBorderColor(dialog.m_strBorderColour);
    table.SetBorder(dialog.m_strBorder);
    table.SetCellSpacing(dialog.m_strCellSpacing);
    table.SetCellPadding(dialog.m_strCellPadding);
    auto withUnit = [](std::string text) {
        if (!text.empty() && text.find('%') == std::string::npos) text += "px";
        return text;
    };
    style.Set(kStyleWidth, withUnit(dialog.m_strWidth));
    style.Set(kStyleHeight, withUnit(dialog.m_strHeight));
}

void CHyperToolBar::InsertTableDialog()
{
    if (!m_pEditor) return;
    CHyperTableProperties dialog(this);
    dialog.m_bInsertMode = true;
    if (dialog.DoModal() != plat::IDOK) return;
    const std::string html = BuildInsertTableHtml(dialog);
    if (!html.empty()) m_pEditor->GetDocument().InsertHtml(html);
}

void CHyperToolBar::EditParagraph()
{
    if (!m_pEditor) return;
    std::vector<CHtmlEditor::cHtmlElement> blocks;
    int count = 0;
    m_pEditor->GetDocument().GetSelectedBlocks(blocks, count);
    CHtmlEditor::cHtmlParagraph paragraph(blocks.empty() ? nullptr : blocks.front().GetElementReference());
    if (!paragraph.IsValid()) {
        ShowError("Please set the cursor into a paragraph!");
        return;
    }
    CHtmlEditor::cHtmlStyle style = paragraph.GetStyle();
    CHyperParagraphProp dialog;
    dialog.m_strSpaceBefore = style.Get(kStyleMarginTop);
    dialog.m_strSpaceAfter = style.Get(kStyleMarginBottom);
    dialog.m_strLeftIndent = style.Get(kStyleMarginLeft);
    dialog.m_strRightIndent = style.Get(kStyleMarginRight);
    dialog.m_strTextIndent = style.Get(kStyleTextIndent);
    dialog.m_strLineHeight = style.Get(kStyleLineHeight);
    dialog.m_strLetterSpacing = style.Get(kStyleLetterSpacing);
    dialog.m_nAlign = paragraph.GetAlign();
    if (dialog.DoModal() != plat::IDOK) return;
    style.Set(kStyleMarginTop, dialog.m_strSpaceBefore);
    style.Set(kStyleMarginBottom, dialog.m_strSpaceAfter);
    style.Set(kStyleMarginLeft, dialog.m_strLeftIndent);
    style.Set(kStyleMarginRight, dialog.m_strRightIndent);
    style.Set(kStyleTextIndent, dialog.m_strTextIndent);
    style.Set(kStyleLineHeight, dialog.m_strLineHeight);
    style.Set(kStyleLetterSpacing, dialog.m_strLetterSpacing);
    paragraph.SetAlign(dialog.m_nAlign);
}
