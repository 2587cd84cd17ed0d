// The flash-news page's document operations: the browser runs them as script, a recording
// in-memory document keeps them for checks. Items are addressed by their element id.
#pragma once

#include <string>
#include <vector>

class QuickInfoDocument {
public:
    virtual ~QuickInfoDocument() = default;
    // Shows a whole page; base is the folder its relative addresses resolve in.
    virtual void Load(const std::string& html, const std::string& baseFolder) = 0;
    // A page was loaded (the load need not have ended).
    virtual bool IsLoaded() const = 0;
    // Inserts HTML at the body's start or before its end.
    virtual void InsertHtml(bool atStart, const std::string& html) = 0;
    // Replaces the element with that id by the HTML; removes it.
    virtual void ReplaceElement(const std::string& id, const std::string& html) = 0;
    virtual void RemoveElement(const std::string& id) = 0;
    virtual void ScrollTo(int top) = 0;
    // Background and active-link colours of the document.
    virtual void SetColours(const std::string& background, const std::string& activeLink) = 0;
    // In every element of the body, each occurrence of one text replaced by another.
    virtual void ReplaceInElements(const std::string& from, const std::string& to) = 0;
};

// The document as a list of the body's elements, each with its id (empty when it has none).
class RecordingQuickInfoDocument : public QuickInfoDocument {
public:
    struct Element {
        std::string id;
        std::string html;
    };
    void Load(const std::string& html, const std::string& baseFolder) override;
    bool IsLoaded() const override { return m_bLoaded; }
    void InsertHtml(bool atStart, const std::string& html) override;
    void ReplaceElement(const std::string& id, const std::string& html) override;
    void RemoveElement(const std::string& id) override;
    void ScrollTo(int top) override;
    void SetColours(const std::string& background, const std::string& activeLink) override;
    void ReplaceInElements(const std::string& from, const std::string& to) override;

    const std::vector<Element>& Body() const { return m_body; }
    const std::string& Page() const { return m_page; }
    const std::string& Base() const { return m_base; }
    const std::vector<std::string>& Calls() const { return m_calls; }
    int ScrollTop() const { return m_nScrollTop; }
    const std::string& Background() const { return m_background; }
    int IndexOf(const std::string& id) const;

private:
    bool m_bLoaded = false;
    std::string m_page;
    std::string m_base;
    std::vector<Element> m_body;
    std::vector<std::string> m_calls;
    int m_nScrollTop = 0;
    std::string m_background;
};

// The value of the first id attribute in a piece of HTML; empty when there is none.
std::string FirstElementId(const std::string& html);
// Splits a body's HTML at its top-level "<div" starts (what the page builder writes).
std::vector<std::string> SplitTopLevelDivs(const std::string& body);
