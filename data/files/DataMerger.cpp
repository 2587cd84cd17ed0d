#include "data/files/DataMerger.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "common/DateHelpers.h"
#include "common/TextFormat.h"
#include "data/files/DownloadProgress.h"
#include "data/files/VqrFile.h"
#include "data/store/DataFileName.h"
#include "data/store/DataFolders.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"

namespace {

constexpr uint16_t kMergeShanghai = 0x1100;
constexpr uint16_t kMergeShenzhen = 0x1200;
constexpr int kExportRecordSize = 30;
constexpr int kFirstValidYear = 1971;
constexpr int kLastValidYear = 2038;
// The export's own partial file beside the output, renamed over it when whole.
constexpr const char* kPartialSuffix = ".part";

constexpr const char* kTextNoOutput =
    "^_^ 请您告诉我您要将结果输出到何处?\r\n\r\n或者您指定的日期为无效日期\r\n\r\n";

int32_t today()
{
    return plat::packDate(plat::marketTime(MarketTimeNow()));
}

bool isExportDate(int32_t date)
{
    int y = 0, m = 0, d = 0;
    return plat::unpackDate(date, y, m, d) && y >= kFirstValidYear && y <= kLastValidYear &&
           date <= today();
}

// The store's folder and file extension of a market's day or minute files.
std::pair<std::string, std::string> storeFolderOf(uint16_t market, int minuteFlag)
{
    const CodeInfo probe(market, "000000");
    const std::string path =
        MakeDataFileName(&probe, minuteFlag ? kNameMinuteBars : kNameDayBars, 0, "", nullptr);
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find('.');
    return {path.substr(0, slash + 1), dot == std::string::npos ? std::string() : name.substr(dot)};
}

std::string codeOfFile(const std::string& path)
{
    std::string name = plat::fileName(path);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name.substr(0, std::min<std::size_t>(name.size(), CodeInfo::kCodeLength));
}

void writeBlockHead(plat::RecordWriter& w, uint16_t market, const std::string& code, int32_t length)
{
    w.i32(kDayBlockMarker);
    w.u16(market);
    w.bytes(code.data(), code.size());
    w.fill(CodeInfo::kCodeLength - code.size());
    w.i32(0);
    w.i32(0);
    w.i32(0);
    // The whole 32-bit length: a block over 32,767 bytes must import back.
    w.i32(length);
    static_assert(kVqrHeadSize == 4 + 2 + CodeInfo::kCodeLength + 4 * 4);
}

}  // namespace

std::vector<CodeInfo>& DataGenerateSelection()
{
    static std::vector<CodeInfo> selection;
    return selection;
}

void CDataMerger::SetProgressWindow(uint32_t window, uint32_t message)
{
    m_window = window;
    m_message = message;
}

void CDataMerger::SetPaths(const std::string& root, const std::string& output)
{
    m_root = root;
    while (!m_root.empty() && (m_root.back() == '/' || m_root.back() == '\\'))
        m_root.pop_back();
    m_output = output;
}

std::string CDataMerger::Generate(const DataGenerateRequest& request)
{
    // The store's own after-close root: its market folders hold the files exported.
    if (AfterCloseDataPath().empty())
        InitDataFolders();
    SetPaths(AfterCloseDataPath(), request.outputPath);
    m_files.clear();
    CollectFiles(request.minuteFlag);
    m_createdAt = MarketTimeNow();
    std::vector<int32_t> dates;
    CollectDates(request.firstDate, request.end, dates);
    return ExportDates(dates, request.minuteFlag);
}

