#include "controls/OstMessageBox.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Resources.h"
#include "platform/controls/Static.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Screen.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kCheckBits = kMbDontAskAgain | kMbDontShowAgain;
constexpr int kIgnoredCommand = 8;
constexpr int kIconSize = 32;

plat::Font MessageFont()
{
    plat::LogFont lf;
    lf.faceName = "宋体";
    lf.height = -12;
    lf.weight = plat::FW_NORMAL;
    return plat::Font(lf);
}

// The state of one box: it belongs to the call, so boxes shown inside each other keep theirs.
class MessageBoxDialog : public plat::Dialog {
public:
    MessageBoxDialog(plat::DialogTemplate tpl, plat::Window* owner, const COstDialogTemplate& layout)
        : plat::Dialog(std::move(tpl), owner), m_layout(layout), m_font(MessageFont())
    {
    }

protected:
    bool onInitDialog() override
    {
        for (plat::Window* w : items())
            if (auto* c = dynamic_cast<plat::Control*>(w))
                c->setFont(m_font);
        checkDlgButton(kIdCheckAgain, plat::BST_UNCHECKED);
        if (auto* place = itemAs<plat::Static>(kIdIconPlace)) {
            const plat::Rect r = place->clientRect();
            place->setImage(plat::messageBoxIcon(m_type & plat::MB_ICONMASK, std::min(r.width(), r.height())));
        }
        if (plat::Window* focus = item(m_layout.m_focusId))
            focus->setFocus();
        return false;
    }
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId) override
    {
        if (code != plat::BN_CLICKED && code != 1)
            return false;
        const int cmd = int(id);
        if (cmd == kIgnoredCommand || cmd == kIdHelpButton || cmd == kIdCheckAgain)
            return true;  // the help button keeps the box open and opens nothing here
        if (cmd == plat::IDCANCEL && !m_layout.m_cancelAllowed)
            return true;  // a box without Cancel cannot be dismissed by Esc or the close box
        int result = cmd;
        if (isDlgButtonChecked(kIdCheckAgain) == plat::BST_CHECKED) {
            if (m_layout.m_askFlag)
                result |= int(kMbDontAskAgain);
            else if (m_layout.m_showFlag)
                result |= int(kMbDontShowAgain);
        }
        endDialog(result);
        return true;
    }
    void describeModal(plat::ModalRequest& req) const override
    {
        req.kind = plat::ModalRequest::Kind::MessageBox;
        req.text = m_layout.m_items.empty() ? std::string() : m_text;
    }

public:
    std::string m_text;
    std::uint32_t m_type = 0;

private:
    COstDialogTemplate m_layout;
    plat::Font m_font;
};

std::string AgainKey(std::uint32_t type) { return std::to_string(type & 0x0F000000); }

} // namespace

COstDialogTemplate OstMessageBoxLayout(const std::string& text, std::uint32_t type)
{
    plat::Dc dc;
    const plat::Font font = MessageFont();
    dc.selectFont(font);
    const int side = plat::screenSize().cx / 2 + 50;
    plat::Rect measured{0, 0, side, side};
    dc.drawText(text, measured, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
    const std::uint32_t icon = type & 0xF0;
    const plat::Size iconSize = (icon >= 0x10 && icon <= 0x40) ? plat::Size{kIconSize, kIconSize} : plat::Size{0, 0};
    COstDialogTemplate layout;
    layout.Build(text, type, {measured.width(), measured.height()}, iconSize);
    return layout;
}

int OstMessageBox(plat::Window* owner, const std::string& text, const std::string& caption, std::uint32_t type,
                  std::uint32_t, bool, const char* section)
{
    const bool remember = (type & kCheckBits) && section;
    const std::string file = GetUserDataPath(kFolderSetting) + kAgainIniFile;
    if (remember && IniGetIntDef(section, AgainKey(type), 1, file) == 0)
        return plat::IDCANCEL;
    std::string title = caption;
    if (title.empty())
        title = plat::resources::string(kStrApplicationTitle).value_or("Error");
    if ((type & 0x10) && (type & plat::MB_SYSTEMMODAL))
        return plat::messageBox(owner, text, title, type & 0xFFFF);

    const COstDialogTemplate layout = OstMessageBoxLayout(text, type);
    MessageBoxDialog probe(plat::DialogTemplate{}, owner, layout);
    probe.templatePixelSize();  // measures the dialog font
    const plat::Size base = probe.baseUnits();
    MessageBoxDialog box(layout.ToTemplate(title, base), owner, layout);
    box.m_text = text;
    box.m_type = type;
    const int result = box.doModal();
    if (remember && (result & int(kCheckBits)))
        IniWriteString(section, AgainKey(type), "0", file);
    return result;
}
