// The message box's layout: the text, icon, buttons and check box placed in pixels from the
// measured text, then turned into a dialog template in the dialog font's units.
#pragma once

#include "platform/controls/DialogTemplate.h"
#include "platform/paint/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// The two bits of the box type that add a check box, and its id; the help button's id.
inline constexpr std::uint32_t kMbDontAskAgain = 0x01000000;
inline constexpr std::uint32_t kMbDontShowAgain = 0x02000000;
inline constexpr int kIdCheckAgain = 5555;
inline constexpr int kIdHelpButton = 300;
inline constexpr int kIdIconPlace = 1000;
inline constexpr int kIdFirstText = 1001;

struct OstDialogItem {
    plat::DlgItemKind kind;
    std::uint32_t style;
    plat::Rect rect;  // pixels
    int id;
    std::string text;
};

class COstDialogTemplate {
public:
    virtual ~COstDialogTemplate() = default;

    // Lays the box out for a text measured textSize pixels and an icon of iconSize (0 x 0 when
    // the type names none).
    void Build(const std::string& text, std::uint32_t type, plat::Size textSize, plat::Size iconSize);
    // The template in dialog units of the given base units.
    plat::DialogTemplate ToTemplate(const std::string& caption, plat::Size baseUnits, std::uint32_t id = 0) const;

    std::vector<OstDialogItem> m_items;
    plat::Size m_client{};
    int m_buttonTop = 0;
    int m_focusId = 1;
    int m_buttonCount = 0;
    bool m_cancelAllowed = false;
    bool m_askFlag = false;
    bool m_showFlag = false;
    int m_highestStatic = kIdFirstText;
    std::uint32_t m_style = 0x90C80880;
};
