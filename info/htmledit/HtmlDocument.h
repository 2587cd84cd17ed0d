// The HTML editor's model of its page: the whole page as HTML text, design mode, the editing
// commands, the selection, the page's own style sheet, and the table, font-size, clipboard and
// cleaning operations, over a page (HtmlDom) that the editor attaches.
#pragma once

#include "info/htmledit/HtmlDom.h"
#include "info/htmledit/HtmlElement.h"
#include "info/htmledit/HtmlStyle.h"
#include "info/htmledit/HtmlTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Window;
}

class CHtmlEditor::cHtmlDocument : public CHtmlEditor::cHtmlDomNode {
public:
    // The document's own command: the pixel font size of the selection (an Int value).
    static constexpr int kCmdFontSizePx = 5005;
    // The block tags a paragraph search climbs over.
    static constexpr const char* kBlockClimbTags = "<FONT><A><B><U><I><EM><STRONG><NOBR><DIV>";

    explicit cHtmlDocument(CHtmlEditor* editor = nullptr) : m_pEditor(editor) {}

    // A page is attached.
    bool IsValid() const override { return m_pDom != nullptr; }
    // Replaces the page (each time the browser reports one loaded); resets the font-size cache.
    void Attach(std::shared_ptr<HtmlDom> dom);
    HtmlDom* GetDom() const { return m_pDom.get(); }

    bool IsDesignMode() const;
    bool SetDesignMode(bool on);

    // Loads a whole page (sent to the page in the escaped form); starts the editor's ready timer.
    bool SetHtml(const std::string& html);
    // The page from its HTML start tag to its end tag.
    std::string GetHtml() const;

    int GetElementsByTagName(const std::string& tag, HtmlCollection& elements) const;
    cHtmlElement GetHtmlElement() const;
    cHtmlElement GetHeadElement() const;
    // With create, a page without BODY gets one; an empty body gets "<P></P>".
    cHtmlElement GetBodyElement(bool create);
    std::string GetUrl() const;

    // The selection as a range; nothing without a page or a selection.
    HtmlRangeRef SelectionRange() const { return m_pDom ? m_pDom->CreateSelectionRange() : nullptr; }
    // The element that holds the selection; with a bare caret only when caretAllowed.
    cHtmlElement GetSelectedElement(bool caretAllowed) const;
    // At the caret, replacing selected controls.
    bool InsertHtml(const std::string& html);
    bool WrapSelection(const std::string& prefix, const std::string& suffix);
    // The paragraph blocks the selection touches (selected controls or a bare caret).
    int GetSelectedBlocks(std::vector<cHtmlElement>& blocks, int& count);
    cHtmlElement EnsureParagraphBlock(const cHtmlElement& element);

    bool ExecCommand(int command, const HtmlVariant& value, bool prompt);
    bool QueryCommandValue(int command, HtmlVariant& value);
    // The command's state bits (kHtmlCmdSupported, ...); 0 when the query fails.
    std::uint32_t QueryCommandStatus(int command);

    // The page's own style sheet (one without address), made in the HEAD when missing.
    cHtmlStyleSheet GetStyleSheet();
    bool SetStyleSheetRule(const std::string& selector, int index, const std::string& value);
    // Every picture's src set to its resolved address (not on about:blank).
    void FixImageSources();

    // Tables (HtmlTable.cpp).
    bool InsertTable(unsigned rows, unsigned columns);
    cHtmlTableCell GetCurrentCell();
    void InsertColumn(bool after);
    void InsertRow(bool after);

    // Font sizes in pixels (HtmlFontSize.cpp).
    int GetFontSizeAtSelection();
    int GetBodyFontSize();
    bool SetFontSizePx(unsigned pixels);
    void ReplaceFontSizes(const cHtmlElement& element, const std::string& size);

    // The selection onto the clipboard as "HTML Format" and text (HtmlClipboard.cpp).
    std::int32_t CopySelectionToClipboard();

    // Cleaning (HtmlCleanUp.cpp).
    void CleanUp();
    void ApplyTagPolicy(const cHtmlElement& element, std::string& report);
    bool ConvertHeading(const std::string& tag, const cHtmlElement& element);
    bool NormaliseParagraph(const cHtmlElement& element);
    bool NormaliseTable(const cHtmlElement& element);

private:
    plat::Window* MessageOwner() const;
    cHtmlElement FirstElement(const std::string& tag) const;

    CHtmlEditor* m_pEditor;
    std::shared_ptr<HtmlDom> m_pDom;
    int m_nBodyFontSize = -1;
};

// A CSS length in pixels (pt, mm, cm, pc, in by their factors, anything else as pixels); the
// leading integer counts, a fraction is dropped; 0 without digits or below zero.
unsigned ToPixels(const std::string& length);

// Result codes of the clipboard operations.
inline constexpr std::int32_t kHtmlClipboardOk = 0;
inline constexpr std::int32_t kHtmlClipboardFail = std::int32_t(0x80004005u);
// The clipboard's registered format of HTML fragments.
inline constexpr const char* kHtmlClipboardFormat = "HTML Format";
// Sets the "HTML Format" text built around the fragment (escaped form), the plain text, and the
// fragment as the clipboard's HTML entry; kHtmlClipboardFail when the clipboard can't be used.
std::int32_t PutHtmlOnClipboard(const std::string& html, const std::string& text);
// The "HTML Format" text (without its NUL) that PutHtmlOnClipboard sets.
std::string BuildHtmlClipboardText(const std::string& html);
