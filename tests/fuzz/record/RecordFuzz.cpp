// libFuzzer target: the bounded record reader driven by the input's own bytes, and the
// instrument and market records read from them (a read never passes the bytes present, and a
// record read whole writes back to its full image size).
#include "common/instruments/MarketRecord.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/BinaryRecord.h"

#include "FuzzSupport.h"

#include <cstdlib>
#include <span>
#include <vector>

namespace {

// Reads fields of kinds chosen by the input until it runs out; checks the reader's promises.
void readFields(std::string_view bytes)
{
    plat::RecordReader r(bytes);
    std::size_t step = 0;
    while (!r.atEnd() && step++ < 256) {
        std::uint8_t op = 0;
        if (!r.u8(op))
            break;
        const std::size_t before = r.pos();
        const std::size_t n = op >> 4;
        bool ok = false;
        switch (op & 0x0F) {
        case 0: { std::uint16_t v; ok = r.u16(v); break; }
        case 1: { std::uint32_t v; ok = r.u32(v); break; }
        case 2: { std::uint64_t v; ok = r.u64(v); break; }
        case 3: { float v; ok = r.f32(v); break; }
        case 4: { double v; ok = r.f64(v); break; }
        case 5: { std::string s; ok = r.gbkText(s, n * 3); break; }
        case 6: { std::vector<std::uint8_t> b; ok = r.bytes(b, n * 7); break; }
        case 7: { std::span<const std::uint8_t> v; ok = r.view(v, n); break; }
        case 8: ok = r.skip(n * 5); break;
        case 9: ok = r.seek(before + n); break;
        case 10: { std::string s; ok = ReadCountedString(r, s); break; }
        default: { std::int32_t v; ok = r.i32(v); break; }
        }
        if (r.pos() > r.size())
            std::abort();
        if (!ok) {
            // A failed field moves nothing and leaves the reader failed; a counted string is two
            // fields, its length may have been taken.
            if (!r.failed() || (r.pos() != before && (op & 0x0F) != 10))
                std::abort();
            r.clearError();
            r.skip(1);
        }
    }
}

template <typename Record>
void readImage(std::string_view bytes)
{
    Record rec;
    plat::RecordReader r(bytes);
    if (!rec.ReadImage(r))
        return;
    plat::RecordWriter w;
    rec.WriteImage(w);
    if (w.size() != static_cast<std::size_t>(rec.RecordSize()))
        std::abort();
    Record archived;
    plat::RecordWriter a;
    rec.Serialize(a);
    plat::RecordReader back(a.data());
    if (!archived.Serialize(back))
        std::abort(); // what was written reads back
}

void readMarket(std::string_view bytes)
{
    MarketRecord market;
    plat::RecordReader r(bytes);
    if (market.read(r)) {
        plat::RecordWriter w;
        market.write(w);
        if (w.size() != MarketRecord::kImageSize)
            std::abort();
    }
    MarketTypeEntry type;
    plat::RecordReader t(bytes);
    if (type.read(t)) {
        plat::RecordWriter w;
        type.write(w);
        if (w.size() != MarketTypeEntry::kImageSize)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(fuzz::bytesOf(data, size)); // owned, so ASan sees the real end
    readFields(bytes);
    readImage<StockUserInfo>(bytes);
    readImage<StockUserBlock>(bytes);
    readMarket(bytes);
    {
        plat::RecordReader r(bytes);
        StockUserInfo s;
        s.Serialize(r);
    }
    return 0;
}
