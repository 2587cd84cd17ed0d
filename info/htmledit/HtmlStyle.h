// The page model's style (twenty CSS properties by index, of an inline style or of a rule) and
// style sheet (finding and adding rules).
#pragma once

#include "info/htmledit/HtmlDom.h"
#include "info/htmledit/HtmlEditor.h"
#include "info/htmledit/HtmlElement.h"

#include <string>

// The property indices every caller uses (13 margin-left comes before 14 margin-bottom).
enum HtmlStyleProperty {
    kStyleBackgroundColor = 0,
    kStyleColor = 1,
    kStyleBorder = 2,
    kStyleBorderWidth = 3,
    kStyleBorderStyle = 4,
    kStyleFontSize = 5,
    kStyleFontFamily = 6,
    kStyleWidth = 7,
    kStyleHeight = 8,
    kStyleTextDecoration = 9,
    kStyleBorderCollapse = 10,
    kStyleMargin = 11,
    kStyleMarginTop = 12,
    kStyleMarginLeft = 13,
    kStyleMarginBottom = 14,
    kStyleMarginRight = 15,
    kStyleTextIndent = 16,
    kStyleLineHeight = 17,
    kStyleLetterSpacing = 18,
    kStyleTextAlign = 19,
    kStylePropertyCount = 20
};

// The CSS name of a property index; empty outside 0-19.
std::string HtmlStylePropertyName(int index);

class CHtmlEditor::cHtmlStyle : public CHtmlEditor::cMisc {
public:
    cHtmlStyle() = default;
    static cHtmlStyle FromInline(HtmlStyleRef style);
    static cHtmlStyle FromRule(HtmlStyleRef style);
    virtual ~cHtmlStyle() = default;
    cHtmlStyle(const cHtmlStyle&) = default;
    cHtmlStyle& operator=(const cHtmlStyle&) = default;

    virtual bool IsValid() const { return m_pStyle || m_pStyle2 || m_pRuleStyle; }
    // The value as text; empty when unset or outside what the style offers.
    std::string Get(int index) const;
    // False when the index is outside what the chosen style offers or the page refuses.
    bool Set(int index, const std::string& value);

private:
    HtmlStyleRef m_pStyle;     // an element's inline style: 0-19 except 10
    HtmlStyleRef m_pStyle2;    // border-collapse (10) only; no operation builds one
    HtmlStyleRef m_pRuleStyle; // a style-sheet rule: 0-9
};

class CHtmlEditor::cHtmlStyleSheet : public CHtmlEditor::cMisc {
public:
    cHtmlStyleSheet() = default;
    explicit cHtmlStyleSheet(HtmlSheetRef sheet) : m_pSheet(std::move(sheet)) {}
    virtual ~cHtmlStyleSheet() = default;
    cHtmlStyleSheet(const cHtmlStyleSheet&) = default;
    cHtmlStyleSheet& operator=(const cHtmlStyleSheet&) = default;

    virtual bool IsValid() const { return m_pSheet != nullptr; }
    // The style of the first rule whose selector matches (any case); empty when none does.
    cHtmlStyle FindRuleStyle(const std::string& selector) const;
    // Appends "selector { name:value }".
    bool AddRule(const std::string& selector, int index, const std::string& value);
    // Changes the rule of the selector, or adds one when there is none.
    bool SetRuleProperty(const std::string& selector, int index, const std::string& value);
    int GetRuleCount() const { return m_pSheet ? m_pSheet->RuleCount() : 0; }

private:
    HtmlSheetRef m_pSheet;
};
