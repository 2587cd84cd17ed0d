#include "controls/lists/GfxInCombo.h"

#include "controls/lists/GfxEditorSupport.h"
#include "controls/lists/GfxListDefs.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"

#include <algorithm>

namespace {

constexpr int kGfxDropMaxHeight = 100;
constexpr int kGfxDropEmptyHeight = 20;
constexpr int kGfxDropRowExtra = 3;

bool GfxIsAsciiAlnum(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The combo arrow: a small downward triangle, drawn in code.
void GfxDrawComboArrow(plat::Dc& dc, const plat::Rect& button)
{
    const int cx = button.left + button.width() / 2;
    const int cy = button.top + button.height() / 2 - 1;
    for (int i = 0; i < 4; ++i)
        dc.fillSolidRect(plat::Rect{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, 0);
}

} // namespace

CGfxInCombo::CGfxInCombo(int row, int column, const std::string& initialText,
                         std::unique_ptr<std::vector<std::string>> choices, bool editable, bool caretAtMouse)
    : m_bCaretAtMouse(caretAtMouse), m_bEditable(editable), m_nRow(row), m_nColumn(column),
      m_strInitText(initialText), m_pChoices(std::move(choices)), m_edit(*this), m_static(*this), m_list(*this),
      m_crText(plat::getSysColor(plat::COLOR_WINDOWTEXT))
{
}

CGfxInCombo::~CGfxInCombo() { destroy(); }

bool CGfxInCombo::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& list, std::uint32_t id)
{
    m_listWindow = list.id();
    m_nButtonWidth = plat::getSystemMetrics(plat::SM_CXHSCROLL);
    if (!m_bHasFont)
        if (auto* control = dynamic_cast<plat::Control*>(&list))
            m_font = control->font();
    if (!createChild(list, rect, id, style | plat::WS_CHILD))
        return false;
    setBackgroundColor(plat::getSysColor(plat::COLOR_WINDOW));
    const plat::Rect field = FieldRect();
    if (m_bEditable) {
        m_edit.m_bCaretAtMouse = m_bCaretAtMouse;
        if (!m_edit.Create(field, id + 1, m_font, m_strInitText, m_crText))
            return false;
    } else if (!m_static.Create(m_strInitText, field, *this, id + 1, m_font)) {
        return false;
    }
    m_nCurrent = FindChoiceExact(0, m_strInitText);
    setFocus();
    return true;
}

plat::Rect CGfxInCombo::FieldRect() const
{
    plat::Rect rc = clientRect();
    rc.right = std::max(rc.left, rc.right - m_nButtonWidth);
    return rc;
}

plat::Rect CGfxInCombo::ButtonRect() const
{
    plat::Rect rc = clientRect();
    rc.left = std::max(rc.left, rc.right - m_nButtonWidth);
    return rc;
}

std::string CGfxInCombo::GetFieldText() const
{
    if (!m_bEditable)
        return m_static.GetFieldText();
    return m_edit.exists() ? m_edit.text() : m_edit.GetLastText();
}

void CGfxInCombo::SetFieldText(const std::string& text)
{
    if (m_bEditable) {
        if (m_edit.exists())
            m_edit.setText(text);
    } else {
        m_static.SetFieldText(text);
    }
}

int CGfxInCombo::SelectChoice(int index)
{
    if (m_pChoices && index >= 0 && index < int(m_pChoices->size())) {
        m_nCurrent = index;
        SetFieldText((*m_pChoices)[std::size_t(index)]);
    }
    return -1;
}

int CGfxInCombo::FindChoiceExact(int start, const std::string& text) const
{
    if (!m_pChoices)
        return -1;
    for (int i = std::max(start, 0); i < int(m_pChoices->size()); ++i) {
        const std::string& choice = (*m_pChoices)[std::size_t(i)];
        if (!choice.empty() && choice == text)
            return i;
    }
    return -1;
}

int CGfxInCombo::FindChoicePrefix(int start, const std::string& text) const
{
    if (!m_pChoices)
        return -1;
    // Whole characters, letters without case.
    const std::size_t chars = plat::utf8CharCount(text);
    for (int i = std::max(start, 0); i < int(m_pChoices->size()); ++i) {
        const std::string& choice = (*m_pChoices)[std::size_t(i)];
        if (plat::utf8CharCount(choice) >= chars && plat::equalsNoCase(plat::utf8FirstChars(choice, chars), text))
            return i;
    }
    return -1;
}

std::string CGfxInCombo::FindChoiceByInitial(char32_t c)
{
    if (!m_pChoices || m_pChoices->empty())
        return {};
    const std::string initial = GfxUtf8Of(c);
    const int n = int(m_pChoices->size());
    const int from = std::max(m_nCurrent, 0);
    for (int k = 0; k < n; ++k) {
        const int i = (from + k) % n;
        const std::string& choice = (*m_pChoices)[std::size_t(i)];
        if (!choice.empty() && plat::utf8FirstChars(choice, 1) == initial) {
            m_nCurrent = i;
            return choice;
        }
    }
    return {};
}

void CGfxInCombo::EndEdit(const std::string* text)
{
    const std::string now = text ? *text : GetFieldText();
    if (now == m_strInitText)
        return;
    m_strInitText = now;
    GfxSendEndLabelEdit(m_listWindow, controlId(), m_nRow, m_nColumn, m_nCancelled ? nullptr : &now);
}

void CGfxInCombo::Close()
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    if (m_list.exists())
        m_list.destroy();
    show(plat::SW_HIDE);
    post(plat::WM_CLOSE);
}

