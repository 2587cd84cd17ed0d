// Export of the store's Shanghai and Shenzhen day or minute files for chosen dates to one ".vqr" file.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/instruments/CodeInfo.h"

// The generation request of the installation command.
struct DataGenerateRequest {
    int32_t firstDate = 0;  // YYYYMMDD
    int32_t end = 0;        // a date when above 9999999, else a number of days; 0: the first file's
    std::string outputPath;
    int32_t unused = 0;
    int32_t minuteFlag = 0;  // 0 day files, 1 minute files
};

// The stocks chosen in the data-generation dialog; empty means every file. Main thread only.
std::vector<CodeInfo>& DataGenerateSelection();

class CDataMerger {
public:
    static constexpr int32_t kHeaderFiles = 4000;

    CDataMerger() = default;
    CDataMerger(const CDataMerger&) = delete;
    CDataMerger& operator=(const CDataMerger&) = delete;

    // Progress goes to window (0: none) with message.
    void SetProgressWindow(uint32_t window, uint32_t message);
    // The whole export; the result text for the installation report.
    std::string Generate(const DataGenerateRequest& request);

    void SetPaths(const std::string& root, const std::string& output);
    // Lists the Shanghai files, then the Shenzhen ones; their number.
    int CollectFiles(int minuteFlag);
    void CollectDates(int32_t first, int32_t end, std::vector<int32_t>& dates);
    std::string ExportOneDay(int32_t date, int minuteFlag);
    std::string ExportDates(std::vector<int32_t>& dates, int minuteFlag);
    // The 30-byte records of the date's bars of one file appended to out; bytes found. With
    // dates (and the dates-from-first-file flag set) every new bar date is added to it.
    int ReadSourceBars(int32_t date, const std::string& path, std::vector<uint8_t>& out,
                       int minuteFlag, std::vector<int32_t>* dates);

    const std::vector<std::string>& files() const { return m_files; }
    int shanghaiCount() const { return m_shanghaiCount; }
    int shenzhenCount() const { return m_shenzhenCount; }

private:
    std::string Export(std::vector<int32_t>& dates, int minuteFlag, bool oneDay);
    uint16_t MarketOfFile(std::size_t index) const;

    uint32_t m_window = 0;
    uint32_t m_message = 0;
    std::string m_root;
    std::string m_output;
    std::vector<std::string> m_files;
    int64_t m_createdAt = 0;
    int m_shanghaiCount = 0;
    int m_shenzhenCount = 0;
    bool m_datesFromFirstFile = false;
    // The dates of the list, for a quick "not yet in it" while it grows.
    std::unordered_set<int32_t> m_knownDates;
};
