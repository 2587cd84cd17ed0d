// The ex-rights events of every instrument (Setting/default.PWR) and the adjustment of bars.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/DataRecordHelpers.h"

struct CodeInfo;
struct StockDay;

inline constexpr const char* kExRightFileName = "default.PWR";
constexpr int kExRightFileHeader = 12;
constexpr int kExRightBlockHeader = 16;
constexpr int kExRightEventSize = 20;
constexpr int kExRightForward = 0x20000;
constexpr int kExRightBackward = 0x40000;

struct ChuQuanData {
    uint8_t flag = 1;        // 1: in force
    int32_t date = 0;        // YYYYMMDD
    float factor = 1;        // 1 + bonus + rights (1 when that is 0)
    float offset = 0;        // rights price x rights - dividend
    float bonus = 0;         // bonus shares per share
    float rights = 0;        // rights shares per share
    float rightsPrice = 0;
    float dividend = 0;      // cash dividend per share

    // factor and offset from the four figures.
    void Compute();
};

using ExRightList = std::vector<std::unique_ptr<ChuQuanData>>;

// As LoadCurFinance, with Setting/default.PWR; the newest event date of an import goes to the
// application profile ("LastUpdated", "exright.dat"), that of a load of default.PWR only when
// it is newer than the date the profile holds.
int LoadExRightData(const std::string& path);
void FreeExRights(bool deleteMap);
bool ExRightMapExists();
// The events of the key's code; an empty list is made when there is none. Null without a map.
ExRightList* FindExRightData(const CodeInfo* key);
int GetExRightList(const CodeInfo* key, std::vector<ChuQuanData*>& out);
// The same under the name the data dialogs use.
inline int GetExRightData(const CodeInfo* key, std::vector<ChuQuanData*>& out) { return GetExRightList(key, out); }
std::string ExRightPath();

// Adjusts one bar by the events (mode kExRightForward or kExRightBackward; other modes only
// mark) and, with marks given, marks the bar of an event's day.
void ApplyExRights(StockDay& bar, const std::vector<ChuQuanData*>& events, int mode, int divisor,
                   DataMarkLists* marks);
// -1 for a null argument, mode 0 or no ex-rights map; else count. Mode 1 is forward.
int ApplyExRightsToBars(StockDay* bars, int count, const CodeInfo* key, int mode);
// The same with the events and the price unit given (a copy of the code's taken earlier).
int ApplyExRightsToBars(StockDay* bars, int count, const std::vector<ChuQuanData*>& events, int divisor, int mode);
