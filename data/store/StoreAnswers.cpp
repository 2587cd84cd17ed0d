// The answering routines of the local store: each composes the server's answer from the files.
#include "data/store/DataManagerBase.h"

#include <algorithm>
#include <cstring>

#include "common/DateHelpers.h"
#include "data/files/DataExtraction.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockLookup.h"
#include "data/store/DataFileName.h"
#include "data/store/PacketBytes.h"
#include "data/store/StoreSources.h"
#include "common/SessionState.h"
#include "platform/base/File.h"
#include "common/instruments/MarketClass.h"
#include "common/instruments/RealTimeRecordSize.h"

namespace {

constexpr int kWorstQuoteRecord = kQuoteRecordPrefix + 264;  // 296
constexpr int kBarAnswerSize = 32;
constexpr int kIndexSummarySize = 84;
constexpr int kIndexSummaryRecord = 32;
constexpr int kSummaryFirstIndex = 18;
constexpr int kSummarySecondIndex = 27;

CodeInfo CodeAt(const uint8_t* p, std::size_t at) { return CodeInfo::fromBytes(p + at); }

} // namespace

void CDataManagerBase::AnswerIndexSummary(const uint8_t* p, int)
{
    if (pkt::U16(p, 0) != 0x0101)
        return;
    std::vector<uint8_t> answer(kIndexSummarySize, 0);
    pkt::Put<uint16_t>(answer.data(), 0, 0x0A02);
    pkt::Put<int16_t>(answer.data(), 16, 2);
    std::size_t at = kRequestHeadSize;
    uint8_t record[kStoredRecordSize];
    for (const int id : {kSummaryFirstIndex, kSummarySecondIndex}) {
        const StockUserInfo* stock = GetIndexStock(id);
        if (!stock)
            continue;
        if (!MarketTableOf(stock->key.market))
            return;
        if (!ReadyTrendFileOf(stock->key))
            continue;
        stock->key.toBytes(answer.data() + at);
        if (ReadStoredRecord(stock->key, record)) {
            const uint8_t* rt = record + kRealTimeAt;
            uint8_t* out = answer.data() + at;
            std::memcpy(out + 8, rt + 12, 12);  // newest price, volume, amount
            std::size_t slot = 20;
            for (const int from : {24, 26, 42, 44, 46, 58}) {
                std::memcpy(out + slot, rt + from, 2);
                slot += 2;
            }
        }
        at += kIndexSummaryRecord;
    }
    PostAnswer(answer.data(), int(answer.size()));
}

void CDataManagerBase::AnswerQuoteClass(const uint8_t* p, int n)
{
    switch (pkt::U16(p, 0)) {
    case 0x0201:
        AnswerQuoteTable(p, n);
        break;
    case 0x0202:
        AnswerFieldTable(p, n);
        break;
    case 0x0203:
        AnswerRanking(p, n);
        break;
    case 0x0205:
        AnswerNumberedFile(p, n);
        break;
    default:
        break;
    }
}

void CDataManagerBase::AnswerQuoteTable(const uint8_t* p, int n)
{
    const int count = pkt::I16(p, 16);
    if (count <= 0 || n < kRequestHeadSize + 8 * count)
        return;
    const std::size_t space = kRequestHeadSize + std::size_t(kWorstQuoteRecord) * (count + 1);
    std::vector<uint8_t> answer(space, 0);
    CopyAnswerHeader(answer.data(), p);
    pkt::Put<int16_t>(answer.data(), 16, int16_t(count));
    std::size_t at = kRequestHeadSize;
    uint8_t record[kStoredRecordSize];
    for (int i = 0; i < count; ++i) {
        const CodeInfo code = CodeAt(p, kRequestHeadSize + 8 * i);
        const int rt = RealTimeRecordSize(&code);
        if (rt == 0)
            continue;
        code.toBytes(answer.data() + at);
        if (ReadStoredRecord(code, record)) {
            std::memcpy(answer.data() + at + 8, record + kOtherDataAt, kOtherDataSize);
            std::memcpy(answer.data() + at + kQuoteRecordPrefix, record + kRealTimeAt, rt);
        }
        at += kQuoteRecordPrefix + rt;
    }
    PostAnswer(answer.data(), int(at));
}

void CDataManagerBase::AnswerTrendClass(const uint8_t* p, int n)
{
    switch (pkt::U16(p, 0)) {
    case 0x0301:
    case 0x0302:
    case 0x0E06:
    case 0x0F06:
        AnswerTrend(p, n);
        break;
    case 0x0303:
        AnswerBuySellPower(p, n);
        break;
    case 0x0304:
        AnswerTrendFile(p, n);
        break;
    default:
        break;
    }
}

