// Where the local store's answers and installs find a code's stored data: its market's cache file.
#pragma once

#include <cstdint>
#include <vector>

#include "common/instruments/StockDay.h"
#include "data/files/NewStockPosition.h"

struct CodeInfo;
class CKtTrendFile;
class CKtBourseInfo;

constexpr int kStoredRecordSize = kPositionExSize;
constexpr int kOtherDataAt = 16;       // in the stored record
constexpr int kOtherDataSize = 24;
constexpr int kRealTimeAt = 40;        // in the stored record
constexpr int kRealTimeMaxSize = 112;
constexpr int kTickHeadSize = 432;
constexpr int kTickRecordSize = 24;
constexpr int kTickHeadCount = 18;
constexpr int kStoredMinuteRecordSize = 36;

// Finance field of the tradable equity, used by the ranking and the snapshot.
constexpr int kFinanceEquityField = 11195;

// The market table of a market word's class, or null.
CKtBourseInfo* MarketTableOf(int market);

// The cache file of the code's market table, made and opened when missing; null without a table.
CKtTrendFile* OpenMarketTrendFile(const CodeInfo& code);
// Bytes into the code's stored record body (other-data at 0, real-time record at 24).
bool WriteStockRecordPart(const CodeInfo& code, const uint8_t* bytes, int offset, int length);

// The ready cache file of the code's market table, or null.
CKtTrendFile* ReadyTrendFileOf(const CodeInfo& code);
// The code's 310-byte stored record; false (zeroed) when unavailable.
bool ReadStoredRecord(const CodeInfo& code, uint8_t* record);
// The code's data block and stored record; false when unavailable. minutes gets the count of
// whole minute records after the tick head.
bool ReadMinuteBlock(const CodeInfo& code, std::vector<uint8_t>& block, uint8_t* record, int& minutes);

// The 40-byte file image of a bar and back.
void StockDayToBytes(const StockDay& bar, uint8_t* out);
StockDay StockDayFromBytes(const uint8_t* in);
// The same into a bar in place (a whole file's bars are read without a copy of each).
void ReadStockDayBytes(const uint8_t* in, StockDay& bar);
// The first count * 40 bytes of the bars' room hold count file images (read there straight
// from the file): each becomes its bar, in place, without a second buffer.
void StockDaysFromImagesInPlace(StockDay* bars, std::size_t count);

// The formula library's snapshot of a code (208 bytes): the instrument image, other-data and
// real-time record, two finance figures and the market's trading minutes.
constexpr int kSnapshotSize = 208;
constexpr int kSnapshotOtherAt = 52;
constexpr int kSnapshotRealTimeAt = 76;
constexpr int kSnapshotDefaultValueAt = 188;
constexpr int kSnapshotEquityAt = 196;
constexpr int kSnapshotMinutesAt = 204;
// The calling thread's snapshot area filled for the code; null when its stored record can't be
// read. Valid until the same thread calls again.
const uint8_t* BuildStockSnapshot(const CodeInfo& code);

class CDataExtraction;
struct BarPeriod;
// The calling thread's own extraction object.
CDataExtraction& GetThreadExtraction();
// The calling thread's extraction of the bars (buffer index mode, ex-rights flags); the result
// stays valid until the thread calls again. Null when nothing came out.
const std::vector<StockDay>* ExtractDataForThread(StockDay* bars, int count, const BarPeriod* period, int mode,
                                                  int flags, bool copy);

struct HisFinanceData;
struct ChuQuanData;
// The finance record and the ex-rights events of a code, for the grids and the charts.
const HisFinanceData* GetFinanceData(const CodeInfo* code, int flag);
int GetExRightsDataOf(const CodeInfo* code, std::vector<ChuQuanData*>& events);
