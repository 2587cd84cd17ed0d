// String map from a code, name or abbreviation text to a record position.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "common/instruments/CodeInfo.h"

struct StockUserInfo;

class CKtStockPosMap {
public:
    CKtStockPosMap() = default;
    virtual ~CKtStockPosMap();

    // Creates the map sized for hashSize entries; 1.
    virtual int Init(int hashSize);
    // Never replaces: a key already present is refused with 0.
    virtual int SetAt(const std::string& key, int32_t value);
    virtual int SetAt(const char* key, int32_t value);
    virtual int SetAt(const StockUserInfo* record, int32_t value);
    virtual int SetAt(const CodeInfo* key, int32_t value);
    virtual int Remove(const std::string& key);
    virtual void Free();
    virtual const int32_t* Lookup(const char* key) const;
    virtual const int32_t* Lookup(const std::string& key) const;
    virtual const int32_t* Lookup(const CodeInfo* key) const;
    virtual const int32_t* Lookup(const StockUserInfo* record) const;

    // Positions are held by value, so the flag only records how the table set the map up.
    void SetNotOwner(bool notOwner) { m_notOwner = notOwner; }
    bool IsNotOwner() const { return m_notOwner; }

    int count() const { return m_map ? static_cast<int>(m_map->size()) : 0; }

private:
    std::unique_ptr<std::unordered_map<std::string, int32_t>> m_map;
    int m_hashSize = 0;
    bool m_notOwner = false;
};
