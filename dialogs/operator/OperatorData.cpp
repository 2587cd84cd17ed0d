#include "dialogs/operator/OperatorData.h"

#include "common/comm/CommLibraryAbi.h"
#include "common/comm/RequestHeader.h"
#include "common/instruments/MarketName.h"
#include "common/settings/CommSettingsRecords.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/CommDataManager.h"
#include "common/comm/DataAnswer.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace oper {

namespace opdetail {

constexpr std::size_t kHeadSize = 20;
constexpr std::size_t kListRequestSize = 62;
constexpr std::size_t kBarModifySize = 325;
constexpr std::size_t kRelayExtra = 28;
constexpr std::size_t kInitRequestSize = 36;
constexpr std::size_t kEntrySize = 66;
constexpr std::size_t kEntryNameWidth = 64;
constexpr std::size_t kFileDataAt = 26;
constexpr std::size_t kRawNameAt = 26;
constexpr std::size_t kRawNameWidth = 256;
constexpr std::size_t kRawDataAt = 282;
constexpr std::size_t kReportRecordsAt = 28;
constexpr std::size_t kHistoryHead = 170;
constexpr std::size_t kHistoryKeptHead = 122;
constexpr std::size_t kHistoryCountAt = 168;
constexpr std::size_t kHistoryItem = 20;
constexpr std::size_t kSwappedWords = 8;
constexpr std::size_t kRealRecord = 112;
constexpr std::size_t kStockInfoRecord = 1424;
constexpr std::size_t kInitInfoRecord = 32;
constexpr std::size_t kOtherRecord = 24;
constexpr std::size_t kTickRecord = 14008;
// A report line longer than this is not a report.
constexpr std::int32_t kReportFieldLimit = 1 << 20;

std::string FieldText(const std::uint8_t* p, std::size_t width)
{
    const void* nul = std::memchr(p, 0, width);
    const std::size_t n = nul ? std::size_t(static_cast<const std::uint8_t*>(nul) - p) : width;
    return std::string(reinterpret_cast<const char*>(p), n);
}

void PutText(std::uint8_t* p, std::size_t width, const std::string& text)
{
    std::memset(p, 0, width);
    std::memcpy(p, text.data(), std::min(text.size(), width - 1));
}

Bytes Head(std::size_t size, std::uint16_t type, std::uint32_t requester, std::int32_t field16)
{
    Bytes b(size, 0);
    Put16(b, 0, type);
    Put32(b, 4, std::int32_t(requester));
    Put16(b, 16, field16);
    return b;
}

std::uint32_t Swap32(std::uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

bool NonEmptyMultiple(const std::string& path, std::size_t unit)
{
    const std::int64_t n = plat::fileSize(path);
    return n > 0 && std::uint64_t(n) % unit == 0;
}

void Store32(std::uint8_t* p, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

}  // namespace opdetail

using namespace opdetail;

std::int16_t Get16(const std::uint8_t* p) { return std::int16_t(p[0] | p[1] << 8); }
std::int32_t Get32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}
void Put16(Bytes& b, std::size_t at, std::int32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::int32_t v) { Store32(b.data() + at, v); }

std::string ConnectBlock::Address() const { return FieldText(bytes.data() + kAddress, kAddressWidth); }
std::int32_t ConnectBlock::Port() const { return Get32(bytes.data() + kPort); }
std::int32_t ConnectBlock::Option() const { return Get32(bytes.data() + kOption); }
void ConnectBlock::SetAddress(const std::string& address) { PutText(bytes.data() + kAddress, kAddressWidth, address); }
void ConnectBlock::SetUser(const std::string& user) { PutText(bytes.data() + kUser, kTextWidth, user); }
void ConnectBlock::SetPassword(const std::string& password)
{
    PutText(bytes.data() + kPassword, kTextWidth, password);
}
void ConnectBlock::SetPort(std::int32_t port) { Store32(bytes.data() + kPort, port); }
void ConnectBlock::SetOption(std::int32_t option) { Store32(bytes.data() + kOption, option); }

bool LoadConfiguredSite(ConnectBlock& block, int kind)
{
    if (kind == -1) kind = CountEnabledMarkets();
    CommConnectInfo server;
    CommSiteInfo site;
    CKtConfigBase config;
    if (!config.LoadCurrentServer(server, kind, &site, CommIniPath())) return false;
    block = BlockOfServer(server);
    if (block.bytes[ConnectBlock::kUser] == 0) {
        block.SetUser(site.RawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth));
        block.SetPassword(site.RawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth));
    }
    return true;
}

ConnectBlock BlockOfServer(const CommConnectInfo& server)
{
    ConnectBlock block;
    block.SetPort(server.Port());
    block.SetAddress(server.RawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth));
    block.SetUser(server.RawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth));
    block.SetPassword(server.RawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth));
    return block;
}

