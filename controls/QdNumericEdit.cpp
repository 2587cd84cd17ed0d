#include "controls/QdNumericEdit.h"

#include "platform/base/NumericLocale.h"
#include "platform/controls/ControlMessages.h"
#include "platform/paint/Clipboard.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool ShiftHeld() { return plat::getKeyState(plat::VK_SHIFT) < 0; }

} // namespace

CQdNumericEdit::CQdNumericEdit()
{
    // The locale gives the point, the grouping sign and the first group; the digits, the
    // leading zero and the negative format are not told on Linux and keep their defaults.
    const plat::NumericLocale loc = plat::numericLocale();
    if (!loc.decimalPoint.empty()) m_cDecimalSep = loc.decimalPoint[0];
    SetThousandsSeparator(loc.thousandsSep);
    m_nGroupSize = loc.firstGroup;
    ResetValue(m_nDecimalPlaces > 0);
    m_crText = WindowTextColour();
}

plat::Color CQdNumericEdit::WindowTextColour() const { return plat::getSysColor(plat::COLOR_WINDOWTEXT); }

bool CQdNumericEdit::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent,
                            std::uint32_t id)
{
    if (!create(style & ~plat::ES_MULTILINE, rect, parent, id)) return false;
    PreSubclassWindow();
    return true;
}

void CQdNumericEdit::PreSubclassWindow()
{
    if (!exists()) return;
    keepWidgetInputOut();
    plat::Edit::setTextColor(m_crText);
    RebuildDisplay();
    if (!m_DisplayList.empty()) ShowText(0);
}

void CQdNumericEdit::SetThousandsSeparator(const std::string& separator)
{
    // Entries hold single bytes: a separator beyond ASCII (a thin space) shows as a blank.
    std::string sep;
    for (char c : separator)
        if (static_cast<unsigned char>(c) < 0x80) sep += c;
    if (sep.empty() && !separator.empty()) sep = " ";
    m_strThousandsSep = sep;
}

// --- value and display ------------------------------------------------------------------------

void CQdNumericEdit::ResetValue(bool withDecimalPoint)
{
    m_DisplayList.clear();
    m_ValueList.clear();
    FillPart(0, true);
    if (withDecimalPoint) {
        m_ValueList.emplace_back(CQdNumericData::kDecimalPoint, m_cDecimalSep);
        FillPart(0, false);
    }
    if (m_ValueList.empty()) m_ValueList.emplace_back(CQdNumericData::kPlaceholder, '#');
    RebuildDisplay();
}

void CQdNumericEdit::FillPart(int count, bool integerPart)
{
    if (integerPart) {
        if (m_nLeadingZero == kLeadingZero && count == 0)
            m_ValueList.emplace_back(CQdNumericData::kPlaceholder, '#');
        return;
    }
    for (; count < m_nDecimalPlaces; ++count)
        m_ValueList.emplace_back(CQdNumericData::kPlaceholder, '#');
}

bool CQdNumericEdit::SetValueText(const std::string& textIn, bool keepSign)
{
    std::string text = textIn;
    bool negative = m_bNegative;
    if (!keepSign) {
        negative = false;
        if (!text.empty() && text[0] == '-') {
            negative = true;
            text.erase(0, 1);
        }
    }
    int points = 0;
    for (char c : text) {
        if (c == m_cDecimalSep) ++points;
        else if (!IsDigitChar(c) && c != '#') return false;
    }
    if (points > 1) return false;

    m_ValueList.clear();
    m_DisplayList.clear();
    m_bNegative = negative;
    std::size_t i = 0;
    while (i < text.size() && text[i] == '0') ++i;

    bool inFraction = false;
    int n = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == m_cDecimalSep) {
            FillPart(n, true);
            if (m_nDecimalPlaces > 0) m_ValueList.emplace_back(CQdNumericData::kDecimalPoint, m_cDecimalSep);
            inFraction = true;
            n = 1;  // the point counts as the fraction's first character
            continue;
        }
        if (inFraction && n > m_nDecimalPlaces) {
            ++n;
            continue;
        }
        ++n;
        if (c == '#') m_ValueList.emplace_back(CQdNumericData::kPlaceholder, '#');
        else m_ValueList.emplace_back(CQdNumericData::kDigit, c);
    }
    if (!inFraction) {
        FillPart(n, true);
        if (m_nDecimalPlaces > 0) m_ValueList.emplace_back(CQdNumericData::kDecimalPoint, m_cDecimalSep);
        FillPart(0, false);
    } else {
        FillPart(n - 1, false);
    }

    // Leading placeholders go, but the one before the point in leading-zero mode.
    while (m_ValueList.size() > 1 && m_ValueList[0].IsKind(CQdNumericData::kPlaceholder)) {
        if (m_nLeadingZero == kLeadingZero && m_ValueList[1].IsKind(CQdNumericData::kDecimalPoint)) break;
        m_ValueList.erase(m_ValueList.begin());
    }
    if (m_ValueList.empty()) ResetValue(m_nDecimalPlaces > 0);
    if (m_ValueList[0].IsKind(CQdNumericData::kDigit) && m_ValueList[0].m_cChar == '0')
        m_ValueList[0] = CQdNumericData(CQdNumericData::kPlaceholder, '#');

    RebuildDisplay();
    ApplyTextColour(m_bNegative ? m_crNegative : WindowTextColour());
    ShowText(0);
    return true;
}

