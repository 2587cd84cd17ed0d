// The stored hot-block report: the computed rows of the last calculation with their stamp, kept
// in memory and in Setting/BlockReport.dat so that a report reopened soon after shows them again.
#pragma once

#include "common/instruments/StockUserInfo.h"
#include "quote/reports/GridReportAnalysisBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CGridBlockReport;

inline constexpr std::int32_t kBlockReportMagic = 1001;
inline constexpr const char* kBlockReportFile = "BlockReport.dat";
inline constexpr const char* kBlockQuoteDumpFile = "TextHq.dat";

// A block stock's record and its result row (owned by the report's row map).
struct BlockReportEntry {
    CodeInfo key;
    std::string code;      // the 6 code characters
    std::string longName;  // UTF-8 of the 32-byte GBK block name
    char pinyin[StockUserInfo::kPinyinBytes] = {};
    CGridReportAnalysisBase::OstOneRowData* row = nullptr;
};

// A list of 32-bit values the file carries after its header; empty as this system writes it,
// kept when read and used by nothing.
struct IntListRecord {
    std::vector<std::int32_t> values;
};

class BlockReportStore {
public:
    std::int32_t magic = kBlockReportMagic;
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
    IntListRecord intList;
    std::map<std::string, std::unique_ptr<BlockReportEntry>> entries;
    CGridBlockReport* report = nullptr;

    BlockReportStore() { Stamp(); }

    void Stamp();
    bool IsValid() const { return magic == kBlockReportMagic && reserved2 >= 0; }
    // The stamp is of another day, or at least n minutes (HHMM arithmetic) old.
    bool IsOlderThan(int minutes) const;
    bool IsFresh() const { return IsValid() && !IsOlderThan(60) && !entries.empty(); }
    BlockReportEntry* FindEntry(const StockUserInfo* stock);
    int SetEntry(StockUserInfo* stock, CGridReportAnalysisBase::OstOneRowData* row);
    void ClearEntries() { entries.clear(); }
    // 1 when written (the old file is replaced whole), 0 otherwise.
    int Save(const std::string& path);
    // 1 when read to the end; 0 for a missing file or a count or length past the bytes left
    // (entries read before stay).
    int Load(const std::string& path);
};

// The default paths of the two files.
std::string BlockReportPath();
std::string BlockQuoteDumpPath();
