// The start-up data answers the frame's answer handler processes: their layouts, and the
// checked readers of their records.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "common/instruments/ExRightData.h"
#include "host/CommandIds.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RadarEventItem;

// Answer types the handler acts on.
inline constexpr std::uint16_t kAnswerForcedDisconnect = 0x080C;
inline constexpr std::uint16_t kAnswerServerBlock = 0x0408;
inline constexpr std::uint16_t kAnswerServerPlugin = 0x0708;
inline constexpr std::uint16_t kAnswerInfoLogin = 0x0D04;
inline constexpr std::uint16_t kAnswerInfoTable = 0x0C0A;
inline constexpr std::uint16_t kAnswerCommIni = 0x0405;
inline constexpr std::uint16_t kAnswerInfoPrompt = 0x0906;
inline constexpr std::uint16_t kAnswerFile = 0x0505;
inline constexpr std::uint16_t kAnswerInfoPath = 0x0502;
inline constexpr std::uint16_t kAnswerFinanceFile = 0x0811;
inline constexpr std::uint16_t kAnswerExRightFile = 0x0813;
inline constexpr std::uint16_t kAnswerSysBlock = 0x0806;
inline constexpr std::uint16_t kAnswerUserArchive = 0x0808;
inline constexpr std::uint16_t kAnswerFinanceRecords = 0x0801;
inline constexpr std::uint16_t kAnswerExRightRecords = 0x0803;
inline constexpr std::uint16_t kAnswerPushedQuotes = 0x0A02;
inline constexpr std::uint16_t kAnswerCommentary = 0x0A08;
inline constexpr std::uint16_t kAnswerRadarEvents = 0x0A0C;
// The stock-pool command whose 0x0408 answers carry a block.
inline constexpr std::int32_t kServerBlockTag = std::int32_t(kCmdStockPool);
inline constexpr std::uint32_t kServerPluginFlags = 0x8000;
inline constexpr std::uintptr_t kDragOpenBlockInReport = 0x1007;
inline constexpr const char* kLastUpdatedSection = "LastUpdated";

// The file answer (0x0505, 0x0808, 0x0811, 0x0813, 0x0806): the 192-byte name field at 224,
// the data length at 416 and the data from 420.
inline constexpr std::size_t kFileAnswerNameAt = 224;
inline constexpr std::size_t kFileAnswerNameWidth = 192;
inline constexpr std::size_t kFileAnswerSizeAt = 416;
inline constexpr std::size_t kFileAnswerBytesAt = 420;
inline constexpr std::size_t kArchiveVersionAt = 16;
inline constexpr std::size_t kArchiveFolderAt = 28;
// Record answers: the 16-bit count at 16, the records from 20.
inline constexpr std::size_t kRecordCountAt = 16;
inline constexpr std::size_t kRecordsAt = 20;
inline constexpr std::size_t kFinanceRecordSize = 168;
inline constexpr std::size_t kFinanceDataBytes = 156;
inline constexpr std::size_t kPushedQuoteSize = 36;
// The server block (0x0408): name (32) at 16, length at 48, bytes from 52.
inline constexpr std::size_t kServerBlockNameAt = 16;
inline constexpr std::size_t kServerBlockNameWidth = 32;
inline constexpr std::size_t kServerBlockSizeAt = 48;
inline constexpr std::size_t kServerBlockBytesAt = 52;

// The market category (market & 0xF000, signed 16-bit) and the bourse key (market & 0xFFF0).
inline std::int16_t MarketCategory(std::uint16_t market) { return std::int16_t(market & 0xF000); }
inline std::uint16_t BourseKey(std::uint16_t market) { return std::uint16_t(market & 0xFFF0); }

struct FileAnswerView {
    std::string name;  // the name field's text (UTF-8)
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};
// False when the answer is shorter than its header or its declared data.
bool ReadStartupFileAnswer(const std::uint8_t* answer, std::size_t length, FileAnswerView& out);
// The last path part of a name ("/" or "\" separated).
std::string LastPathPart(const std::string& name);
// "a_b.c" -> "a.c" when the name holds "_" and "." after its first character; else empty.
std::string PlainFileAnswerName(const std::string& name);

// The records of a counted answer that lie whole inside it (the count is cut to the bytes).
std::vector<const std::uint8_t*> CountedRecords(const std::uint8_t* answer, std::size_t length, std::size_t recordSize);
// True when every record the answer counts lies inside it: only such an answer may replace a
// stored file.
bool CountedAnswerWhole(const std::uint8_t* answer, std::size_t length, std::size_t recordSize);

// One ex-rights group of a 0x0803 answer.
struct ExRightGroup {
    CodeInfo code;
    std::vector<ChuQuanData> items;
};
// Walks the groups inside the bytes and the declared length; a group cut short is dropped.
// `whole` (when given) tells whether the answer held its declared length with every group closed.
std::vector<ExRightGroup> WalkExRightGroups(const std::uint8_t* answer, std::size_t length, bool* whole = nullptr);
// The event of one 20-byte item {date; f0, f1, f2, f3}.
ChuQuanData ChuQuanFromItem(const std::uint8_t* item);

// The trade date of the Shanghai market record, 0 without one.
std::int32_t ShanghaiTradeDate();
// [LastUpdated] key = the trade date, when there is one; true when written.
bool WriteTradeDateVersion(const std::string& key);

// Where the frame hands the short-term event items; without a sink (null) they go to the
// short-term event lists. Tests put their own.
using RadarEventSink = std::function<void(const RadarEventItem& item)>;
void SetRadarEventSink(RadarEventSink sink);
void PublishRadarEvent(const RadarEventItem& item);
