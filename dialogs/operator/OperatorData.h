// What the operator windows send and read: the connect block, the download, bar modification,
// relay and initialisation packets, their answers (each length checked against the bytes), and
// the file work of a download (bar merging, record repacking, today's server files).
#pragma once

#include "common/instruments/CodeInfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CCommDataManager;
struct CommConnectInfo;

namespace oper {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t kTypeDownload = 0x0403;
inline constexpr std::uint16_t kTypeRelay = 0x0406;
inline constexpr std::uint16_t kTypeText = 0x0104;
inline constexpr std::uint16_t kTypeProcessReport = 0x0C03;
inline constexpr std::uint16_t kTypeMarketInit = 0x0101;
inline constexpr std::uint16_t kTypeEcho = 0x1905;

// Sub-types of a download answer.
inline constexpr std::int16_t kSubFile = 1;
inline constexpr std::int16_t kSubRawFile = 4;
inline constexpr std::int16_t kSubMergeBars = 8;
inline constexpr std::int16_t kSubDeleted = 16;
inline constexpr std::int16_t kSubMarketList = 128;
inline constexpr std::int16_t kSubFinished = 4096;

// Operations of the download command.
inline constexpr std::int16_t kOpDownload = 1;
inline constexpr std::int16_t kOpModify = 2;
inline constexpr std::int16_t kOpToday = 4;
inline constexpr std::int16_t kOpDelete = 16;

// Period codes.
inline constexpr std::int32_t kPeriodMinute = 192;
inline constexpr std::int32_t kPeriodFiveMinutes = 48;
inline constexpr std::int32_t kPeriodDay = 16;
inline constexpr std::int32_t kPeriodHistoryMinutes = 772;

inline constexpr std::size_t kBarSize = 40;
// The question before a change of the server's bars.
inline constexpr const char* kConfirmModifyText = "您执行了修改服务器数据的操作，确认是否继续?";
inline constexpr std::uint32_t kWholeHistory = 0xFFFFFFFFu;

// The 423-byte connect block: user name, password, port, address and the extra option.
struct ConnectBlock {
    static constexpr std::size_t kSize = 423;
    static constexpr std::size_t kUser = 6, kPassword = 70, kPort = 134, kAddress = 138, kOption = 419;
    static constexpr std::size_t kTextWidth = 64, kAddressWidth = 128;
    std::array<std::uint8_t, kSize> bytes{};

