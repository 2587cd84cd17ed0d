// Installing downloaded answers into the local store's files.
#include "data/store/DataManagerBase.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "common/DataRecordHelpers.h"
#include "common/DateHelpers.h"
#include "common/RunLog.h"
#include "data/files/BigOrderFile.h"
#include "data/files/HisDataFile.h"
#include "data/files/KtTrendFile.h"
#include "data/files/TrendFileStore.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/BourseLoader.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "data/store/DiskIndicateData.h"
#include "data/store/DownloadedKinds.h"
#include "data/store/DataFileName.h"
#include "data/store/PacketBytes.h"
#include "data/store/StoreSources.h"
#include "common/SessionState.h"
#include "platform/base/CacheFile.h"
#include "platform/base/Path.h"
#include "common/instruments/MarketClass.h"
#include "common/instruments/RealTimeRecordSize.h"


bool PrepareTrendFile(CKtBourseInfo* table, bool rebuild)
{
    if (!table)
        return false;
    if (rebuild)
        CheckTrendFileDate(table);
    if (TrendCachePath(table).empty())
        return false;
    CKtTrendFile* file = GetTrendFile(table, false);
    if (!file)
        return false;
    TrendFileHeader header;
    header.date = table->record().date;
    std::vector<StockUserInfo*> stocks;
    for (int i = 0; i < table->GetStockCount(); ++i)
        stocks.push_back(table->GetStockAt(i));
    if (stocks.empty())
        return false;
    return file->InitIndex(&header, stocks, rebuild) == 1;
}

void PrepareAllTrendFiles()
{
    for (CKtBourseInfo* table : AllBourses())
        PrepareTrendFile(table, false);
}

namespace {

constexpr int kTicksHeadAt = 156;
constexpr int kTrendItemsAt = 156;
constexpr int kMarketTrendItemsAt = 100;
constexpr int kFinanceRecordSize = 160;
constexpr int kBigOrderInstallCountAt = 144;
constexpr int kBigOrderRecordsAt = 148;
constexpr int kTenHeadSize = 160;
constexpr int kTenRecordsAt = 140;
constexpr int kTenRecordSize = 20;
constexpr int kCommentaryShortItem = 77;
constexpr int kBsoRecordBytes = 96;
constexpr int kTickSummaryBytes = 16;
constexpr int kMaxMinuteFigure = 1440;
constexpr int kDefaultMinutes = 241;

bool Within(int n, int64_t from, int64_t bytes) { return from >= 0 && bytes >= 0 && from + bytes <= n; }

// Minute records a code's block has room for: the figure's minutes and the opening one, so a
// figure of 241 keeps its last minute too (242 records); never fewer than 241.
int MinuteCapacity(const CodeInfo& code)
{
    const MarketTypeEntry* type = GetMarketTypeEntry(code.market);
    const int figure = type ? type->minutes : 0;
    return figure >= kDefaultMinutes ? std::min(figure, kMaxMinuteFigure) + 1 : kDefaultMinutes;
}

// The block file of a code for request type 0x0305 or 0x0602, loaded as kind.
std::unique_ptr<CHisDataFile> LoadBlockFile(const CodeInfo& code, int16_t nameType, int32_t kind)
{
    const std::string path = MakeDataFileName(&code, nameType, 0, std::string(), nullptr);
    if (path.empty())
        return nullptr;
    auto file = std::make_unique<CHisDataFile>(path, kind);
    if (!file->IsOpen() || !file->Load())
        return nullptr;
    return file;
}

} // namespace

