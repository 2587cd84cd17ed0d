// The page the HTML editor works on: nodes, elements, styles, style sheets, the selection and the
// editing commands. The browser's bridge and the in-memory page (HtmlMemoryDom) implement it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A command or attribute value, as the browser passes it.
struct HtmlVariant {
    enum class Type { Empty, Int, Bool, String };
    Type type = Type::Empty;
    std::int32_t intValue = 0; // Int; Bool holds -1 (true) or 0
    std::string text;          // String (program text, UTF-8)

    static HtmlVariant Int(std::int32_t v) { return {Type::Int, v, {}}; }
    static HtmlVariant Bool(bool v) { return {Type::Bool, v ? -1 : 0, {}}; }
    static HtmlVariant String(std::string s) { return {Type::String, 0, std::move(s)}; }
};

class HtmlDom;
class HtmlDomNode;
class HtmlDomStyle;
class HtmlDomStyleSheet;
using HtmlNodeRef = std::shared_ptr<HtmlDomNode>;
using HtmlStyleRef = std::shared_ptr<HtmlDomStyle>;
using HtmlSheetRef = std::shared_ptr<HtmlDomStyleSheet>;
using HtmlCollection = std::vector<HtmlNodeRef>;

// CSS declarations: an element's inline style or the style of a style-sheet rule.
class HtmlDomStyle {
public:
    virtual ~HtmlDomStyle() = default;
    // By CSS name ("font-size"); nothing when the property is not set.
    virtual std::optional<std::string> GetProperty(const std::string& name) const = 0;
    // An empty value clears the property; false when the style is gone or refuses the value.
    virtual bool SetProperty(const std::string& name, const std::string& value) = 0;
};

class HtmlDomStyleSheet {
public:
    virtual ~HtmlDomStyleSheet() = default;
    // The address a linked sheet came from; empty for the page's own STYLE element.
    virtual std::string Href() const = 0;
    virtual int RuleCount() const = 0;
    virtual std::string RuleSelector(int index) const = 0;
    virtual HtmlStyleRef RuleStyle(int index) = 0;
    // styleText is "name:value"; index -1 appends.
    virtual bool AddRule(const std::string& selector, const std::string& styleText, int index) = 0;
};

// Where InsertAdjacentHtml puts its HTML.
enum class HtmlWhere { BeforeBegin, AfterBegin, BeforeEnd, AfterEnd };

// One node of the page. Handles are shared; once a node leaves the page (removed, replaced by
// new inner or outer HTML, or the page reloaded) its handle reads not alive and does nothing.
// Texts are program text (UTF-8); HTML comes back with HTML's own tags in upper case.
class HtmlDomNode {
public:
    enum class Kind { Document, Element, Text, Comment };
    virtual ~HtmlDomNode() = default;

    virtual Kind GetKind() const = 0;
    virtual bool IsAlive() const = 0;
    virtual HtmlDom* OwnerDocument() const = 0;

    virtual HtmlNodeRef ParentNode() const = 0;
    virtual HtmlNodeRef NextSibling() const = 0;
    virtual HtmlNodeRef PreviousSibling() const = 0;
    virtual HtmlCollection ChildNodes() const = 0;
    // Leaves the page with its content (deep) or lets its children take its place.
    virtual bool RemoveNode(bool deep) = 0;
    // Moves child under this node before the child before (appended when before is empty).
    virtual bool InsertBefore(const HtmlNodeRef& child, const HtmlNodeRef& before) = 0;

    // Elements: HTML's own tags in upper case ("TABLE"), others as written.
    virtual std::string TagName() const = 0;
    // Attribute names match without regard to case; "className" stands for class. An absent
    // attribute reads Empty.
    virtual HtmlVariant GetAttribute(const std::string& name) const = 0;
    virtual bool SetAttribute(const std::string& name, const std::string& value) = 0;
    // The names of the attributes the element carries, in their order.
    virtual std::vector<std::string> AttributeNames() const = 0;
    // True when the element carried the attribute.
    virtual bool RemoveAttribute(const std::string& name) = 0;
    virtual HtmlStyleRef InlineStyle() = 0;
    virtual std::string InnerHtml() const = 0;
    virtual std::string OuterHtml() const = 0;
    virtual std::string InnerText() const = 0;
    virtual bool SetInnerHtml(const std::string& html) = 0;
    virtual bool SetOuterHtml(const std::string& html) = 0;
    virtual bool InsertAdjacentHtml(HtmlWhere where, const std::string& html) = 0;
};

// The selection as a range: a run of text (a bare caret when empty) or selected controls.
class HtmlDomRange {
public:
    enum class Kind { Text, Control };
    virtual ~HtmlDomRange() = default;
    virtual Kind GetKind() const = 0;
    // Text range: its HTML and text (nothing when they cannot be read), the element that holds
    // it, and pasting HTML over it.
    virtual std::optional<std::string> HtmlText() const = 0;
    virtual std::optional<std::string> Text() const = 0;
    virtual HtmlNodeRef ParentElement() const = 0;
    virtual bool PasteHtml(const std::string& html) = 0;
    // Control range: the selected elements.
    virtual int Length() const = 0;
    virtual HtmlNodeRef Item(int index) const = 0;
};
using HtmlRangeRef = std::shared_ptr<HtmlDomRange>;

// Editing command states (the browser's OLECMDF bits).
inline constexpr std::uint32_t kHtmlCmdSupported = 1;
inline constexpr std::uint32_t kHtmlCmdEnabled = 2;
inline constexpr std::uint32_t kHtmlCmdLatched = 4;
// The browser's own editing commands that the model runs.
inline constexpr int kHtmlCmdFontSize = 19;
inline constexpr int kHtmlCmdRedo = 29;
inline constexpr int kHtmlCmdUndo = 43;

class HtmlDom {
public:
    virtual ~HtmlDom() = default;

    virtual HtmlNodeRef DocumentNode() = 0;
    // Elements of a tag (any case), in page order.
    virtual HtmlCollection GetElementsByTagName(const std::string& tag) = 0;
    // A new element outside the page, for InsertBefore.
    virtual HtmlNodeRef CreateElement(const std::string& tag) = 0;
    virtual std::vector<HtmlSheetRef> StyleSheets() = 0;
    virtual std::string Url() const = 0;
    // An address as the page resolves it against its own (pictures' href).
    virtual std::string ResolveUrl(const std::string& address) const = 0;
    virtual std::string GetDesignMode() const = 0;
    virtual bool SetDesignMode(const std::string& mode) = 0;
    // Replaces the page by the bytes of a stream (the escaped form: plain ASCII).
    virtual bool Load(const std::string& bytes) = 0;
    // Nothing without a selection.
    virtual HtmlRangeRef CreateSelectionRange() = 0;
    virtual bool ExecCommand(int command, bool prompt, const HtmlVariant* in, HtmlVariant* out) = 0;
    virtual std::uint32_t QueryCommandStatus(int command) = 0;
};
