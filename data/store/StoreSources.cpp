#include "data/store/StoreSources.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>

#include "data/files/DataExtraction.h"
#include "data/files/KtTrendFile.h"
#include "data/files/TrendFileStore.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "data/store/DiskIndicateData.h"
#include "platform/base/BinaryRecord.h"
#include "common/instruments/KtBourseInfo.h"
#include "data/store/PacketBytes.h"
#include "common/instruments/MarketClass.h"

CKtBourseInfo* MarketTableOf(int market)
{
    // The class word as the registry keys it (an unsigned 16-bit word).
    return FindBourse(static_cast<uint16_t>(MarketClassOf(market)));
}

CKtTrendFile* OpenMarketTrendFile(const CodeInfo& code)
{
    CKtBourseInfo* table = MarketTableOf(code.market);
    return table ? GetTrendFile(table, false) : nullptr;
}

bool WriteStockRecordPart(const CodeInfo& code, const uint8_t* bytes, int offset, int length)
{
    CKtTrendFile* file = OpenMarketTrendFile(code);
    return file && bytes && length > 0 &&
           file->WriteStockBody(&code, std::span<const uint8_t>(bytes, std::size_t(length)), offset);
}

CKtTrendFile* ReadyTrendFileOf(const CodeInfo& code)
{
    CKtBourseInfo* table = MarketTableOf(code.market);
    if (!table)
        return nullptr;
    CKtTrendFile* file = table->trendFile();
    return IsTrendFileReady(file) ? file : nullptr;
}

bool ReadStoredRecord(const CodeInfo& code, uint8_t* record)
{
    std::memset(record, 0, kStoredRecordSize);
    CKtTrendFile* file = ReadyTrendFileOf(code);
    return file && file->ReadStockRecord(&code, record, kStoredRecordSize);
}

bool ReadMinuteBlock(const CodeInfo& code, std::vector<uint8_t>& block, uint8_t* record, int& minutes)
{
    minutes = 0;
    block.clear();
    std::memset(record, 0, kStoredRecordSize);
    CKtTrendFile* file = ReadyTrendFileOf(code);
    if (!file || !file->ReadStockData(&code, block, record, kStoredRecordSize))
        return false;
    if (block.size() > std::size_t(kTickHeadSize))
        minutes = int((block.size() - kTickHeadSize) / kStoredMinuteRecordSize);
    return true;
}

namespace {

// The image's nine numbers lie as the bar's first nine fields do on a little-endian host.
constexpr bool kBarLaidOutAsItsImage =
    std::endian::native == std::endian::little && offsetof(StockDay, date) == 0 && offsetof(StockDay, open) == 4 &&
    offsetof(StockDay, high) == 8 && offsetof(StockDay, low) == 12 && offsetof(StockDay, close) == 16 &&
    offsetof(StockDay, amount) == 20 && offsetof(StockDay, volume) == 24 && offsetof(StockDay, further) == 28 &&
    offsetof(StockDay, flags) == 32;
constexpr std::size_t kImageFields = 36;

} // namespace

void StockDayToBytes(const StockDay& bar, uint8_t* out)
{
    if constexpr (kBarLaidOutAsItsImage) {
        std::memcpy(out, &bar, kImageFields);
        std::memset(out + kImageFields, 0, StockDay::kImageSize - kImageFields);
        return;
    }
    std::memset(out, 0, StockDay::kImageSize);
    pkt::Put<uint32_t>(out, 0, bar.date);
    pkt::Put<int32_t>(out, 4, bar.open);
    pkt::Put<int32_t>(out, 8, bar.high);
    pkt::Put<int32_t>(out, 12, bar.low);
    pkt::Put<int32_t>(out, 16, bar.close);
    pkt::Put<int32_t>(out, 20, bar.amount);
    pkt::Put<uint32_t>(out, 24, bar.volume);
    pkt::Put<int32_t>(out, 28, bar.further);
    pkt::Put<int32_t>(out, 32, bar.flags);
}

StockDay StockDayFromBytes(const uint8_t* in)
{
    StockDay bar;
    ReadStockDayBytes(in, bar);
    return bar;
}