namespace {

// The code's minute block of a request whose body starts with the code; false when unavailable.
bool RequestMinutes(const uint8_t* p, int n, std::vector<uint8_t>& block, uint8_t* record, int& m)
{
    return CheckRequestBody(p, n, 8, 0) && ReadMinuteBlock(CodeAt(p, kRequestHeadSize), block, record, m);
}

// Header, int16 m at 16, then `width` bytes from `from` of each minute record.
std::vector<uint8_t> MinuteItems(const uint8_t* p, const std::vector<uint8_t>& block, int m, int from,
                                 int width)
{
    std::vector<uint8_t> answer(20 + std::size_t(width) * m, 0);
    CopyAnswerHeader(answer.data(), p);
    pkt::Put<int16_t>(answer.data(), 16, int16_t(m));
    const uint8_t* minutes = block.data() + kTickHeadSize;
    for (int i = 0; i < m; ++i)
        std::memcpy(answer.data() + 20 + std::size_t(width) * i, minutes + kStoredMinuteRecordSize * i + from, width);
    return answer;
}

} // namespace

void CDataManagerBase::AnswerTrend(const uint8_t* p, int n)
{
    std::vector<uint8_t> block;
    uint8_t record[kStoredRecordSize];
    int m = 0;
    if (!RequestMinutes(p, n, block, record, m))
        return;
    std::vector<uint8_t> answer(156 + 8 * std::size_t(m), 0);
    CopyAnswerHeader(answer.data(), p);
    pkt::Put<int16_t>(answer.data(), 16, int16_t(m));
    std::memcpy(answer.data() + 20, record + kOtherDataAt, kOtherDataSize);
    std::memcpy(answer.data() + 44, record + kRealTimeAt, kRealTimeMaxSize);
    const uint8_t* minutes = block.data() + kTickHeadSize;
    for (int i = 0; i < m; ++i)
        std::memcpy(answer.data() + 156 + 8 * i, minutes + kStoredMinuteRecordSize * i, 8);
    PostAnswer(answer.data(), int(answer.size()));
}

void CDataManagerBase::AnswerBuySellPower(const uint8_t* p, int n)
{
    std::vector<uint8_t> block;
    uint8_t record[kStoredRecordSize];
    int m = 0;
    if (!RequestMinutes(p, n, block, record, m))
        return;
    const std::vector<uint8_t> answer = MinuteItems(p, block, m, 12, 8);
    PostAnswer(answer.data(), int(answer.size()));
}

void CDataManagerBase::AnswerTotalHolding(const uint8_t* p, int n)
{
    std::vector<uint8_t> block;
    uint8_t record[kStoredRecordSize];
    int m = 0;
    if (!RequestMinutes(p, n, block, record, m))
        return;
    const std::vector<uint8_t> answer = MinuteItems(p, block, m, 20, 4);
    PostAnswer(answer.data(), int(answer.size()));
}

std::vector<StockDay> CDataManagerBase::ReadRequestFile(const uint8_t* p, int n, int mode)
{
    std::vector<StockDay> bars;
    ReadRequestFile(p, n, mode, bars);
    return bars;
}

