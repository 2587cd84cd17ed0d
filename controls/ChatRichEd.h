// A rich-edit log view: lines appended in a colour, held back while the view is frozen.
#pragma once

#include "platform/controls/RichEdit.h"

#include <string>
#include <utility>
#include <vector>

class CChatRichEd : public plat::RichEdit {
public:
    // Appends one line; while frozen it waits in the queue.
    void AppendLine(const std::string& text, plat::Color color);
    // Frozen views queue their lines; thawing writes the queue in order.
    void Freeze(bool frozen);
    bool IsFrozen() const { return m_frozen; }
    void ClearAll();
    std::size_t QueuedLines() const { return m_queue.size(); }

private:
    void Write(const std::string& text, plat::Color color);

    bool m_frozen = false;
    std::vector<std::pair<std::string, plat::Color>> m_queue;
};