int CDataMerger::CollectFiles(int minuteFlag)
{
    m_files.clear();
    m_shanghaiCount = m_shenzhenCount = 0;
    // Without a root the names would be relative to the current folder.
    if (AfterCloseDataPath().empty())
        return 0;
    const std::vector<CodeInfo>& selection = DataGenerateSelection();
    int counts[2] = {0, 0};
    const uint16_t markets[2] = {kMergeShanghai, kMergeShenzhen};
    for (int i = 0; i < 2; ++i) {
        const auto [folder, extension] = storeFolderOf(markets[i], minuteFlag);
        if (folder.empty())
            continue;
        if (!selection.empty()) {
            for (const CodeInfo& code : selection) {
                if ((code.market & 0xFF00) != markets[i])
                    continue;
                const std::string path = MakeDataFileName(&code, minuteFlag ? kNameMinuteBars : kNameDayBars,
                                                          0, "", nullptr);
                if (!path.empty() && plat::fileSize(path) >= 0) {
                    m_files.push_back(path);
                    ++counts[i];
                }
            }
            continue;
        }
        for (const plat::DirEntry& entry : plat::listDir(folder, "*" + extension)) {
            if (entry.isDir || entry.isLink)
                continue;
            m_files.push_back(folder + entry.name);
            ++counts[i];
        }
    }
    m_shanghaiCount = counts[0];
    m_shenzhenCount = counts[1];
    return static_cast<int>(m_files.size());
}

void CDataMerger::CollectDates(int32_t first, int32_t end, std::vector<int32_t>& dates)
{
    if (end > 9999999) {
        for (int32_t d = first; d <= end && isExportDate(d); d = plat::addDays(d, 1))
            dates.push_back(d);
        return;
    }
    if (end > 0) {
        int32_t d = first;
        for (int i = 0; i < end && isExportDate(d); ++i, d = plat::addDays(d, 1))
            dates.push_back(d);
        return;
    }
    m_datesFromFirstFile = true;
    m_knownDates.clear();
    m_knownDates.insert(dates.begin(), dates.end());
    std::vector<uint8_t> ignored;
    if (m_files.empty() || plat::fileSize(m_files.front()) < 0) {
        dates.push_back(first);
        return;
    }
    ReadSourceBars(first, m_files.front(), ignored, 0, &dates);
}

int CDataMerger::ReadSourceBars(int32_t date, const std::string& path, std::vector<uint8_t>& out,
                                int minuteFlag, std::vector<int32_t>* dates)
{
    std::string bytes;
    if (!plat::readFile(path, bytes))
        return 0;
    const std::size_t before = out.size();
    const bool collect = dates != nullptr && m_datesFromFirstFile;
    bool found = false;
    // Whole bars only: a short tail ends the read.
    for (std::size_t at = 0; at + StockDay::kImageSize <= bytes.size(); at += StockDay::kImageSize) {
        const auto* bar = reinterpret_cast<const uint8_t*>(bytes.data() + at);
        plat::RecordReader r(bar, StockDay::kImageSize);
        uint32_t barDate = 0;
        r.u32(barDate);
        if (collect && m_knownDates.insert(static_cast<int32_t>(barDate)).second)
            dates->push_back(static_cast<int32_t>(barDate));
        // Minute stamps carry the year above MMDDhhmm: only month and day are compared.
        const bool match = minuteFlag ? MinuteStampMonthDay(barDate) == date % 10000
                                      : !found && barDate == uint32_t(date);
        if (!match)
            continue;
        out.insert(out.end(), bar, bar + kExportRecordSize);
        found = true;
        if (!minuteFlag && !collect)
            break;
    }
    return static_cast<int>(out.size() - before);
}

uint16_t CDataMerger::MarketOfFile(std::size_t index) const
{
    return index < static_cast<std::size_t>(m_shanghaiCount) ? kMergeShanghai : kMergeShenzhen;
}

std::string CDataMerger::ExportDates(std::vector<int32_t>& dates, int minuteFlag)
{
    if (m_output.empty() || (dates.empty() && !m_datesFromFirstFile))
        return kTextNoOutput;
    if (dates.size() == 1)
        return ExportOneDay(dates.front(), minuteFlag);
    return Export(dates, minuteFlag, false);
}

std::string CDataMerger::ExportOneDay(int32_t date, int minuteFlag)
{
    int y = 0, m = 0, d = 0;
    if (m_output.empty() || !plat::unpackDate(date, y, m, d))
        return kTextNoOutput;
    std::vector<int32_t> dates{date};
    return Export(dates, minuteFlag, true);
}

