// The page held in memory (parsed with the platform's HTML parser): the HTML editor's model runs
// on it where no browser is at hand, and its tests choose the selection through it.
#pragma once

#include "info/htmledit/HtmlDom.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace plat {
struct HtmlParsedNode;
}

namespace htmlmem_detail {
class MemNode;
class MemRange;
}

class HtmlMemoryDom : public HtmlDom {
public:
    // An empty page: HTML with an empty BODY.
    HtmlMemoryDom();
    ~HtmlMemoryDom() override;
    HtmlMemoryDom(const HtmlMemoryDom&) = delete;
    HtmlMemoryDom& operator=(const HtmlMemoryDom&) = delete;

    // The page's address (about:blank at first).
    void SetUrl(const std::string& url) { m_strUrl = url; }
    // The browser refusing every editing command.
    void SetRefuseCommands(bool refuse) { m_bRefuseCommands = refuse; }

    // The selection. Texts are found in the first text node that holds them, in page order.
    bool SelectText(const std::string& text);
    // From the start of the first "from" to the end of the first "to" behind it.
    bool SelectBetween(const std::string& from, const std::string& to);
    // A bare caret offset bytes into the first occurrence of text.
    bool PlaceCaret(const std::string& text, std::size_t offset = 0);
    // A bare caret at the start of an element's content.
    bool PlaceCaretIn(const HtmlNodeRef& element);
    bool SelectControl(const HtmlNodeRef& element);
    void ClearSelection();
    // The page's HTML (its top nodes) with the text selection's ends marked inside the text
    // (a caret by the start mark alone); the page is left as it was.
    std::string MarkedHtml(const std::string& startMark, const std::string& endMark);
    // Takes the marks out of the page's text and selects between them (a caret at a lone start
    // mark); false when there is no start mark.
    bool TakeSelectionMarks(const std::string& startMark, const std::string& endMark);

    HtmlNodeRef DocumentNode() override;
    HtmlCollection GetElementsByTagName(const std::string& tag) override;
    HtmlNodeRef CreateElement(const std::string& tag) override;
    std::vector<HtmlSheetRef> StyleSheets() override;
    std::string Url() const override { return m_strUrl; }
    std::string ResolveUrl(const std::string& address) const override;
    std::string GetDesignMode() const override { return m_strDesignMode; }
    bool SetDesignMode(const std::string& mode) override;
    bool Load(const std::string& bytes) override;
    HtmlRangeRef CreateSelectionRange() override;
    bool ExecCommand(int command, bool prompt, const HtmlVariant* in, HtmlVariant* out) override;
    std::uint32_t QueryCommandStatus(int command) override;

private:
    friend class htmlmem_detail::MemNode;
    friend class htmlmem_detail::MemRange;
    using NodePtr = std::shared_ptr<htmlmem_detail::MemNode>;
    struct Point {
        NodePtr node;           // a text node, or an element (then offset counts its children)
        std::size_t offset = 0; // bytes into a text node
    };
    enum class Selection { None, Text, Control };

    std::vector<NodePtr> BuildNodes(const std::vector<plat::HtmlParsedNode>& parsed);
    bool IsInPage(const NodePtr& node) const;
    // After a change: a selection that lost its nodes becomes a caret at place (or goes).
    void RepairSelection(const NodePtr& place, std::size_t index);
    bool FindText(const std::string& text, const NodePtr& from, std::size_t fromOffset, Point& at) const;
    bool WrapInFont(const std::string& size);

    NodePtr m_document;
    std::string m_strUrl = "about:blank";
    std::string m_strDesignMode = "Inherit";
    bool m_bRefuseCommands = false;
    Selection m_selection = Selection::None;
    Point m_start;
    Point m_end;
    std::vector<NodePtr> m_controls;
};