void FillLoginFromSite(ConnectBlock& block)
{
    if (block.bytes[ConnectBlock::kUser] != 0) return;
    CommSiteInfo site;
    CKtConfigBase config;
    if (config.ReadSiteInfo(site, CommIniPath()) == 0) return;
    block.SetUser(site.RawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth));
    block.SetPassword(site.RawText(CommSiteInfo::kPassword, CommSiteInfo::kPasswordWidth));
}

void DisconnectAll(CCommDataManager& manager)
{
    for (const auto& owner : manager.owners)
        if (owner->connection && owner->connection->handle != 0) owner->connection->Disconnect();
}

const std::uint8_t* UnpackWholePacket(const std::uint8_t* packet, int received, Bytes& expanded, int& length)
{
    length = 0;
    CommEventRecord record;
    record.event = kCommEventData;
    record.word4 = kEventSubKindWhole;
    record.total = record.received = received;
    record.data = packet;
    const std::uint8_t* data = UnpackCompressedPacket(packet, &record, expanded);
    if (data) length = std::min(record.total, record.received);
    return data;
}

ItemRecord ItemRecord::Market(std::uint16_t market)
{
    ItemRecord r;
    r.bytes[0] = std::uint8_t(market);
    r.bytes[1] = std::uint8_t(market >> 8);
    return r;
}

ItemRecord ItemRecord::Of(const CodeInfo& code)
{
    ItemRecord r;
    code.toBytes(r.bytes);
    return r;
}

std::uint8_t DownloadFlags(bool skipToday, bool ticks)
{
    return std::uint8_t((skipToday ? 1 : 0) | (ticks ? 0 : 2));
}

Bytes BuildMarketListRequest(std::uint32_t requester)
{
    Bytes b = Head(kListRequestSize, kTypeDownload, requester, 5);
    Put16(b, kHeadSize, kSubMarketList);
    return b;
}

Bytes BuildDownloadRequest(std::uint32_t requester, const DownloadCommand& c, const std::vector<ItemRecord>& items)
{
    const std::size_t n = items.size();
    Bytes b = Head(kListRequestSize + 8 * n, kTypeDownload, requester, std::int32_t(n + 5));
    Put16(b, kHeadSize, c.operation);
    Put32(b, kHeadSize + 2, c.period);
    Put32(b, kHeadSize + 6, std::int32_t(c.start));
    Put32(b, kHeadSize + 10, std::int32_t(c.end));
    Put32(b, kHeadSize + 14, c.password);
    b[kHeadSize + 18] = c.flags;
    Put16(b, kHeadSize + 20, c.multiple);
    Put32(b, kHeadSize + 22, std::int32_t(n));
    for (std::size_t i = 0; i < n; ++i) std::memcpy(b.data() + kHeadSize + 26 + 8 * i, items[i].bytes, 8);
    return b;
}

Bytes BuildBarModificationRequest(std::uint32_t requester, std::int32_t period, std::int16_t multiple,
                                  std::int32_t password, const CodeInfo& code, const Bytes& bars)
{
    const std::size_t m = bars.size() / kBarSize;
    Bytes b = Head(kBarModifySize + kBarSize * m, kTypeDownload, requester, 298);
    Put16(b, kHeadSize, kOpModify);
    Put32(b, kHeadSize + 2, period);
    Put32(b, kHeadSize + 14, password);
    Put16(b, kHeadSize + 20, multiple);
    code.toBytes(b.data() + kHeadSize + 26);
    Put32(b, kHeadSize + 284, std::int32_t(kBarSize * m));
    if (m) std::memcpy(b.data() + kHeadSize + 288, bars.data(), kBarSize * m);
    return b;
}

Bytes BuildRelayPacket(const std::uint8_t* packet, int length, std::int32_t password, std::int16_t operation)
{
    if (!packet || length <= 0) return {};
    Bytes b(std::size_t(length) + kRelayExtra, 0);
    Put16(b, 0, kTypeRelay);
    Put32(b, 4, password);
    Put16(b, 18, operation);
    std::memcpy(b.data() + kHeadSize, packet, std::size_t(length));
    return b;
}

Bytes BuildInitRequest(std::uint8_t serial, std::uint32_t requester, std::int32_t loginType)
{
    Bytes b = Head(kInitRequestSize, kTypeMarketInit, requester, 2);
    b[2] = serial;
    Put16(b, 22, kTypeMarketInit);
    SetRequestServerKind(b.data(), int(b.size()), loginType);
    return b;
}

Bytes BuildEcho()
{
    Bytes b(4, 0);
    Put16(b, 0, kTypeEcho);
    return b;
}

std::uint32_t MinuteDateNumber(int year, int month, int day, int hour, int minute)
{
    const int yy = year < 2000 ? year % 10 : year % 100 + 10;
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d", yy, month, day, hour, minute);
    return std::uint32_t(std::strtoul(text, nullptr, 10));
}

