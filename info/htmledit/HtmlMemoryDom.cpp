// Nodes are shared records with a weak link to their parent; a node that leaves the page is
// marked dead with its subtree, so every handle to it reads not alive. HTML is written the way
// the browser writes it: HTML's own tags in upper case, simple attribute values unquoted.
#include "info/htmledit/HtmlMemoryDom.h"

#include "platform/base/Text.h"
#include "platform/system/HtmlParser.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace htmlmem_detail {

using NodePtr = std::shared_ptr<MemNode>;

// --- CSS declarations and rules ---------------------------------------------------------------

using Decls = std::vector<std::pair<std::string, std::string>>;

struct CssRule {
    std::string selector;
    Decls decls;
};

std::string TrimCss(std::string_view s) { return std::string(plat::trimWhite(s)); }

Decls ParseDecls(std::string_view text)
{
    Decls decls;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(';', from);
        if (to == std::string_view::npos) to = text.size();
        const std::string_view item = text.substr(from, to - from);
        const std::size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            const std::string name = plat::toLowerAscii(TrimCss(item.substr(0, colon)));
            const std::string value = TrimCss(item.substr(colon + 1));
            if (!name.empty()) {
                auto it = std::find_if(decls.begin(), decls.end(), [&](const auto& d) { return d.first == name; });
                if (it != decls.end())
                    it->second = value;
                else
                    decls.emplace_back(name, value);
            }
        }
        from = to + 1;
    }
    return decls;
}

std::string WriteDecls(const Decls& decls)
{
    std::string out;
    for (const auto& [name, value] : decls) {
        if (!out.empty()) out += "; ";
        out += name + ": " + value;
    }
    return out;
}

std::optional<std::string> GetDecl(const Decls& decls, const std::string& name)
{
    const std::string key = plat::toLowerAscii(name);
    for (const auto& d : decls)
        if (d.first == key) return d.second;
    return std::nullopt;
}

void SetDecl(Decls& decls, const std::string& name, const std::string& value)
{
    const std::string key = plat::toLowerAscii(name);
    auto it = std::find_if(decls.begin(), decls.end(), [&](const auto& d) { return d.first == key; });
    if (value.empty()) {
        if (it != decls.end()) decls.erase(it);
    } else if (it != decls.end()) {
        it->second = value;
    } else {
        decls.emplace_back(key, value);
    }
}

std::string StripCssComments(std::string text)
{
    for (std::size_t at = text.find("/*"); at != std::string::npos; at = text.find("/*", at)) {
        const std::size_t end = text.find("*/", at + 2);
        text.erase(at, end == std::string::npos ? std::string::npos : end + 2 - at);
    }
    for (const char* marker : {"<!--", "-->"})
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
            text.erase(at, std::char_traits<char>::length(marker));
    return text;
}

std::vector<CssRule> ParseRules(const std::string& sheet)
{
    std::vector<CssRule> rules;
    const std::string text = StripCssComments(sheet);
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t open = text.find('{', from);
        if (open == std::string::npos) break;
        std::size_t close = text.find('}', open + 1);
        if (close == std::string::npos) close = text.size();
        CssRule rule{TrimCss(std::string_view(text).substr(from, open - from)),
                     ParseDecls(std::string_view(text).substr(open + 1, close - open - 1))};
        if (!rule.selector.empty()) rules.push_back(std::move(rule));
        from = close + 1;
    }
    return rules;
}

std::string WriteRules(const std::vector<CssRule>& rules)
{
    std::string out;
    for (const CssRule& r : rules)
        out += "\r\n" + r.selector + " { " + WriteDecls(r.decls) + " }";
    if (!out.empty()) out += "\r\n";
    return out;
}

// A character beyond the basic plane arrives as two references to its surrogates, which the
// browser reads as one character; the parser wants the one reference.
std::string CombineSurrogateReferences(const std::string& bytes)
{
    auto unitAt = [&](std::size_t i, unsigned& unit) {
        if (i + 8 > bytes.size() || bytes.compare(i, 3, "&#x") != 0 || bytes[i + 7] != ';') return false;
        unit = 0;
        for (std::size_t d = i + 3; d < i + 7; ++d) {
            const char c = bytes[d];
            const int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (v < 0) return false;
            unit = unit * 16 + unsigned(v);
        }
        return true;
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned high = 0;
        unsigned low = 0;
        if (bytes[i] == '&' && unitAt(i, high) && high >= 0xD800 && high <= 0xDBFF && unitAt(i + 8, low) && low >= 0xDC00 &&
            low <= 0xDFFF) {
            char ref[16];
            std::snprintf(ref, sizeof ref, "&#x%X;", 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
            out += ref;
            i += 16;
        } else {
            out += bytes[i++];
        }
    }
    return out;
}

std::string AttrText(const HtmlVariant& v) { return v.type == HtmlVariant::Type::String ? v.text : std::string(); }

// --- Nodes ------------------------------------------------------------------------------------

std::string AttributeKey(const std::string& name)
{
    // The browser's property names for the two attributes that differ from them.
    if (plat::equalsNoCase(name, "className")) return "class";
    if (plat::equalsNoCase(name, "htmlFor")) return "for";
    return plat::toLowerAscii(name);
}

void EscapeText(std::string_view text, std::string& out, bool inAttribute)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&')
            out += "&amp;";
        else if (c == '<' && !inAttribute)
            out += "&lt;";
        else if (c == '>' && !inAttribute)
            out += "&gt;";
        else if (c == '"' && inAttribute)
            out += "&quot;";
        else if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
            out += "&nbsp;";
            ++i;
        } else
            out += c;
    }
}

