// The link between a line-trading line and its order: the order record it was handed and
// whether the order was taken over.
#pragma once

#include <cstdint>
#include <vector>

class CLineOrderLink {
public:
    // Link commands: 2 hands over an order record, 3 takes it over.
    static constexpr int kCommandSetOrder = 2;
    static constexpr int kCommandTakeOrder = 3;

    // 1 for a known command; command 2 copies size bytes of the record (none when null).
    int Notify(int command, const void* record, int size);

    const std::vector<std::uint8_t>& GetOrder() const { return m_order; }
    bool IsTaken() const { return m_bTaken; }
    // Commands in the order they came.
    const std::vector<int>& GetCommands() const { return m_commands; }

private:
    std::vector<std::uint8_t> m_order;
    std::vector<int> m_commands;
    bool m_bTaken = false;
};