void CQdNumericEdit::RebuildDisplay()
{
    m_DisplayList.clear();
    const int point = DecimalPointIndex();
    const int a = point < 0 ? ValueCount() : point;
    const int g = m_nGroupSize;
    int counter = (g != 0 && a % g != 0) ? g - (a % g) : 0;
    std::vector<CQdNumericData> number;
    for (int i = 0; i < ValueCount(); ++i) {
        const CQdNumericData& v = m_ValueList[std::size_t(i)];
        if (v.IsKind(CQdNumericData::kPlaceholder)) number.emplace_back(CQdNumericData::kPlaceholder, '0');
        else if (v.IsKind(CQdNumericData::kDecimalPoint)) number.emplace_back(CQdNumericData::kDecimalPoint, m_cDecimalSep);
        else number.push_back(v);
        ++counter;
        if (counter == g && i < a - 1) {
            counter = 0;
            for (char c : m_strThousandsSep) number.emplace_back(CQdNumericData::kGroupSeparator, c);
        }
    }
    if (!IsSignShown()) {
        m_DisplayList = std::move(number);
        return;
    }
    if (m_nNegativeFormat <= 3) {
        m_DisplayList.emplace_back(CQdNumericData::kSign, '(');
        m_DisplayList.insert(m_DisplayList.end(), number.begin(), number.end());
        m_DisplayList.emplace_back(CQdNumericData::kSign, ')');
    } else if (m_nNegativeFormat <= 5) {
        m_DisplayList.emplace_back(CQdNumericData::kSign, m_cNegativeSign);
        m_DisplayList.insert(m_DisplayList.end(), number.begin(), number.end());
    } else {
        m_DisplayList = std::move(number);
        m_DisplayList.emplace_back(CQdNumericData::kSign, m_cNegativeSign);
    }
}

bool CQdNumericEdit::IsSignShown() const
{
    if (!m_bNegative) return false;
    return std::any_of(m_ValueList.begin(), m_ValueList.end(), [](const CQdNumericData& v) {
        return v.IsKind(CQdNumericData::kDigit) && v.m_cChar != '0';
    });
}

int CQdNumericEdit::DecimalPointIndex() const
{
    for (int i = 0; i < ValueCount(); ++i)
        if (m_ValueList[std::size_t(i)].IsKind(CQdNumericData::kDecimalPoint)) return i;
    return -1;
}

std::string CQdNumericEdit::GetDisplayText() const
{
    std::string s;
    for (const CQdNumericData& d : m_DisplayList) s += d.m_cChar;
    return s;
}

std::string CQdNumericEdit::GetValueText(bool placeholdersAsHash) const
{
    std::string s;
    for (const CQdNumericData& v : m_ValueList) {
        if (v.IsKind(CQdNumericData::kPlaceholder)) s += placeholdersAsHash ? '#' : '0';
        else if (v.IsKind(CQdNumericData::kDecimalPoint)) s += m_cDecimalSep;
        else s += v.m_cChar;
    }
    return s;
}

void CQdNumericEdit::ShowText(int caret)
{
    if (!exists()) return;
    plat::Edit::setText(GetDisplayText());
    if (caret >= 0) plat::Edit::setSel(caret, caret);
}

