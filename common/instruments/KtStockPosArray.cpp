#include "common/instruments/KtStockPosArray.h"

#include <cstring>

#include "common/instruments/StockUserInfo.h"

uint32_t CKtStockPosArray::HashText(std::string_view bytes)
{
    uint32_t h = 0;
    for (char c : bytes)
        h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    return h;
}

std::string_view CKtStockPosArray::codeBytes(const CodeInfo& key)
{
    return std::string_view(key.code, CodeInfo::kCodeLength);
}

int CKtStockPosArray::Init(int size)
{
    Free();
    if (size <= 0)
        return 0;
    m_slots.assign(static_cast<std::size_t>(size), Slot());
    return 1;
}

void CKtStockPosArray::Free()
{
    m_slots.clear();
    m_slots.shrink_to_fit();
}

int CKtStockPosArray::SetAt(int index, const int32_t* value)
{
    if (!value || index < 0 || index >= size() || m_slots[index].value != kEmpty)
        return 0;
    m_slots[index].value = *value;
    m_slots[index].key.clear();
    return 1;
}

int CKtStockPosArray::store(uint32_t start, std::string_view key, const int32_t* value)
{
    if (!value || m_slots.empty() || start >= m_slots.size())
        return 0;
    const std::size_t n = m_slots.size();
    for (std::size_t step = 0; step < n; ++step) {
        Slot& slot = m_slots[(start + step) % n];
        if (slot.value == kEmpty) {
            slot.value = *value;
            slot.key.assign(key);
            return 1;
        }
        if (slot.key == key)
            return 0;   // present: the first value stays
    }
    return 0;           // full
}

int32_t* CKtStockPosArray::find(uint32_t start, std::string_view key)
{
    if (m_slots.empty() || start >= m_slots.size())
        return nullptr;
    const std::size_t n = m_slots.size();
    for (std::size_t step = 0; step < n; ++step) {
        Slot& slot = m_slots[(start + step) % n];
        if (slot.value == kEmpty)
            return nullptr;
        if (slot.key == key)
            return &slot.value;
    }
    return nullptr;
}

int CKtStockPosArray::SetAt(const std::string& text, const int32_t* value)
{
    if (m_slots.empty())
        return 0;
    return store(HashText(text) % m_slots.size(), text, value);
}

int CKtStockPosArray::SetAt(const char* text, const int32_t* value)
{
    if (!text)
        return 0;
    return SetAt(std::string(text), value);
}

int CKtStockPosArray::SetAt(const CodeInfo* key, const int32_t* value)
{
    if (!key)
        return 0;
    const std::string_view bytes = codeBytes(*key);
    return store(HashText(bytes) % kKeyHashRange, bytes, value);
}

int CKtStockPosArray::SetAt(const StockUserInfo* record, const int32_t* value)
{
    return record ? SetAt(&record->key, value) : 0;
}

int32_t* CKtStockPosArray::Lookup(int index)
{
    if (index < 0 || index >= size() || m_slots[index].value == kEmpty)
        return nullptr;
    return &m_slots[index].value;
}

int32_t* CKtStockPosArray::Lookup(const std::string& text)
{
    if (m_slots.empty())
        return nullptr;
    return find(HashText(text) % m_slots.size(), text);
}

int32_t* CKtStockPosArray::Lookup(const char* text)
{
    return text ? Lookup(std::string(text)) : nullptr;
}

int32_t* CKtStockPosArray::Lookup(const CodeInfo* key)
{
    if (!key)
        return nullptr;
    const std::string_view bytes = codeBytes(*key);
    return find(HashText(bytes) % kKeyHashRange, bytes);
}

int32_t* CKtStockPosArray::Lookup(const StockUserInfo* record)
{
    return record ? Lookup(&record->key) : nullptr;
}
