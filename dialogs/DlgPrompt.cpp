#include "dialogs/DlgPrompt.h"

#include "platform/controls/ControlConstants.h"

namespace {

constexpr const char* kPromptDlgCaption = "提示";
constexpr plat::DluRect kPromptDlgRect{0, 0, 180, 60};
constexpr plat::DluRect kPromptDlgTextRect{8, 8, 164, 44};

plat::DialogTemplate promptTemplate(std::uint32_t id)
{
    plat::DialogTemplate tpl;
    tpl.id = id;
    tpl.caption = kPromptDlgCaption;
    tpl.rect = kPromptDlgRect;
    tpl.add(plat::DlgItemKind::Static, CDlgPrompt::kTextId, "", kPromptDlgTextRect);
    return tpl;
}

} // namespace

CDlgPrompt::CDlgPrompt(plat::Window* owner, CDlgPrompt** ppSelf, const std::string& text,
                       std::uint32_t dialogId, int)
    : plat::Dialog(promptTemplate(dialogId)), m_ppSelf(ppSelf), m_strText(text)
{
    SetOwnerWindow(owner);
    if (m_ppSelf) *m_ppSelf = this;
    if (createModeless(owner)) {
        show(plat::SW_HIDE);
        setDlgItemText(kTextId, m_strText);
    }
}

CDlgPrompt::~CDlgPrompt()
{
    if (exists()) destroy();
    if (m_ppSelf && *m_ppSelf == this) *m_ppSelf = nullptr;
}

bool CDlgPrompt::ShowPrompt(int showCommand)
{
    if (!exists()) return false;
    if (showCommand == plat::SW_HIDE) {
        show(plat::SW_HIDE);
        return true;
    }
    if (m_strText.empty() && text().empty()) return false;
    show(showCommand);
    return true;
}

void CDlgPrompt::ShowText(const std::string& text, int show)
{
    m_strText = text;
    if (!exists()) return;
    setDlgItemText(kTextId, m_strText);
    if (m_strText.empty()) {
        ShowPrompt(plat::SW_HIDE);
        return;
    }
    if (show) ShowPrompt(plat::SW_SHOW);
}

void CDlgPrompt::StartShowTimer(std::uint32_t delayMs) { setTimer(kShowTimerId, delayMs); }

void CDlgPrompt::onTimer(std::uint32_t timerId)
{
    if (timerId != kShowTimerId) {
        plat::Dialog::onTimer(timerId);
        return;
    }
    killTimer(kShowTimerId);
    if (ShowPrompt(plat::SW_SHOW)) bringToTop();
}

void CDlgPrompt::onClose()
{
    // A notice closed by the user or by a newer notice goes for good.
    destroy();
}

void CDlgPrompt::onNcDestroy()
{
    if (m_ppSelf && *m_ppSelf == this) *m_ppSelf = nullptr;
    m_ppSelf = nullptr;
    plat::Dialog::onNcDestroy();
}
