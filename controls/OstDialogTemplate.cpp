#include "controls/OstDialogTemplate.h"

#include "platform/controls/ControlConstants.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kButtonStep = 81;
constexpr std::uint32_t kPushStyle = 0x50010000;
constexpr std::uint32_t kStaticStyle = 0x50000000;
constexpr std::uint32_t kCheckStyle = 0x50010003;
constexpr std::uint32_t kMbHelp = 0x4000;
constexpr std::uint32_t kDsSysModal = 2;

struct ButtonDef {
    const char* text;
    int id;
};

std::vector<ButtonDef> ButtonsOf(std::uint32_t type)
{
    switch (type & 0xF) {
    case 1: return {{"OK", 1}, {"Cancel", 2}};
    case 2: return {{"&Abort", 3}, {"&Retry", 4}, {"&Ignore", 5}};
    case 3: return {{"&Yes", 6}, {"&No", 7}, {"Cancel", 2}};
    case 4: return {{"&Yes", 6}, {"&No", 7}};
    case 5: return {{"&Retry", 4}, {"Cancel", 2}};
    case 8: return {{"&Continue", 11}, {"&Abort", 3}};
    default: return {{"OK", 1}};
    }
}

} // namespace

void COstDialogTemplate::Build(const std::string& text, std::uint32_t type, plat::Size textSize, plat::Size iconSize)
{
    m_items.clear();
    m_style = 0x90C80880 | ((type & plat::MB_SYSTEMMODAL) ? kDsSysModal : 0);
    plat::Rect textRect{16, 16, 16 + textSize.cx + 12, 16 + textSize.cy + 5};
    m_client = {textRect.right, 0};
    int iconBottom = 0;
    const bool icon = iconSize.cx > 0 && iconSize.cy > 0;
    if (icon) {
        const plat::Rect place{8, 8, iconSize.cx + 10, iconSize.cy + 10};
        textRect.left += iconSize.cx + 8;
        textRect.right += iconSize.cx + 8;
        m_client.cx = textRect.right + 8;
        iconBottom = place.bottom;
        m_items.push_back({plat::DlgItemKind::Picture, kStaticStyle, place, kIdIconPlace, {}});
    }
    m_items.push_back({plat::DlgItemKind::Static, kStaticStyle, textRect, kIdFirstText, text});
    m_highestStatic = kIdFirstText;

    std::vector<ButtonDef> buttons = ButtonsOf(type);
    m_cancelAllowed = std::any_of(buttons.begin(), buttons.end(), [](const ButtonDef& b) { return b.id == 2; });
    if (type & kMbHelp)
        buttons.push_back({"&Help", kIdHelpButton});
    m_buttonCount = int(buttons.size());
    int defaultPos = int((type & 0xF00) >> 8) + 1;
    if ((type & 0xF00) > 0x300 || defaultPos > m_buttonCount)
        defaultPos = 1;
    m_buttonTop = std::max(textRect.bottom, iconBottom) + 8;
    const int rowWidth = kButtonW * m_buttonCount + 6 * (m_buttonCount - 1);
    m_client.cy = m_buttonTop + kButtonH + 10;
    m_client.cx = std::max(m_client.cx, rowWidth + 32);
    int x = (m_client.cx - rowWidth) / 2;
    for (int i = 0; i < m_buttonCount; ++i) {
        const bool isDefault = i + 1 == defaultPos;
        m_items.push_back({plat::DlgItemKind::Button, kPushStyle | (isDefault ? plat::BS_DEFPUSHBUTTON : 0),
                           plat::Rect{x, m_buttonTop, x + kButtonW, m_buttonTop + kButtonH}, buttons[size_t(i)].id,
                           buttons[size_t(i)].text});
        if (isDefault)
            m_focusId = buttons[size_t(i)].id;
        x += kButtonStep;
    }
    m_askFlag = (type & kMbDontAskAgain) != 0;
    m_showFlag = !m_askFlag && (type & kMbDontShowAgain) != 0;
    if (m_askFlag || m_showFlag) {
        const int top = m_buttonTop + 35;
        m_items.push_back({plat::DlgItemKind::Button, kCheckStyle, plat::Rect{17, top, 137, top + 16}, kIdCheckAgain,
                           m_askFlag ? "下次不再询问!" : "下次不再提示!"});
        m_client.cy = top + 16 + 8;
        m_client.cx = std::max(m_client.cx, 137);
    }
}

plat::DialogTemplate COstDialogTemplate::ToTemplate(const std::string& caption, plat::Size base, std::uint32_t id) const
{
    const int bx = std::max(1, base.cx);
    const int by = std::max(1, base.cy);
    plat::DialogTemplate t;
    t.id = id;
    t.caption = caption.substr(0, 1023);
    t.style = m_style;
    t.rect = {0, 0, m_client.cx * 4 / bx, m_client.cy * 8 / by};
    for (const OstDialogItem& it : m_items)
        t.add(it.kind, it.id, it.text,
              {it.rect.left * 4 / bx, it.rect.top * 8 / by, it.rect.width() * 4 / bx, it.rect.height() * 8 / by},
              it.style & ~(plat::WS_CHILD | plat::WS_VISIBLE));
    return t;
}