namespace {
bool IsValueEntry(const CQdNumericData& d)
{
    return d.IsKind(CQdNumericData::kDigit) || d.IsKind(CQdNumericData::kPlaceholder) ||
           d.IsKind(CQdNumericData::kDecimalPoint);
}
} // namespace

int CQdNumericEdit::DisplayToValue(int position) const
{
    if (position < 0 || position > int(m_DisplayList.size())) return -1;
    int n = 0;
    for (int i = 0; i < position; ++i)
        if (IsValueEntry(m_DisplayList[std::size_t(i)])) ++n;
    return n;
}

int CQdNumericEdit::ValueToDisplay(int index) const
{
    int n = 0, afterLast = 0;
    for (int i = 0; i < int(m_DisplayList.size()); ++i) {
        if (!IsValueEntry(m_DisplayList[std::size_t(i)])) continue;
        if (n == index) return i;
        ++n;
        afterLast = i + 1;
    }
    return afterLast;
}

int CQdNumericEdit::SnapToValue(int position) const
{
    return ValueToDisplay(std::max(0, DisplayToValue(position)));
}

void CQdNumericEdit::GetValueSelection(int* from, int* to) const
{
    int s = 0, e = 0;
    getSel(&s, &e);
    int vs = std::max(0, DisplayToValue(s));
    int ve = DisplayToValue(e);
    if (ve < 0) ve = ValueCount();
    *from = std::min(vs, ve);
    *to = std::max(vs, ve);
}

// --- settings ---------------------------------------------------------------------------------

void CQdNumericEdit::SetGroupSize(int size)
{
    m_nGroupSize = size;
    RebuildDisplay();
    ShowText(0);
}

void CQdNumericEdit::SetDecimalPlaces(int places)
{
    m_nDecimalPlaces = places;
    const std::string keep = GetValueText(true);
    ResetValue(m_nDecimalPlaces > 0);
    SetValueText(keep, true);
}

void CQdNumericEdit::SetLeadingZero(int mode)
{
    m_nLeadingZero = mode;
    const std::string keep = GetValueText(true);
    ResetValue(m_nDecimalPlaces > 0);
    SetValueText(keep, true);
}

void CQdNumericEdit::ApplyTextColour(plat::Color colour)
{
    m_crText = colour;
    if (!exists()) return;
    plat::Edit::setTextColor(colour);
    invalidate();
}

plat::Color CQdNumericEdit::SetTextColour(plat::Color colour)
{
    const plat::Color old = m_crText;
    ApplyTextColour(colour);
    return old;
}

// --- editing helpers --------------------------------------------------------------------------

int CQdNumericEdit::DeleteValueRange(int from, int to)
{
    std::string kept;
    int removed = 0;
    const std::string value = GetValueText(true);
    for (int i = 0; i < int(value.size()); ++i) {
        const bool point = m_ValueList[std::size_t(i)].IsKind(CQdNumericData::kDecimalPoint);
        if (i >= from && i < to && !point) {
            ++removed;
            continue;
        }
        kept += value[std::size_t(i)];
    }
    SetValueText(kept, true);
    return removed;
}

int CQdNumericEdit::InsertDigit(int index, char ch)
{
    const std::string old = GetValueText(true);
    std::string next = old;
    next.insert(std::size_t(std::clamp(index, 0, int(next.size()))), 1, ch);
    if (!SetValueText(next, true)) {
        SetValueText(old, true);
        return -1;
    }
    return index;
}

int CQdNumericEdit::OverwriteDigit(int index, char ch)
{
    const std::string old = GetValueText(true);
    if (index < 0 || index >= int(old.size())) return -1;
    std::string next = old;
    next[std::size_t(index)] = ch;
    if (!SetValueText(next, true)) {
        SetValueText(old, true);
        return -1;
    }
    return index;
}

// --- typing -----------------------------------------------------------------------------------