void ReadStockDayBytes(const uint8_t* in, StockDay& bar)
{
    bar.date = pkt::Get<uint32_t>(in, 0);
    bar.open = pkt::I32(in, 4);
    bar.high = pkt::I32(in, 8);
    bar.low = pkt::I32(in, 12);
    bar.close = pkt::I32(in, 16);
    bar.amount = pkt::I32(in, 20);
    bar.volume = pkt::Get<uint32_t>(in, 24);
    bar.further = pkt::I32(in, 28);
    bar.flags = pkt::I32(in, 32);
    bar.marks = nullptr;
}

void StockDaysFromImagesInPlace(StockDay* bars, std::size_t count)
{
    static_assert(sizeof(StockDay) >= StockDay::kImageSize, "a bar holds its image");
    const auto* images = reinterpret_cast<const uint8_t*>(bars);
    // Backwards: bar i starts at or after image i, and every image after it is read already.
    for (std::size_t i = count; i-- > 0;) {
        uint8_t image[StockDay::kImageSize];
        std::memcpy(image, images + i * StockDay::kImageSize, sizeof image);
        // One copy of the image's numbers makes the bar where it lays them out the same.
        if constexpr (kBarLaidOutAsItsImage) {
            std::memcpy(static_cast<void*>(&bars[i]), image, kImageFields);
            bars[i].marks = nullptr;
        } else {
            ReadStockDayBytes(image, bars[i]);
        }
    }
}

const std::vector<StockDay>* ExtractDataForThread(StockDay* bars, int count, const BarPeriod* period, int mode,
                                                  int flags, bool copy)
{
    if (!bars || count <= 0 || !period)
        return nullptr;
    const std::vector<StockDay>* out = GetThreadExtraction().Extract(bars, count, period, mode, flags, copy);
    return out && !out->empty() ? out : nullptr;
}

const HisFinanceData* GetFinanceData(const CodeInfo* code, int) { return FindFinanceData(code); }

int GetExRightsDataOf(const CodeInfo* code, std::vector<ChuQuanData*>& events)
{
    return GetExRightList(code, events);
}

CDataExtraction& GetThreadExtraction()
{
    thread_local CDataExtraction extraction;
    return extraction;
}

namespace {

constexpr int kSnapshotIndicatorKind = 3;

double ValidOrZero(double v) { return v == kInvalidFinanceValue ? 0 : v; }

} // namespace

const uint8_t* BuildStockSnapshot(const CodeInfo& code)
{
    thread_local std::array<uint8_t, kSnapshotSize> area;
    area.fill(0);
    uint8_t* s = area.data();
    const HisFinanceData* finance = FindFinanceData(&code);
    const double equity = finance ? ValidOrZero(GetFinanceFieldValue(finance, kFinanceEquityField)) : 0;
    const double base = finance ? ValidOrZero(GetFinanceFieldValueEx(finance, &code)) : 0;
    pkt::Put<double>(s, kSnapshotEquityAt, equity);
    pkt::Put<double>(s, kSnapshotDefaultValueAt, base);
    pkt::Put<int32_t>(s, kSnapshotMinutesAt, GetMarketTypeMinutes(code.market));
    uint8_t record[kStoredRecordSize];
    if (!ReadStoredRecord(code, record))
        return nullptr;
    if (const StockUserInfo* stock = FindStockByCodeInfo(&code, false)) {
        plat::RecordWriter out(StockUserInfo::kImageSize);
        stock->StockUserInfo::WriteImage(out);
        std::memcpy(s, out.data().data(), std::min<std::size_t>(out.size(), StockUserInfo::kImageSize));
    }
    std::memcpy(s + kSnapshotOtherAt, record + kOtherDataAt, kOtherDataSize);
    std::memcpy(s + kSnapshotRealTimeAt, record + kRealTimeAt, kRealTimeMaxSize);
    const IndicatorCodeEntry* entry = FindCodeEntry(GetDiskIndicateData(kSnapshotIndicatorKind), &code, false);
    if (entry) {
        // The entry's quote: open, high, low, newest, volume and the amount.
        std::memcpy(s + kSnapshotRealTimeAt, entry->record.data(), 24);
    }
    return s;
}
