// The current finance figures of every company (Setting/curfinance.fin), kept by code text.
#pragma once

#include <cstdint>
#include <string>

struct CodeInfo;

constexpr int kFinanceValueCount = 39;
constexpr int kFinanceFileHeader = 8;
constexpr int kFinanceFileRecord = 166;
// The downloaded table of the same name: a 20-byte header, then 168-byte records (CodeInfo, 4
// bytes not read, the 39 values).
constexpr int kFinanceAnswerHeader = 20;
constexpr int kFinanceAnswerRecord = 168;
inline constexpr const char* kFinanceFileName = "curfinance.fin";
// The value given when there is none (the invalid-value marker as stored).
constexpr double kInvalidFinanceValue = -2147483648.0;

struct HisFinanceData {
    static constexpr int kImageSize = 160;
    int32_t flag = 0;                       // 1 when loaded
    float values[kFinanceValueCount] = {};  // value n is values[n - 1]
};

// Empty path: loads the default file. Another path: loads it and writes its bytes over the
// default file. The default file's own path: saves the map to it (result 0). The number of
// instruments in the map after a load; 0 for an empty or unreadable file. A file in the
// downloaded table's layout loads too; one whose size fits neither layout is refused with a
// run-log line, the map and the default file staying as they were.
int LoadCurFinance(const std::string& path);
// The file layout of a downloaded table (its whole records).
std::string FinanceFileImageFromAnswer(const std::uint8_t* data, std::size_t length);
void FreeFinanceMap(bool deleteMap);
// Whether the map exists (a load has run and it was not deleted since).
bool FinanceMapExists();
const HisFinanceData* FindFinanceData(const CodeInfo* key);
// The value a quote-table column shows, or kInvalidFinanceValue.
double GetFinanceFieldValue(const HisFinanceData* record, int columnId);
// The tradable capital in hands.
double GetFinanceFieldValueEx(const HisFinanceData* record, const CodeInfo* key);
// Path of the default file.
std::string CurFinancePath();
// The record of a code, made when missing (for editing and imports); null without a map.
HisFinanceData* FinanceRecordForEdit(const std::string& code);
