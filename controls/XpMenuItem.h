// One item of an XP-drawn menu while it is measured or painted: its menu state and the caption
// and image the XP menus keep for it.
#pragma once

#include "platform/controls/Menu.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <string>

// An image of a menu item: a list and an index in it; drawn only with a list and index != -1.
struct CImgDesc {
    const plat::ImageList* m_hImgList = nullptr;
    int m_nIndex = 0;
    bool IsDrawable() const { return m_hImgList != nullptr && m_nIndex != -1; }
};

class CXpMenuItem {
public:
    // The item at a position of the menu, or (byCommand) with that command id.
    CXpMenuItem(const plat::Menu& menu, std::uint32_t item, bool byCommand);

    bool IsValid() const { return m_bValid; }
    bool IsSeparator() const { return (m_nType & plat::MF_SEPARATOR) != 0; }
    bool IsChecked() const { return (m_nState & plat::MF_CHECKED) != 0; }
    bool IsRadioCheck() const { return (m_nType & plat::MFT_RADIOCHECK) != 0; }
    bool IsDisabled() const { return (m_nState & (plat::MF_GRAYED | plat::MF_DISABLED)) != 0; }
    bool IsDefault() const { return (m_nState & plat::MF_DEFAULT) != 0; }
    bool IsOwnerDrawn() const { return (m_nType & plat::MF_OWNERDRAW) != 0; }

    // The text before the first tab, and the text after it (empty without a tab).
    std::string GetCaption() const;
    std::string GetShortcut() const;

    std::uint32_t m_nID = 0;
    plat::Menu* m_pSubMenu = nullptr;
    std::uint32_t m_nState = 0;
    std::uint32_t m_nType = 0;
    std::uintptr_t m_dwItemData = 0;
    std::string m_sCaption;  // the full text, shortcut part included
    CImgDesc m_ImgDesc;

private:
    bool m_bValid = false;
};
