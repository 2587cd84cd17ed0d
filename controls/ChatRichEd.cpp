#include "controls/ChatRichEd.h"

#include "platform/controls/ControlMessages.h"
#include "platform/paint/Cursor.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Input.h"

void CChatRichEd::AppendLine(const std::string& text, plat::Color color)
{
    if (m_frozen) {
        m_queue.emplace_back(text, color);
        return;
    }
    Write(text, color);
}

void CChatRichEd::Freeze(bool frozen)
{
    m_frozen = frozen;
    if (frozen)
        return;
    auto queued = std::move(m_queue);
    m_queue.clear();
    for (const auto& [text, color] : queued)
        Write(text, color);
}

void CChatRichEd::ClearAll()
{
    m_queue.clear();
    setText({});
}

void CChatRichEd::Write(const std::string& text, plat::Color color)
{
    if (exists())
        appendText(text + "\n", color);
}

namespace {

constexpr int kDefaultHeightTwips = 200;

} // namespace

CChatRichEd::CChatRichEd()
{
    m_cfDefault.mask = plat::CFM_BOLD | plat::CFM_ITALIC | plat::CFM_UNDERLINE | plat::CFM_SIZE | plat::CFM_COLOR |
                       plat::CFM_FACE;
    m_cfDefault.effects = 0;
    m_cfDefault.heightTwips = kDefaultHeightTwips;
    m_cfDefault.color = 0;
    m_cfDefault.faceName = "宋体";
}

int CChatRichEd::onCreate()
{
    if (plat::RichEdit::onCreate() == -1)
        return -1;
    setAutoUrlDetect(true);
    return 0;
}

void CChatRichEd::Clear()
{
    setSel(0, -1);
    replaceSel({});
}

bool CChatRichEd::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_NOTIFY || !l || reinterpret_cast<plat::NotifyHeader*>(l)->code != plat::EN_LINK)
        return plat::RichEdit::onReflect(msg, w, l, result);
    const auto* link = reinterpret_cast<const plat::EnLink*>(l);
    *result = 0;
    if (link->msg == plat::WM_LBUTTONDOWN) {
        int start = 0, stop = 0;
        getSel(&start, &stop);
        setSel(link->chrg.cpMin, link->chrg.cpMax);
        const std::string target = selectedText();
        setSel(start, stop);
        // Only web addresses go to the desktop's opener; file and other links open nothing.
        const plat::Cursor old = plat::getCursor();
        plat::setCursor(plat::Cursor::standard(plat::IDC_WAIT));
        plat::openUrl(target);
        plat::setCursor(old);
        *result = 1;
    } else if (link->msg == plat::WM_LBUTTONUP) {
        *result = 1;
    }
    return true;
}
