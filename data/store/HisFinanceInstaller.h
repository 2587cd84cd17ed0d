// Installing the history finance file: its records spread into one ordered file per instrument.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace plat {
class File;
}

constexpr int32_t kHisFinanceType = 20040401;
constexpr int32_t kHisFinanceAcceptedVersion = 2;
constexpr int kHisFinanceHeaderSize = 20;
constexpr int kHisFinanceRecordSize = 486;
constexpr int kHisFinanceFigures = 118;
constexpr const char* kHisFinanceStampSection = "LastUpdated";
constexpr const char* kHisFinanceStampKey = "hisfinance.dat";

// One report of one instrument, in the source file and the per-instrument files alike.
struct HisFinanceRecord {
    static constexpr int kCodeLength = 6;

    std::string code;       // up to the first NUL of the 6 code bytes
    int32_t reportKey = 0;  // the report's date; a file is ordered by it
    int32_t stamp = 0;      // larger is newer
    float figures[kHisFinanceFigures] = {};

    // From a 486-byte image.
    static HisFinanceRecord FromBytes(const uint8_t* image);
    // All figures within +-0.0005: never installed.
    bool IsEmpty() const;
};
static_assert(kHisFinanceRecordSize == HisFinanceRecord::kCodeLength + 4 + 4 + kHisFinanceFigures * 4);

// The per-instrument file of a code in the finance-data folder; no name: the folder itself.
std::string FinanceFilePath(const char* name);

// The open per-instrument files of one installation, below one folder.
class HisFinanceFileCache {
public:
    explicit HisFinanceFileCache(std::string folder) : m_folder(std::move(folder)) {}
    // The code's file, opened read-write (made when missing); false for an empty or unsafe
    // name or a failed open.
    bool Open(const std::string& name, plat::File*& file);
    bool CloseAll();

    // The newest stamp installed so far.
    int32_t stamp = 0;

private:
    std::string m_folder;
    std::map<std::string, std::unique_ptr<plat::File>> m_files;
};

// Installs count records into the cache's files; false after a file failure.
bool InstallFinanceRecords(HisFinanceFileCache& cache, const uint8_t* records, int count, bool append);

// Installs the file at path, reporting to window; runFlag (may be null) drops to 0 to stop. The
// records go into a fresh folder that replaces the finance data only when the whole file went
// in. The result text for the report.
std::string InstallHistoryFinance(const std::string& path, uint32_t window, const std::atomic<int32_t>* runFlag);