bool IsPlainValue(const std::string& value)
{
    if (value.empty()) return false;
    return std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#' || c == '%' ||
               c == '.' || c == '-' || c == '_';
    });
}

class MemNode : public HtmlDomNode, public std::enable_shared_from_this<MemNode> {
public:
    MemNode(HtmlMemoryDom* dom, Kind kind) : m_dom(dom), m_kind(kind) {}

    Kind GetKind() const override { return m_kind; }
    bool IsAlive() const override { return !m_dead; }
    HtmlDom* OwnerDocument() const override { return m_dead ? nullptr : m_dom; }

    HtmlNodeRef ParentNode() const override { return m_dead ? nullptr : m_parent.lock(); }
    HtmlNodeRef NextSibling() const override { return Sibling(+1); }
    HtmlNodeRef PreviousSibling() const override { return Sibling(-1); }
    HtmlCollection ChildNodes() const override
    {
        if (m_dead) return {};
        return HtmlCollection(m_children.begin(), m_children.end());
    }

    bool RemoveNode(bool deep) override
    {
        NodePtr parent = m_parent.lock();
        if (m_dead || !parent || m_kind == Kind::Document) return false;
        const std::size_t index = parent->IndexOf(this);
        if (index >= parent->m_children.size()) return false;
        auto self = shared_from_this();
        parent->m_children.erase(parent->m_children.begin() + std::ptrdiff_t(index));
        m_parent.reset();
        if (!deep) {
            std::vector<NodePtr> kids = std::move(m_children);
            m_children.clear();
            for (std::size_t i = 0; i < kids.size(); ++i) {
                kids[i]->m_parent = parent;
                parent->m_children.insert(parent->m_children.begin() + std::ptrdiff_t(index + i), kids[i]);
            }
            m_dead = true;
        } else {
            Kill();
        }
        m_dom->RepairSelection(parent, index);
        return true;
    }

    bool InsertBefore(const HtmlNodeRef& childRef, const HtmlNodeRef& beforeRef) override
    {
        auto child = std::dynamic_pointer_cast<MemNode>(childRef);
        auto before = std::dynamic_pointer_cast<MemNode>(beforeRef);
        if (m_dead || !child || child->m_dead || child->m_dom != m_dom || child->m_kind == Kind::Document) return false;
        if (m_kind != Kind::Element && m_kind != Kind::Document) return false;
        for (const MemNode* up = this; up; up = up->m_parent.lock().get())
            if (up == child.get()) return false; // into itself
        if (before && (before->m_parent.lock().get() != this || before == child)) return false;
        child->Detach();
        const std::size_t at = before ? IndexOf(before.get()) : m_children.size();
        child->m_parent = weak_from_this();
        m_children.insert(m_children.begin() + std::ptrdiff_t(at), child);
        return true;
    }

    std::string TagName() const override
    {
        if (m_kind != Kind::Element) return {};
        return plat::isKnownHtmlTag(m_name) ? plat::toUpperAscii(m_name) : m_name;
    }

    HtmlVariant GetAttribute(const std::string& name) const override
    {
        if (m_dead || m_kind != Kind::Element) return {};
        const std::string key = AttributeKey(name);
        for (const auto& [n, v] : m_attributes)
            if (plat::toLowerAscii(n) == key) return HtmlVariant::String(v);
        return {};
    }

    bool SetAttribute(const std::string& name, const std::string& value) override
    {
        if (m_dead || m_kind != Kind::Element || name.empty()) return false;
        const std::string key = AttributeKey(name);
        for (auto& [n, v] : m_attributes)
            if (plat::toLowerAscii(n) == key) {
                v = value;
                return true;
            }
        m_attributes.emplace_back(key, value);
        return true;
    }

    std::vector<std::string> AttributeNames() const override
    {
        std::vector<std::string> names;
        if (!m_dead)
            for (const auto& a : m_attributes) names.push_back(a.first);
        return names;
    }

    bool RemoveAttribute(const std::string& name) override
    {
        if (m_dead || m_kind != Kind::Element) return false;
        const std::string key = AttributeKey(name);
        auto it = std::find_if(m_attributes.begin(), m_attributes.end(),
                               [&](const auto& a) { return plat::toLowerAscii(a.first) == key; });
        if (it == m_attributes.end()) return false;
        m_attributes.erase(it);
        return true;
    }

    HtmlStyleRef InlineStyle() override;

    std::string InnerHtml() const override
    {
        std::string out;
        if (!m_dead)
            for (const NodePtr& c : m_children) c->Write(out);
        return out;
    }
    std::string OuterHtml() const override
    {
        std::string out;
        if (!m_dead) Write(out);
        return out;
    }
    std::string InnerText() const override
    {
        std::string out;
        if (!m_dead) CollectText(out);
        return out;
    }

    bool SetInnerHtml(const std::string& html) override
    {
        if (m_dead || m_kind != Kind::Element || plat::isVoidHtmlTag(m_name)) return false;
        for (const NodePtr& c : m_children) {
            c->m_parent.reset();
            c->Kill();
        }
        m_children.clear();
        if (plat::isRawTextHtmlTag(m_name)) {
            if (!html.empty()) AppendText(html);
        } else {
            for (const NodePtr& n : m_dom->BuildNodes(plat::parseHtmlFragment(html))) InsertBefore(n, nullptr);
        }
        m_dom->RepairSelection(shared_from_this(), 0);
        return true;
    }