std::string CDataMerger::Export(std::vector<int32_t>& dates, int minuteFlag, bool oneDay)
{
    const std::string partial = m_output + kPartialSuffix;
    plat::File out;
    if (!out.open(partial, plat::File::Mode::readWrite, true) || !out.setLength(0))
        return FormatText(":-( 操作文件:%s失败\r\n\r\n", m_output.c_str());
    // Only a whole export replaces the output: a stop or a failure leaves what was there.
    auto discard = [&]() {
        out.close();
        plat::removeFile(partial);
    };
    plat::RecordWriter header;
    header.i32(kVqrMagic);
    header.i64(m_createdAt);
    header.i32(static_cast<int32_t>(m_files.size()));
    header.i32(kHeaderFiles);
    static_assert(kVqrFileHeaderSize == 4 + 8 + 4 + 4);
    if (!out.write(header.data().data(), header.size())) {
        discard();
        return FormatText(":-( 数据生成过程中出现异常错误,结果文件:%s可能数据不完整!\r\n\r\n", m_output.c_str());
    }

    DownloadProgress progress;
    progress.kind = kProgressStart;
    progress.total = static_cast<int32_t>(m_files.size());
    auto* keepGoing = reinterpret_cast<std::atomic<int32_t>*>(
        m_window ? SendDownloadProgress(m_window, progress, m_message) : 0);
    // The window's busy flag drops with the run, however it ends: else the next task would be
    // taken for this one still running.
    struct EndOfRun {
        std::atomic<int32_t>* flag;
        ~EndOfRun()
        {
            if (flag) flag->store(0);
        }
    } endOfRun{keepGoing};

    int blocks = 0;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        if (keepGoing && keepGoing->load() == 0) {
            discard();
            return FormatText("O_O 用户终止生成%s\r\n\r\n", m_output.c_str());
        }
        std::vector<uint8_t> records;
        if (oneDay) {
            ReadSourceBars(dates.front(), m_files[i], records, minuteFlag, nullptr);
        } else {
            // The list may grow while dates are taken from the first file.
            for (std::size_t k = 0; k < dates.size(); ++k)
                ReadSourceBars(dates[k], m_files[i], records, minuteFlag,
                               m_datesFromFirstFile ? &dates : nullptr);
        }
        if (!records.empty()) {
            if (records.size() > static_cast<std::size_t>(INT32_MAX - kVqrHeadSize)) {
                discard();
                return FormatText(":-( 数据生成过程中出现异常错误,结果文件:%s可能数据不完整!\r\n\r\n", m_output.c_str());
            }
            plat::RecordWriter head;
            writeBlockHead(head, MarketOfFile(i), codeOfFile(m_files[i]), static_cast<int32_t>(records.size()));
            if (!out.write(head.data().data(), head.size()) || !out.write(records.data(), records.size())) {
                discard();
                return FormatText(":-( 数据生成过程中出现异常错误,结果文件:%s可能数据不完整!\r\n\r\n", m_output.c_str());
            }
            ++blocks;
        }
        progress.kind = kProgressWorking;
        progress.position = static_cast<int32_t>(i + 1);
        progress.text = plat::fileName(m_files[i]);
        progress.mode = kProgressModeFile;
        if (m_window)
            SendDownloadProgress(m_window, progress, m_message);
    }
    if (blocks == 0) {
        discard();
        return FormatText(":-( 没有找到任何数据,生成 %s 失败!\r\n\r\n", m_output.c_str());
    }
    plat::RecordWriter trailer;
    trailer.i32(kDayBlockMarker);
    trailer.i32(0);
    const bool written = out.write(trailer.data().data(), trailer.size()) && out.flush();
    out.close();
    if (!written || !plat::renameFile(partial, m_output)) {
        plat::removeFile(partial);
        return FormatText(":-( 数据生成过程中出现异常错误,结果文件:%s可能数据不完整!\r\n\r\n", m_output.c_str());
    }
    if (oneDay)
        return "^_^ 数据生成成功!\r\n\r\n^_^ 结果文件:" + m_output + "!\r\n\r\n";
    return FormatText("^_^ 数据生成成功,结果文件:%s\r\n\r\n", m_output.c_str());
}
