// The message log's appending, apart from the rest of the view: the communication library
// carries the view without it.
#include "controls/ChatRichEd.h"

#include "common/DateHelpers.h"
#include "platform/controls/ControlMessages.h"

#include <cstdio>

namespace {

// Past this many characters before an insertion, the oldest kDropChars go.
constexpr int kLogLimitChars = 125000;
constexpr int kDropChars = 50000;

} // namespace

void CChatRichEd::AppendMessage(const std::string& text, plat::Color colour)
{
    if (m_frozen) {
        m_messages.push_back(text);
        return;
    }
    AddLine(text, colour);
}

void CChatRichEd::AddLine(const std::string& text, plat::Color colour)
{
    if (!exists())
        return;
    std::string line;
    if (m_bTimeStamp) {
        const int now = GetTimeHHMMSS();
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", now / 10000 % 100, now / 100 % 100, now % 100);
        line = stamp + text;
    } else {
        line = text;
    }
    const int n = textLength();
    const plat::WindowId focus = plat::Window::focus();

    send(plat::EM_HIDESELECTION, 1, 0);
    setSel(n, n);
    plat::CharFormat cf = m_cfDefault;
    cf.effects &= ~plat::CFE_AUTOCOLOR;
    cf.mask = plat::CFM_COLOR;
    cf.color = colour;
    setSelectionCharFormat(cf);
    replaceSel(line);
    setSel(-1, -1);
    const int end = textLength();
    setSel(end, end);
    if (n > kLogLimitChars) {
        setSel(0, kDropChars);
        replaceSel({});
        setSel(n, n);
    }
    send(plat::EM_HIDESELECTION, 0, 0);
    send(plat::EM_SCROLLCARET);

    if (focus) {
        if (plat::Window* w = plat::Window::fromId(focus); w && w->exists() && plat::Window::focus() != focus)
            w->setFocus();
    }
}