    bool SetOuterHtml(const std::string& html) override
    {
        NodePtr parent = m_parent.lock();
        if (m_dead || m_kind != Kind::Element || !parent) return false;
        auto self = shared_from_this();
        for (const NodePtr& n : m_dom->BuildNodes(plat::parseHtmlFragment(html))) parent->InsertBefore(n, self);
        return RemoveNode(true);
    }

    bool InsertAdjacentHtml(HtmlWhere where, const std::string& html) override
    {
        if (m_dead || m_kind != Kind::Element) return false;
        NodePtr parent = m_parent.lock();
        const bool outside = where == HtmlWhere::BeforeBegin || where == HtmlWhere::AfterEnd;
        if (outside && !parent) return false;
        if (!outside && plat::isVoidHtmlTag(m_name)) return false;
        const std::vector<NodePtr> nodes = m_dom->BuildNodes(plat::parseHtmlFragment(html));
        auto self = shared_from_this();
        NodePtr before;
        NodePtr into = outside ? parent : self;
        switch (where) {
        case HtmlWhere::BeforeBegin: before = self; break;
        case HtmlWhere::AfterEnd: before = parent->ChildAfter(this); break;
        case HtmlWhere::AfterBegin: before = m_children.empty() ? nullptr : m_children.front(); break;
        case HtmlWhere::BeforeEnd: break;
        }
        for (const NodePtr& n : nodes) into->InsertBefore(n, before);
        return true;
    }

    // For the page and its ranges.
    const std::string& Name() const { return m_name; }
    std::string& Text() { return m_text; }
    const std::string& Text() const { return m_text; }
    const std::vector<NodePtr>& Children() const { return m_children; }
    NodePtr Parent() const { return m_parent.lock(); }
    bool IsText() const { return m_kind == Kind::Text; }
    bool IsElementNamed(std::string_view lower) const { return m_kind == Kind::Element && m_name == lower; }

    std::size_t IndexOf(const MemNode* child) const
    {
        for (std::size_t i = 0; i < m_children.size(); ++i)
            if (m_children[i].get() == child) return i;
        return m_children.size();
    }
    NodePtr ChildAfter(const MemNode* child) const
    {
        const std::size_t i = IndexOf(child);
        return i + 1 < m_children.size() ? m_children[i + 1] : nullptr;
    }
    void Kill()
    {
        m_dead = true;
        for (const NodePtr& c : m_children) c->Kill();
    }
    void Detach()
    {
        if (NodePtr parent = m_parent.lock()) {
            const std::size_t index = parent->IndexOf(this);
            if (index < parent->m_children.size())
                parent->m_children.erase(parent->m_children.begin() + std::ptrdiff_t(index));
        }
        m_parent.reset();
    }
    void SetName(std::string name) { m_name = std::move(name); }
    void AddAttribute(std::string name, std::string value) { m_attributes.emplace_back(std::move(name), std::move(value)); }
    void SetText(std::string text) { m_text = std::move(text); }
    NodePtr AppendText(const std::string& text)
    {
        auto t = std::make_shared<MemNode>(m_dom, Kind::Text);
        t->m_text = text;
        InsertBefore(t, nullptr);
        return t;
    }
    // Text content of a STYLE element, replaced as one text node.
    std::string RawText() const
    {
        std::string out;
        for (const NodePtr& c : m_children)
            if (c->IsText()) out += c->m_text;
        return out;
    }
    void SetRawText(const std::string& text)
    {
        for (const NodePtr& c : m_children) {
            c->m_parent.reset();
            c->Kill();
        }
        m_children.clear();
        AppendText(text);
    }

    void Write(std::string& out) const
    {
        switch (m_kind) {
        case Kind::Document:
            for (const NodePtr& c : m_children) c->Write(out);
            return;
        case Kind::Text: {
            const NodePtr parent = m_parent.lock();
            if (parent && parent->m_kind == Kind::Element && plat::isRawTextHtmlTag(parent->m_name))
                out += m_text;
            else
                EscapeText(m_text, out, false);
            return;
        }
        case Kind::Comment:
            out += "<!--" + m_text + "-->";
            return;
        case Kind::Element:
            break;
        }
        WriteStartTag(out);
        // A void element takes no end tag; what the parser put inside one still shows behind it.
        for (const NodePtr& c : m_children) c->Write(out);
        if (!plat::isVoidHtmlTag(m_name)) out += "</" + TagName() + ">";
    }
    void WriteStartTag(std::string& out) const
    {
        out += "<" + TagName();
        for (const auto& [name, value] : m_attributes) {
            out += " " + name;
            if (value.empty()) continue;
            out += "=";
            if (IsPlainValue(value)) {
                out += value;
            } else {
                out += "\"";
                EscapeText(value, out, true);
                out += "\"";
            }
        }
        out += ">";
    }
    void CollectText(std::string& out) const
    {
        if (m_kind == Kind::Text) {
            out += m_text;
            return;
        }
        if (m_kind == Kind::Element && (m_name == "script" || m_name == "style")) return;
        if (m_kind == Kind::Element && m_name == "br") out += "\r\n";
        for (const NodePtr& c : m_children) c->CollectText(out);
    }

private:
    HtmlNodeRef Sibling(int step) const
    {
        const NodePtr parent = m_parent.lock();
        if (m_dead || !parent) return nullptr;
        const std::size_t i = parent->IndexOf(this);
        if (step < 0) return i == 0 ? nullptr : parent->m_children[i - 1];
        return i + 1 < parent->m_children.size() ? parent->m_children[i + 1] : nullptr;
    }

