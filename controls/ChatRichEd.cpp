#include "controls/ChatRichEd.h"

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
