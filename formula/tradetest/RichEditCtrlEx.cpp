#include "formula/tradetest/RichEditCtrlEx.h"

#include "platform/controls/ControlConstants.h"
#include "platform/paint/StockObjects.h"

namespace formula {

bool CRichEditCtrlEx::Create(plat::Window& parent, uint32_t id)
{
    const uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_VSCROLL | plat::WS_HSCROLL |
                           plat::ES_READONLY | plat::ES_MULTILINE;
    if (!create(style, plat::Rect{0, 0, 10, 10}, parent, id))
        return false;
    setFont(plat::stockFont(plat::DEFAULT_GUI_FONT));
    setReadOnly(true);
    return true;
}

void CRichEditCtrlEx::Clear()
{
    setReadOnly(false);
    setText({});
    setReadOnly(true);
}

void CRichEditCtrlEx::AppendText(const std::string& text, plat::Color colour)
{
    // The edit keeps line breaks as "\n"; a "\r" before one would stay in the text as a character.
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            shown += text[i];
    appendText(shown, colour);
}

} // namespace formula
