#include "common/instruments/KtStockPosMap.h"

#include "common/instruments/StockUserInfo.h"

CKtStockPosMap::~CKtStockPosMap()
{
    Free();
}

int CKtStockPosMap::Init(int hashSize)
{
    Free();
    m_map = std::make_unique<std::unordered_map<std::string, int32_t>>();
    m_hashSize = hashSize;
    if (hashSize > 0)
        m_map->reserve(static_cast<std::size_t>(hashSize));
    return 1;
}

int CKtStockPosMap::SetAt(const std::string& key, int32_t value)
{
    if (!m_map)
        return 0;
    return m_map->emplace(key, value).second ? 1 : 0;
}

int CKtStockPosMap::SetAt(const char* key, int32_t value)
{
    return key ? SetAt(std::string(key), value) : 0;
}

int CKtStockPosMap::SetAt(const StockUserInfo* record, int32_t value)
{
    return record ? SetAt(&record->key, value) : 0;
}

int CKtStockPosMap::SetAt(const CodeInfo* key, int32_t value)
{
    if (!key || !m_map)
        return 0;
    return SetAt(CodeInfo::GetCodeText(key), value);
}

int CKtStockPosMap::Remove(const std::string& key)
{
    if (!m_map)
        return 0;
    return m_map->erase(key) ? 1 : 0;
}

void CKtStockPosMap::Free()
{
    m_map.reset();
}

const int32_t* CKtStockPosMap::Lookup(const std::string& key) const
{
    if (!m_map)
        return nullptr;
    const auto it = m_map->find(key);
    return it == m_map->end() ? nullptr : &it->second;
}

const int32_t* CKtStockPosMap::Lookup(const char* key) const
{
    return key ? Lookup(std::string(key)) : nullptr;
}

const int32_t* CKtStockPosMap::Lookup(const CodeInfo* key) const
{
    return key ? Lookup(CodeInfo::GetCodeText(key)) : nullptr;
}

const int32_t* CKtStockPosMap::Lookup(const StockUserInfo* record) const
{
    return record ? Lookup(&record->key) : nullptr;
}
