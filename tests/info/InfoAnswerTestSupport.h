// What the info tests share: the answer to an info request as the server sends it, its event
// record, the type of a packet, and the one instrument the info pages look up.
#pragma once

#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/BourseRegistry.h"
#include "tests/common/instruments/InstrumentTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace infotest {

inline std::uint16_t TypeOf(const std::vector<std::uint8_t>& b)
{
    std::uint16_t t = 0;
    if (b.size() >= 2) std::memcpy(&t, b.data(), 2);
    return t;
}

// The request's head, the source entry where answers carry it (32), the data and its length.
inline std::vector<std::uint8_t> AnswerTo(const std::uint8_t* request, std::size_t length, const std::string& data)
{
    std::vector<std::uint8_t> b(420 + data.size());
    std::memcpy(b.data(), request, std::min<std::size_t>(length, 416));
    if (length >= 164) std::memmove(b.data() + 32, request + 36, 128);
    const std::int32_t n = std::int32_t(data.size());
    std::memcpy(b.data() + 416, &n, 4);
    std::memcpy(b.data() + 420, data.data(), data.size());
    return b;
}

inline std::vector<std::uint8_t> AnswerTo(const std::vector<std::uint8_t>& request, const std::string& data)
{
    return AnswerTo(request.data(), request.size(), data);
}

inline CommEventRecord EventOf(const std::vector<std::uint8_t>& bytes)
{
    CommEventRecord r;
    r.word4 = 4;
    r.total = std::int32_t(bytes.size());
    r.received = r.total;
    r.data = bytes.data();
    return r;
}

// 浦发银行 (600000) in the Shanghai market, the only instrument of the stock table.
inline bool LoadShanghaiStock()
{
    ClearAllBourses();
    return instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20240105, 1, {{"A股", 0x1101, 1, 0}},
                                                 {{"浦发银行", 0x1101, "600000", 100, 0}})) != nullptr;
}

}  // namespace infotest
