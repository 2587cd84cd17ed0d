#include "controls/HeaderCtrlEx.h"

#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

namespace {

constexpr const char* kHeaderCompileData = "Compile Data";

} // namespace

CHeaderCtrlEx::~CHeaderCtrlEx()
{
    if (m_pList && m_menuSource && m_pList->exists()) m_pList->setHeaderMouseHook(nullptr);
}

bool CHeaderCtrlEx::SubclassWindow(plat::ListView& list)
{
    if (!list.exists()) return false;
    m_pList = &list;
    if (m_menuSource) InstallHook();
    return true;
}

void CHeaderCtrlEx::UnsubclassWindow()
{
    if (m_pList && m_menuSource && m_pList->exists()) m_pList->setHeaderMouseHook(nullptr);
    m_pList = nullptr;
}

void CHeaderCtrlEx::SetMenuSource(MenuSource source)
{
    m_menuSource = std::move(source);
    if (m_pList && m_menuSource) InstallHook();
}

void CHeaderCtrlEx::InstallHook()
{
    m_pList->setHeaderMouseHook([this](plat::MsgId msg, std::uint32_t, plat::Point pt) {
        if (msg == plat::WM_RBUTTONDOWN) OnRButtonDown(pt);
        return false;
    });
}

int CHeaderCtrlEx::ItemAt(plat::Point pt) const
{
    if (!m_pList) return 0;
    const int count = m_pList->columnCount();
    for (int i = 0; i < count; ++i) {
        plat::Rect r;
        if (m_pList->getHeaderItemRect(i, &r) && r.contains(pt)) return i;
    }
    return count;
}

void CHeaderCtrlEx::OnRButtonDown(plat::Point pt)
{
    if (!m_pList || !m_menuSource) return;
    std::optional<plat::Menu> menu = m_menuSource(m_nValue);
    if (!menu) return;
    plat::Window* parent = m_pList->parent();
    if (!parent) return;
    const int index = ItemAt(pt);
    // The block analysis keeps its two fixed columns out of the menu.
    if (m_nValue == 0 && index < 2) return;
    parent->send(plat::registerMessage(kHeaderCompileData), kHeaderColumnCode, plat::LParam(index));
    const plat::Point at = plat::getCursorPos();
    // A dialog's menus stay as built: no command-state update disables what it has no
    // update handler for.
    menu->trackPopupMenu(plat::TPM_LEFTALIGN | plat::TPM_LEFTBUTTON | plat::TPM_NONOTIFY, at.x, at.y, parent);
}
