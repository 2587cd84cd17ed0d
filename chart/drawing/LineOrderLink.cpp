#include "chart/drawing/LineOrderLink.h"

int CLineOrderLink::Notify(int command, const void* record, int size)
{
    switch (command) {
    case kCommandSetOrder: {
        m_commands.push_back(command);
        const auto* p = static_cast<const std::uint8_t*>(record);
        if (p && size > 0)
            m_order.assign(p, p + size);
        else
            m_order.clear();
        m_bTaken = false;
        return 1;
    }
    case kCommandTakeOrder:
        m_commands.push_back(command);
        m_bTaken = !m_order.empty();
        return 1;
    default:
        return 0;
    }
}
