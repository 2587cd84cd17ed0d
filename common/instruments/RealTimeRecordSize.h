// The size of a real-time quote record by market category, and stepping over quote records.
#pragma once

#include <cstdint>

struct CodeInfo;

// The code and the other-data block that precede a real-time record in a quote record.
constexpr int kQuoteRecordPrefix = 32;

// The size of a record's head (code and common part): 32.
constexpr int RealTimeRecordHeaderSize() { return kQuoteRecordPrefix; }

// 80 or 112 (stocks: index or not), 108 (Hong Kong), 96 (futures, foreign), 56 (forex), else 0;
// extra is added to a non-zero size.
int RealTimeRecordSize(const CodeInfo* code, int extra = 0);

// The record after `record`: its size is `given` when that is not 0, else the code's real-time
// size plus the prefix; the size goes to *size and is added to *total. A zero size gives record.
const uint8_t* NextRealTimeRecord(const uint8_t* record, const CodeInfo* code, int* size, int* total,
                                  int given = 0);