    HtmlMemoryDom* m_dom;
    Kind m_kind;
    bool m_dead = false;
    std::string m_name; // elements: HTML's own tags in lower case
    std::vector<std::pair<std::string, std::string>> m_attributes;
    std::string m_text;
    std::weak_ptr<MemNode> m_parent;
    std::vector<NodePtr> m_children;
};

// --- Styles and style sheets ------------------------------------------------------------------

class MemInlineStyle : public HtmlDomStyle {
public:
    explicit MemInlineStyle(NodePtr element) : m_element(std::move(element)) {}
    std::optional<std::string> GetProperty(const std::string& name) const override
    {
        if (!m_element->IsAlive()) return std::nullopt;
        return GetDecl(Read(), name);
    }
    bool SetProperty(const std::string& name, const std::string& value) override
    {
        if (!m_element->IsAlive() || name.empty()) return false;
        Decls decls = Read();
        SetDecl(decls, name, value);
        if (decls.empty()) {
            m_element->RemoveAttribute("style");
            return true;
        }
        return m_element->SetAttribute("style", WriteDecls(decls));
    }

private:
    Decls Read() const { return ParseDecls(VariantText(m_element->GetAttribute("style"))); }
    static std::string VariantText(const HtmlVariant& v) { return v.type == HtmlVariant::Type::String ? v.text : ""; }
    NodePtr m_element;
};

HtmlStyleRef MemNode::InlineStyle()
{
    if (m_dead || m_kind != Kind::Element) return nullptr;
    return std::make_shared<MemInlineStyle>(shared_from_this());
}

class MemRuleStyle : public HtmlDomStyle {
public:
    MemRuleStyle(NodePtr sheet, int index) : m_sheet(std::move(sheet)), m_index(index) {}
    std::optional<std::string> GetProperty(const std::string& name) const override
    {
        if (!m_sheet->IsAlive()) return std::nullopt;
        const std::vector<CssRule> rules = ParseRules(m_sheet->RawText());
        if (m_index < 0 || m_index >= int(rules.size())) return std::nullopt;
        return GetDecl(rules[std::size_t(m_index)].decls, name);
    }
    bool SetProperty(const std::string& name, const std::string& value) override
    {
        if (!m_sheet->IsAlive() || name.empty()) return false;
        std::vector<CssRule> rules = ParseRules(m_sheet->RawText());
        if (m_index < 0 || m_index >= int(rules.size())) return false;
        SetDecl(rules[std::size_t(m_index)].decls, name, value);
        m_sheet->SetRawText(WriteRules(rules));
        return true;
    }

private:
    NodePtr m_sheet;
    int m_index;
};

// A STYLE element's rules, or a linked sheet (whose rules are not loaded here).
class MemStyleSheet : public HtmlDomStyleSheet {
public:
    MemStyleSheet(NodePtr element, std::string href) : m_element(std::move(element)), m_href(std::move(href)) {}
    std::string Href() const override { return m_href; }
    int RuleCount() const override { return int(Rules().size()); }
    std::string RuleSelector(int index) const override
    {
        const std::vector<CssRule> rules = Rules();
        return index >= 0 && index < int(rules.size()) ? rules[std::size_t(index)].selector : std::string();
    }
    HtmlStyleRef RuleStyle(int index) override
    {
        if (index < 0 || index >= RuleCount()) return nullptr;
        return std::make_shared<MemRuleStyle>(m_element, index);
    }
    bool AddRule(const std::string& selector, const std::string& styleText, int index) override
    {
        if (!IsOwn() || !m_element->IsAlive() || TrimCss(selector).empty()) return false;
        std::vector<CssRule> rules = Rules();
        CssRule rule{TrimCss(selector), ParseDecls(styleText)};
        if (index < 0 || index >= int(rules.size()))
            rules.push_back(std::move(rule));
        else
            rules.insert(rules.begin() + index, std::move(rule));
        m_element->SetRawText(WriteRules(rules));
        return true;
    }

private:
    bool IsOwn() const { return m_element->IsElementNamed("style"); }
    std::vector<CssRule> Rules() const
    {
        if (!IsOwn() || !m_element->IsAlive()) return {};
        return ParseRules(m_element->RawText());
    }
    NodePtr m_element;
    std::string m_href;
};

// --- Page order -------------------------------------------------------------------------------

// Every node of a subtree in page order, with the index behind each node's subtree.
struct PageOrder {
    std::vector<MemNode*> nodes;
    std::map<const MemNode*, std::size_t> index;
    std::map<const MemNode*, std::size_t> end;

    explicit PageOrder(const MemNode& root) { Visit(root); }
    void Visit(const MemNode& n)
    {
        index[&n] = nodes.size();
        nodes.push_back(const_cast<MemNode*>(&n));
        for (const NodePtr& c : n.Children()) Visit(*c);
        end[&n] = nodes.size();
    }
};

// A point of the page as a sortable key: (node index, offset), offset -1 standing before the node.
struct Key {
    std::size_t at = 0;
    long long offset = -1;
    bool operator<(const Key& o) const { return at != o.at ? at < o.at : offset < o.offset; }
    bool operator<=(const Key& o) const { return !(o < *this); }
};

// A text range between two points, seen through the page order.
class MemRange : public HtmlDomRange {
public:
    using Point = HtmlMemoryDom::Point;