namespace {

// The request's file opened at its first wanted record: the records to read and the period's
// multiple, kind and code; false when there are none.
struct BarFileRead {
    plat::File file;
    int64_t read = 0;
    BarPeriod period;
};

// The stored file at the path opened, with its size; false when it holds no whole record.
bool OpenStoredFile(const std::string& path, plat::File& file, int32_t& size)
{
    if (path.empty())
        return false;
    // Opened for reading only, its length from the open: a missing file is not made, and a
    // screening's thousands of reads cost one open, one status and one read each.
    if (!file.open(path, plat::File::Mode::readOnly))
        return false;
    const int64_t length = file.openedLength();
    size = length > INT32_MAX ? INT32_MAX : int32_t(std::max<int64_t>(length, 0));
    return size >= 1 && size % StockDay::kImageSize == 0;
}

bool OpenBarFile(const uint8_t* p, int n, int mode, BarFileRead& at)
{
    if (!CheckRequestBody(p, n, 20, 0))
        return false;
    const uint8_t* body = p + kRequestHeadSize;
    int16_t period = pkt::I16(body, 0);
    const int skip = pkt::I16(body, 2);
    const int count = pkt::I16(body, 8);
    const int16_t type = pkt::I16(body, 10);
    const CodeInfo code = CodeAt(body, 12);
    if ((mode == 2 && skip != 0) || skip < 0)
        return false;
    const std::string path = MakeDataFileName(&code, type, 0, std::string(), &period);
    int32_t size = 0;
    if (!OpenStoredFile(path, at.file, size))
        return false;
    if (mode != 1 && int64_t(skip) * StockDay::kImageSize >= size)
        return false;
    int64_t from = 0;
    int64_t read = size / StockDay::kImageSize;
    if (mode != 1 && mode != 2) {
        const int64_t c = (int64_t(skip) + std::max(count, 0)) * StockDay::kImageSize;
        if (size < c) {
            read = size / StockDay::kImageSize - skip;
        } else {
            from = size - c;
            read = std::max(count, 0);
        }
    }
    if (read <= 0 || !at.file.seek(from))
        return false;
    at.read = read;
    at.period.multiple = (mode == 0 || mode == 2) ? 1 : period;
    at.period.kind = uint16_t(type);
    at.period.code = code;
    return true;
}

// The request's bars into bars; false (bars as they were) when there are none.
bool ReadBarFile(const uint8_t* p, int n, int mode, std::vector<StockDay>& bars)
{
    BarFileRead at;
    if (!OpenBarFile(p, n, mode, at))
        return false;
    // The images are read into the bars' own room and turned into bars there.
    bars.resize(std::size_t(at.read));
    const int64_t got = at.file.read(bars.data(), std::size_t(at.read) * StockDay::kImageSize);
    const int whole = got > 0 ? int(got / StockDay::kImageSize) : 0;
    bars.resize(std::size_t(whole));
    if (whole == 0)
        return false;
    StockDaysFromImagesInPlace(bars.data(), std::size_t(whole));
    // Bars of the stored period are the file's as they are: a screening reads thousands of
    // files, and the extraction's two copies of each cost more than reading it.
    if (at.period.multiple == 1)
        return true;
    const std::vector<StockDay>* out = ExtractDataForThread(bars.data(), whole, &at.period, 0, 0, true);
    if (!out)
        return false;
    bars = *out;
    return true;
}

} // namespace

bool CDataManagerBase::ReadRequestImages(const uint8_t* p, int n, int mode, std::vector<uint8_t>& images)
{
    BarFileRead at;
    // Another period's bars are made from bars, not images.
    if (!OpenBarFile(p, n, mode, at) || at.period.multiple != 1) {
        images.clear();
        return false;
    }
    images.resize(std::size_t(at.read) * StockDay::kImageSize);
    const int64_t got = at.file.read(images.data(), images.size());
    images.resize(got > 0 ? std::size_t(got / StockDay::kImageSize) * StockDay::kImageSize : 0);
    return !images.empty();
}

namespace {

// Only whole records are bars: a file with a part of one is not taken, as when it is opened.
bool WholeRecordsRead(bool read, std::vector<uint8_t>& images)
{
    if (!read || images.size() % StockDay::kImageSize != 0)
        images.clear();
    return !images.empty();
}

} // namespace

bool CDataManagerBase::ReadFileImages(const std::string& path, std::vector<uint8_t>& images)
{
    // A screening reads thousands of such files: each is an open, one read and a close.
    return WholeRecordsRead(plat::File::readWhole(path, images, INT32_MAX), images);
}

bool CDataManagerBase::ReadFileImages(const plat::Folder& folder, std::string_view name, std::vector<uint8_t>& images)
{
    return WholeRecordsRead(plat::File::readWhole(folder, name, images, INT32_MAX), images);
}

void CDataManagerBase::ReadRequestFile(const uint8_t* p, int n, int mode, std::vector<StockDay>& bars)
{
    // A buffer of bars read before is overwritten, not emptied and laid out again first.
    if (!ReadBarFile(p, n, mode, bars))
        bars.clear();
}


void CDataManagerBase::AnswerHistoryBars(const uint8_t* p, int n)
{
    if (!CheckRequestBody(p, n, 20, 0))
        return;
    const uint8_t* body = p + kRequestHeadSize;
    if (pkt::I16(body, 8) == 0)
        return;
    if ((GetServerOptionWord() & kServerAnswersAllPeriods) && !IsStoredPeriod(pkt::U16(body, 10), pkt::I16(body, 0)))
        return;
    const std::vector<StockDay> bars = ReadRequestFile(p, n, 0);
    if (bars.empty())
        return;
    const int k = int(bars.size());
    std::vector<uint8_t> answer(20 + std::size_t(kBarAnswerSize) * k, 0);
    CopyAnswerHeader(answer.data(), p);
    pkt::Put<uint16_t>(answer.data(), 0, 0x0402);
    pkt::Put<int32_t>(answer.data(), 16, k);
    uint8_t image[StockDay::kImageSize];
    for (int i = 0; i < k; ++i) {
        StockDayToBytes(bars[i], image);
        std::memcpy(answer.data() + 20 + std::size_t(kBarAnswerSize) * i, image, kBarAnswerSize);
    }
    PostAnswer(answer.data(), int(answer.size()));
}

