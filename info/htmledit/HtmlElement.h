// The page model's node and element values, and the kinds rule, image and paragraph: small
// copyable values around a shared node handle of the page (HtmlDom.h).
#pragma once

#include "info/htmledit/HtmlDom.h"
#include "info/htmledit/HtmlEditor.h"

#include <string>

// The empty common base of the model's values.
class CHtmlEditor::cMisc {};

class CHtmlEditor::cHtmlDomNode : public CHtmlEditor::cMisc {
public:
    cHtmlDomNode() = default;
    explicit cHtmlDomNode(HtmlNodeRef node) : m_pNode(std::move(node)) {}
    virtual ~cHtmlDomNode() = default;
    cHtmlDomNode(const cHtmlDomNode&) = default;
    cHtmlDomNode& operator=(const cHtmlDomNode&) = default;

    // The node is there and still in its page.
    virtual bool IsValid() const { return m_pNode && m_pNode->IsAlive(); }

    // Removes the node with its content; Unwrap lets its children take its place.
    bool Remove();
    bool Unwrap();
    // The nearest sibling that is an element (text and comments skipped); empty at the end.
    cHtmlElement NextSiblingElement() const;
    cHtmlElement PreviousSiblingElement() const;
    // Appends the element as the last child; the appended element.
    cHtmlElement AppendChild(const cHtmlElement& element);

    const HtmlNodeRef& GetNode() const { return m_pNode; }

protected:
    HtmlNodeRef m_pNode;
};

class CHtmlEditor::cHtmlElement : public CHtmlEditor::cHtmlDomNode {
public:
    // The inline-formatting tags that the font-size and block searches climb over.
    static constexpr const char* kInlineTags = "<A><B><U><I><EM><STRONG><NOBR>";

    cHtmlElement() = default;
    explicit cHtmlElement(HtmlNodeRef element);

    bool IsValid() const override;

    HtmlNodeRef GetElementReference() const { return IsValid() ? m_pNode : nullptr; }
    std::string GetTagName() const;
    cHtmlStyle GetStyle() const;
    std::string GetAttribute(const std::string& name) const;
    bool SetAttribute(const std::string& name, const std::string& value);
    bool RemoveAttribute(const std::string& name);
    // In the escaped form (ASCII with "&#x%04X;" references).
    std::string GetInnerText() const;
    std::string GetInnerHtml() const;
    std::string GetOuterHtml() const;
    bool SetInnerHtml(const std::string& html);
    bool SetOuterHtml(const std::string& html);
    // The content as one paragraph: "<P>" + html + "</P>".
    bool SetParagraphContent(const std::string& html);
    // The inner HTML is empty once CR, LF, blanks and tabs are trimmed.
    bool IsContentEmpty() const;
    cHtmlElement GetParent() const;
    // The child elements and their count.
    int GetChildCount(HtmlCollection& children) const;
    cHtmlElement GetChild(const HtmlCollection& children, int index) const;
    // The element itself or its nearest ancestor with exactly this tag name.
    cHtmlElement FindAncestorByTag(const std::string& tag) const;
    // The element itself or its nearest ancestor whose "<TAG>" is not in the list.
    cHtmlElement FindAncestorNotIn(const std::string& tagList) const;
    bool InsertAdjacentHtml(const std::string& html, bool atStart, bool inside);
    // A new element of the tag as the last child.
    cHtmlElement AppendNewElement(const std::string& tag);
    // The nearest TABLE ancestor-or-self (HtmlTable.h).
    cHtmlTable GetTable() const;
};

class CHtmlEditor::cHtmlHR : public CHtmlEditor::cHtmlElement {
public:
    enum { kColor = 0, kSize = 1, kWidth = 2 };
    cHtmlHR() = default;
    explicit cHtmlHR(HtmlNodeRef element) : cHtmlElement(std::move(element)) {}
    bool IsValid() const override;
    // Upper-cased; size reads "2" and width "100%" when the rule has none.
    std::string GetProperty(int kind) const;
    void SetProperty(int kind, const std::string& value);
    bool IsShaded() const;
    void SetShaded(bool shaded);
};

class CHtmlEditor::cHtmlImg : public CHtmlEditor::cHtmlElement {
public:
    cHtmlImg() = default;
    explicit cHtmlImg(HtmlNodeRef element) : cHtmlElement(std::move(element)) {}
    bool IsValid() const override;
    // The picture's address as the page resolves it; empty without one.
    std::string GetHref() const;
    bool SetSrc(const std::string& src);
};

class CHtmlEditor::cHtmlParagraph : public CHtmlEditor::cHtmlElement {
public:
    cHtmlParagraph() = default;
    explicit cHtmlParagraph(HtmlNodeRef element) : cHtmlElement(std::move(element)) {}
    bool IsValid() const override;
    // 0 empty, 1 left, 2 right, 3 center, 4 justify; -1 for no value or another word.
    int GetAlign() const;
    bool SetAlign(int align);
};

// Whether "<" + tag + ">" occurs in a tag list such as "<A><B>".
bool HtmlTagInList(const std::string& list, const std::string& tag);
