#include "data/files/BigOrderFile.h"

#include <cstdio>
#include <map>
#include <utility>

#include "common/instruments/BourseRegistry.h"
#include "common/instruments/CodeInfo.h"
#include "data/store/DataFileName.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/File.h"

namespace {

std::string hexName(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

} // namespace

std::string MakeOtherFilePath(int market, int kind)
{
    const CodeInfo code(static_cast<uint16_t>(market), "");
    const std::string folder = MakeDataFileName(&code, kNameOtherGeneral, 0, "", nullptr);
    if (kind == kNameOtherGeneral)
        return folder + hexName(static_cast<int16_t>(market)) + ".GEN";
    if (kind == kNameOtherBigOrders)
        return folder + hexName(kind) + ".MSS";
    return folder;
}

bool OpenBigOrderFile(plat::File& file, int market, bool reset)
{
    const CKtBourseInfo* table = FindBourseOfMarket(market);
    if (!table)
        return false;
    if (!file.open(MakeOtherFilePath(market, kNameOtherBigOrders), plat::File::Mode::readWrite, true))
        return false;
    const int64_t date = table->record().date;
    bool stale = reset;
    if (!stale) {
        uint8_t head[kBigOrderHeaderSize];
        if (!file.readFully(head, sizeof head)) {
            stale = true;
        } else {
            plat::RecordReader in(head, sizeof head);
            int32_t magic = 0, spare = 0, version = 0;
            int64_t stored = 0;
            in.i32(magic);
            in.i32(spare);
            in.i64(stored);
            in.i32(version);
            stale = stored != date || magic != kBigOrderMagic || version != kBigOrderVersion;
        }
    }
    if (stale) {
        plat::RecordWriter out(kBigOrderHeaderSize);
        out.i32(kBigOrderMagic);
        out.i32(0);
        out.i64(date);
        out.i32(kBigOrderVersion);
        if (!file.setLength(0) || !file.seek(0) || !file.write(out.data().data(), out.size()))
            return false;
    }
    return true;
}

bool ReadBigOrders(CKtDisk::CHqDataBuffer& buffer, int market)
{
    buffer.clear();
    plat::File file;
    if (!OpenBigOrderFile(file, market, false))
        return false;
    const int64_t length = file.length();
    // Whole records only: a cut last record is not handed on.
    const int64_t records = (length - kBigOrderHeaderSize) / kBigOrderRecordSize;
    if (records <= 0)
        return false;
    buffer.resize(static_cast<std::size_t>(records * kBigOrderRecordSize));
    if (!file.seek(kBigOrderHeaderSize) || !file.readFully(buffer.data(), buffer.size())) {
        buffer.clear();
        return false;
    }
    return true;
}

bool WriteBigOrders(std::span<const uint8_t> records, int16_t count)
{
    if (count <= 0 || records.size() < static_cast<std::size_t>(count) * kBigOrderRecordSize)
        return false;
    // Records are gathered per file first: markets that alternate in the array keep them all.
    std::vector<std::pair<std::string, int>> order;  // file path, market of its first record
    std::map<std::string, std::vector<uint8_t>> perFile;
    for (int i = 0; i < count; ++i) {
        const uint8_t* record = records.data() + static_cast<std::size_t>(i) * kBigOrderRecordSize;
        const int market = record[kBigOrderMarketOffset] | (record[kBigOrderMarketOffset + 1] << 8);
        const std::string path = MakeOtherFilePath(market, kNameOtherBigOrders);
        auto [it, added] = perFile.try_emplace(path);
        if (added)
            order.emplace_back(path, market);
        it->second.insert(it->second.end(), record, record + kBigOrderRecordSize);
    }
    bool ok = true;
    for (const auto& [path, market] : order) {
        plat::File file;
        if (!OpenBigOrderFile(file, market, true))
            continue;  // a market without a table is skipped
        const std::vector<uint8_t>& bytes = perFile[path];
        ok = file.seekToEnd() && file.write(bytes.data(), bytes.size()) && ok;
    }
    return ok;
}