bool WriteMinuteData(const CodeInfo& code, const uint8_t* realTime, const uint8_t* otherData, const uint8_t* ticks,
                     int tickCount, const uint8_t* minutes, int minuteCount)
{
    try {
        CKtTrendFile* file = OpenMarketTrendFile(code);
        if (!file)
            return false;
        if (realTime) {
            const int size = RealTimeRecordSize(&code);
            if (size > 0)
                WriteStockRecordPart(code, realTime, kOtherDataSize, size);
            if (otherData)
                WriteStockRecordPart(code, otherData, 0, kOtherDataSize);
        }
        const int capacity = MinuteCapacity(code);
        thread_local std::vector<uint8_t> scratch;
        scratch.assign(kTickHeadSize + std::size_t(kStoredMinuteRecordSize) * capacity, 0);
        int copied = 0;
        if (ticks && tickCount > 0) {
            if (tickCount < kTickHeadCount + 1)
                std::memcpy(scratch.data(), ticks, std::size_t(kTickRecordSize) * tickCount);
            else
                std::memcpy(scratch.data(), ticks + std::size_t(kTickRecordSize) * (tickCount - kTickHeadCount),
                            kTickHeadSize);
        } else {
            if (!minutes || minuteCount < 1)
                return false;
            copied = std::min(capacity, minuteCount);
            std::memcpy(scratch.data() + kTickHeadSize, minutes, std::size_t(kStoredMinuteRecordSize) * copied);
        }
        return file->WriteStockData(&code, scratch, kTickHeadSize + kStoredMinuteRecordSize * copied,
                                    kTickHeadSize + kStoredMinuteRecordSize * capacity);
    } catch (...) {
        // A failure is reported as one: the block may not have been written.
        return false;
    }
}

int CDataManagerBase::InstallDownloadedData(const uint8_t* p, int n, int)
{
    if (!p || n < kAnswerHeaderSize)
        return 0;
    const uint16_t type = pkt::U16(p, 0);
    switch (type) {
    case 0x0201:
    case 0x0203:
        if (n >= kRequestHeadSize)
            InstallQuoteRecords(p, n, pkt::I16(p, 16), kRequestHeadSize);
        return 1;
    case 0x0A01:
        if (n >= kRequestHeadSize)
            InstallQuoteRecords(p, n, pkt::I32(p, 16), kRequestHeadSize);
        return 1;
    case 0x0202:
        InstallNonStockQuotes(p, n);
        return 1;
    case 0x0205:
        InstallNumberedFile(p, n);
        return 1;
    case 0x0301:
    case 0x0302:
    case 0x0303:
    case 0x0603:
    case 0x060B:
    case 0x0702:
    case 0x0703:
    case 0x0704:
    case 0x0705:
    case 0x0706:
    case 0x0E06:
    case 0x0F06:
        InstallTrendAnswer(p, n);
        return 1;
    case 0x0304:
        InstallTenFile(p, n);
        return 1;
    case 0x0305:
    case 0x0601:
    case 0x0605:
        InstallTicks(p, n);
        return 1;
    case 0x0602:
        InstallBsoRecords(p, n);
        return 1;
    case 0x0501:
    case 0x0502:
    case 0x0503:
    case 0x0504:
        InstallInfoFile(p, n);
        return 1;
    case 0x0505:
        InstallDownloadedFile(p, n);
        return 1;
    case 0x0802:
        InstallFinanceFile(p, n);
        return 1;
    case 0x0901:
        if (n >= kBigOrderRecordsAt) {
            const int count = pkt::U16(p, kBigOrderInstallCountAt);
            if (count > 0 && count <= INT16_MAX && Within(n, kBigOrderRecordsAt, int64_t(count) * kBigOrderRecordSize))
                WriteBigOrders(std::span<const uint8_t>(p + kBigOrderRecordsAt, std::size_t(count) * kBigOrderRecordSize),
                               int16_t(count));
        }
        return 1;
    case 0x0A08:
        InstallCommentary(p, n);
        return 1;
    case 0x040C:
    case 0x040F:
    case 0x0A0F:
    case 0x0A10:
        InstallIndicatorData(p, n);
        return 1;
    default:
        return 0;
    }
}

