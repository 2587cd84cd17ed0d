#include "info/htmledit/HtmlElement.h"

#include "info/htmledit/HtmlStyle.h"
#include "info/htmledit/HtmlTable.h"
#include "info/htmledit/HtmlText.h"
#include "platform/base/Text.h"

namespace htmlelement_detail {

bool IsBlank(const std::string& text) { return text.find_first_not_of("\r\n \t") == std::string::npos; }

HtmlNodeRef SiblingElement(HtmlNodeRef node, bool next)
{
    while (node) {
        node = next ? node->NextSibling() : node->PreviousSibling();
        if (node && node->GetKind() == HtmlDomNode::Kind::Element) return node;
    }
    return nullptr;
}

} // namespace htmlelement_detail

bool HtmlTagInList(const std::string& list, const std::string& tag)
{
    return list.find("<" + tag + ">") != std::string::npos;
}

// --- Node ---

bool CHtmlEditor::cHtmlDomNode::Remove() { return IsValid() && m_pNode->RemoveNode(true); }

bool CHtmlEditor::cHtmlDomNode::Unwrap() { return IsValid() && m_pNode->RemoveNode(false); }

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlDomNode::NextSiblingElement() const
{
    return cHtmlElement(IsValid() ? htmlelement_detail::SiblingElement(m_pNode, true) : nullptr);
}

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlDomNode::PreviousSiblingElement() const
{
    return cHtmlElement(IsValid() ? htmlelement_detail::SiblingElement(m_pNode, false) : nullptr);
}

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlDomNode::AppendChild(const cHtmlElement& element)
{
    if (!IsValid() || !element.GetNode() || !m_pNode->InsertBefore(element.GetNode(), nullptr)) return {};
    return cHtmlElement(element.GetNode());
}

// --- Element ---

CHtmlEditor::cHtmlElement::cHtmlElement(HtmlNodeRef element)
    : cHtmlDomNode(element && element->GetKind() == HtmlDomNode::Kind::Element ? std::move(element) : nullptr)
{
}

bool CHtmlEditor::cHtmlElement::IsValid() const
{
    return cHtmlDomNode::IsValid() && m_pNode->GetKind() == HtmlDomNode::Kind::Element;
}

std::string CHtmlEditor::cHtmlElement::GetTagName() const { return IsValid() ? m_pNode->TagName() : std::string(); }

CHtmlEditor::cHtmlStyle CHtmlEditor::cHtmlElement::GetStyle() const
{
    return IsValid() ? cHtmlStyle::FromInline(m_pNode->InlineStyle()) : cHtmlStyle();
}

std::string CHtmlEditor::cHtmlElement::GetAttribute(const std::string& name) const
{
    return IsValid() ? VariantToText(m_pNode->GetAttribute(name)) : std::string();
}

bool CHtmlEditor::cHtmlElement::SetAttribute(const std::string& name, const std::string& value)
{
    return IsValid() && m_pNode->SetAttribute(name, value);
}

bool CHtmlEditor::cHtmlElement::RemoveAttribute(const std::string& name)
{
    return IsValid() && m_pNode->RemoveAttribute(name);
}

std::string CHtmlEditor::cHtmlElement::GetInnerText() const
{
    return IsValid() ? ToEscapedAnsi(m_pNode->InnerText()) : std::string();
}

std::string CHtmlEditor::cHtmlElement::GetInnerHtml() const
{
    return IsValid() ? ToEscapedAnsi(m_pNode->InnerHtml()) : std::string();
}

std::string CHtmlEditor::cHtmlElement::GetOuterHtml() const
{
    return IsValid() ? ToEscapedAnsi(m_pNode->OuterHtml()) : std::string();
}

bool CHtmlEditor::cHtmlElement::SetInnerHtml(const std::string& html) { return IsValid() && m_pNode->SetInnerHtml(html); }

bool CHtmlEditor::cHtmlElement::SetOuterHtml(const std::string& html) { return IsValid() && m_pNode->SetOuterHtml(html); }

bool CHtmlEditor::cHtmlElement::SetParagraphContent(const std::string& html) { return SetInnerHtml("<P>" + html + "</P>"); }

bool CHtmlEditor::cHtmlElement::IsContentEmpty() const { return htmlelement_detail::IsBlank(GetInnerHtml()); }

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlElement::GetParent() const
{
    return cHtmlElement(IsValid() ? m_pNode->ParentNode() : nullptr);
}

