#include "data/store/HisFinanceInstaller.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/FolderBuilder.h"
#include "common/TextFormat.h"
#include "data/files/DownloadProgress.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

namespace {

constexpr int kRecordKeyAt = 6;
constexpr int kRecordStampAt = 10;
constexpr float kEmptyFigure = 0.0005f;
// Beside the finance folder: the new install, and the old data while the two are swapped.
constexpr const char* kStagingSuffix = ".installing";
constexpr const char* kBackupSuffix = ".previous";

int32_t i32At(const uint8_t* p)
{
    int32_t v = 0;
    plat::RecordReader(p, 4).i32(v);
    return v;
}

std::string stampProfile()
{
    return GetUserDataPath(kFolderSetting) + "Brannock.ini";
}

std::string withoutSlash(std::string folder)
{
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool writeAt(plat::File& file, std::int64_t at, const uint8_t* record)
{
    return file.seek(at) && file.write(record, kHisFinanceRecordSize);
}

}  // namespace

HisFinanceRecord HisFinanceRecord::FromBytes(const uint8_t* image)
{
    HisFinanceRecord record;
    plat::RecordReader r(image, kHisFinanceRecordSize);
    char code[kCodeLength + 1] = {};
    r.bytes(code, kCodeLength);
    record.code = code;
    r.i32(record.reportKey);
    r.i32(record.stamp);
    for (float& figure : record.figures)
        r.f32(figure);
    return record;
}

bool HisFinanceRecord::IsEmpty() const
{
    for (const float figure : figures)
        if (!(std::fabs(figure) <= kEmptyFigure))
            return false;
    return true;
}

std::string FinanceFilePath(const char* name)
{
    const std::string folder = GetUserDataPath(kFolderFinancialData);
    return name ? folder + name + ".dat" : folder;
}

bool HisFinanceFileCache::Open(const std::string& name, plat::File*& file)
{
    file = nullptr;
    if (name.empty() || !plat::isSafeFileName(name))
        return false;
    const auto it = m_files.find(name);
    if (it != m_files.end()) {
        file = it->second.get();
        return true;
    }
    auto opened = std::make_unique<plat::File>();
    if (!opened->open(m_folder + name + ".dat", plat::File::Mode::readWrite, true))
        return false;
    file = opened.get();
    m_files.emplace(name, std::move(opened));
    return true;
}

bool HisFinanceFileCache::CloseAll()
{
    bool ok = true;
    for (auto& [name, file] : m_files)
        ok = file->flush() && ok;
    m_files.clear();
    return ok;
}

bool InstallFinanceRecords(HisFinanceFileCache& cache, const uint8_t* records, int count, bool append)
{
    if (!records)
        return false;
    for (int i = 0; i < count; ++i) {
        const uint8_t* record = records + std::size_t(i) * kHisFinanceRecordSize;
        const HisFinanceRecord parsed = HisFinanceRecord::FromBytes(record);
        // Empty records first, so that they make no file.
        plat::File* file = nullptr;
        if (parsed.IsEmpty() || !cache.Open(parsed.code, file))
            continue;
        const int32_t key = parsed.reportKey;
        const int32_t stamp = parsed.stamp;
        const std::int64_t length = file->length();
        if (length < 0)
            return false;
        const std::int64_t whole = length / kHisFinanceRecordSize * kHisFinanceRecordSize;
        std::int64_t at = whole;
        uint8_t old[kHisFinanceRecordSize];
        if (append) {
            if (whole > 0) {
                if (!file->seek(whole - kHisFinanceRecordSize) || !file->readFully(old, sizeof old))
                    return false;
                if (i32At(old + kRecordKeyAt) == key) {
                    if (i32At(old + kRecordStampAt) >= stamp)
                        continue;
                    at = whole - kHisFinanceRecordSize;
                }
            }
        } else {
            for (std::int64_t p = 0; p < whole; p += kHisFinanceRecordSize) {
                if (!file->seek(p) || !file->readFully(old, sizeof old))
                    return false;
                if (i32At(old + kRecordKeyAt) == key) {
                    at = p;
                    break;
                }
            }
        }
        if (stamp > cache.stamp)
            cache.stamp = stamp;
        if (!writeAt(*file, at, record))
            return false;
    }
    return true;
}

std::string InstallHistoryFinance(const std::string& path, uint32_t window, const std::atomic<int32_t>* runFlag)
{
    plat::File source;
    if (!source.open(path, plat::File::Mode::readOnly))
        return "无法打开指定的文件，请确定文件是否存在或是否有足够的访问权限！";
    uint8_t header[kHisFinanceHeaderSize] = {};
    source.read(header, sizeof header);
    const int32_t type = i32At(header);
    const int32_t version = i32At(header + 12);
    if (type != kHisFinanceType && version != kHisFinanceAcceptedVersion)
        return FormatText("试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:%d 版本:%d", type, version);
    const std::int64_t length = source.length();
    const std::int64_t count = length > kHisFinanceHeaderSize
                                   ? (length - kHisFinanceHeaderSize) / kHisFinanceRecordSize
                                   : 0;
    if (count <= 0)
        return "试图安装没有数据的文件,失败!";
    const std::int64_t total = count * kHisFinanceRecordSize;

    // The Part's order deletes the old data first; a fresh folder keeps it until the new is whole.
    const std::string folder = withoutSlash(FinanceFilePath(nullptr));
    const std::string staging = folder + kStagingSuffix;
    const std::string backup = folder + kBackupSuffix;
    plat::removeTree(staging);
    if (!plat::makeDirs(staging))
        return "安装失败！";
    HisFinanceFileCache cache(staging + "/");
    auto fail = [&]() {
        cache.CloseAll();
        plat::removeTree(staging);
        return std::string("安装失败！");
    };

    DownloadProgress progress;
    progress.kind = kProgressWorking;
    progress.total = static_cast<int32_t>(std::min<std::int64_t>(total, INT32_MAX));
    progress.text = path;
    progress.mode = kProgressModeFile;
    uint8_t record[kHisFinanceRecordSize];
    if (!source.seek(kHisFinanceHeaderSize))
        return fail();
    for (std::int64_t done = 0; done < total; done += kHisFinanceRecordSize) {
        progress.position = static_cast<int32_t>(std::min<std::int64_t>(done, INT32_MAX));
        SendDownloadProgress(window, progress);
        if (runFlag && runFlag->load() == 0) {
            cache.CloseAll();
            plat::removeTree(staging);
            return "被用户强制终止, 没有安装任何数据!";
        }
        if (!source.readFully(record, sizeof record) || !InstallFinanceRecords(cache, record, 1, true))
            return fail();
    }
    if (!cache.CloseAll())
        return fail();
    plat::removeTree(backup);
    const bool hadOld = plat::fileInfo(folder).has_value();
    if (hadOld && !plat::renameFile(folder, backup))
        return fail();
    if (!plat::renameFile(staging, folder)) {
        if (hadOld)
            plat::renameFile(backup, folder);
        return fail();
    }
    plat::removeTree(backup);
    plat::profile::writeInt(kHisFinanceStampSection, kHisFinanceStampKey, cache.stamp, stampProfile());
    progress.position = progress.total;
    SendDownloadProgress(window, progress);
    return FormatText("成功安装了%d个数据,请到%s查看安装结果", static_cast<int>(count),
                     FinanceFilePath(nullptr).c_str());
}
