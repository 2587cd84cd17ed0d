// A quote table's money-flow answers (0x0509): values per instrument into the money-flow
// columns of the rows on screen, and the server order of sub-kind 102.
#pragma once

#include <cstddef>
#include <cstdint>

class CKtGridTable;
struct CommEventRecord;
struct PushHighlight;

class GridTableMoneyFlow {
public:
    explicit GridTableMoneyFlow(CKtGridTable& table) : m_table(table) {}
    GridTableMoneyFlow(const GridTableMoneyFlow&) = delete;
    GridTableMoneyFlow& operator=(const GridTableMoneyFlow&) = delete;

    // The answer of the event, when it is a money-flow answer the table takes.
    void Take(const CommEventRecord* event);

private:
    void FillRow(int row, const std::uint8_t* answer, const std::uint8_t* record, const PushHighlight* highlight,
                 std::uint16_t flags);
    // The rows' instruments in the server's order.
    void ApplyOrder(const std::uint8_t* answer, std::size_t length);

    CKtGridTable& m_table;
};