int CHtmlEditor::cHtmlElement::GetChildCount(HtmlCollection& children) const
{
    children.clear();
    if (!IsValid()) return 0;
    for (const HtmlNodeRef& n : m_pNode->ChildNodes())
        if (n->GetKind() == HtmlDomNode::Kind::Element) children.push_back(n);
    return int(children.size());
}

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlElement::GetChild(const HtmlCollection& children, int index) const
{
    if (index < 0 || index >= int(children.size())) return {};
    return cHtmlElement(children[std::size_t(index)]);
}

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlElement::FindAncestorByTag(const std::string& tag) const
{
    cHtmlElement e = *this;
    while (e.IsValid() && e.GetTagName() != tag) e = e.GetParent();
    return e;
}

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlElement::FindAncestorNotIn(const std::string& tagList) const
{
    cHtmlElement e = *this;
    while (e.IsValid() && HtmlTagInList(tagList, e.GetTagName())) e = e.GetParent();
    return e;
}

bool CHtmlEditor::cHtmlElement::InsertAdjacentHtml(const std::string& html, bool atStart, bool inside)
{
    if (!IsValid()) return false;
    const HtmlWhere where = inside ? (atStart ? HtmlWhere::AfterBegin : HtmlWhere::BeforeEnd)
                                   : (atStart ? HtmlWhere::BeforeBegin : HtmlWhere::AfterEnd);
    return m_pNode->InsertAdjacentHtml(where, html);
}

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlElement::AppendNewElement(const std::string& tag)
{
    HtmlDom* dom = IsValid() ? m_pNode->OwnerDocument() : nullptr;
    if (!dom) return {};
    return AppendChild(cHtmlElement(dom->CreateElement(tag)));
}

// --- Rule ---

namespace htmlelement_detail {

const char* RuleAttribute(int kind)
{
    switch (kind) {
    case CHtmlEditor::cHtmlHR::kColor: return "color";
    case CHtmlEditor::cHtmlHR::kSize: return "size";
    case CHtmlEditor::cHtmlHR::kWidth: return "width";
    default: return nullptr;
    }
}

} // namespace htmlelement_detail

bool CHtmlEditor::cHtmlHR::IsValid() const { return cHtmlElement::IsValid() && m_pNode->TagName() == "HR"; }

std::string CHtmlEditor::cHtmlHR::GetProperty(int kind) const
{
    const char* name = htmlelement_detail::RuleAttribute(kind);
    if (!name || !IsValid()) return {};
    std::string value = GetAttribute(name);
    // The browser gives no value as null or zero.
    if (value.empty() || value == "0") {
        if (kind == kSize) return "2";
        if (kind == kWidth) return "100%";
    }
    return plat::toUpperAscii(value);
}

void CHtmlEditor::cHtmlHR::SetProperty(int kind, const std::string& value)
{
    if (const char* name = htmlelement_detail::RuleAttribute(kind)) SetAttribute(name, value);
}

bool CHtmlEditor::cHtmlHR::IsShaded() const
{
    return IsValid() && m_pNode->GetAttribute("noShade").type == HtmlVariant::Type::Empty;
}

void CHtmlEditor::cHtmlHR::SetShaded(bool shaded)
{
    if (!IsValid()) return;
    if (shaded)
        RemoveAttribute("noShade");
    else
        SetAttribute("noShade", "");
}

// --- Image ---

bool CHtmlEditor::cHtmlImg::IsValid() const { return cHtmlElement::IsValid() && m_pNode->TagName() == "IMG"; }

std::string CHtmlEditor::cHtmlImg::GetHref() const
{
    HtmlDom* dom = IsValid() ? m_pNode->OwnerDocument() : nullptr;
    const std::string src = GetAttribute("src");
    return dom && !src.empty() ? dom->ResolveUrl(src) : std::string();
}

bool CHtmlEditor::cHtmlImg::SetSrc(const std::string& src) { return IsValid() && SetAttribute("src", src); }

// --- Paragraph ---

namespace htmlelement_detail {

constexpr const char* kAlignWords[] = {"", "left", "right", "center", "justify"};

} // namespace htmlelement_detail

bool CHtmlEditor::cHtmlParagraph::IsValid() const { return cHtmlElement::IsValid() && m_pNode->TagName() == "P"; }

int CHtmlEditor::cHtmlParagraph::GetAlign() const
{
    if (!IsValid()) return -1;
    const HtmlVariant value = m_pNode->GetAttribute("align");
    if (value.type == HtmlVariant::Type::Empty) return -1;
    const std::string word = VariantToText(value);
    for (int i = 0; i < 5; ++i)
        if (plat::equalsNoCase(word, htmlelement_detail::kAlignWords[i])) return i;
    return -1;
}

bool CHtmlEditor::cHtmlParagraph::SetAlign(int align)
{
    if (!IsValid()) return false;
    return SetAttribute("align", align >= 0 && align < 5 ? htmlelement_detail::kAlignWords[align] : "");
}
