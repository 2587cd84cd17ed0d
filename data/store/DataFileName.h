// The one naming rule of the local data store's files, and opening them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/instruments/CodeInfo.h"

namespace plat {
class File;
}

// Request types the naming rule knows.
constexpr int16_t kNameDayBars = 0x0010;
constexpr int16_t kNameMinuteBars = 0x0030;
constexpr int16_t kNameOneMinuteBars = 0x00C0;
constexpr int16_t kNameTrend = 0x0304;
constexpr int16_t kNameTicks = 0x0305;
constexpr int16_t kNameBigOrderTrend = 0x0602;
constexpr int16_t kNameFinance = 0x0802;
constexpr int16_t kNameOtherGeneral = 0x0205;
constexpr int16_t kNameOtherBigOrders = 0x0901;
constexpr int16_t kNameNotice = 0x0505;
constexpr int16_t kNameShanghaiNews = 0x0B01;
constexpr int16_t kNameShenzhenNews = 0x0B02;
constexpr int16_t kNameQlNews = 0x0B03;
constexpr int16_t kNameQsNews = 0x0B04;
constexpr int16_t kNameBaseText = 0x0B05;
constexpr int16_t kNameQtNews = 0x0B06;

// Mode 2: the kind's sub-folder is used even below a given folder.
constexpr int kNameModeSubFolder = 2;

// The path of a store file. code may be null; folder empty means the market folder below the
// after-close root; period (null: none) is the request's period count. The two OTHER kinds give
// the folder, ending with "/". A sub-folder that applies is created. A code whose text is not a
// safe file name names no file: the result is then empty.
std::string MakeDataFileName(const CodeInfo* code, int16_t type, int mode, const std::string& folder,
                             const int16_t* period);

// While one lives on a thread, each sub-folder MakeDataFileName makes on that thread is looked
// up once: a worker reading thousands of files of one folder checks it once, not at every
// file. For threads that only read: a folder removed meanwhile is not made again.
// A run whose reads on one thread come in many slices keeps its record of the folders looked
// up (MadeFolders) and holds a scope on it in each slice: each folder is looked up once per run.
class MadeFolders {
    std::vector<std::string> m_made;
    friend class MadeFoldersScope;
};

class MadeFoldersScope {
public:
    MadeFoldersScope();
    // The folders looked up go to the run's record, and those it holds count as made.
    explicit MadeFoldersScope(MadeFolders& run);
    ~MadeFoldersScope();
    MadeFoldersScope(const MadeFoldersScope&) = delete;
    MadeFoldersScope& operator=(const MadeFoldersScope&) = delete;

private:
    MadeFolders m_own;
    std::vector<std::string>* m_outer;
};

// The per-month file code of a futures contract (the year digits dropped); false when the code
// is not folded.
bool FoldFuturesCode(const CodeInfo& code, CodeInfo& out);

// keep: the existing file opened read-write, else created; !keep: created empty. Null for an
// empty path or a failed open.
std::unique_ptr<plat::File> OpenDataFile(const std::string& path, bool keep);
// The file's size, 0 when it cannot be read.
int32_t GetDataFileSize(const std::string& path);
