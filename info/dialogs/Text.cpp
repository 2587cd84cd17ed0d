#include "info/dialogs/Text.h"

#include "platform/base/ClassRegistry.h"
#include "platform/frame/Sound.h"
#include "platform/paint/Screen.h"
#include "platform/paint/StockObjects.h"

namespace {

const plat::ClassRegistration<plat::Window, CText> g_textRegistration("CText");

}  // namespace

CText::CText()
    : m_crBack(plat::getSysColor(plat::COLOR_WINDOW)), m_crText(plat::getSysColor(plat::COLOR_WINDOWTEXT))
{
}

CText::~CText() = default;

int CText::onCreate()
{
    const int result = COstEdit::onCreate();
    if (result == -1) return result;
    setFont(plat::stockFont(plat::DEFAULT_GUI_FONT));
    ApplyColours();
    return result;
}

void CText::ApplyColours()
{
    if (exists()) setColors(m_crText, m_crBack);
}

plat::Color CText::SetBkColor(plat::Color colour)
{
    const plat::Color previous = m_crBack;
    m_crBack = colour;
    ApplyColours();
    return previous;
}

plat::Color CText::SetTextColor(plat::Color colour)
{
    const plat::Color previous = m_crText;
    m_crText = colour;
    ApplyColours();
    return previous;
}

void CText::SetCharFilter(std::unique_ptr<CTextCharFilter> filter)
{
    m_pFilter = std::move(filter);
    if (!m_pFilter) {
        setCharFilter({});
        return;
    }
    setCharFilter([this](char32_t ch) { return m_pFilter->Accept(ch); },
                  [](char32_t) { plat::messageBeep(0); });
}
