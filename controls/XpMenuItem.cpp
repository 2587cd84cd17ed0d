#include "controls/XpMenuItem.h"

#include "controls/MenuXP.h"

CXpMenuItem::CXpMenuItem(const plat::Menu& menu, std::uint32_t item, bool byCommand)
{
    const plat::Menu::Item* it = menu.item(item, byCommand ? plat::MF_BYCOMMAND : plat::MF_BYPOSITION);
    if (!it) return;
    m_bValid = true;
    m_nID = it->id;
    m_pSubMenu = it->popup.get();
    m_nState = it->flags & (plat::MF_GRAYED | plat::MF_DISABLED | plat::MF_CHECKED | plat::MF_DEFAULT | plat::MF_HILITE);
    m_nType = it->flags & ~m_nState;
    m_dwItemData = it->data;
    m_sCaption = MenuXpFindCaption(*it);
    m_ImgDesc = MenuXpFindImage(*it);
}

std::string CXpMenuItem::GetCaption() const
{
    if (IsSeparator()) return {};
    const auto tab = m_sCaption.find('\t');
    return tab == std::string::npos ? m_sCaption : m_sCaption.substr(0, tab);
}

std::string CXpMenuItem::GetShortcut() const
{
    if (IsSeparator()) return {};
    const auto tab = m_sCaption.find('\t');
    return tab == std::string::npos ? std::string() : m_sCaption.substr(tab + 1);
}
