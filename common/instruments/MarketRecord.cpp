#include "common/instruments/MarketRecord.h"

#include "platform/base/BinaryRecord.h"

void MarketTypeEntry::write(plat::RecordWriter& out) const
{
    out.gbkText(name, kNameBytes);
    out.u16(market);
    out.i16(count);
    out.i16(first);
    out.i16(priceUnit);
    out.i16(minutes);
    out.i16(minuteBase);
    for (const auto& pair : periods) {
        out.i16(pair[0]);
        out.i16(pair[1]);
    }
    out.i16(spare);
    out.i16(decimals);
}

bool MarketTypeEntry::read(plat::RecordReader& in)
{
    if (!in.has(kImageSize)) {
        in.skip(kImageSize);
        return false;
    }
    in.gbkText(name, kNameBytes);
    in.u16(market);
    in.i16(count);
    in.i16(first);
    in.i16(priceUnit);
    in.i16(minutes);
    in.i16(minuteBase);
    for (auto& pair : periods) {
        in.i16(pair[0]);
        in.i16(pair[1]);
    }
    in.i16(spare);
    in.i16(decimals);
    return in.ok();
}

void MarketRecord::write(plat::RecordWriter& out) const
{
    out.gbkText(name, kNameBytes);
    out.u16(market);
    out.i32(crc);
    out.i32(date);
    out.i16(typeCount);
    for (const MarketTypeEntry& type : types)
        type.write(out);
    for (const std::string& menu : menuNames)
        out.gbkText(menu, kMenuNameBytes);
    for (uint32_t id : commandIds)
        out.u32(id);
}

bool MarketRecord::read(plat::RecordReader& in)
{
    if (!in.has(kImageSize)) {
        in.skip(kImageSize);
        return false;
    }
    in.gbkText(name, kNameBytes);
    in.u16(market);
    in.i32(crc);
    in.i32(date);
    in.i16(typeCount);
    for (MarketTypeEntry& type : types)
        type.read(in);
    for (std::string& menu : menuNames)
        in.gbkText(menu, kMenuNameBytes);
    for (uint32_t& id : commandIds)
        in.u32(id);
    return in.ok();
}