void CDataManagerBase::InstallNumberedFile(const uint8_t* p, int n)
{
    if (n < 24)
        return;
    const int fields = pkt::I16(p, 16);
    const int rows = pkt::I16(p, 18);
    if (fields <= 0 || rows <= 0)
        return;
    const int64_t body = int64_t(rows) * 16 * std::popcount(uint16_t(fields));
    if (!Within(n, 24, body))
        return;
    const std::string path = MakeOtherFilePath(CodeInfo::fromBytes(p + 8).market, kNameOtherGeneral) +
                             std::to_string(pkt::I16(p, 22));
    plat::writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(p), std::size_t(24 + body)));
}

void CDataManagerBase::InstallTenFile(const uint8_t* p, int n)
{
    const StockUserInfo* stock = FindAnswerStock(p);
    if (!stock || n < kTenHeadSize)
        return;
    const int count = pkt::I16(p, 136);
    const int64_t records = int64_t(std::max(count, 0)) * kTenRecordSize;
    if (!Within(n, kTenRecordsAt, records))
        return;
    const std::string path = MakeDataFileName(&stock->key, kNameTrend, 0, std::string(), nullptr);
    if (path.empty())
        return;
    std::string image(reinterpret_cast<const char*>(p), kTenHeadSize);
    image.append(reinterpret_cast<const char*>(p + kTenRecordsAt), std::size_t(records));
    plat::writeFileAtomic(path, image);
}

void CDataManagerBase::InstallTicks(const uint8_t* p, int n)
{
    const StockUserInfo* stock = FindAnswerStock(p);
    if (!stock)
        return;
    const CodeInfo code = stock->key;
    const uint16_t type = pkt::U16(p, 0);
    int count = 0;
    int from = kRequestHeadSize;
    if (type == 0x0305) {
        const int rt = RealTimeRecordSize(&code);
        if (n < kTicksHeadAt || rt == 0 || !Within(n, 40, rt))
            return;
        WriteStockRecordPart(code, p + 40, kOtherDataSize, rt);
        WriteStockRecordPart(code, p + 16, 0, kOtherDataSize);
        count = pkt::U16(p, 152);
        from = kTicksHeadAt;
    } else if (n >= kRequestHeadSize) {
        count = pkt::I16(p, 16);
    }
    const int size = type == 0x0605 ? kTickSummaryBytes : kTickRecordSize;
    if (count <= 0 || !Within(n, from, int64_t(count) * size))
        return;
    const CKtBourseInfo* table = MarketTableOf(code.market);
    if (!table)
        return;
    std::unique_ptr<CHisDataFile> file = LoadBlockFile(code, kNameTicks, type == 0x0605 ? kHisKindSmall : kHisKindTicks);
    if (!file)
        return;
    const std::vector<uint8_t> entry(file->header().entrySize, 0);
    file->WriteBlock(std::span<const uint8_t>(p + from, std::size_t(count) * size), count, entry, table->record().date);
}

void CDataManagerBase::InstallBsoRecords(const uint8_t* p, int n)
{
    const StockUserInfo* stock = FindAnswerStock(p);
    if (!stock || n < 28)
        return;
    const CKtBourseInfo* table = MarketTableOf(stock->key.market);
    if (!table)
        return;
    const int32_t today = table->record().date;
    const int32_t date = pkt::I32(p, 20) == 0 ? today : pkt::I32(p, 20);
    const int32_t count = pkt::I32(p, 24);
    if (count <= 0 || count > UINT16_MAX || !Within(n, 28, int64_t(count) * kBsoRecordBytes))
        return;
    std::unique_ptr<CHisDataFile> file = LoadBlockFile(stock->key, kNameBigOrderTrend, kHisKindBigOrderTrend);
    if (!file)
        return;
    if (date == today) {
        std::vector<uint8_t> stored;
        if (file->ReadBlock(nullptr, &stored, 0, -1, 0, today) && stored.size() >= std::size_t(CHisDataIndex::kImageSize)) {
            CHisDataIndex index;
            index.read(stored.data());
            if (count < index.count)
                return;  // fewer records than already kept for today
        }
    }
    std::vector<uint8_t> entry(file->header().entrySize, 0);
    if (entry.size() >= 4) {
        std::memcpy(entry.data(), p + 16, 2);
        std::memcpy(entry.data() + 2, p + 18, 2);
    }
    file->WriteBlock(std::span<const uint8_t>(p + 28, std::size_t(count) * kBsoRecordBytes), count, entry, date);
}

