#include "chart/drawing/NumberEdit.h"

#include "platform/ui/Messages.h"

bool CNumberEdit::Accepts(std::uint32_t ch, const std::string& text)
{
    if (ch >= '0' && ch <= '9')
        return true;
    if (ch == plat::VK_BACK)
        return true;
    return ch == '.' && !text.empty() && text.find('.') == std::string::npos;
}

void CNumberEdit::onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (Accepts(ch, text()))
        COstEdit::onChar(ch, repeat, flags);
}
