#include "common/instruments/KtBourseInfo.h"

#include <cstring>

#include "common/instruments/MarketWord.h"
#include "platform/base/Text.h"

namespace {
constexpr int kCodeChars = 6;
constexpr int kNameChars = 32;
constexpr int kPinyinChars = 4;
}

namespace {
uint64_t g_bourseChanges = 0;
}

uint64_t BourseChangeCount()
{
    return g_bourseChanges;
}

void NoteBourseChange()
{
    ++g_bourseChanges;
}

CKtBourseInfo::~CKtBourseInfo()
{
    NoteBourseChange();
}

int CKtBourseInfo::RecordSize() const
{
    return m_classWord == kClassSectorIndex ? StockUserBlock::kImageSize : StockUserInfo::kImageSize;
}

std::unique_ptr<StockUserInfo> CKtBourseInfo::newRecord() const
{
    if (m_classWord == kClassSectorIndex)
        return std::make_unique<StockUserBlock>();
    return std::make_unique<StockUserInfo>();
}

bool CKtBourseInfo::PrepareStockArray(int count)
{
    count = static_cast<uint16_t>(count);
    if (count == 0)
        return false;
    NoteBourseChange();
    m_codeMap.Init(count);
    m_nameMap.Init(count);
    m_nameMap.SetNotOwner(true);
    m_pinyinMap.Init(count);
    m_pinyinMap.SetNotOwner(true);
    if (m_hasArray && m_recordCount == count)
        return true;
    m_hasArray = true;
    while (static_cast<int>(m_records.size()) < count)
        m_records.push_back(newRecord());
    m_recordCount = count;
    return true;
}

bool CKtBourseInfo::GrowStockArray(int count)
{
    if (count <= static_cast<int>(m_records.size()))
        return false;
    NoteBourseChange();
    m_hasArray = true;
    while (static_cast<int>(m_records.size()) < count)
        m_records.push_back(newRecord());
    m_recordCount = count;
    return true;
}

void CKtBourseInfo::SetStockCount(int count)
{
    if (count < 0)
        count = 0;
    if (GrowStockArray(count))
        return;
    NoteBourseChange();
    m_records.resize(static_cast<std::size_t>(count));
    m_recordCount = count;
}

StockUserInfo* CKtBourseInfo::GetStockAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_records.size()))
        return nullptr;
    return m_records[index].get();
}

int CKtBourseInfo::AddStockKeys(const std::string& code, const std::string& name,
                                const std::string& pinyin, int index)
{
    NoteBourseChange();
    if (m_codeMap.SetAt(plat::toLowerAscii(code), index)) {
        m_nameMap.SetAt(name, index);
        m_pinyinMap.SetAt(plat::toLowerAscii(pinyin), index);
    }
    return 1;
}

int CKtBourseInfo::FindPositionInTable(const std::string& text, int flags) const
{
    if (!m_hasArray || m_classWord == kClassReserved || text.empty())
        return -1;
    const CKtStockPosMap* map = nullptr;
    std::string key;
    if (flags & kFindByCode) {
        map = &m_codeMap;
        key = text.substr(0, kCodeChars);
    }
    if (flags & kFindByName) {
        map = &m_nameMap;
        key = std::string(plat::utf8Cut(text, kNameChars));
    }
    if (flags & kFindByPinyin) {
        map = &m_pinyinMap;
        key = text.substr(0, kPinyinChars);
    }
    if (!map)
        return -1;

    auto trimRight = [](std::string s) {
        while (!s.empty() && std::strchr(" \t\r\n\v\f", s.back()))
            s.pop_back();
        return s;
    };
    key = plat::toLowerAscii(key);
    if (const int32_t* v = map->Lookup(key))
        return *v;
    key = trimRight(key);
    if (const int32_t* v = map->Lookup(key))
        return *v;
    key = plat::toUpperAscii(key);
    if (const int32_t* v = map->Lookup(key))
        return *v;
    key = std::string(plat::trimWhite(key));
    if (const int32_t* v = map->Lookup(key))
        return *v;
    return -1;
}

int CKtBourseInfo::findIndexOfKey(const CodeInfo& key) const
{
    int lastUnfilled = -1;
    for (int i = 0; i < static_cast<int>(m_records.size()); ++i) {
        const StockUserInfo* r = m_records[i].get();
        if (r->key == key)
            return i;
        if (r->key.market == 0)
            lastUnfilled = i;
    }
    return lastUnfilled;
}

StockUserInfo* CKtBourseInfo::FindRecordByKey(const CodeInfo& key) const
{
    const int i = findIndexOfKey(key);
    return i < 0 ? nullptr : m_records[i].get();
}

std::unique_ptr<StockUserInfo> CKtBourseInfo::TakeRecordByKey(const CodeInfo& key)
{
    const int i = findIndexOfKey(key);
    if (i < 0)
        return nullptr;
    NoteBourseChange();
    std::unique_ptr<StockUserInfo> taken = std::move(m_records[i]);
    m_records.erase(m_records.begin() + i);
    return taken;
}

void CKtBourseInfo::adoptRecords(std::vector<std::unique_ptr<StockUserInfo>> records)
{
    NoteBourseChange();
    m_records = std::move(records);
    m_hasArray = true;
    m_recordCount = static_cast<int32_t>(m_records.size());
}

void CKtBourseInfo::ClearBourse()
{
    NoteBourseChange();
    m_records.clear();
    m_hasArray = false;
    m_recordCount = 0;
    FreeKeyMaps();
    m_positions.clear();
}

void CKtBourseInfo::FreeKeyMaps()
{
    NoteBourseChange();
    m_codeMap.Free();
    m_nameMap.Free();
    m_pinyinMap.Free();
}

int CKtBourseInfo::SetStockInfoData(const std::string& code, const StockInfoData& data)
{
    auto [it, created] = m_info.insert_or_assign(code, data);
    return created ? 1 : 0;
}

const StockInfoData* CKtBourseInfo::GetStockInfoData(const std::string& code) const
{
    const auto it = m_info.find(code);
    return it == m_info.end() ? nullptr : &it->second;
}