void CQdNumericEdit::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (isReadOnly()) {
        plat::Edit::onChar(ch, repeat, flags);
        return;
    }
    int selStart = 0, selEnd = 0;
    getSel(&selStart, &selEnd);
    const bool empty = selStart == selEnd;
    const int k = std::max(0, DisplayToValue(caretIndex()));

    if (ch >= '0' && ch <= '9') {
        const char digit = char(ch);
        if (empty) {
            const bool atEntry = k < ValueCount();
            const bool placeholder = atEntry && m_ValueList[std::size_t(k)].IsKind(CQdNumericData::kPlaceholder);
            const bool digitEntry = atEntry && m_ValueList[std::size_t(k)].IsKind(CQdNumericData::kDigit);
            if (m_bInsertMode && !placeholder) InsertDigit(k, digit);
            else if (placeholder || digitEntry) OverwriteDigit(k, digit);
            else return;
            const int caret = ValueToDisplay(k + 1);
            plat::Edit::setSel(caret, caret);
            return;
        }
        int from = 0, to = 0;
        GetValueSelection(&from, &to);
        m_ValueList.insert(m_ValueList.begin() + from, CQdNumericData(CQdNumericData::kDigit, digit));
        if (DeleteValueRange(from + 1, to + 1) == 0) return;
        const int caret = ValueToDisplay(from + 1);
        plat::Edit::setSel(caret, caret);
        return;
    }
    if (ch == std::uint32_t(m_cDecimalSep) || ch == '.') {
        const int point = DecimalPointIndex();
        if (point < 0) return;
        const int caret = ValueToDisplay(point + 1);
        plat::Edit::setSel(caret, caret);
        return;
    }
    if (ch == '+') {
        m_bNegative = false;
        RebuildDisplay();
        ApplyTextColour(WindowTextColour());
        ShowText(ValueToDisplay(k));
        return;
    }
    if (ch == plat::VK_BACK) {
        if (empty) {
            if (k == 0) return;
            if (!m_ValueList[std::size_t(k - 1)].IsKind(CQdNumericData::kDecimalPoint)) DeleteValueRange(k - 1, k);
            const int caret = ValueToDisplay(k - 1);
            plat::Edit::setSel(caret, caret);
            return;
        }
        int from = 0, to = 0;
        GetValueSelection(&from, &to);
        if (DeleteValueRange(from, to) == 0) return;
        const int caret = ValueToDisplay(from);
        plat::Edit::setSel(caret, caret);
    }
    // Every other character (letters, "-", ",") is swallowed.
}

void CQdNumericEdit::MoveWithShift(int targetIndex, bool fromCaretEnd)
{
    int s = 0, e = 0;
    getSel(&s, &e);
    const int caretValue = DisplayToValue(caretIndex());
    const bool caretAtStart = caretValue == DisplayToValue(s);
    const int other = caretAtStart ? e : s;
    (void)fromCaretEnd;
    const int moved = ValueToDisplay(std::clamp(targetIndex, 0, ValueCount()));
    plat::Edit::setSel(other, moved);
}

void CQdNumericEdit::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (isReadOnly()) {
        plat::Edit::onKeyDown(vk, repeat, flags);
        return;
    }
    int s = 0, e = 0;
    getSel(&s, &e);
    const bool shift = ShiftHeld();
    const int startValue = std::max(0, DisplayToValue(s));
    const int caretValue = std::max(0, DisplayToValue(caretIndex()));
    auto place = [this](int index) {
        const int caret = ValueToDisplay(std::clamp(index, 0, ValueCount()));
        plat::Edit::setSel(caret, caret);
    };
    switch (vk) {
    case plat::VK_LEFT:
    case plat::VK_UP:
        if (shift) MoveWithShift(caretValue - 1, true);
        else place(std::max(0, startValue - 1));
        return;
    case plat::VK_RIGHT:
    case plat::VK_DOWN:
        if (shift) MoveWithShift(caretValue + 1, true);
        else place(std::min(ValueCount(), startValue + 1));
        return;
    case plat::VK_HOME:
        if (shift) MoveWithShift(0, true);
        else place(0);
        return;
    case plat::VK_END:
        if (shift) MoveWithShift(ValueCount(), true);
        else place(ValueCount());
        return;
    case plat::VK_INSERT:
        m_bInsertMode = !m_bInsertMode;
        return;
    case plat::VK_DELETE: {
        if (s == e) {
            const int at = caretIndex();
            DeleteValueRange(caretValue, caretValue + 1);
            plat::Edit::setSel(at, at);
            return;
        }
        int from = 0, to = 0;
        GetValueSelection(&from, &to);
        if (DeleteValueRange(from, to) == 0) return;
        place(from);
        return;
    }
    default:
        return;  // the standard edit's own keys never run
    }
}