void CGfxInCombo::FocusList()
{
    if (plat::Window* list = plat::Window::fromId(m_listWindow))
        list->setFocus();
}

void CGfxInCombo::NavigateFromEditor(int direction)
{
    // Kept before the combo goes: it must not be read afterwards.
    const plat::WindowId list = m_listWindow;
    const int row = m_nRow, column = m_nColumn;
    EndEdit(nullptr);
    Close();
    GfxSendEditNav(list, direction, row, column);
}

bool CGfxInCombo::OwnsWindow(plat::WindowId window) const
{
    if (!window)
        return false;
    if (m_list.exists() && window == m_list.id())
        return true;
    for (plat::Window* w = plat::Window::fromId(window); w; w = w->parent())
        if (w->parent() == this)
            return true;
    return false;
}

bool CGfxInCombo::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message != plat::WM_KEYDOWN || m_bEnded)
        return plat::Window::preTranslateMessage(msg);
    // Key codes only: a typed character such as "%" (the code of Left) is typed.
    switch (msg.wParam) {
    case plat::VK_UP: SelectChoice(m_nCurrent - 1); return false;
    case plat::VK_DOWN: SelectChoice(m_nCurrent + 1); return false;
    case plat::VK_RETURN:
        EndEdit(nullptr);
        FocusList();
        return true;
    case plat::VK_ESCAPE:
        m_nCancelled = 1;
        FocusList();
        return true;
    case plat::VK_TAB: NavigateFromEditor(plat::getKeyState(plat::VK_SHIFT) < 0 ? kGfxNavBackTab : kGfxNavTab); return true;
    case plat::VK_LEFT: NavigateFromEditor(kGfxNavLeft); return true;
    case plat::VK_RIGHT: NavigateFromEditor(kGfxNavRight); return true;
    default: return plat::Window::preTranslateMessage(msg);
    }
}

void CGfxInCombo::onChar(std::uint32_t ch, std::uint32_t, std::uint32_t)
{
    if (m_bEnded)
        return;
    if (ch == plat::VK_ESCAPE) {
        m_nCancelled = 1;
        FocusList();
        return;
    }
    if (!m_bEditable && GfxIsAsciiAlnum(char32_t(ch))) {
        const std::string found = FindChoiceByInitial(char32_t(ch));
        if (!found.empty())
            m_static.SetFieldText(found);
    }
}

void CGfxInCombo::onSetFocus(plat::WindowId)
{
    // An editable combo's typing goes to its field.
    if (m_bEditable && m_edit.exists() && !m_bEnded)
        m_edit.setFocus();
}

void CGfxInCombo::onKillFocus(plat::WindowId next)
{
    if (m_bEnded)
        return;
    if (m_nCancelled) {
        Close();
        return;
    }
    if (OwnsWindow(next))
        return;
    EndEdit(nullptr);
    Close();
}