    MemRange(HtmlMemoryDom* dom, Point start, Point end) : m_dom(dom), m_start(std::move(start)), m_end(std::move(end)) {}
    MemRange(HtmlMemoryDom* dom, std::vector<NodePtr> controls) : m_dom(dom), m_controls(std::move(controls)) {}

    Kind GetKind() const override { return m_controls.empty() ? Kind::Text : Kind::Control; }

    std::optional<std::string> HtmlText() const override
    {
        if (!IsTextUsable()) return std::nullopt;
        const PageOrder order(*m_dom->m_document);
        const NodePtr common = Common();
        std::string out;
        if (common->IsText())
            WriteRange(*common, order, out);
        else
            for (const NodePtr& c : common->Children()) WriteRange(*c, order, out);
        return out;
    }
    std::optional<std::string> Text() const override
    {
        if (!IsTextUsable()) return std::nullopt;
        std::string out;
        for (const Run& r : Runs()) out += r.node->Text().substr(r.from, r.to - r.from);
        return out;
    }
    HtmlNodeRef ParentElement() const override
    {
        if (!IsTextUsable()) return nullptr;
        NodePtr common = Common();
        while (common && common->GetKind() != HtmlDomNode::Kind::Element) common = common->Parent();
        if (!common) {
            const HtmlCollection html = m_dom->GetElementsByTagName("HTML");
            return html.empty() ? nullptr : html.front();
        }
        return common;
    }
    bool PasteHtml(const std::string& html) override
    {
        if (!IsTextUsable()) return false;
        DeleteContent();
        // Insert at the start point: a text node is split there.
        NodePtr into;
        NodePtr before;
        if (m_start.node->IsText()) {
            into = m_start.node->Parent();
            if (!into) return false;
            std::string& text = m_start.node->Text();
            const std::size_t cut = std::min(m_start.offset, text.size());
            before = into->ChildAfter(m_start.node.get());
            if (cut < text.size()) {
                auto rest = std::make_shared<MemNode>(m_dom, HtmlDomNode::Kind::Text);
                rest->SetText(text.substr(cut));
                text.erase(cut);
                into->InsertBefore(rest, before);
                before = rest;
            }
        } else {
            into = m_start.node;
            const auto& kids = into->Children();
            before = m_start.offset < kids.size() ? kids[m_start.offset] : nullptr;
        }
        for (const NodePtr& n : m_dom->BuildNodes(plat::parseHtmlFragment(html))) into->InsertBefore(n, before);
        if (m_start.node->IsText() && m_start.node->Text().empty()) {
            m_start.node->Detach();
            m_start.node->Kill();
        }
        // The caret goes behind what was pasted.
        m_dom->m_selection = HtmlMemoryDom::Selection::Text;
        m_dom->m_controls.clear();
        if (before && before->IsText())
            m_dom->m_start = {before, 0};
        else
            m_dom->m_start = {into, before ? into->IndexOf(before.get()) : into->Children().size()};
        m_dom->m_end = m_dom->m_start;
        return true;
    }

    int Length() const override { return int(m_controls.size()); }
    HtmlNodeRef Item(int index) const override
    {
        if (index < 0 || index >= int(m_controls.size()) || !m_controls[std::size_t(index)]->IsAlive()) return nullptr;
        return m_controls[std::size_t(index)];
    }

    struct Run {
        NodePtr node;
        std::size_t from;
        std::size_t to;
    };
    // The selected parts of text nodes, in page order (none for a bare caret).
    std::vector<Run> Runs() const
    {
        std::vector<Run> runs;
        if (!IsTextUsable()) return runs;
        const PageOrder order(*m_dom->m_document);
        const Key s = KeyOf(m_start, order);
        const Key e = KeyOf(m_end, order);
        for (std::size_t i = s.at; i < order.nodes.size() && i <= e.at; ++i) {
            MemNode* n = order.nodes[i];
            if (!n->IsText()) continue;
            const std::size_t len = n->Text().size();
            const std::size_t from = (i == s.at && s.offset >= 0) ? std::size_t(s.offset) : 0;
            if (i == e.at && e.offset < 0) break;
            const std::size_t to = (i == e.at) ? std::size_t(e.offset) : len;
            if (from < std::min(to, len))
                runs.push_back({std::static_pointer_cast<MemNode>(n->shared_from_this()), from, std::min(to, len)});
        }
        return runs;
    }

private:
    bool IsTextUsable() const
    {
        return m_controls.empty() && m_start.node && m_end.node && m_dom->IsInPage(m_start.node) &&
               m_dom->IsInPage(m_end.node);
    }

    static Key KeyOf(const Point& p, const PageOrder& order)
    {
        if (p.node->IsText()) return {order.index.at(p.node.get()), (long long)p.offset};
        const auto& kids = p.node->Children();
        if (p.offset < kids.size()) return {order.index.at(kids[p.offset].get()), -1};
        return {order.end.at(p.node.get()), -1};
    }

    NodePtr Common() const
    {
        std::vector<MemNode*> chain;
        for (NodePtr n = m_start.node; n; n = n->Parent()) chain.push_back(n.get());
        for (NodePtr n = m_end.node; n; n = n->Parent())
            if (std::find(chain.begin(), chain.end(), n.get()) != chain.end()) return n;
        return m_dom->m_document;
    }

