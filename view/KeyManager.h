// The page's key commands that grids hand the focus row's instrument to (F1, F2, F10).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The page's 168-byte current-code record; bytes 8 to 15 hold the code key (market word
// little-endian, then the 6 code characters).
inline constexpr int kCurrentCodeRecordSize = 168;
inline constexpr int kCurrentCodeKeyOffset = 8;
using CurrentCodeRecord = std::array<std::uint8_t, kCurrentCodeRecordSize>;

class CKeyManager {
public:
    virtual ~CKeyManager() = default;

    // Each opens its page for the record's instrument (the current one for the last); until
    // the pages exist the calls are kept for the callers' checks. Non-zero: taken.
    virtual int OnKeyTradeDetail(int flag, const CurrentCodeRecord& record);
    virtual int OnKeyPriceTable(int flag, const CurrentCodeRecord& record);
    virtual int OnKeyStockInfo(int flag);

    struct Call {
        int key = 0;  // 1 trade detail, 2 price table, 10 company information
        CurrentCodeRecord record{};
    };
    const std::vector<Call>& GetCalls() const { return m_calls; }

private:
    std::vector<Call> m_calls;
};
