// The simulated-trading client's login record (sent with WM_COPYDATA code 312 after its
// login), kept process-wide by the order-entry bar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TradingLoginRecord {
    static constexpr std::size_t kSize = 268;
    static constexpr std::size_t kAddressSize = 128;
    static constexpr std::size_t kAccountSize = 132;
    static constexpr std::size_t kClientTextLimit = 64;  // what the client fills of each text

    std::int32_t nReserved = 0;
    std::int32_t nLoginKind = 0;  // 0 no login, 1 a real-trading server, other: other servers
    std::string strAddress;       // the trading information server
    std::string strAccount;       // the trading account

    // Reads the 268-byte record (little-endian numbers, GBK texts ending at a zero byte or
    // their field); false, leaving the record as it was, for any other size.
    bool FromBytes(const void* data, std::size_t size);
};

// The record of the current trading login (login kind 0 until the client sent one).
TradingLoginRecord& GetTradingLoginRecord();