    // Whether a node's whole subtree lies inside the range.
    bool Inside(const MemNode& n, const PageOrder& order) const
    {
        const Key s = KeyOf(m_start, order);
        const Key e = KeyOf(m_end, order);
        return s <= Key{order.index.at(&n), -1} && Key{order.end.at(&n), -1} <= e;
    }

    void WriteRange(const MemNode& n, const PageOrder& order, std::string& out) const
    {
        if (n.IsText()) {
            for (const Run& r : Runs())
                if (r.node.get() == &n) EscapeText(std::string_view(n.Text()).substr(r.from, r.to - r.from), out, false);
            return;
        }
        if (Inside(n, order)) {
            n.Write(out);
            return;
        }
        if (n.GetKind() != HtmlDomNode::Kind::Element) return;
        std::string inner;
        for (const NodePtr& c : n.Children()) WriteRange(*c, order, inner);
        if (inner.empty()) return;
        n.WriteStartTag(out);
        out += inner;
        out += "</" + n.TagName() + ">";
    }

    void DeleteContent()
    {
        if (m_start.node == m_end.node && m_start.offset == m_end.offset) return;
        const PageOrder order(*m_dom->m_document);
        std::vector<NodePtr> whole;
        const Key s = KeyOf(m_start, order);
        const Key e = KeyOf(m_end, order);
        for (std::size_t i = s.at; i < order.nodes.size() && i <= e.at;) {
            MemNode* n = order.nodes[i];
            if (n != m_start.node.get() && n != m_end.node.get() && Inside(*n, order)) {
                whole.push_back(std::static_pointer_cast<MemNode>(n->shared_from_this()));
                i = order.end.at(n);
            } else {
                ++i;
            }
        }
        const Point start = m_start;
        const Point end = m_end;
        for (const NodePtr& n : whole) {
            n->Detach();
            n->Kill();
        }
        if (start.node == end.node && start.node->IsText()) {
            std::string& text = start.node->Text();
            const std::size_t from = std::min(start.offset, text.size());
            text.erase(from, end.offset > from ? end.offset - from : 0);
        } else {
            if (start.node->IsText()) start.node->Text().erase(std::min(start.offset, start.node->Text().size()));
            if (end.node->IsText()) end.node->Text().erase(0, end.offset);
        }
        m_end = m_start;
    }

    HtmlMemoryDom* m_dom;
    Point m_start;
    Point m_end;
    std::vector<NodePtr> m_controls;
};

} // namespace htmlmem_detail

// --- The page ---------------------------------------------------------------------------------

HtmlMemoryDom::HtmlMemoryDom() { Load({}); }

HtmlMemoryDom::~HtmlMemoryDom()
{
    if (m_document) m_document->Kill();
}

std::vector<HtmlMemoryDom::NodePtr> HtmlMemoryDom::BuildNodes(const std::vector<plat::HtmlParsedNode>& parsed)
{
    std::vector<NodePtr> out;
    for (const plat::HtmlParsedNode& p : parsed) {
        NodePtr n;
        switch (p.kind) {
        case plat::HtmlParsedNode::Kind::Element:
            n = std::make_shared<htmlmem_detail::MemNode>(this, HtmlDomNode::Kind::Element);
            n->SetName(plat::isKnownHtmlTag(p.name) ? plat::toLowerAscii(p.name) : p.name);
            for (const auto& [name, value] : p.attributes) n->AddAttribute(name, value);
            for (const NodePtr& c : BuildNodes(p.children)) n->InsertBefore(c, nullptr);
            break;
        case plat::HtmlParsedNode::Kind::Text:
            n = std::make_shared<htmlmem_detail::MemNode>(this, HtmlDomNode::Kind::Text);
            n->SetText(p.text);
            break;
        case plat::HtmlParsedNode::Kind::Comment:
            n = std::make_shared<htmlmem_detail::MemNode>(this, HtmlDomNode::Kind::Comment);
            n->SetText(p.text);
            break;
        }
        out.push_back(std::move(n));
    }
    return out;
}

bool HtmlMemoryDom::IsInPage(const NodePtr& node) const
{
    if (!node || !node->IsAlive()) return false;
    NodePtr n = node;
    while (NodePtr up = n->Parent()) n = up;
    return n == m_document;
}

void HtmlMemoryDom::RepairSelection(const NodePtr& place, std::size_t index)
{
    bool lost = false;
    if (m_selection == Selection::Control)
        lost = std::any_of(m_controls.begin(), m_controls.end(), [&](const NodePtr& n) { return !IsInPage(n); });
    else if (m_selection == Selection::Text)
        lost = !IsInPage(m_start.node) || !IsInPage(m_end.node);
    if (!lost) return;
    m_controls.clear();
    if (IsInPage(place)) {
        m_selection = Selection::Text;
        m_start = {place, std::min(index, place->Children().size())};
        m_end = m_start;
    } else {
        ClearSelection();
    }
}

bool HtmlMemoryDom::FindText(const std::string& text, const NodePtr& from, std::size_t fromOffset, Point& at) const
{
    if (text.empty()) return false;
    const htmlmem_detail::PageOrder order(*m_document);
    std::size_t first = from ? order.index.at(from.get()) : 0;
    for (std::size_t i = first; i < order.nodes.size(); ++i) {
        htmlmem_detail::MemNode* n = order.nodes[i];
        if (!n->IsText()) continue;
        const std::size_t pos = n->Text().find(text, i == first && from ? fromOffset : 0);
        if (pos == std::string::npos) continue;
        at = {std::static_pointer_cast<htmlmem_detail::MemNode>(n->shared_from_this()), pos};
        return true;
    }
    return false;
}

