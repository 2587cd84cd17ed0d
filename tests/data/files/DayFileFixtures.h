// Builders of ".dad" and ".vqr" day-data files and of day-data requests for the import tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/instruments/CodeInfo.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/File.h"
#include "platform/base/Time.h"

namespace daytest {

struct DadBar {
    int date;
    float open, high, low, close, volume;
    float amount;        // stored as a float for stocks
    int32_t rawAmount;   // stored as an integer when useRaw
    bool useRaw = false;
};

inline void dadBlock(plat::RecordWriter& w, const std::string& code8, const std::vector<DadBar>& bars)
{
    w.i32(-1);
    std::string code = code8;
    code.resize(8, ' ');
    w.bytes(code.data(), 8);
    w.fill(20);
    for (const auto& b : bars) {
        w.i64(plat::marketMakeTime(plat::fromPacked(b.date, 93000)));
        w.f32(b.open);
        w.f32(b.high);
        w.f32(b.low);
        w.f32(b.close);
        w.f32(b.volume);
        if (b.useRaw)
            w.i32(b.rawAmount);
        else
            w.f32(b.amount);
        w.fill(4);
    }
}

inline std::vector<uint8_t> dayRequest(const CodeInfo& code)
{
    std::vector<uint8_t> r(28, 0);
    r[0] = 0x10;
    code.toBytes(r.data() + 20);
    return r;
}

inline bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    plat::File f;
    return f.open(path, plat::File::Mode::readWrite, true) && f.setLength(0) &&
           (bytes.empty() || f.write(bytes.data(), bytes.size()));
}

}  // namespace daytest
