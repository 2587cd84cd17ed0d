// The market description a quote server sends: name, date and up to 60 instrument types.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {
class RecordWriter;
class RecordReader;
}

struct MarketTypeEntry {
    static constexpr int kImageSize = 80;
    static constexpr int kNameBytes = 20;
    static constexpr int kPeriodPairs = 11;

    std::string name;           // UTF-8 of the 20-byte GBK field
    uint16_t market = 0;        // class plus type index
    int16_t count = 0;          // instruments of the type
    int16_t first = 0;          // index of its first record in the table's array
    int16_t priceUnit = 0;      // integer price = price * unit; 0 means 1
    int16_t minutes = 0;        // trading minutes of a day (the last minute index)
    int16_t minuteBase = 0;     // second minute figure of the volume-ratio column
    int16_t periods[kPeriodPairs][2] = {};  // open, close minute of the day; open < 0: empty
    int16_t spare = 0;          // carried as it came
    int16_t decimals = 0;       // below 0 means 2

    void write(plat::RecordWriter& out) const;
    // False (and the reader failed) on a short input.
    bool read(plat::RecordReader& in);
};

struct MarketRecord {
    static constexpr int kTypeSlots = 60;
    static constexpr int kNameBytes = 20;
    static constexpr int kMenuNameBytes = 20;
    static constexpr int kImageSize = 6272;

    std::string name;
    uint16_t market = 0;
    int32_t crc = 0;
    int32_t date = 0;           // trading date YYYYMMDD
    int16_t typeCount = 0;
    std::array<MarketTypeEntry, kTypeSlots> types;
    std::array<std::string, kTypeSlots> menuNames;   // names as shown in menus
    std::array<uint32_t, kTypeSlots> commandIds = {};

    // The 6272-byte image of the init file.
    void write(plat::RecordWriter& out) const;
    bool read(plat::RecordReader& in);
};

static_assert(MarketTypeEntry::kImageSize == 32 + MarketTypeEntry::kPeriodPairs * 4 + 4);
static_assert(MarketRecord::kImageSize == 32 + MarketRecord::kTypeSlots * (80 + 20 + 4));

// Layout of a market record inside the server's initialisation packet.
namespace wire {
constexpr std::size_t kMarketHeaderSize = 32;   // name, word, type count, date, checksum
constexpr std::size_t kStockRecordSize = 32;    // name[16], key, previous close, ratio base
}
