#include "info/htmledit/HtmlDocument.h"

#include "info/htmledit/HtmlText.h"
#include "platform/base/Text.h"

void CHtmlEditor::cHtmlDocument::Attach(std::shared_ptr<HtmlDom> dom)
{
    m_pDom = std::move(dom);
    m_pNode = m_pDom ? m_pDom->DocumentNode() : nullptr;
    m_nBodyFontSize = -1;
}

plat::Window* CHtmlEditor::cHtmlDocument::MessageOwner() const { return m_pEditor ? m_pEditor->GetMessageOwner() : nullptr; }

bool CHtmlEditor::cHtmlDocument::IsDesignMode() const
{
    return m_pDom && plat::equalsNoCase(m_pDom->GetDesignMode(), "On");
}

bool CHtmlEditor::cHtmlDocument::SetDesignMode(bool on) { return m_pDom && m_pDom->SetDesignMode(on ? "On" : "Off"); }

bool CHtmlEditor::cHtmlDocument::SetHtml(const std::string& html)
{
    if (!m_pDom) return false;
    // Plain ASCII whatever the characters were: the page reads the references (but its style
    // sheets and scripts don't).
    const bool loaded = m_pDom->Load(PageToEscapedAnsi(html));
    if (m_pEditor) m_pEditor->StartReadyTimer();
    return loaded;
}

std::string CHtmlEditor::cHtmlDocument::GetHtml() const { return EscapedAnsiToAnsi(GetHtmlElement().GetOuterHtml()); }

int CHtmlEditor::cHtmlDocument::GetElementsByTagName(const std::string& tag, HtmlCollection& elements) const
{
    elements = m_pDom ? m_pDom->GetElementsByTagName(tag) : HtmlCollection();
    return int(elements.size());
}

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlDocument::FirstElement(const std::string& tag) const
{
    HtmlCollection elements;
    return GetElementsByTagName(tag, elements) > 0 ? cHtmlElement(elements.front()) : cHtmlElement();
}

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlDocument::GetHtmlElement() const { return FirstElement("HTML"); }

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlDocument::GetHeadElement() const { return FirstElement("HEAD"); }

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlDocument::GetBodyElement(bool create)
{
    cHtmlElement body = FirstElement("BODY");
    if (!body.IsValid() && create) body = GetHtmlElement().AppendNewElement("BODY");
    // An empty page always holds one paragraph.
    if (body.IsValid() && body.IsContentEmpty()) body.SetInnerHtml("<P></P>");
    return body;
}

std::string CHtmlEditor::cHtmlDocument::GetUrl() const { return m_pDom ? m_pDom->Url() : std::string(); }

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlDocument::GetSelectedElement(bool caretAllowed) const
{
    const HtmlRangeRef range = SelectionRange();
    if (!range) return {};
    if (range->GetKind() == HtmlDomRange::Kind::Control) return cHtmlElement(range->Item(0));
    if (!caretAllowed && range->Text().value_or(std::string()).empty()) return {};
    return cHtmlElement(range->ParentElement());
}

bool CHtmlEditor::cHtmlDocument::InsertHtml(const std::string& html)
{
    HtmlRangeRef range = SelectionRange();
    if (!range) return false;
    if (range->GetKind() == HtmlDomRange::Kind::Control) {
        std::vector<HtmlNodeRef> items;
        for (int i = 0; i < range->Length(); ++i)
            if (HtmlNodeRef item = range->Item(i)) items.push_back(item);
        for (const HtmlNodeRef& item : items) item->RemoveNode(true);
        range = SelectionRange();
    }
    return range && range->GetKind() == HtmlDomRange::Kind::Text && range->PasteHtml(html);
}

bool CHtmlEditor::cHtmlDocument::WrapSelection(const std::string& prefix, const std::string& suffix)
{
    const HtmlRangeRef range = SelectionRange();
    if (!range || range->GetKind() != HtmlDomRange::Kind::Text) return false;
    const std::optional<std::string> html = range->HtmlText();
    if (!html) return false;
    const std::string inner = StripOuterTag(ToEscapedAnsi(*html), "Div");
    return range->PasteHtml(prefix + inner + suffix);
}

CHtmlEditor::cHtmlElement CHtmlEditor::cHtmlDocument::EnsureParagraphBlock(const cHtmlElement& element)
{
    cHtmlElement block = element.FindAncestorNotIn(kBlockClimbTags);
    if (!block.IsValid()) return {};
    const std::string tag = block.GetTagName();
    if (tag == "P") return block;
    block.SetInnerHtml("<P>" + block.GetInnerHtml() + "</P>");
    if (tag == "BODY" || tag == "TBODY") return {};
    return block;
}

int CHtmlEditor::cHtmlDocument::GetSelectedBlocks(std::vector<cHtmlElement>& blocks, int& count)
{
    const HtmlRangeRef range = SelectionRange();
    if (range && range->GetKind() == HtmlDomRange::Kind::Control) {
        for (int i = 0; i < range->Length(); ++i) {
            const cHtmlElement block = EnsureParagraphBlock(cHtmlElement(range->Item(i)));
            if (block.IsValid()) blocks.push_back(block);
        }
    } else if (range && range->HtmlText().value_or(std::string()).empty()) {
        const cHtmlElement block = EnsureParagraphBlock(cHtmlElement(range->ParentElement()));
        if (block.IsValid()) blocks.push_back(block);
    }
    count = int(blocks.size());
    return count;
}

bool CHtmlEditor::cHtmlDocument::ExecCommand(int command, const HtmlVariant& value, bool prompt)
{
    if (command == kCmdFontSizePx) {
        if (value.type != HtmlVariant::Type::Int) return false;
        return SetFontSizePx(unsigned(value.intValue));
    }
    return m_pDom && m_pDom->ExecCommand(command, prompt, &value, nullptr);
}

bool CHtmlEditor::cHtmlDocument::QueryCommandValue(int command, HtmlVariant& value)
{
    if (command == kCmdFontSizePx) {
        value = HtmlVariant::Int(GetFontSizeAtSelection());
        return true;
    }
    return m_pDom && m_pDom->ExecCommand(command, true, nullptr, &value);
}

std::uint32_t CHtmlEditor::cHtmlDocument::QueryCommandStatus(int command)
{
    return m_pDom ? m_pDom->QueryCommandStatus(command) : 0;
}

CHtmlEditor::cHtmlStyleSheet CHtmlEditor::cHtmlDocument::GetStyleSheet()
{
    if (!m_pDom) return {};
    for (int pass = 0; pass < 2; ++pass) {
        for (const HtmlSheetRef& sheet : m_pDom->StyleSheets())
            if (sheet && sheet->Href().empty()) return cHtmlStyleSheet(sheet);
        if (pass == 1) break;
        cHtmlElement head = GetHeadElement();
        if (!head.IsValid()) return {};
        head.AppendNewElement("STYLE");
    }
    return {};
}

bool CHtmlEditor::cHtmlDocument::SetStyleSheetRule(const std::string& selector, int index, const std::string& value)
{
    m_nBodyFontSize = -1;
    cHtmlStyleSheet sheet = GetStyleSheet();
    return sheet.IsValid() && sheet.SetRuleProperty(selector, index, value);
}

void CHtmlEditor::cHtmlDocument::FixImageSources()
{
    if (!m_pDom || GetUrl() == "about:blank") return;
    for (const HtmlNodeRef& n : m_pDom->GetElementsByTagName("IMG")) {
        cHtmlImg img(n);
        img.SetSrc(img.GetHref());
    }
}
