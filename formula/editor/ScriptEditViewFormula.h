// The editor view the edit dialog creates: syntax colouring while the user types, two keyword
// lists with case correction, the word under the mouse for help and at the caret for completion.
#pragma once

#include "formula/editor/CompileEditView.h"

#include <string>

namespace formula {

inline constexpr plat::Color kColourComment = 0x008000;  // RGB(0,128,0)
inline constexpr plat::Color kColourNumber = 0xFF00FF;   // RGB(255,0,255)
inline constexpr plat::Color kColourString = 0xFF00FF;
inline constexpr plat::Color kColourKeyword = 0xFF0000;  // RGB(0,0,255)
inline constexpr plat::Color kColourKeyword2 = 0x000000; // bold
inline constexpr plat::Color kColourPlain = 0x000000;

class CScriptEditViewFormula : public CCompileEditView {
public:
    CScriptEditViewFormula();

    void AddKeywords(const std::string& text) override;
    void AddAltKeywords(const std::string& text) override;
    void ClearKeywords() override;
    void ClearAltKeywords() override;
    std::string GetTextAtPoint(int mode, plat::Point point, int* start, int* end) override;
    // The identifier at the caret within a range of the text; the range narrows to it.
    virtual std::string GetWordAtCaret(const std::string& text, int* start, int* end, int caret);

    // Colours [start, end); a partial pass meeting a block comment start colours all instead.
    void Colorize(int start, int end, bool full);
    void ColorizeLines(int from, int to);
    void ColorizeAll();
    int PendingKind() const { return m_pendingKind; }
    const std::string& Keywords() const { return m_keywords; }

protected:
    int onCreate() override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    struct Style {
        plat::Color colour;
        bool bold;
    };
    void OnProtected(const plat::EnProtected& notice);
    void OnChange();
    void Paint(int start, int end, const Style& style);
    std::string LookupForm(const std::string& list) const;

    bool m_caseSensitive = false;
    bool m_autoCase = true;
    char m_blockOpen = '{';
    char m_blockClose = '}';
    std::string m_lineComment = "//";
    std::string m_quotes = "\"";
    std::string m_keywords;
    std::string m_keywordsLookup;
    std::string m_altKeywords;
    std::string m_altKeywordsLookup;
    Style m_comment{kColourComment, false};
    Style m_number{kColourNumber, false};
    Style m_string{kColourString, false};
    Style m_keyword{kColourKeyword, false};
    Style m_keyword2{kColourKeyword2, true};
    Style m_plain{kColourPlain, false};
    bool m_busy = false;
    int m_pendingKind = 0;
    int m_pendingStart = 0;
    int m_pendingEnd = 0;
};

} // namespace formula
