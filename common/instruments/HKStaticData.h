// Hong Kong static records (Setting/hkstatic.dat) and the hand sizes kept with them.
#pragma once

#include <cstdint>
#include <string>

struct CodeInfo;

inline constexpr const char* kHKStaticFileName = "hkstatic.dat";
constexpr int32_t kHKStaticMagic = 12344321;
constexpr int kHKStaticHeader = 16;
constexpr int kHKStaticIndexEntry = 16;
constexpr int kHKStaticHandOffset = 124;

// The key's record in a buffer valid until the next read; null when the file or the code is
// missing or the record is cut. Records its hand size.
const uint8_t* GetHKStaticRecord(const CodeInfo* key, int* length = nullptr);
// Stores a hand size for the key's code; 0 when the table can't be made.
int SetHKStaticEntry(const CodeInfo* key, int32_t hand);
// The stored hand size, else the record's, else 1.
int32_t GetHKHandSize(const CodeInfo* key);
void ReleaseHKStatic();