void CDataManagerBase::InstallFinanceFile(const uint8_t* p, int n)
{
    const StockUserInfo* stock = FindAnswerStock(p);
    if (!stock || n < kRequestHeadSize)
        return;
    const int count = pkt::I16(p, 16);
    if (count < 0 || !Within(n, kRequestHeadSize, int64_t(count) * kFinanceRecordSize))
        return;
    const std::string path = MakeDataFileName(&stock->key, kNameFinance, 0, std::string(), nullptr);
    if (!path.empty())
        plat::writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(p + kRequestHeadSize),
                                                     std::size_t(count) * kFinanceRecordSize));
}

void CDataManagerBase::InstallCommentary(const uint8_t* p, int n)
{
    if (n < kRequestHeadSize)
        return;
    const int items = pkt::I16(p, 18);
    if (items <= 0)
        return;
    std::string provider;
    int loginType = -1;
    GetCommentaryProvider(provider, pkt::U16(p, 16), nullptr, &loginType);
    int at = kRequestHeadSize;
    for (int i = 0; i < items; ++i) {
        if (!Within(n, at, kCommentaryItemHead))
            return;
        const int textLength = pkt::U16(p, at + 74);
        const int size = textLength == 0 ? kCommentaryShortItem : kCommentaryItemHead + textLength;
        if (!Within(n, at, size))
            return;
        SaveRealtimeCommentary(p + at, size, provider, loginType);
        at += size;
    }
}

void CDataManagerBase::InstallIndicatorData(const uint8_t* p, int n)
{
    if (n < kRequestHeadSize)
        return;
    const uint16_t type = pkt::U16(p, 0);
    CDiskIndicateData* data = GetDiskIndicateData(pkt::I32(p, 4));
    if (type == 0x040C || type == 0x040F) {
        if (n < 40)
            return;
        const int32_t k = pkt::I32(p, 36);
        if (k <= 0 || !Within(n, 40, int64_t(k) * StockDay::kImageSize))
            return;
        std::vector<StockDay> bars(static_cast<std::size_t>(k));
        for (int i = 0; i < k; ++i)
            bars[i] = StockDayFromBytes(p + 40 + std::size_t(i) * StockDay::kImageSize);
        IndicatorDescriptor descriptor;
        descriptor.read(p + 16);
        const CodeInfo code = CodeInfo::fromBytes(p + 28);
        RegisterSeries(data, &code, descriptor, bars);
        return;
    }
    if (type == 0x0A10) {
        const int32_t count = pkt::I32(p, 16);
        if (count <= 0 || !Within(n, kRequestHeadSize, int64_t(count) * 20))
            return;
        const CodeInfo code = CodeInfo::fromBytes(p + 8);
        IndicatorCodeEntry* entry = FindCodeEntry(data, &code, true);
        if (!entry)
            return;
        for (int i = 0; i < count; ++i) {
            const uint8_t* r = p + kRequestHeadSize + 20 * i;
            std::array<uint8_t, kQuoteRecordSize> quote{};
            std::array<uint8_t, kQuoteHeadSize> head{};
            pkt::Put<int32_t>(quote.data(), 12, pkt::I32(r, 8));
            pkt::Put<uint32_t>(quote.data(), 16, pkt::Get<uint32_t>(r, 12));
            pkt::Put<float>(quote.data(), 20, float(pkt::I32(r, 16)));
            pkt::Put<uint16_t>(head.data(), 0, pkt::U16(r, 0));
            pkt::Put<uint16_t>(head.data(), 2, pkt::U16(r, 2));
            pkt::Put<uint32_t>(head.data(), 4, pkt::Get<uint32_t>(r, 12));
            pkt::Put<int32_t>(head.data(), 20, pkt::I32(r, 4));
            UpdateSeriesUpTo(entry, quote, head);
        }
        return;
    }
    // 0x0A0F: masked records of the field table's layout.
    if (n < 28 || pkt::I32(p, 24) == 0)
        return;
    const uint32_t maskA = pkt::Get<uint32_t>(p, 16);
    const uint32_t maskB = pkt::Get<uint32_t>(p, 20);
    const int64_t size = 8 + MaskedFieldsSize(maskA) + MaskedFieldsSize(maskB);
    const int64_t bytes = std::min<int64_t>(pkt::I32(p, 24), n - 28);
    const int64_t count = bytes > 0 ? bytes / size : 0;
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* r = p + 28 + i * size;
        const CodeInfo code = CodeInfo::fromBytes(r);
        uint32_t quote[kMaskedFirstFields] = {};
        uint32_t head[kMaskedSecondFields] = {};
        uint32_t third[kMaskedThirdFields] = {};
        const StockUserInfo* stock = FindStockByCodeInfo(&code, false);
        if (ReadMaskedQuoteRecord(r + 8, std::size_t(size - 8), quote, head, stock, third, maskA, maskB) == 0)
            return;
        IndicatorCodeEntry* entry = FindCodeEntry(data, &code, true);
        if (!entry)
            continue;
        std::array<uint8_t, kQuoteRecordSize> q{};
        std::array<uint8_t, kQuoteHeadSize> h{};
        std::memcpy(q.data(), quote, q.size());
        std::memcpy(h.data(), head, h.size());
        UpdateAllSeries(entry, q, h);
    }
}