    std::string Address() const;  // up to its first zero
    std::int32_t Port() const;
    std::int32_t Option() const;
    void SetAddress(const std::string& address);
    void SetPort(std::int32_t port);
    void SetUser(const std::string& user);
    void SetPassword(const std::string& password);
    void SetOption(std::int32_t option);
    const std::uint8_t* data() const { return bytes.data(); }
    bool SameServer(const ConnectBlock& other) const { return Port() == other.Port() && Address() == other.Address(); }
};

// Reads the current server of a kind (-1: the main connection's kind) from
// Setting/Communication.ini into the block's port, address, user name and password; false (the
// block untouched) when the kind has none.
bool LoadConfiguredSite(ConnectBlock& block, int kind);
// A block with a server entry's port, address, user name and password.
ConnectBlock BlockOfServer(const CommConnectInfo& server);

// Disconnects every connection of a manager and keeps them for the next connect.
void DisconnectAll(CCommDataManager& manager);
// The site's user name and password for a block whose server entry names none.
void FillLoginFromSite(ConnectBlock& block);

// A whole packet as it came from a connection, unpacked: its bytes (in expanded when it was
// compressed) and their number in length; null when it cannot be unpacked.
const std::uint8_t* UnpackWholePacket(const std::uint8_t* packet, int received, Bytes& expanded, int& length);

// Little-endian fields.
std::int16_t Get16(const std::uint8_t* p);
std::int32_t Get32(const std::uint8_t* p);
void Put16(Bytes& b, std::size_t at, std::int32_t v);
void Put32(Bytes& b, std::size_t at, std::int32_t v);

// The 8-byte item record of a download: an instrument key; an empty code is a whole market.
struct ItemRecord {
    std::uint8_t bytes[8] = {};
    static ItemRecord Market(std::uint16_t market);
    static ItemRecord Of(const CodeInfo& code);
    CodeInfo Code() const { return CodeInfo::fromBytes(bytes); }
    bool IsMarket() const { return bytes[2] == 0; }
};

struct DownloadCommand {
    std::int16_t operation = 0;
    std::int32_t period = 0;
    std::int16_t multiple = 0;
    std::uint32_t start = kWholeHistory, end = kWholeHistory;
    std::int32_t password = 0;
    std::uint8_t flags = 0;
};

// Bit 0: skip today's data; bit 1: no ticks.
std::uint8_t DownloadFlags(bool skipToday, bool ticks);
Bytes BuildMarketListRequest(std::uint32_t requester);
Bytes BuildDownloadRequest(std::uint32_t requester, const DownloadCommand& command, const std::vector<ItemRecord>& items);
// One instrument's bars to be replaced on the server (operation 2).
Bytes BuildBarModificationRequest(std::uint32_t requester, std::int32_t period, std::int16_t multiple,
                                  std::int32_t password, const CodeInfo& code, const std::vector<std::uint8_t>& bars);
// The received packet, as it came, for a target: the password at 4, the operation at 18.
Bytes BuildRelayPacket(const std::uint8_t* packet, int length, std::int32_t password, std::int16_t operation);
// The market initialisation request of a server kind (login type) and the echo.
Bytes BuildInitRequest(std::uint8_t serial, std::uint32_t requester, std::int32_t loginType);
Bytes BuildEcho();

// The minute date number of a download (YYMMDDHHMM, the year's last digit before 2000 and its
// last two plus 10 from 2000 on) and the day number YYYYMMDD.
std::uint32_t MinuteDateNumber(int year, int month, int day, int hour, int minute);
std::uint32_t DayDateNumber(int year, int month, int day);

// One parsed download answer; ok false when it does not fit the bytes.
struct MarketEntry {
    std::uint16_t market = 0;
    std::string name;  // UTF-8
};
std::int16_t AnswerSubType(const std::uint8_t* p, int length);  // -1: not a download answer
bool ParseMarketList(const std::uint8_t* p, int length, std::vector<MarketEntry>& out);
struct FileAnswer {
    CodeInfo code;
    std::int16_t period = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
};
bool ParseFileAnswer(const std::uint8_t* p, int length, FileAnswer& out);
struct RawFileAnswer {
    std::string name;  // as the server named it (GBK converted)
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
};
bool ParseRawFile(const std::uint8_t* p, int length, RawFileAnswer& out);
bool ParseDeleted(const std::uint8_t* p, int length, CodeInfo& out);
// A 0x0104 text, trimmed; false for another packet or a length past the bytes.
bool ParseTextMessage(const std::uint8_t* p, int length, std::string& out);
struct ReportLine {
    std::int32_t value = 0;
    std::string text;
};
// A 0x0C03 process report; false when the count, L or G run past the packet.
bool ParseProcessReport(const std::uint8_t* p, int length, std::vector<ReportLine>& out);
std::string FormatProcessReport(const std::vector<ReportLine>& lines);

// Merges ascending new bars into ascending existing ones (40-byte records dated by their first
// int32); false (out untouched) when the new bars are not ascending.
bool MergeBars(const Bytes& existing, const std::uint8_t* bars, std::size_t length, Bytes& out);
// The bar file's bytes after a download answer's bars are merged into what the file at path holds
// (the bars alone when it holds no whole bars); false for a run that is not ascending.
bool MergeIntoBarFile(const std::string& path, const std::uint8_t* bars, std::size_t length, Bytes& out);
// The first eight 32-bit words of every 40-byte record byte-swapped (a trailing part is kept).
Bytes SwapBarWords(const std::uint8_t* data, std::size_t length);
// The history-minute records (170-byte head with the count n at 168, n items of 20 bytes) as
// the first 122 bytes of the head and the items; false when a record runs past the data.
bool RepackHistoryMinutes(const std::uint8_t* data, std::size_t length, Bytes& out);

// Today's server files of a market.
inline constexpr int kTodayFileCount = 12;
extern const char* const kTodayFileKinds[kTodayFileCount];
std::string TodayFileName(const std::string& folder, std::uint16_t market, const char* kind);
// Whether the market's files in the folder make a complete set.
bool TodayFilesComplete(const std::string& folder, std::uint16_t market, bool ticks);
// The tick file that stands in when no ticks were asked for: one zero 14008-byte record per
// instrument (real size / 112) with -1 at 4.
bool WriteEmptyTickFile(const std::string& folder, std::uint16_t market);
// Copies the twelve files to the today's-data folder (each through a temporary file and a
// rename) and, after more than five copies, removes the copied ones from the folder; the
// number copied.
int CopyTodayFiles(const std::string& from, const std::string& to, std::uint16_t market, std::vector<std::string>* kept);

}  // namespace oper
