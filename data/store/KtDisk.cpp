#include "data/store/KtDisk.h"
#include "common/comm/RequestHeader.h"

#include <mutex>

#include "common/instruments/CodeInfo.h"
#include "data/store/DataFileName.h"
#include "data/store/DataFolders.h"
#include "data/store/StoreSources.h"
#include "platform/base/BinaryRecord.h"

namespace {

std::mutex g_importLock;
std::string g_importFolder;


}  // namespace

CKtDisk::CKtDisk() = default;

CKtDisk::CKtDisk(uint32_t window, uint32_t message, uint32_t)
    : m_window(window), m_message(message)
{
    InitDataFolders();
}

CKtDisk::~CKtDisk() = default;

bool CKtDisk::OpenSource(const std::string&, const std::atomic<int32_t>*)
{
    return true;
}

const std::vector<StockDay>* CKtDisk::GetDayBars(const uint8_t* request, int length, int)
{
    if (request == nullptr || length < static_cast<int>(kReqCodes) + CodeInfo::kImageSize)
        return nullptr;
    plat::RecordReader r(request + kReqType, 2);
    int16_t type = 0;
    r.i16(type);
    const CodeInfo code = CodeInfo::fromBytes(request + static_cast<int>(kReqCodes));
    const std::string folder = GetImportFolder();
    if (folder.empty())
        return nullptr;
    const std::string path = MakeDataFileName(&code, type, 0, folder, nullptr);
    if (path.empty())
        return nullptr;
    // Read only: a source folder is never written, and a missing file is not made.
    plat::File file;
    if (!file.open(path, plat::File::Mode::readOnly))
        return nullptr;
    const std::int64_t count = file.length() / StockDay::kImageSize;
    if (count <= 0)
        return nullptr;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count) * StockDay::kImageSize);
    if (!file.readFully(bytes.data(), bytes.size()))
        return nullptr;
    thread_local std::vector<StockDay> bars;
    bars.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i] = StockDayFromBytes(bytes.data() + i * StockDay::kImageSize);
    return &bars;
}

std::string GetImportFolder()
{
    std::lock_guard lock(g_importLock);
    return g_importFolder;
}

void SetImportFolder(const std::string& folder)
{
    std::lock_guard lock(g_importLock);
    g_importFolder = folder;
}
