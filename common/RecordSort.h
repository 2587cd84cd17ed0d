// Sorting and binary search of tables of fixed-size binary records by one key field.
#pragma once

#include <cstdint>

// Describes a table of records in one block of memory and the range to sort or search.
struct RecordSortSpec {
  void* pData = nullptr;      // first byte of the table
  int16_t nRecordSize = 0;    // record size in bytes
  int16_t nKeyOffset = 0;     // offset of the key inside a record
  int16_t nKeyType = 0;       // one of the key type codes below
  int32_t nFirst = 0;         // first record of the range
  int32_t nLast = -1;         // last record of the range (inclusive)
};

// Key type codes: n > 0 is a text of at most n bytes (zero-ended when shorter); 0 and codes
// below -8 compare every key as equal.
constexpr int16_t kSortKeyInt32 = -1;
constexpr int16_t kSortKeyUInt32 = -2;
constexpr int16_t kSortKeyInt32Alt = -3;
constexpr int16_t kSortKeyUInt32Alt = -4;
constexpr int16_t kSortKeyInt16 = -5;
constexpr int16_t kSortKeyUInt16 = -6;
constexpr int16_t kSortKeyFloat = -7;
constexpr int16_t kSortKeyDouble = -8;

// 0 when equal, 1 when the first key is greater, -1 when smaller (text keys: the sign of a
// byte comparison).
int CompareSortKeys(const void* first, const void* second, int type);

// Index of a record of the range whose key equals key, or -1. ascending tells the order the
// table is in.
int BinarySearchRecords(const RecordSortSpec* spec, const void* key, bool ascending);

// Sort the records of the range in place by their keys.
void SortRecordsAscending(const RecordSortSpec* spec);
void SortRecordsDescending(const RecordSortSpec* spec);
