#include "info/AskInputText.h"

#include "dialogs/settings/DlgPublicInput.h"
#include "platform/controls/ControlConstants.h"

std::string AskInputText(const std::string& caption, const std::string& prompt, const std::string& text,
                         const std::vector<std::string>* taken, std::uint32_t editStyle)
{
    CDlgPublicInput dialog;
    if (dialog.AskText(caption.c_str(), prompt.c_str(), text.c_str(), taken, editStyle) != plat::IDOK)
        return {};
    return dialog.m_strText;
}