std::uint32_t DayDateNumber(int year, int month, int day) { return std::uint32_t(year * 10000 + month * 100 + day); }

std::int16_t AnswerSubType(const std::uint8_t* p, int length)
{
    if (!p || length < 18 || std::uint16_t(Get16(p)) != kTypeDownload) return -1;
    return Get16(p + 16);
}

bool ParseMarketList(const std::uint8_t* p, int length, std::vector<MarketEntry>& out)
{
    out.clear();
    if (AnswerSubType(p, length) != kSubMarketList || length < 26) return false;
    const std::int32_t count = Get32(p + 22);
    if (count < 0 || std::size_t(count) > (std::size_t(length) - 26) / kEntrySize) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = p + 26 + kEntrySize * std::size_t(i);
        out.push_back({std::uint16_t(Get16(e)), plat::readGbkField(e + 2, kEntryNameWidth)});
    }
    return true;
}

bool ParseFileAnswer(const std::uint8_t* p, int length, FileAnswer& out)
{
    if (length < int(kFileDataAt)) return false;
    const std::int16_t sub = AnswerSubType(p, length);
    if (sub != kSubFile && sub != kSubMergeBars) return false;
    out.code = CodeInfo::fromBytes(p + 8);
    out.period = Get16(p + 18);
    out.length = std::uint32_t(Get32(p + 22));
    if (out.length > std::size_t(length) - kFileDataAt) return false;
    out.data = p + kFileDataAt;
    return true;
}

bool ParseRawFile(const std::uint8_t* p, int length, RawFileAnswer& out)
{
    if (AnswerSubType(p, length) != kSubRawFile || length < int(kRawDataAt)) return false;
    out.length = std::uint32_t(Get32(p + 22));
    if (out.length > std::size_t(length) - kRawDataAt) return false;
    out.name = plat::readGbkField(p + kRawNameAt, kRawNameWidth);
    out.data = p + kRawDataAt;
    return true;
}

bool ParseDeleted(const std::uint8_t* p, int length, CodeInfo& out)
{
    if (AnswerSubType(p, length) != kSubDeleted || length < 16) return false;
    out = CodeInfo::fromBytes(p + 8);
    return true;
}

bool ParseTextMessage(const std::uint8_t* p, int length, std::string& out)
{
    if (!p || length < 20 || std::uint16_t(Get16(p)) != kTypeText) return false;
    const std::int32_t n = Get32(p + 16);
    if (n < 0 || n > length - 20) return false;
    out = std::string(plat::trimWhite(plat::readGbkField(p + 20, std::size_t(n))));
    return true;
}

bool ParseProcessReport(const std::uint8_t* p, int length, std::vector<ReportLine>& out)
{
    out.clear();
    if (!p || length < int(kReportRecordsAt) || std::uint16_t(Get16(p)) != kTypeProcessReport) return false;
    const std::int32_t count = Get32(p + 4), textLength = Get32(p + 12), gap = Get32(p + 16);
    if (count < 0 || textLength < 0 || gap < 0 || textLength > kReportFieldLimit || gap > kReportFieldLimit)
        return false;
    const std::size_t record = 4 + std::size_t(textLength) + std::size_t(gap);
    if (std::size_t(count) > (std::size_t(length) - kReportRecordsAt) / record) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* r = p + kReportRecordsAt + record * std::size_t(i);
        out.push_back({Get32(r), std::string(plat::trimWhite(plat::readGbkField(r + 4, std::size_t(textLength))))});
    }
    return true;
}

std::string FormatProcessReport(const std::vector<ReportLine>& lines)
{
    std::string text;
    for (const ReportLine& line : lines) text += std::to_string(line.value) + "\t" + line.text + "\r\n";
    return text;
}

bool MergeBars(const Bytes& existing, const std::uint8_t* bars, std::size_t length, Bytes& out)
{
    const std::size_t n = length / kBarSize, e = existing.size() / kBarSize;
    if (n == 0) return false;
    auto dateOf = [](const std::uint8_t* rec) { return Get32(rec); };
    for (std::size_t i = 1; i < n; ++i)
        if (dateOf(bars + kBarSize * i) < dateOf(bars + kBarSize * (i - 1))) return false;
    const std::int32_t first = dateOf(bars), last = dateOf(bars + kBarSize * (n - 1));
    Bytes merged;
    merged.reserve(existing.size() + n * kBarSize);
    auto append = [&merged](const std::uint8_t* from, std::size_t count) {
        merged.insert(merged.end(), from, from + count * kBarSize);
    };
    if (e == 0 || last < dateOf(existing.data())) {
        append(bars, n);
        append(existing.data(), e);
    } else if (dateOf(existing.data() + kBarSize * (e - 1)) < first) {
        append(existing.data(), e);
        append(bars, n);
    } else {
        for (std::size_t i = 0; i < e; ++i)
            if (dateOf(existing.data() + kBarSize * i) < first) append(existing.data() + kBarSize * i, 1);
        append(bars, n);
        for (std::size_t i = 0; i < e; ++i)
            if (dateOf(existing.data() + kBarSize * i) > last) append(existing.data() + kBarSize * i, 1);
    }
    out = std::move(merged);
    return true;
}

