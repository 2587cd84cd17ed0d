// The host's allocate and free callbacks for objects that cross into the formula library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Object kinds of the callbacks.
constexpr int kHostBytes = 0;         // argument: size
constexpr int kHostBlock256 = 1;      // argument: std::vector<void*>* the block is appended to
constexpr int kHostPointerList = 2;   // argument: std::vector<void*>* the list is appended to
constexpr int kHostSourceRecord = 3;  // argument: const HostSourceRecord* to copy
constexpr int kHostValueArray = 4;    // argument: count
constexpr int kHostEmptyString = 5;
constexpr int kHostStringCopy = 6;    // argument: const std::string* or null
constexpr int kHostResourceString = 7; // argument: string id; null when the id has no string

// A list object of the data source: an array of pointers and an owner word.
struct HostPointerList {
    std::vector<void*> items;
    std::uint32_t owner = 0;
};

// The engine's 24-byte data-source record, as far as the host copies it.
struct HostSourceRecord {
    std::uint8_t bytes[24] = {};
};
static_assert(sizeof(HostSourceRecord) == 24);

// Code-value pair of the data source, all zero when made.
struct HostCodeValue {
    std::uint8_t code[8] = {};
    std::int32_t value = 0;
};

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
