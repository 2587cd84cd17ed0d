#include "host/RequestSerials.h"

#include "host/AnswerBus.h"

#include <algorithm>

namespace host {

void RequestSerials::Asked(std::uint8_t serial) { m_serials.assign(1, serial); }

void RequestSerials::AskedToo(std::uint8_t serial)
{
    // Serials wrap: one drawn again names the new request, kept as the newest.
    m_serials.erase(std::remove(m_serials.begin(), m_serials.end(), serial), m_serials.end());
    m_serials.push_back(serial);
    if (m_serials.size() > kKept) m_serials.erase(m_serials.begin());
}

bool RequestSerials::Answers(std::uint8_t serial) const
{
    return std::find(m_serials.begin(), m_serials.end(), serial) != m_serials.end();
}

bool RequestSerials::Answers(const std::uint8_t* packet, std::size_t length) const
{
    return packet && length > std::size_t(kAnswerSerialAt) && Answers(packet[kAnswerSerialAt]);
}

} // namespace host
