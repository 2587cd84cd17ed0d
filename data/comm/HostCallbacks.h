// The host's allocate and free callbacks for objects that cross into the formula library.
#pragma once

#include "formula/engine/SharedObjectTable.h"

#include <cstdint>
#include <string>
#include <vector>

// Object kinds of the callbacks, as the formula engine names them.
constexpr int kHostBytes = formula::kHostZeroBlock;           // argument: size
constexpr int kHostBlock256 = formula::kHostBlock256;         // argument: std::vector<void*>* appended to; null without
constexpr int kHostPointerList = formula::kHostListRecord;    // argument: std::vector<void*>* appended to; 28 zero bytes
constexpr int kHostSourceRecord = formula::kHostHolderRecord; // argument: const formula::HolderRecord* or null
constexpr int kHostValueArray = formula::kHostSeries;         // argument: count; values hold no value
constexpr int kHostEmptyString = formula::kHostEmptyText;
constexpr int kHostStringCopy = formula::kHostTextCopy;       // argument: const std::string* or null
constexpr int kHostResourceString = formula::kHostResourceText; // argument: string id; null without one

void* HostAllocate(std::uintptr_t argument, int kind);
void HostFree(void* object, int kind);
// The count in front of an array of kind 4 (0 for null).
std::int32_t HostValueArrayCount(const void* array);

// Owns one buffer; releasing it hands the buffer to the registered free callback with kind 0.
class HostBufferHolder {
public:
    using FreeFn = void (*)(void*, int);
    static void RegisterFree(FreeFn fn);
    HostBufferHolder() = default;
    ~HostBufferHolder() { Release(); }
    HostBufferHolder(const HostBufferHolder&) = delete;
    HostBufferHolder& operator=(const HostBufferHolder&) = delete;
    void Set(void* buffer) { Release(); m_buffer = buffer; }
    void* Get() const { return m_buffer; }
    void Release();

private:
    void* m_buffer = nullptr;
};
