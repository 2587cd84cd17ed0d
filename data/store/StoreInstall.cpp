// Installing downloaded answers into the local store's files.
#include "data/store/DataManagerBase.h"

#include <cstring>
#include <span>
#include <string>

#include "common/DateHelpers.h"
#include "common/RunLog.h"
#include "data/files/KtTrendFile.h"
#include "data/files/TrendFileStore.h"
#include "data/instruments/BourseRegistry.h"
#include "data/instruments/BourseLoader.h"
#include "data/instruments/CodeInfo.h"
#include "data/instruments/KtBourseInfo.h"
#include "data/store/DataFileName.h"
#include "data/store/PacketBytes.h"
#include "data/store/StoreSources.h"
#include "frame/SessionState.h"
#include "platform/base/Path.h"
#include "quote/MarketClass.h"
#include "quote/RealTimeRecordSize.h"

namespace {


// The cache file of the code's market table, made and opened when missing; null without a table.
CKtTrendFile* OpenMarketTrendFile(const CodeInfo& code)
{
    CKtBourseInfo* table = FindBourse(static_cast<uint16_t>(MarketClassOf(code.market)));
    return table ? GetTrendFile(table, false) : nullptr;
}

bool WriteStockRecordPart(const CodeInfo& code, const uint8_t* bytes, int offset, int length)
{
    CKtTrendFile* file = OpenMarketTrendFile(code);
    return file && length > 0 &&
           file->WriteStockBody(&code, std::span<const uint8_t>(bytes, std::size_t(length)), offset);
}

} // namespace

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

int CDataManagerBase::InstallDownloadedData(const uint8_t* p, int n, int)
{
    if (!p || n < kRequestHeadSize)
        return 0;
    switch (pkt::U16(p, 0)) {
    case 0x0201:
    case 0x0203:
        InstallQuoteRecords(p, n, pkt::I16(p, 16), kRequestHeadSize);
        return 1;
    case 0x0A01:
        InstallQuoteRecords(p, n, pkt::I32(p, 16), kRequestHeadSize);
        return 1;
    default:
        return 0;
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

void CDataManagerBase::InstallTrendAnswer(const uint8_t*, int) {}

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
    if (!plat::writeFileAtomic(path, image)) {
        WriteRunLog("盘后数据保存:文件不能打开" + path);
        return false;
    }
    return true;
}