bool MergeIntoBarFile(const std::string& path, const std::uint8_t* bars, std::size_t length, Bytes& out)
{
    std::string existing;
    if (!plat::readFile(path, existing) || existing.empty() || existing.size() % kBarSize != 0) {
        out.assign(bars, bars + length);
        return true;
    }
    return MergeBars(Bytes(existing.begin(), existing.end()), bars, length, out);
}

Bytes SwapBarWords(const std::uint8_t* data, std::size_t length)
{
    Bytes out(data, data + length);
    for (std::size_t r = 0; r + kBarSize <= length; r += kBarSize)
        for (std::size_t w = 0; w < kSwappedWords; ++w) {
            std::uint8_t* p = out.data() + r + 4 * w;
            Store32(p, std::int32_t(Swap32(std::uint32_t(Get32(p)))));
        }
    return out;
}

bool RepackHistoryMinutes(const std::uint8_t* data, std::size_t length, Bytes& out)
{
    Bytes packed;
    std::size_t at = 0;
    while (at < length) {
        if (length - at < kHistoryHead) return false;
        const std::int32_t n = Get32(data + at + kHistoryCountAt);
        if (n < 0 || std::size_t(n) > (length - at - kHistoryHead) / kHistoryItem) return false;
        packed.insert(packed.end(), data + at, data + at + kHistoryKeptHead);
        const std::uint8_t* items = data + at + kHistoryHead;
        packed.insert(packed.end(), items, items + kHistoryItem * std::size_t(n));
        at += kHistoryHead + kHistoryItem * std::size_t(n);
    }
    out = std::move(packed);
    return true;
}

const char* const kTodayFileKinds[kTodayFileCount] = {"real",     "tick",  "bourseinfo", "trend",
                                                      "stockinfo", "initinfo", "other",   "cdp",
                                                      "broker",   "OrderQueue", "QueueCalc", "QueueToday"};

std::string TodayFileName(const std::string& folder, std::uint16_t market, const char* kind)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", unsigned(market));
    return folder + GetMarketName(market) + "-" + kind + "." + hex;
}

bool TodayFilesComplete(const std::string& folder, std::uint16_t market, bool ticks)
{
    auto path = [&](const char* kind) { return TodayFileName(folder, market, kind); };
    for (const char* kind : {"real", "bourseinfo", "trend", "stockinfo", "initinfo", "other"})
        if (plat::fileSize(path(kind)) < 0) return false;
    if (ticks && plat::fileSize(path("tick")) < 0) return false;
    return plat::fileSize(path("trend")) > 0 && NonEmptyMultiple(path("real"), kRealRecord) &&
           NonEmptyMultiple(path("stockinfo"), kStockInfoRecord) &&
           NonEmptyMultiple(path("initinfo"), kInitInfoRecord) && NonEmptyMultiple(path("other"), kOtherRecord);
}

bool WriteEmptyTickFile(const std::string& folder, std::uint16_t market)
{
    const std::int64_t real = plat::fileSize(TodayFileName(folder, market, "real"));
    if (real < 0) return false;
    const std::size_t records = std::size_t(real) / kRealRecord;
    std::string data(records * kTickRecord, '\0');
    for (std::size_t i = 0; i < records; ++i) std::memset(&data[i * kTickRecord + 4], 0xFF, 4);
    return plat::writeFileAtomic(TodayFileName(folder, market, "tick"), data);
}

int CopyTodayFiles(const std::string& from, const std::string& to, std::uint16_t market, std::vector<std::string>* kept)
{
    static const char* const kOrder[kTodayFileCount] = {"real",     "tick",  "trend", "stockinfo",
                                                        "bourseinfo", "initinfo", "other", "cdp",
                                                        "broker",   "OrderQueue", "QueueCalc", "QueueToday"};
    std::vector<std::string> copied;
    for (const char* kind : kOrder) {
        const std::string source = TodayFileName(from, market, kind);
        if (plat::copyFile(source, to + plat::fileName(source)))
            copied.push_back(source);
        else if (kept && plat::fileSize(source) >= 0)
            kept->push_back(source);
    }
    // Only files whose copy is in place leave the folder: a failed one stays to be copied by hand.
    if (copied.size() > 5)
        for (const std::string& path : copied) plat::removeFile(path);
    return int(copied.size());
}

}  // namespace oper
