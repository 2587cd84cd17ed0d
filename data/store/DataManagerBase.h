// The base of the data stores that answer requests in place of a server.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/instruments/StockDay.h"

namespace plat {
class Folder;
}
class CKtBourseInfo;
struct CodeInfo;
struct DiskCommandRecord;

// Answer header size, and the request header the store reads.
constexpr int kAnswerHeaderSize = 16;
constexpr int kRequestHeadSize = 20;
constexpr uint16_t kCombinedRequest = 0x8FFE;

// The block an answer is copied into for delivery: zero-filled, owned, freed on Free.
struct AnswerBuffer {
    std::unique_ptr<uint8_t[]> data;
    int32_t length = 0;

    // Frees any old block and allocates n zero bytes; null for n <= 0 or on failure.
    uint8_t* Alloc(int n);
    void Free();
};

// The body check of a request: type matches (0 = any) and the body holds minimum bytes.
bool CheckRequestBody(const uint8_t* packet, int length, uint16_t minimum, uint16_t type);
// The 16-byte answer header from the request: type, byte 2, the word at 4 and the code at 8.
void CopyAnswerHeader(uint8_t* answer, const uint8_t* packet);

// The table's cache file made, opened and its index set up for the table's stocks (a stale
// file discarded first when rebuild); false without stocks or on a failure.
bool PrepareTrendFile(CKtBourseInfo* table, bool rebuild);
void PrepareAllTrendFiles();

// Writes the code's quote and its minute block (ticks into the head, else the minutes) into its
// market's cache file; false when the file or the minutes are missing or the write failed.
bool WriteMinuteData(const CodeInfo& code, const uint8_t* realTime, const uint8_t* otherData, const uint8_t* ticks,
                     int tickCount, const uint8_t* minutes, int minuteCount);

class CDataManagerBase {
public:
    CDataManagerBase() = default;
    virtual ~CDataManagerBase() = default;
    CDataManagerBase(const CDataManagerBase&) = delete;
    CDataManagerBase& operator=(const CDataManagerBase&) = delete;

    // Import source, slot 1: makes the source at path ready; runFlag (may be null) is the
    // asker's word that drops to 0 to stop. The base is no source.
    virtual bool OpenSource(const std::string& path, const std::atomic<int32_t>* runFlag);
    // Import source, slot 2: the day bars of the request's first code (at 20), or null. The
    // result stays valid until the same thread asks the same kind of source again.
    virtual const std::vector<StockDay>* GetDayBars(const uint8_t* request, int length, int priceUnit);

    // The window answers go to and their message; 0 for none.
    virtual uint32_t AnswerWindow() const { return 0; }
    virtual uint32_t AnswerMessage() const { return 0; }
    // The channel handle the answer events carry.
    uint32_t ChannelHandle() const { return m_channelHandle; }
    void SetChannelHandle(uint32_t handle) { m_channelHandle = handle; }

    // An install command: checked, then installed; failures are swallowed.
    void OnInstallCommand(const DiskCommandRecord& record);
    // 1 when handled or split, 0 when a combined request overruns its length.
    int HandleRequest(const uint8_t* packet, int length, int flag);
    // 0 after dispatch or when the flag refuses it, -2 for a packet shorter than its codes.
    int DispatchRequest(const uint8_t* packet, int length, int flag);
    // Sends the answer as two data events on one copy.
    void PostAnswer(const uint8_t* bytes, int length);
    std::intptr_t SendToWindow(std::uintptr_t wParam, std::intptr_t lParam);
    // The code's 310-byte stored record from its market's cache file; false (zeroed) otherwise.
    static bool ReadStockPosition(const CodeInfo& code, uint8_t* record);

    // Writes the answer packet into the store's files; 1 when an action ran.
    virtual int InstallDownloadedData(const uint8_t* packet, int length, int date);
    // The bars of a period body stored as the code's after-close file; false on a failure.
    static bool SaveAfterCloseData(const uint8_t* periodBody, const StockDay* bars, int count);
    // The bars of a history request's period body (at 20 of packet), or empty.
    static std::vector<StockDay> ReadRequestFile(const uint8_t* packet, int length, int mode);
    // The same into bars, whose room is kept (a run over many files reuses one buffer).
    static void ReadRequestFile(const uint8_t* packet, int length, int mode, std::vector<StockDay>& bars);
    // The same file's records as stored (StockDay::kImageSize bytes each, whole ones only) into
    // images, whose room is kept; false and empty when there are none or the request asks for
    // another period than the stored one.
    static bool ReadRequestImages(const uint8_t* packet, int length, int mode, std::vector<uint8_t>& images);
    // The whole stored file at the path (as MakeDataFileName names it) the same way.
    static bool ReadFileImages(const std::string& path, std::vector<uint8_t>& images);
    // The same of the file of that name in an open folder (by the whole path when it is not).
    static bool ReadFileImages(const plat::Folder& folder, std::string_view name, std::vector<uint8_t>& images);

protected:
    void AnswerIndexSummary(const uint8_t* p, int n);
    void AnswerQuoteClass(const uint8_t* p, int n);
    void AnswerQuoteTable(const uint8_t* p, int n);
    void AnswerFieldTable(const uint8_t* p, int n);
    void AnswerRanking(const uint8_t* p, int n);
    void AnswerNumberedFile(const uint8_t* p, int n);
    void AnswerTrendClass(const uint8_t* p, int n);
    void AnswerHistoryBars(const uint8_t* p, int n);
    void AnswerInfoFile(const uint8_t* p, int n);
    void AnswerTickClass(const uint8_t* p, int n);
    void AnswerTicks(const uint8_t* p, int n);
    void AnswerBsoFile(const uint8_t* p, int n);
    void AnswerTickSummary(const uint8_t* p, int n);
    void AnswerRecentTicks(const uint8_t* p, int n);
    void AnswerTotalHolding(const uint8_t* p, int n);
    void AnswerTrend(const uint8_t* p, int n);
    void AnswerBuySellPower(const uint8_t* p, int n);
    void AnswerTrendFile(const uint8_t* p, int n);
    void AnswerMarketTrend(const uint8_t* p, int n);
    void AnswerFinanceFile(const uint8_t* p, int n);
    void AnswerBigOrders(const uint8_t* p, int n);

    void InstallQuoteRecords(const uint8_t* p, int n, int count, int from);
    void InstallTrendAnswer(const uint8_t* p, int n);
    void InstallNumberedFile(const uint8_t* p, int n);
    void InstallTenFile(const uint8_t* p, int n);
    void InstallTicks(const uint8_t* p, int n);
    void InstallBsoRecords(const uint8_t* p, int n);
    void InstallFinanceFile(const uint8_t* p, int n);
    void InstallCommentary(const uint8_t* p, int n);
    void InstallIndicatorData(const uint8_t* p, int n);
    void InstallInfoFile(const uint8_t* p, int n);
    void InstallDownloadedFile(const uint8_t* p, int n);
    // The follow-up of a written 0x0505 file: the sysblock pair and the client version file.
    void AfterFileInstalled(const std::string& name);

public:
    // Commentary channel names: the first ";"-field, trimmed, of every value of the sections
    // "实时解盘-<n>" of Setting/serversetting.ini, n = 263, 264, 265, 258, 267, 266 in this order.
    // The returned text is empty (callers don't use it).
    static std::string GetCommentaryChannels(std::string* out, int reserved, std::vector<std::string>& names,
                                             void* unused);

private:
    uint32_t m_channelHandle = 0;
    // Low byte: a "sysblock" file other than ".ini" arrived; high byte: the ".ini" one.
    uint16_t m_sysblockPair = 0;
};
