// Open hash array that maps a code text or an instrument key to a position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/instruments/CodeInfo.h"

struct StockUserInfo;

class CKtStockPosArray {
public:
    static constexpr int32_t kEmpty = -1;
    // Keys hash into a fixed range that bigger tables were sized for.
    static constexpr uint32_t kKeyHashRange = 999999;

    CKtStockPosArray() = default;
    virtual ~CKtStockPosArray() = default;

    // Makes size empty slots; 0 for size <= 0 (the table is then empty).
    virtual int Init(int size);
    // Stores *value in the slot at index when it is empty.
    virtual int SetAt(int index, const int32_t* value);
    // Text keys probe on from their hash slot, so colliding texts keep their own values.
    virtual int SetAt(const std::string& text, const int32_t* value);
    virtual int SetAt(const char* text, const int32_t* value);
    virtual int SetAt(const StockUserInfo* record, const int32_t* value);
    virtual int SetAt(const CodeInfo* key, const int32_t* value);
    virtual void Free();
    virtual int32_t* Lookup(int index);
    virtual int32_t* Lookup(const char* text);
    virtual int32_t* Lookup(const std::string& text);
    virtual int32_t* Lookup(const CodeInfo* key);
    virtual int32_t* Lookup(const StockUserInfo* record);

    int size() const { return static_cast<int>(m_slots.size()); }

    // h = h * 33 + c over signed bytes, wrapping at 32 bits.
    static uint32_t HashText(std::string_view bytes);

private:
    struct Slot {
        int32_t value = kEmpty;
        std::string key;    // the text stored here; empty for a slot set by index
    };

    int store(uint32_t start, std::string_view key, const int32_t* value);
    int32_t* find(uint32_t start, std::string_view key);
    static std::string_view codeBytes(const CodeInfo& key);

    std::vector<Slot> m_slots;
};