void CDataManagerBase::InstallQuoteRecords(const uint8_t* p, int n, int count, int from)
{
    int at = from;
    for (int i = 0; i < count; ++i) {
        if (at + CodeInfo::kImageSize > n)
            return;
        const CodeInfo code = CodeInfo::fromBytes(p + at);
        const int rt = RealTimeRecordSize(&code);
        // A record of an unknown size can't be stepped over; nor one that runs past the packet.
        if (rt == 0 || at + kQuoteRecordPrefix + rt > n)
            return;
        if (WriteStockRecordPart(code, p + at + kQuoteRecordPrefix, kOtherDataSize, rt))
            WriteStockRecordPart(code, p + at + 8, 0, kOtherDataSize);
        at += kQuoteRecordPrefix + rt;
    }
}

void CDataManagerBase::InstallTrendAnswer(const uint8_t* p, int n)
{
    const StockUserInfo* stock = FindAnswerStock(p);
    if (!stock || n < kRequestHeadSize)
        return;
    const CodeInfo code = stock->key;
    const uint16_t type = pkt::U16(p, 0);
    if (type == 0x0603) {
        const int count = pkt::I16(p, 16);
        if (count >= 1 && Within(n, kRequestHeadSize, int64_t(count) * kTickRecordSize))
            WriteMinuteData(code, nullptr, nullptr, p + kRequestHeadSize, count, nullptr, 0);
        return;
    }
    const bool market = type >= 0x0702 && type <= 0x0706;
    if (market && n < kMarketTrendItemsAt)
        return;
    const int m = market ? pkt::I16(p, 96) : pkt::I16(p, 16);
    int from = kRequestHeadSize;
    int width = 8;
    switch (type) {
    case 0x0303:
        break;
    case 0x060B:
        width = 4;
        break;
    case 0x0703:
        from = kMarketTrendItemsAt;
        break;
    case 0x0704:
        from = kMarketTrendItemsAt;
        width = 12;
        break;
    case 0x0702:
    case 0x0705:
    case 0x0706:
        from = kMarketTrendItemsAt;
        width = 16;
        break;
    default:
        from = kTrendItemsAt;  // 0x0301, 0x0302, 0x0E06, 0x0F06
        break;
    }
    if (m < 1 || !Within(n, from, int64_t(m) * width))
        return;
    if (!market && from == kTrendItemsAt && n < kTrendItemsAt)
        return;
    std::vector<uint8_t> block;
    uint8_t record[kStoredRecordSize];
    int existing = 0;
    ReadMinuteBlock(code, block, record, existing);
    std::vector<uint8_t> minutes(std::size_t(kStoredMinuteRecordSize) * m, 0);
    const int keep = std::min(existing, m);
    if (keep > 0)
        std::memcpy(minutes.data(), block.data() + kTickHeadSize, std::size_t(kStoredMinuteRecordSize) * keep);
    const auto set = [&](int i, int to, const uint8_t* value, int bytes) {
        std::memcpy(minutes.data() + std::size_t(kStoredMinuteRecordSize) * i + to, value, bytes);
    };
    if (market)
        WriteStockRecordPart(code, p + 16, kOtherDataSize, 80);
    for (int i = 0; i < m; ++i) {
        const uint8_t* item = p + from + std::size_t(width) * i;
        switch (type) {
        case 0x0303:
            set(i, 12, item, 4);
            set(i, 16, item + 4, 4);
            break;
        case 0x060B:
            set(i, 20, item, 4);
            break;
        case 0x0702:
        case 0x0705:
            set(i, 0, item, 8);
            set(i, 24, item + 8, 6);
            break;
        case 0x0704:
            set(i, 0, item, 8);
            set(i, 32, item + 8, 4);
            break;
        case 0x0706:
            set(i, 0, item, 8);
            set(i, 12, item + 8, 8);
            break;
        default:
            set(i, 0, item, 8);
            break;
        }
    }
    const bool withQuote = from == kTrendItemsAt;
    // The answer's other block begins with the day's date where a list answer's holds the minute:
    // the record keeps the minute there (the last the answer counts), or a page opening on the
    // held quote would take the date for a minute.
    uint8_t other[kOtherDataSize] = {};
    if (withQuote) {
        std::memcpy(other, p + 20, kOtherDataSize);
        pkt::Put<uint16_t>(other, 0, uint16_t(m > 1 ? m - 1 : 0));
        other[2] = 0;
        other[3] = 0;
    }
    WriteMinuteData(code, withQuote ? p + 44 : nullptr, withQuote ? other : nullptr, nullptr, 0, minutes.data(), m);
}