// --- mouse and focus --------------------------------------------------------------------------

void CQdNumericEdit::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    plat::Edit::onLButtonDown(flags, p);
    if (!exists()) return;
    const int pos = SnapToValue(charFromPos(p));
    plat::Edit::setSel(pos, pos);
    m_nMouseAnchor = pos;
}

void CQdNumericEdit::onMouseMove(std::uint32_t flags, plat::Point p)
{
    if (!(flags & plat::MK_LBUTTON) || m_nMouseAnchor < 0 || !clientRect().contains(p)) return;
    plat::Edit::setSel(m_nMouseAnchor, SnapToValue(charFromPos(p)));
}

void CQdNumericEdit::onLButtonUp(std::uint32_t flags, plat::Point p)
{
    plat::Edit::onLButtonUp(flags, p);
    m_nMouseAnchor = -1;
}

void CQdNumericEdit::onLButtonDblClk(std::uint32_t, plat::Point)
{
    plat::Edit::setSel(ValueToDisplay(0), ValueToDisplay(ValueCount()));
}

void CQdNumericEdit::onSetFocus(plat::WindowId previous)
{
    plat::Edit::onSetFocus(previous);
    if (!exists()) return;
    int s = 0, e = 0;
    getSel(&s, &e);
    if (DisplayToValue(s) == 0 && DisplayToValue(e) == int(windowProc(plat::WM_GETTEXTLENGTH, 0, 0)))
        plat::Edit::setSel(0, 0);
}

plat::LParam CQdNumericEdit::onSetSel(int start, int end)
{
    const int last = ValueToDisplay(ValueCount());
    const int s0 = start == -1 ? 0 : start;
    const int e0 = (end == -1 || end > last) ? last : end;
    const int s1 = SnapToValue(s0);
    const int e1 = SnapToValue(e0);
    if (s1 == start && e1 == end) return plat::Edit::onSetSel(start, end);
    plat::Edit::setSel(s1, e1);
    return 0;
}

// --- clipboard --------------------------------------------------------------------------------

plat::LParam CQdNumericEdit::onCopy()
{
    int from = 0, to = 0;
    GetValueSelection(&from, &to);
    const std::string value = GetValueText(false);
    plat::setClipboardText(value.substr(std::size_t(from), std::size_t(to - from)));
    return 0;
}

plat::LParam CQdNumericEdit::onCut()
{
    onCopy();
    return onClear();
}

plat::LParam CQdNumericEdit::onPaste()
{
    const std::string clip = plat::getClipboardText();
    if (clip.empty()) return 0;
    int from = 0, to = 0;
    GetValueSelection(&from, &to);
    const std::string value = GetValueText(false);
    std::string next = value.substr(0, std::size_t(from)) + clip + value.substr(std::size_t(to));
    if (m_bNegative && (from > 0 || to < ValueCount())) next.insert(0, 1, '-');
    const std::string old = GetValueText(true);
    if (!SetValueText(next, false)) SetValueText(old, true);
    const int caret = ValueToDisplay(from);
    plat::Edit::setSel(caret, caret);
    return 0;
}

plat::LParam CQdNumericEdit::onClear()
{
    int from = 0, to = 0;
    GetValueSelection(&from, &to);
    DeleteValueRange(from, to);
    ShowText(ValueToDisplay(from));
    return 0;
}

// --- window texts -----------------------------------------------------------------------------

void CQdNumericEdit::setText(const std::string& text)
{
    if (exists() && text == GetDisplayText()) {
        plat::Edit::setText(text);
        return;
    }
    SetValueText(text, false);
}

std::string CQdNumericEdit::text() const
{
    std::string out = IsSignShown() ? "-" : "";
    const std::string value = GetValueText(false);
    if (!value.empty() && value[0] == m_cDecimalSep) out += '0';
    return out + value;
}

plat::LParam CQdNumericEdit::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    switch (msg) {
    case plat::WM_SETTEXT:
        setText(l ? std::string(reinterpret_cast<const char*>(l)) : std::string());
        return 1;
    case plat::WM_GETTEXTLENGTH:
        return plat::LParam(GetValueText(false).size() + (IsSignShown() ? 1 : 0));
    default:
        return plat::Edit::windowProc(msg, w, l);
    }
}
