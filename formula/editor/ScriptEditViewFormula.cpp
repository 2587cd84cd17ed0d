#include "formula/editor/ScriptEditViewFormula.h"

#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"

#include <cctype>
#include <cstdlib>

namespace formula {

namespace {


bool IsAsciiAlpha(char32_t c) { return c < 0x80 && (std::isalpha(static_cast<int>(c)) || c == U'_'); }
bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Characters of the C library's longest number prefix at a position.
size_t NumberLength(const std::u32string& s, size_t at)
{
    std::string ascii;
    for (size_t i = at; i < s.size() && s[i] < 0x80 && s[i] != U'\n'; ++i)
        ascii += static_cast<char>(s[i]);
    char* end = nullptr;
    std::strtod(ascii.c_str(), &end);
    return std::max<size_t>(1, static_cast<size_t>(end - ascii.c_str()));
}

} // namespace

CScriptEditViewFormula::CScriptEditViewFormula() = default;

int CScriptEditViewFormula::onCreate()
{
    CCompileEditView::onCreate();
    m_caseSensitive = false;
    m_quotes = "\"";
    m_blockOpen = '{';
    m_blockClose = '}';
    m_lineComment = "//";
    return 0;
}

std::string CScriptEditViewFormula::LookupForm(const std::string& list) const
{
    return m_caseSensitive ? list : plat::toLowerAscii(list);
}

void CScriptEditViewFormula::AddKeywords(const std::string& text)
{
    m_keywords += text;
    m_keywordsLookup = LookupForm(m_keywords);
}

void CScriptEditViewFormula::AddAltKeywords(const std::string& text)
{
    m_altKeywords += text;
    m_altKeywordsLookup = LookupForm(m_altKeywords);
}

void CScriptEditViewFormula::ClearKeywords()
{
    m_keywords.clear();
    m_keywordsLookup.clear();
}

void CScriptEditViewFormula::ClearAltKeywords()
{
    m_altKeywords.clear();
    m_altKeywordsLookup.clear();
}

bool CScriptEditViewFormula::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_NOTIFY && l) {
        const auto* header = reinterpret_cast<const plat::NotifyHeader*>(l);
        if (header->code == plat::EN_PROTECTED) {
            OnProtected(*reinterpret_cast<const plat::EnProtected*>(l));
            *result = 0; // every change is allowed
            return true;
        }
    } else if (msg == plat::WM_COMMAND && plat::hiWord(w) == plat::EN_CHANGE) {
        OnChange();
        return false; // the dialog may still want it
    }
    return CCompileEditView::onReflect(msg, w, l, result);
}

void CScriptEditViewFormula::OnProtected(const plat::EnProtected& n)
{
    if (m_busy)
        return; // the colouring's own case corrections
    int kind = 1;
    switch (n.msg) {
    case plat::WM_CHAR:
    case plat::EM_REPLACESEL: kind = 2; break;
    case plat::WM_KEYDOWN: kind = n.wParam == plat::VK_DELETE ? 3 : n.wParam == plat::VK_BACK ? 4 : 1; break;
    case plat::WM_CUT: kind = 5; break;
    case plat::WM_PASTE: kind = m_pendingKind == 5 ? 7 : 6; break;
    default: kind = 1; break;
    }
    m_pendingKind = kind;
    if (kind != 7) {
        m_pendingStart = n.chrg.cpMin;
        m_pendingEnd = n.chrg.cpMax;
    }
}

void CScriptEditViewFormula::OnChange()
{
    if (m_busy)
        return;
    int a = 0, b = 0;
    getSel(&a, &b);
    if (m_pendingKind == 7 && a == b)
        m_pendingKind = 6;
    switch (m_pendingKind) {
    case 0:
    case 3:
    case 4:
    case 5: ColorizeLines(a, b); break;
    case 2:
    case 6: ColorizeLines(m_pendingStart, b); break;
    case 7: {
        ColorizeLines(a, b);
        // The line the cut text left.
        const int x = a > m_pendingStart ? m_pendingStart : m_pendingEnd;
        ColorizeLines(x, x);
        break;
    }
    default: ColorizeAll(); break;
    }
    m_pendingKind = 0;
}

void CScriptEditViewFormula::ColorizeLines(int from, int to)
{
    const int length = textLength();
    from = std::clamp(from, 0, length);
    to = std::clamp(to, 0, length);
    const int start = lineIndex(lineFromChar(from));
    const int lastStart = lineIndex(lineFromChar(to));
    Colorize(std::max(0, start), lastStart + lineLength(lastStart), false);
}

void CScriptEditViewFormula::ColorizeAll() { Colorize(0, textLength(), false); }

void CScriptEditViewFormula::Paint(int start, int end, const Style& style)
{
    if (start >= end || rangeHasFormat(start, end, style.colour, style.bold))
        return;
    plat::CharFormat cf;
    cf.mask = plat::CFM_COLOR | plat::CFM_BOLD;
    cf.color = style.colour;
    cf.effects = style.bold ? plat::CFE_BOLD : 0;
    setRangeCharFormat(start, end, cf);
}

