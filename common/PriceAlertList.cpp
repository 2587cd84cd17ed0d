#include "common/PriceAlertList.h"

#include "common/FolderBuilder.h"
#include "platform/base/Archive.h"
#include "platform/base/Path.h"

namespace pricealert_detail {

constexpr const char* kAlarmFileName = "HqAlarm.Dat";
constexpr const char* kDamagedSuffix = ".bad";

} // namespace pricealert_detail

PriceAlertList& PriceAlertList::Instance()
{
    static PriceAlertList list;
    return list;
}

HqAlarmStockPriData* PriceAlertList::Add(std::unique_ptr<HqAlarmStockPriData> record)
{
    if (!record) return nullptr;
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

HqAlarmStockPriData* PriceAlertList::Add(const HqAlarmStockPriData& copy)
{
    return Add(std::make_unique<HqAlarmStockPriData>(copy));
}

bool PriceAlertList::RemoveAt(std::size_t i)
{
    if (i >= m_records.size()) return false;
    m_records.erase(m_records.begin() + std::ptrdiff_t(i));
    return true;
}

HqAlarmStockPriData* PriceAlertList::FindByLineId(std::uint64_t lineId) const
{
    for (const auto& record : m_records)
        if (record->m_nLineId == lineId) return record.get();
    return nullptr;
}

std::string PriceAlertList::DefaultPath() { return GetUserDataPath(kFolderSetting) + pricealert_detail::kAlarmFileName; }

bool PriceAlertList::ReadFile(const std::string& path)
{
    using namespace pricealert_detail;
    if (path.empty() || !plat::fileExists(path)) return false;
    plat::Archive ar;
    if (!ar.loadFile(path)) {
        m_strDamagedFile = path;
        return false;
    }
    m_records.clear();
    m_bLoaded = true;
    std::uint32_t count = 0;
    // Nothing is reserved by the count: a count past the records is found at the end of the bytes.
    bool whole = ar.readU32(count);
    for (std::uint32_t i = 0; whole && i < count; ++i) {
        auto record = std::make_unique<HqAlarmStockPriData>();
        whole = record->Serialize(ar) && ar.ok();
        if (whole) m_records.push_back(std::move(record));
    }
    if (!whole) {
        m_strDamagedFile = path;
        return false;
    }
    return true;
}

bool PriceAlertList::WriteFile(const std::string& path)
{
    using namespace pricealert_detail;
    if (path.empty()) return false;
    // The damaged file is kept once, before the first save over it.
    if (!m_strDamagedFile.empty() && m_strDamagedFile == path && plat::fileExists(path)) {
        std::string bytes;
        if (!plat::readFile(path, bytes) || !plat::writeFileAtomic(path + kDamagedSuffix, bytes)) return false;
        m_strDamagedFile.clear();
    }
    plat::Archive ar;
    ar.writeU32(std::uint32_t(m_records.size()));
    for (const auto& record : m_records) record->Serialize(ar);
    return ar.saveToFile(path);
}