bool CDataManagerBase::SaveAfterCloseData(const uint8_t* body, const StockDay* bars, int count)
{
    if (!body || !bars || count <= 0)
        return false;
    int16_t period = pkt::I16(body, 0);
    const int16_t type = pkt::I16(body, 10);
    if (GetServerOptionWord() & kServerAnswersAllPeriods) {
        if (!IsStoredPeriod(uint16_t(type), period))
            return false;
    } else if (type != kNameDayBars && type != kNameMinuteBars && type != kNameOneMinuteBars) {
        return false;
    }
    const CodeInfo code = CodeInfo::fromBytes(body + 12);
    const std::string path = MakeDataFileName(&code, type, 0, std::string(), &period);
    if (path.empty()) {
        WriteRunLog("盘后数据保存:行情数据没有初始化或代码不存在");
        return false;
    }
    std::string image(std::size_t(count) * StockDay::kImageSize, '\0');
    for (int i = 0; i < count; ++i)
        StockDayToBytes(bars[i], reinterpret_cast<uint8_t*>(image.data()) + std::size_t(i) * StockDay::kImageSize);
    // The data folder is a cache of the server's bars, wiped at every start.
    if (!plat::writeCacheFileAtomic(path, image)) {
        WriteRunLog("盘后数据保存:文件不能打开" + path);
        return false;
    }
    return true;
}