void CDataManagerBase::AnswerTickClass(const uint8_t* p, int n)
{
    switch (pkt::U16(p, 0)) {
    case 0x0305:
    case 0x0601:
    case 0x0604:
    case 0x0606:
        AnswerTicks(p, n);
        break;
    case 0x0603:
        AnswerRecentTicks(p, n);
        break;
    case 0x0602:
        AnswerBsoFile(p, n);
        break;
    case 0x0605:
        AnswerTickSummary(p, n);
        break;
    case 0x060B:
        AnswerTotalHolding(p, n);
        break;
    default:
        break;
    }
}

void CDataManagerBase::AnswerRecentTicks(const uint8_t* p, int n)
{
    std::vector<uint8_t> block;
    uint8_t record[kStoredRecordSize];
    int m = 0;
    if (n < kRequestHeadSize + 10 || !RequestMinutes(p, n, block, record, m))
        return;
    const int r = std::min<int>(pkt::I16(p, kRequestHeadSize + 8), kTickHeadCount);
    const int k = std::min<int>(r, int(std::min<std::size_t>(block.size(), kTickHeadSize) / kTickRecordSize));
    if (k < 1)
        return;
    std::vector<uint8_t> answer(20 + std::size_t(kTickRecordSize) * k, 0);
    CopyAnswerHeader(answer.data(), p);
    pkt::Put<int32_t>(answer.data(), 16, k);
    std::memcpy(answer.data() + 20, block.data(), std::size_t(kTickRecordSize) * k);
    PostAnswer(answer.data(), int(answer.size()));
}

void CDataManagerBase::AnswerMarketTrend(const uint8_t* p, int n)
{
    const uint16_t type = pkt::U16(p, 0);
    if (type < 0x0702 || type > 0x0706)
        return;
    std::vector<uint8_t> block;
    uint8_t record[kStoredRecordSize];
    int m = 0;
    if (!RequestMinutes(p, n, block, record, m))
        return;
    const int w = type == 0x0703 ? 8 : type == 0x0704 ? 12 : 16;
    std::vector<uint8_t> answer(100 + std::size_t(w) * m, 0);
    CopyAnswerHeader(answer.data(), p);
    std::memcpy(answer.data() + 16, record + kRealTimeAt, 80);
    pkt::Put<uint16_t>(answer.data(), 96, uint16_t(m));
    const uint8_t* minutes = block.data() + kTickHeadSize;
    for (int i = 0; i < m; ++i) {
        const uint8_t* from = minutes + std::size_t(kStoredMinuteRecordSize) * i;
        uint8_t* item = answer.data() + 100 + std::size_t(w) * i;
        std::memcpy(item, from, 4);
        std::memcpy(item + 4, from + 4, 4);
        switch (type) {
        case 0x0704:
            std::memcpy(item + 8, from + 32, 4);
            break;
        case 0x0706:
            std::memcpy(item + 8, from + 12, 4);
            std::memcpy(item + 12, from + 16, 4);
            break;
        case 0x0702:
        case 0x0705:
            std::memcpy(item + 8, from + 24, 6);  // three int16 values, then two zero bytes
            break;
        default:
            break;
        }
    }
    PostAnswer(answer.data(), int(answer.size()));
}

void CDataManagerBase::AnswerFinanceFile(const uint8_t* p, int)
{
    if (pkt::U16(p, 0) != 0x0802)
        return;
    const CodeInfo code = CodeAt(p, 8);
    const std::string path = MakeDataFileName(&code, kNameFinance, 0, std::string(), nullptr);
    if (path.empty())
        return;
    plat::File file;
    if (!file.open(path, plat::File::Mode::readOnly))
        return;
    const int64_t k = file.length() / 160;
    if (k <= 0 || k > 0x7FFF)
        return;
    std::vector<uint8_t> answer(20 + 160 * std::size_t(k), 0);
    CopyAnswerHeader(answer.data(), p);
    pkt::Put<int16_t>(answer.data(), 16, int16_t(k));
    if (!file.readFully(answer.data() + 20, 160 * std::size_t(k)))
        return;
    PostAnswer(answer.data(), int(answer.size()));
}

