#include "info/htmledit/HtmlStyle.h"

#include "platform/base/Text.h"

namespace htmlstyle_detail {

// The CSS names by index; a rule's style offers 0-9, an inline style 0-19 but 10, and the
// second style interface only 10.
constexpr const char* kPropertyNames[kStylePropertyCount] = {
    "background-color", "color",      "border",     "border-width",  "border-style",
    "font-size",        "font-family", "width",     "height",        "text-decoration",
    "border-collapse",  "margin",     "margin-top", "margin-left",   "margin-bottom",
    "margin-right",     "text-indent", "line-height", "letter-spacing", "text-align"};
constexpr int kLastRuleProperty = kStyleTextDecoration;

bool InlineOffers(int index) { return index >= 0 && index < kStylePropertyCount && index != kStyleBorderCollapse; }
bool RuleOffers(int index) { return index >= 0 && index <= kLastRuleProperty; }

} // namespace htmlstyle_detail

std::string HtmlStylePropertyName(int index)
{
    return index >= 0 && index < kStylePropertyCount ? htmlstyle_detail::kPropertyNames[index] : "";
}

CHtmlEditor::cHtmlStyle CHtmlEditor::cHtmlStyle::FromInline(HtmlStyleRef style)
{
    cHtmlStyle s;
    s.m_pStyle = std::move(style);
    return s;
}

CHtmlEditor::cHtmlStyle CHtmlEditor::cHtmlStyle::FromRule(HtmlStyleRef style)
{
    cHtmlStyle s;
    s.m_pRuleStyle = std::move(style);
    return s;
}

std::string CHtmlEditor::cHtmlStyle::Get(int index) const
{
    std::optional<std::string> value;
    if (m_pStyle) {
        if (htmlstyle_detail::InlineOffers(index)) value = m_pStyle->GetProperty(htmlstyle_detail::kPropertyNames[index]);
    } else if (m_pRuleStyle) {
        if (htmlstyle_detail::RuleOffers(index)) value = m_pRuleStyle->GetProperty(htmlstyle_detail::kPropertyNames[index]);
    } else if (m_pStyle2) {
        if (index == kStyleBorderCollapse) value = m_pStyle2->GetProperty(htmlstyle_detail::kPropertyNames[index]);
    }
    return value.value_or(std::string());
}

bool CHtmlEditor::cHtmlStyle::Set(int index, const std::string& value)
{
    if (m_pStyle) return htmlstyle_detail::InlineOffers(index) && m_pStyle->SetProperty(htmlstyle_detail::kPropertyNames[index], value);
    if (m_pRuleStyle) return htmlstyle_detail::RuleOffers(index) && m_pRuleStyle->SetProperty(htmlstyle_detail::kPropertyNames[index], value);
    if (m_pStyle2) return index == kStyleBorderCollapse && m_pStyle2->SetProperty(htmlstyle_detail::kPropertyNames[index], value);
    return false;
}

CHtmlEditor::cHtmlStyle CHtmlEditor::cHtmlStyleSheet::FindRuleStyle(const std::string& selector) const
{
    if (!m_pSheet) return {};
    const int count = m_pSheet->RuleCount();
    for (int i = 0; i < count; ++i)
        if (plat::equalsNoCase(m_pSheet->RuleSelector(i), selector)) return cHtmlStyle::FromRule(m_pSheet->RuleStyle(i));
    return {};
}

bool CHtmlEditor::cHtmlStyleSheet::AddRule(const std::string& selector, int index, const std::string& value)
{
    // The rule text is the property's name with its colon and the value, nothing between.
    const std::string name = HtmlStylePropertyName(index);
    if (!m_pSheet || name.empty()) return false;
    return m_pSheet->AddRule(selector, name + ":" + value, -1);
}

bool CHtmlEditor::cHtmlStyleSheet::SetRuleProperty(const std::string& selector, int index, const std::string& value)
{
    cHtmlStyle style = FindRuleStyle(selector);
    if (style.IsValid()) return style.Set(index, value);
    return AddRule(selector, index, value);
}
