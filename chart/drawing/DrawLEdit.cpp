#include "chart/drawing/DrawLEdit.h"

#include "chart/drawing/DrawLText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"

namespace {

constexpr std::uint32_t kEditCharEnter = 13;
constexpr std::uint32_t kEditCharEscape = 27;

bool EditKeyHeld(std::uint32_t vk) { return plat::getKeyState(vk) < 0; }

} // namespace

void CDrawLEdit::OnKillFocus()
{
    // Hiding the focused box takes its focus away and calls here again.
    if (m_bEnding)
        return;
    m_bEnding = true;
    const std::string typed = text();
    if (m_pOwner)
        m_pOwner->CommitText(typed);
    if (exists()) {
        // Ended by Enter or Escape the box still has the keyboard: it goes back to the chart,
        // or the keys typed next would reach a hidden box.
        const bool focused = plat::Window::focus() == id();
        show(plat::SW_HIDE);
        if (focused && parent() && parent()->exists())
            parent()->setFocus();
    }
    m_bEnding = false;
}

void CDrawLEdit::OnChar(std::uint32_t ch)
{
    if (ch == kEditCharEnter || ch == kEditCharEscape)
        OnKillFocus();
}

void CDrawLEdit::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    OnChar(ch);
    plat::Edit::onChar(ch, repeat, flags);
}

void CDrawLEdit::onKillFocus(plat::WindowId next)
{
    plat::Edit::onKillFocus(next);
    OnKillFocus();
}

bool CDrawLEdit::preTranslateMessage(plat::Msg& msg)
{
    if (msg.message != plat::WM_KEYDOWN)
        return plat::Edit::preTranslateMessage(msg);
    const auto vk = std::uint32_t(msg.wParam);
    const bool own = vk == plat::VK_RETURN || vk == plat::VK_DELETE || vk == plat::VK_ESCAPE ||
                     EditKeyHeld(plat::VK_CONTROL) || EditKeyHeld(plat::VK_SHIFT) || EditKeyHeld(plat::VK_TAB);
    if (!own)
        return plat::Edit::preTranslateMessage(msg);
    if (vk == plat::VK_ESCAPE && (style() & plat::ES_MULTILINE))
        return true;
    dispatchPreTranslated(msg);
    return true;
}