bool HtmlMemoryDom::SelectText(const std::string& text) { return SelectBetween(text, text); }

bool HtmlMemoryDom::SelectBetween(const std::string& from, const std::string& to)
{
    Point start;
    Point end;
    if (!FindText(from, nullptr, 0, start) || !FindText(to, start.node, start.offset, end)) return false;
    end.offset += to.size();
    m_selection = Selection::Text;
    m_controls.clear();
    m_start = start;
    m_end = end;
    return true;
}

bool HtmlMemoryDom::PlaceCaret(const std::string& text, std::size_t offset)
{
    Point at;
    if (!FindText(text, nullptr, 0, at) || offset > text.size()) return false;
    at.offset += offset;
    m_selection = Selection::Text;
    m_controls.clear();
    m_start = m_end = at;
    return true;
}

bool HtmlMemoryDom::PlaceCaretIn(const HtmlNodeRef& element)
{
    auto node = std::dynamic_pointer_cast<htmlmem_detail::MemNode>(element);
    if (!IsInPage(node) || node->GetKind() != HtmlDomNode::Kind::Element) return false;
    m_selection = Selection::Text;
    m_controls.clear();
    m_start = m_end = {node, 0};
    return true;
}

bool HtmlMemoryDom::SelectControl(const HtmlNodeRef& element)
{
    auto node = std::dynamic_pointer_cast<htmlmem_detail::MemNode>(element);
    if (!IsInPage(node) || node->GetKind() != HtmlDomNode::Kind::Element) return false;
    m_selection = Selection::Control;
    m_controls = {node};
    m_start = m_end = {};
    return true;
}

void HtmlMemoryDom::ClearSelection()
{
    m_selection = Selection::None;
    m_controls.clear();
    m_start = m_end = {};
}

HtmlNodeRef HtmlMemoryDom::DocumentNode() { return m_document; }

HtmlCollection HtmlMemoryDom::GetElementsByTagName(const std::string& tag)
{
    HtmlCollection out;
    const htmlmem_detail::PageOrder order(*m_document);
    for (htmlmem_detail::MemNode* n : order.nodes)
        if (n->GetKind() == HtmlDomNode::Kind::Element && plat::equalsNoCase(n->TagName(), tag))
            out.push_back(n->shared_from_this());
    return out;
}

HtmlNodeRef HtmlMemoryDom::CreateElement(const std::string& tag)
{
    if (tag.empty()) return nullptr;
    auto n = std::make_shared<htmlmem_detail::MemNode>(this, HtmlDomNode::Kind::Element);
    n->SetName(plat::isKnownHtmlTag(tag) ? plat::toLowerAscii(tag) : tag);
    return n;
}

std::vector<HtmlSheetRef> HtmlMemoryDom::StyleSheets()
{
    std::vector<HtmlSheetRef> sheets;
    const htmlmem_detail::PageOrder order(*m_document);
    for (htmlmem_detail::MemNode* n : order.nodes) {
        if (n->IsElementNamed("style")) {
            sheets.push_back(std::make_shared<htmlmem_detail::MemStyleSheet>(std::static_pointer_cast<htmlmem_detail::MemNode>(n->shared_from_this()), ""));
        } else if (n->IsElementNamed("link") && plat::equalsNoCase(htmlmem_detail::AttrText(n->GetAttribute("rel")), "stylesheet")) {
            sheets.push_back(std::make_shared<htmlmem_detail::MemStyleSheet>(std::static_pointer_cast<htmlmem_detail::MemNode>(n->shared_from_this()),
                                                             ResolveUrl(htmlmem_detail::AttrText(n->GetAttribute("href")))));
        }
    }
    return sheets;
}

std::string HtmlMemoryDom::ResolveUrl(const std::string& address) const
{
    if (address.empty() || address.find("://") != std::string::npos || address.rfind("about:", 0) == 0 ||
        address.rfind("mailto:", 0) == 0 || m_strUrl.empty() || m_strUrl.rfind("about:", 0) == 0)
        return address;
    const std::size_t scheme = m_strUrl.find("://");
    if (scheme == std::string::npos) return address;
    if (address.front() == '/') {
        const std::size_t hostEnd = m_strUrl.find('/', scheme + 3);
        return m_strUrl.substr(0, hostEnd) + address;
    }
    const std::size_t lastSlash = m_strUrl.rfind('/');
    return (lastSlash > scheme + 2 ? m_strUrl.substr(0, lastSlash + 1) : m_strUrl + "/") + address;
}

bool HtmlMemoryDom::SetDesignMode(const std::string& mode)
{
    if (!plat::equalsNoCase(mode, "On") && !plat::equalsNoCase(mode, "Off")) return false;
    m_strDesignMode = mode;
    return true;
}

bool HtmlMemoryDom::Load(const std::string& bytes)
{
    ClearSelection();
    // The document node stays; everything below it leaves the page.
    if (!m_document) m_document = std::make_shared<htmlmem_detail::MemNode>(this, HtmlDomNode::Kind::Document);
    for (const HtmlNodeRef& n : m_document->ChildNodes()) n->RemoveNode(true);
    for (const NodePtr& n : BuildNodes(plat::parseHtmlDocument(htmlmem_detail::CombineSurrogateReferences(bytes))))
        m_document->InsertBefore(n, nullptr);
    return true;
}

