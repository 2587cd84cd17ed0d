// A rich-edit log view: lines appended in a colour, held back while the view is frozen.
#pragma once

#include "platform/controls/RichEdit.h"

#include <list>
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

    // The message log: time-stamped lines in their own colours, following the newest line
    // without taking the focus, dropping the oldest text past a limit, opening web links.
    CChatRichEd();
    void Clear();
    // While frozen the text (without its colour) waits in the message queue.
    void AppendMessage(const std::string& text, plat::Color colour);
    // Appends at once; callers end their texts themselves.
    void AddLine(const std::string& text, plat::Color colour);
    void SetTimeStamps(bool on) { m_bTimeStamp = on ? 1 : 0; }
    const std::list<std::string>& QueuedMessages() const { return m_messages; }
    const plat::CharFormat& DefaultCharFormat() const { return m_cfDefault; }

protected:
    int onCreate() override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    void Write(const std::string& text, plat::Color color);

    bool m_frozen = false;
    std::vector<std::pair<std::string, plat::Color>> m_queue;

    // The message log.
    std::list<std::string> m_messages;
    unsigned char m_bTimeStamp = 1;
    plat::CharFormat m_cfDefault;
};
