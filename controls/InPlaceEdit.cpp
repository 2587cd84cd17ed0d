#include "controls/InPlaceEdit.h"

#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kGrowMargin = 5;

std::string Utf8Of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool IsArrowOrPage(std::uint32_t vk)
{
    return vk == plat::VK_PRIOR || vk == plat::VK_NEXT || (vk >= plat::VK_LEFT && vk <= plat::VK_DOWN);
}

} // namespace

CInPlaceEdit::CInPlaceEdit(plat::Window* parent, const plat::Rect& rect, std::uint32_t style, std::uint32_t id,
                           int row, int col, const std::string& initialText, std::uint32_t firstKey)
    : m_nRow(row), m_nColumn(col), m_sInitText(initialText), m_bExitOnArrows(firstKey != kEditByClick)
{
    if (!parent) return;
    m_parent = parent->id();
    const std::uint32_t full = style | plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::ES_AUTOHSCROLL;
    if (!create(full, rect, *parent, id, 0)) return;
    if (auto* control = dynamic_cast<plat::Control*>(parent)) {
        setFont(control->font());
    } else if (auto* grid = dynamic_cast<InPlaceEditHost*>(parent)) {
        if (const plat::Font* font = grid->GetCellFont(row, col)) setFont(*font);
    }
    setText(initialText);
    setFocus();
    const int length = int(plat::utf8CharCount(initialText));
    switch (firstKey) {
    case kEditByClick:
    case plat::VK_RETURN:
        setSel(length, -1);
        return;
    case plat::VK_BACK:
        setSel(length, -1);
        send(plat::WM_CHAR, plat::VK_BACK, 0);
        return;
    default:
        break;
    }
    setSel(0, -1);
    if (firstKey >= plat::VK_SPACE && firstKey <= plat::VK_DOWN) return;
    send(plat::WM_CHAR, firstKey, 0);
}

CInPlaceEdit::CInPlaceEdit(plat::Window& parent, const plat::Rect& rect, std::uint32_t style, std::uint32_t exStyle,
                           std::uint32_t id, InPlaceLookupMode)
    : m_bExitOnArrows(false), m_parent(parent.id()), m_bLookup(true)
{
    create(style | plat::WS_CHILD, rect, parent, id, exStyle);
}

CInPlaceEdit::~CInPlaceEdit() = default;

namespace {

// Keys whose key-down the edit itself turns into text or a caret move.
bool EditsItself(std::uint32_t vk)
{
    return vk == plat::VK_LEFT || vk == plat::VK_RIGHT || vk == plat::VK_HOME || vk == plat::VK_END ||
           vk == plat::VK_DELETE || vk == plat::VK_SPACE || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') ||
           (vk >= plat::VK_NUMPAD0 && vk <= plat::VK_DIVIDE) || (vk >= 0xBA && vk <= 0xE2) || vk == 0xE5;
}

} // namespace

void CInPlaceEdit::LookupKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    plat::Window* parent = plat::Window::fromId(m_parent);
    if (vk == plat::VK_BACK && text().empty()) {
        if (parent)
            parent->show(plat::SW_HIDE);
        if (plat::Window* back = plat::Window::fromId(m_returnWindow))
            back->setFocus();
        return;
    }
    // Backspace with text deletes as a typed Backspace does; the parent hears of it too.
    if (vk == plat::VK_BACK || EditsItself(vk)) {
        m_bKeyTyped = true;
        COstEdit::onKeyDown(vk, repeat, flags);
        if (vk != plat::VK_BACK)
            return;
    }
    if (vk == plat::VK_RETURN)
        m_bDropReturnChar = true;
    if (parent)
        plat::sendMessage(parent->id(), kMsgLookupEditKey, vk, reinterpret_cast<plat::LParam>(this));
}

bool CInPlaceEdit::preTranslateMessage(plat::Msg& msg)
{
    if (m_bLookup && msg.message == plat::WM_SYSCHAR && msg.window == id())
        return true;
    // Tab, Return, Esc and the arrows are the editor's, whatever dialog holds the grid.
    if ((msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_KEYUP) && msg.window == id()) {
        dispatchPreTranslated(msg);
        return true;
    }
    // Alt with a key does nothing while editing (no menu, no accelerator).
    if (msg.message == plat::WM_SYSCHAR || msg.message == plat::WM_SYSKEYDOWN || msg.message == plat::WM_SYSKEYUP)
        return msg.window == id() && msg.wParam != plat::VK_F10 ? true : COstEdit::preTranslateMessage(msg);
    return COstEdit::preTranslateMessage(msg);
}