void CGfxInCombo::onSize(std::uint32_t, int, int)
{
    const plat::Rect field = FieldRect();
    if (m_edit.exists())
        m_edit.moveWindow(field);
    if (m_static.exists())
        m_static.moveWindow(field);
}

void CGfxInCombo::onPaint(plat::Dc& dc)
{
    dc.fillSolidRect(clientRect(), plat::getSysColor(plat::COLOR_WINDOW));
    plat::Rect button = ButtonRect();
    const plat::Color face = plat::getSysColor(plat::COLOR_BTNFACE);
    const plat::Color light = plat::getSysColor(plat::COLOR_BTNHIGHLIGHT);
    const plat::Color shadow = plat::getSysColor(plat::COLOR_BTNSHADOW);
    constexpr plat::Color black = 0;
    dc.fillSolidRect(button, face);
    GfxDrawComboArrow(dc, button);
    if (m_list.exists()) {
        dc.draw3dRect(button, shadow, light);
        if (!m_bFlat) {
            button.deflate(1, 1);
            dc.draw3dRect(button, black, face);
        }
        return;
    }
    if (!m_bFlat) {
        dc.draw3dRect(button, face, black);
        button.deflate(1, 1);
    }
    dc.draw3dRect(button, light, shadow);
}

void CGfxInCombo::RepaintButton() { invalidateRect(ButtonRect(), false); }

int CGfxInCombo::DropHeight() const
{
    const int n = m_pChoices ? int(m_pChoices->size()) : 0;
    plat::Dc dc;
    dc.selectFont(m_font);
    int height = n ? (n + 1) * (dc.getTextExtent("X").cy + kGfxDropRowExtra) : kGfxDropMaxHeight;
    height = std::min(height, kGfxDropMaxHeight);
    return height ? height : kGfxDropEmptyHeight;
}

void CGfxInCombo::OpenDropList(plat::Point p)
{
    plat::Window* list = plat::Window::fromId(m_listWindow);
    const bool choices = m_pChoices && !m_pChoices->empty();
    if (!choices || !ButtonRect().contains(p) || !list) {
        if (m_list.exists())
            m_list.destroy();
        RepaintButton();
        return;
    }
    if (m_list.exists()) {
        m_list.post(plat::WM_CLOSE);
        RepaintButton();
        return;
    }
    const plat::Rect at = rectInParent();
    const plat::Rect drop{at.left, at.bottom, at.right, at.bottom + DropHeight()};
    const std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_VSCROLL | plat::LBS_SORT;
    if (!m_list.create(style, drop, *list, controlId() + 2)) {
        RepaintButton();
        return;
    }
    m_list.setFont(m_font);
    for (const std::string& choice : *m_pChoices)
        m_list.addString(choice);
    plat::Rect item;
    const int rowHeight = m_list.getItemRect(0, &item) ? item.height() : 0;
    const int height = std::min(rowHeight * int(m_pChoices->size()), kGfxDropMaxHeight);
    m_list.setWindowPos(plat::HWND_TOP, drop.left, drop.top, drop.width(), height, 0);
    const std::string field = GetFieldText();
    for (int i = 0; i < m_list.getCount(); ++i)
        if (m_list.getText(i) == field) {
            m_list.setCurSel(i);
            break;
        }
    m_list.setFocus();
    RepaintButton();
}

void CGfxInCombo::onLButtonDown(std::uint32_t, plat::Point p)
{
    if (!m_bEnded)
        OpenDropList(p);
}

void CGfxInCombo::onLButtonDblClk(std::uint32_t, plat::Point) { GfxSendListDblClk(m_listWindow); }

plat::LParam CGfxInCombo::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg != GFXM_COMBOSELECT)
        return plat::Window::onMessage(msg, w, l);
    const std::string text = l ? *reinterpret_cast<const std::string*>(l) : std::string();
    SetFieldText(text);
    // The index is the drop list's, which sorts: the current choice is the one of that text.
    if (int(w) >= 0) {
        const int choice = FindChoiceExact(0, text);
        if (choice >= 0)
            m_nCurrent = choice;
    }
    return 1;
}

void CGfxInCombo::onNcDestroy()
{
    plat::Window::onNcDestroy();
    delete this;
}