HtmlRangeRef HtmlMemoryDom::CreateSelectionRange()
{
    switch (m_selection) {
    case Selection::Text:
        if (!IsInPage(m_start.node) || !IsInPage(m_end.node)) return nullptr;
        return std::make_shared<htmlmem_detail::MemRange>(this, m_start, m_end);
    case Selection::Control:
        return std::make_shared<htmlmem_detail::MemRange>(this, m_controls);
    default:
        return nullptr;
    }
}

bool HtmlMemoryDom::WrapInFont(const std::string& size)
{
    if (m_selection == Selection::Control) return false;
    auto range = std::dynamic_pointer_cast<htmlmem_detail::MemRange>(CreateSelectionRange());
    if (!range) return false;
    std::vector<NodePtr> wrapped;
    for (const htmlmem_detail::MemRange::Run& run : range->Runs()) {
        NodePtr text = run.node;
        NodePtr parent = text->Parent();
        if (!parent) continue;
        // A FONT around just this text takes the size itself, as the browser does.
        if (run.from == 0 && run.to == text->Text().size() && parent->IsElementNamed("font") &&
            parent->Children().size() == 1) {
            parent->SetAttribute("size", size);
            wrapped.push_back(text);
            continue;
        }
        const std::string all = text->Text();
        NodePtr after = parent->ChildAfter(text.get());
        auto font = std::make_shared<htmlmem_detail::MemNode>(this, HtmlDomNode::Kind::Element);
        font->SetName("font");
        font->AddAttribute("size", size);
        NodePtr middle = font->AppendText(all.substr(run.from, run.to - run.from));
        parent->InsertBefore(font, after);
        if (run.to < all.size()) {
            auto rest = std::make_shared<htmlmem_detail::MemNode>(this, HtmlDomNode::Kind::Text);
            rest->SetText(all.substr(run.to));
            parent->InsertBefore(rest, after);
        }
        if (run.from == 0) {
            text->Detach();
            text->Kill();
        } else {
            text->Text().erase(run.from);
        }
        wrapped.push_back(middle);
    }
    if (!wrapped.empty()) {
        m_selection = Selection::Text;
        m_start = {wrapped.front(), 0};
        m_end = {wrapped.back(), wrapped.back()->Text().size()};
    }
    return true;
}

bool HtmlMemoryDom::ExecCommand(int command, bool, const HtmlVariant* in, HtmlVariant*)
{
    if (m_bRefuseCommands) return false;
    if (command == kHtmlCmdFontSize && in) {
        const std::string size = in->type == HtmlVariant::Type::Int ? std::to_string(in->intValue) : in->text;
        if (size.empty()) return false;
        return WrapInFont(size);
    }
    return false;
}

std::uint32_t HtmlMemoryDom::QueryCommandStatus(int command)
{
    if (m_bRefuseCommands || command != kHtmlCmdFontSize) return 0;
    return kHtmlCmdSupported | kHtmlCmdEnabled;
}

std::string HtmlMemoryDom::MarkedHtml(const std::string& startMark, const std::string& endMark)
{
    struct Undo {
        NodePtr text;     // a text node whose text was changed
        std::string was;
        NodePtr inserted; // or a text node put in
    };
    std::vector<Undo> undo;
    auto mark = [&](const Point& at, const std::string& m) {
        if (!at.node || !IsInPage(at.node)) return;
        if (at.node->IsText()) {
            undo.push_back({at.node, at.node->Text(), nullptr});
            at.node->Text().insert(std::min(at.offset, at.node->Text().size()), m);
            return;
        }
        auto t = std::make_shared<htmlmem_detail::MemNode>(this, HtmlDomNode::Kind::Text);
        t->SetText(m);
        const auto& kids = at.node->Children();
        NodePtr before = at.offset < kids.size() ? kids[at.offset] : nullptr;
        at.node->InsertBefore(t, before);
        undo.push_back({nullptr, {}, t});
    };
    const Selection selection = m_selection;
    const Point start = m_start;
    const Point end = m_end;
    if (selection == Selection::Text) {
        const bool caret = start.node == end.node && start.offset == end.offset;
        if (!caret) mark(end, endMark);
        mark(start, startMark);
    }
    std::string html;
    for (const HtmlNodeRef& n : m_document->ChildNodes()) {
        if (n->GetKind() == HtmlDomNode::Kind::Element) html += n->OuterHtml();
    }
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        if (it->text) it->text->Text() = it->was;
        if (it->inserted) {
            it->inserted->Detach();
            it->inserted->Kill();
        }
    }
    m_selection = selection;
    m_start = start;
    m_end = end;
    return html;
}

bool HtmlMemoryDom::TakeSelectionMarks(const std::string& startMark, const std::string& endMark)
{
    Point start;
    Point end;
    const htmlmem_detail::PageOrder order(*m_document);
    for (htmlmem_detail::MemNode* n : order.nodes) {
        if (!n->IsText()) continue;
        const NodePtr node = std::static_pointer_cast<htmlmem_detail::MemNode>(n->shared_from_this());
        for (const auto* m : {&startMark, &endMark}) {
            const std::size_t at = n->Text().find(*m);
            if (m->empty() || at == std::string::npos) continue;
            n->Text().erase(at, m->size());
            // The start mark comes first, so the end's offset is that of the text without both.
            if (m == &startMark) start = {node, at};
            else end = {node, at};
        }
    }
    if (!start.node) {
        ClearSelection();
        return false;
    }
    m_selection = Selection::Text;
    m_controls.clear();
    m_start = start;
    m_end = end.node ? end : start;
    return true;
}