std::uint32_t CInPlaceEdit::onGetDlgCode() { return plat::DLGC_WANTALLKEYS | plat::DLGC_WANTARROWS | plat::DLGC_WANTCHARS; }

void CInPlaceEdit::FocusParent()
{
    if (plat::Window* parent = plat::Window::fromId(m_parent)) {
        parent->setFocus();
    }
    // A parent that cannot take the focus still ends the edit.
    if (!m_bEnded && exists() && plat::Window::focus() == id()) EndEdit();
}

void CInPlaceEdit::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    if (m_bLookup) {
        LookupKeyDown(vk, repeat, flags);
        return;
    }
    const bool ctrl = plat::getKeyState(plat::VK_CONTROL) < 0;
    if (IsArrowOrPage(vk) && (m_bExitOnArrows || ctrl)) {
        m_nLastChar = vk;
        FocusParent();
        return;
    }
    if (vk == plat::VK_ESCAPE) {
        setText(m_sInitText);
        m_nLastChar = vk;
        FocusParent();
        return;
    }
    // Tab ends the edit on its release; the focus chain must not take it first.
    if (vk == plat::VK_TAB || vk == plat::VK_RETURN) return;
    m_bKeyTyped = true;
    COstEdit::onKeyDown(vk, repeat, flags);
}

void CInPlaceEdit::onKeyUp(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags)
{
    m_bKeyTyped = false;
    if (m_bLookup) {
        COstEdit::onKeyUp(vk, repeat, flags);
        return;
    }
    if (vk == plat::VK_TAB || vk == plat::VK_RETURN || vk == plat::VK_ESCAPE) {
        m_nLastChar = vk;
        FocusParent();
        return;
    }
    COstEdit::onKeyUp(vk, repeat, flags);
}

void CInPlaceEdit::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    // A typed key's edit already took it with the key-down; a sent character (the first
    // key) has no key behind it and is applied here.
    const bool typed = m_bKeyTyped;
    m_bKeyTyped = false;
    if (m_bLookup && m_bDropReturnChar) {
        m_bDropReturnChar = false;
        if (ch == '\r' || ch == '\n')
            return;
    }
    if (!typed) {
        if (ch == plat::VK_BACK) {
            int start = 0, end = 0;
            getSel(&start, &end);
            if (start == end && start > 0) setSel(start - 1, end);
            replaceSel({});
        } else if (ch >= 0x20) {
            replaceSel(Utf8Of(static_cast<char32_t>(ch)));
        }
    }
    if (!m_bLookup)
        GrowToText();
}

void CInPlaceEdit::GrowToText()
{
    plat::Window* parent = plat::Window::fromId(m_parent);
    if (!parent || !exists()) return;
    plat::Dc dc;
    dc.selectFont(font());
    const int needed = dc.getTextExtent(text()).cx + kGrowMargin;
    const plat::Rect now = rectInParent();
    if (now.width() >= needed) return;
    plat::Rect rc = now;
    rc.right = std::min(rc.left + needed, parent->clientRect().right);
    // Never shrinks, and never moves the other edges.
    if (rc.right > now.right) moveWindow(rc, true);
}

void CInPlaceEdit::onKillFocus(plat::WindowId next)
{
    COstEdit::onKillFocus(next);
    if (!m_bEnded && !m_bLookup) EndEdit();
}

void CInPlaceEdit::EndEdit()
{
    m_bEnded = true;
    const std::string current = text();
    InPlaceEditNotify record;
    record.hdr.from = id();
    record.hdr.idFrom = controlId();
    record.hdr.code = kGridEndLabelEdit;
    record.item.row = m_nRow;
    record.item.col = m_nColumn;
    static std::int32_t mask = kInPlaceEditMask;
    record.item.mask = &mask;
    record.item.text = current;
    record.item.param = m_nLastChar;
    if (plat::Window* owner = plat::Window::fromId(m_parent))
        plat::sendMessage(owner->id(), plat::WM_NOTIFY, controlId(), reinterpret_cast<plat::LParam>(&record.hdr));
    post(plat::WM_CLOSE);
}

void CInPlaceEdit::onNcDestroy()
{
    COstEdit::onNcDestroy();
    if (!m_bLookup)
        delete this;
}