void CScriptEditViewFormula::Colorize(int start, int end, bool full)
{
    if (start >= end) {
        if (TypedFlag() || Completion())
            ShowCompletionAtCaret(0, 0, std::string(), 1);
        SetTyped(false);
        return;
    }
    m_busy = true;
    int selStart = 0, selEnd = 0;
    getSel(&selStart, &selEnd);
    setRedraw(false);
    beginBatch();
    auto finish = [&] {
        setSel(selStart, selEnd);
        endBatch();
        setRedraw(true);
        m_busy = false;
    };
    std::u32string s = plat::utf8ToCodePoints(textRange(start, end));
    if (s.empty()) {
        finish();
        return;
    }
    const std::string kept = TypedFlag() ? plat::codePointsToUtf8(s) : std::string();
    bool restart = false;
    try {
        size_t segment = 0;
        size_t i = 0;
        const char32_t open = static_cast<char32_t>(m_blockOpen), close = static_cast<char32_t>(m_blockClose);
        while (i < s.size()) {
            const char32_t c = s[i];
            const Style* style = nullptr;
            size_t tokenEnd = i;
            if (c == open || (c == U'/' && i + 1 < s.size() && s[i + 1] == U'*')) {
                if (!full) {
                    restart = true;
                    break;
                }
                if (c == open) {
                    const size_t closing = s.find(close, i + 1);
                    tokenEnd = closing == std::u32string::npos ? s.size() : closing + 1;
                } else {
                    tokenEnd = s.size(); // "/*" runs to the end, past any "*/"
                }
                style = &m_comment;
            } else if (c == U'/' && i + 1 < s.size() && s[i + 1] == U'/') {
                const size_t eol = s.find(U'\n', i);
                tokenEnd = eol == std::u32string::npos ? s.size() : eol;
                style = &m_comment;
            } else if (c < 0x80 && m_quotes.find(static_cast<char>(c)) != std::string::npos) {
                size_t j = i + 1;
                while (j < s.size() && s[j] != c && s[j] != U'\n')
                    ++j;
                tokenEnd = j < s.size() && s[j] == c ? j + 1 : j;
                style = &m_string;
            } else if (IsAsciiDigit(c)) {
                tokenEnd = i + NumberLength(s, i);
                style = &m_number;
            } else if (IsAsciiAlpha(c)) {
                size_t j = i + 1;
                while (j < s.size() && (IsAsciiAlpha(s[j]) || IsAsciiDigit(s[j])))
                    ++j;
                const std::string word = plat::codePointsToUtf8(s.substr(i, j - i));
                const std::string probe = " " + (m_caseSensitive ? word : plat::toLowerAscii(word)) + " ";
                const std::string* written = nullptr;
                size_t at = m_keywordsLookup.find(probe);
                if (at != std::string::npos) {
                    written = &m_keywords;
                    style = &m_keyword;
                } else if ((at = m_altKeywordsLookup.find(probe)) != std::string::npos) {
                    written = &m_altKeywords;
                    style = &m_keyword2;
                }
                if (style && !m_caseSensitive && m_autoCase) {
                    const std::string form = written->substr(at + 1, word.size());
                    if (form != word) {
                        setSel(start + static_cast<int>(i), start + static_cast<int>(j));
                        replaceSel(form);
                        const std::u32string f = plat::utf8ToCodePoints(form);
                        s.replace(i, j - i, f);
                    }
                }
                tokenEnd = j;
                if (!style) {
                    i = j; // a plain identifier stays in the segment
                    continue;
                }
            }
            if (!style) {
                ++i;
                continue;
            }
            Paint(start + static_cast<int>(segment), start + static_cast<int>(i), m_plain);
            Paint(start + static_cast<int>(i), start + static_cast<int>(tokenEnd), *style);
            segment = i = tokenEnd;
        }
        if (!restart)
            Paint(start + static_cast<int>(segment), start + static_cast<int>(s.size()), m_plain);
    } catch (...) {
        restart = false;
    }
    finish();
    if (restart) {
        Colorize(0, textLength(), true);
        return;
    }
    if (TypedFlag()) {
        int wordStart = start, wordEnd = end;
        const std::string word = GetWordAtCaret(kept, &wordStart, &wordEnd, selEnd);
        ShowCompletionAtCaret(wordStart, wordEnd, word, 1);
        SetTyped(false);
    }
}

std::string CScriptEditViewFormula::GetWordAtCaret(const std::string&, int* start, int* end, int caret)
{
    if (!start || !end || caret < *start || caret > *end)
        return {};
    const int lineStart = lineIndex(lineFromChar(caret));
    int column = caret - lineStart;
    const std::string word = GetWordAround(lineText(lineFromChar(caret)), &column);
    if (word.empty())
        return {};
    *start = lineStart + column;
    *end = *start + static_cast<int>(plat::utf8ToCodePoints(word).size());
    return word;
}

std::string CScriptEditViewFormula::GetTextAtPoint(int mode, plat::Point point, int* start, int* end)
{
    const int hit = charFromPos(point);
    if (hit < 0 || hit >= textLength())
        return {};
    const plat::Point at = posFromChar(hit);
    if (point.x < at.x || point.y < at.y || point.y >= at.y + CharHeight() ||
        point.x >= posFromChar(hit + 1).x + (posFromChar(hit + 1).y != at.y ? CharWidth() : 0))
        return {};
    const int line = lineFromChar(hit);
    const int lineStart = lineIndex(line);
    int column = hit - lineStart;
    const std::string word = GetWordAround(lineText(line), &column);
    if (word.empty())
        return {};
    if (mode == 2) {
        if (start)
            *start = lineStart + column;
        if (end)
            *end = lineStart + column + static_cast<int>(plat::utf8ToCodePoints(word).size());
        return word;
    }
    return GetHelpText(word);
}

} // namespace formula
