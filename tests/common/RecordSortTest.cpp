#include "common/RecordSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One record carries a key of every type, and a tag to follow it through the sort.
struct Row {
  int32_t i32;
  uint32_t u32;
  int16_t i16;
  uint16_t u16;
  float f;
  double d;
  char text[8];
  int tag;
};

struct KeyColumn {
  const char* name;
  int16_t type;
  int16_t offset;
};

const KeyColumn kColumns[] = {
    {"int32", kSortKeyInt32, offsetof(Row, i32)},
    {"int32 alt", kSortKeyInt32Alt, offsetof(Row, i32)},
    {"uint32", kSortKeyUInt32, offsetof(Row, u32)},
    {"uint32 alt", kSortKeyUInt32Alt, offsetof(Row, u32)},
    {"int16", kSortKeyInt16, offsetof(Row, i16)},
    {"uint16", kSortKeyUInt16, offsetof(Row, u16)},
    {"float", kSortKeyFloat, offsetof(Row, f)},
    {"double", kSortKeyDouble, offsetof(Row, d)},
    {"text", 8, offsetof(Row, text)},
};

std::vector<Row> makeRows(int count, unsigned seed, int spread) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> dist(-spread, spread);
  std::vector<Row> rows(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    Row& r = rows[static_cast<size_t>(k)];
    std::memset(&r, 0, sizeof r);
    const int v = dist(gen);
    r.i32 = v * 1000;
    r.u32 = static_cast<uint32_t>(v) * 7u;  // negatives land high, as unsigned keys see them
    r.i16 = static_cast<int16_t>(v);
    r.u16 = static_cast<uint16_t>(v);
    r.f = static_cast<float>(v) / 4.0f;
    r.d = static_cast<double>(v) / 3.0;
    // Same-length texts: a shorter text compares equal to every text it begins.
    std::snprintf(r.text, sizeof r.text, "%c%06d", 'a' + (v + spread) % 26, v + spread);
    r.tag = k;
  }
  return rows;
}

RecordSortSpec specFor(std::vector<Row>& rows, const KeyColumn& c) {
  RecordSortSpec s;
  s.pData = rows.data();
  s.nRecordSize = sizeof(Row);
  s.nKeyOffset = c.offset;
  s.nKeyType = c.type;
  s.nFirst = 0;
  s.nLast = static_cast<int32_t>(rows.size()) - 1;
  return s;
}

const void* keyOf(const Row& r, const KeyColumn& c) {
  return reinterpret_cast<const char*>(&r) + c.offset;
}

std::vector<int> tags(const std::vector<Row>& rows) {
  std::vector<int> t;
  for (const Row& r : rows) t.push_back(r.tag);
  return t;
}

}  // namespace

TEST(RecordSort, CompareKeysByType) {
  const int32_t a = -1, b = 1;
  EXPECT_EQ(CompareSortKeys(&a, &b, kSortKeyInt32), -1);
  EXPECT_EQ(CompareSortKeys(&a, &b, kSortKeyUInt32), 1);  // 0xFFFFFFFF after 1
  EXPECT_EQ(CompareSortKeys(&a, &a, kSortKeyInt32), 0);
  const int16_t s1 = -2, s2 = 3;
  EXPECT_EQ(CompareSortKeys(&s1, &s2, kSortKeyInt16), -1);
  EXPECT_EQ(CompareSortKeys(&s1, &s2, kSortKeyUInt16), 1);
  const float f1 = 1.5f, f2 = 1.25f;
  EXPECT_EQ(CompareSortKeys(&f1, &f2, kSortKeyFloat), 1);
  const double d1 = -0.5, d2 = 0.5;
  EXPECT_EQ(CompareSortKeys(&d1, &d2, kSortKeyDouble), -1);
  EXPECT_EQ(CompareSortKeys(&a, &b, 0), 0);
  EXPECT_EQ(CompareSortKeys(&a, &b, -9), 0);

  // Text keys compare up to the first zero byte; what follows it does not count.
  const char t1[8] = {'6', '0', '0', '0', '0', '1', 0, 'x'};
  const char t2[8] = {'6', '0', '0', '0', '0', '1', 0, 'y'};
  const char t3[8] = {'6', '0', '0', '0', '0', '2', 0, 0};
  EXPECT_EQ(CompareSortKeys(t1, t2, 8), 0);
  EXPECT_LT(CompareSortKeys(t1, t3, 8), 0);
  EXPECT_GT(CompareSortKeys(t3, t1, 8), 0);
  EXPECT_EQ(CompareSortKeys("abcdX", "abcdY", 4), 0);  // width limits the compare
  // A zero byte shortens the compare, so a text equals every longer text it begins.
  EXPECT_EQ(CompareSortKeys("abc\0\0\0\0", "abcdefg", 8), 0);
  EXPECT_GT(CompareSortKeys("abd\0\0\0\0", "abcdefg", 8), 0);
}

TEST(RecordSort, SortsEveryKeyTypeBothWays) {
  for (int count : {2, 3, 11, 12, 200, 3000}) {
    for (const KeyColumn& c : kColumns) {
      for (bool ascending : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + " count " + std::to_string(count) +
                     (ascending ? " asc" : " desc"));
        std::vector<Row> rows = makeRows(count, static_cast<unsigned>(count), count / 3 + 1);
        const RecordSortSpec spec = specFor(rows, c);
        ascending ? SortRecordsAscending(&spec) : SortRecordsDescending(&spec);
        std::vector<int> seen = tags(rows);
        std::sort(seen.begin(), seen.end());
        for (int k = 0; k < count; ++k) ASSERT_EQ(seen[static_cast<size_t>(k)], k);
        for (size_t k = 1; k < rows.size(); ++k) {
          const int cmp = CompareSortKeys(keyOf(rows[k - 1], c), keyOf(rows[k], c), c.type);
          ASSERT_TRUE(ascending ? cmp <= 0 : cmp >= 0) << "at " << k;
        }
        // Every key of the table is found again, and a key that is not there is not.
        for (const Row& r : rows) {
          const int at = BinarySearchRecords(&spec, keyOf(r, c), ascending);
          ASSERT_GE(at, 0);
          EXPECT_EQ(CompareSortKeys(keyOf(rows[static_cast<size_t>(at)], c), keyOf(r, c), c.type),
                    0);
        }
      }
    }
  }
}

TEST(RecordSort, SearchMissingKeysAndEmptyRanges) {
  std::vector<Row> rows = makeRows(50, 7, 1000);
  for (Row& r : rows) r.i32 = r.i32 * 2;  // only even keys
  RecordSortSpec spec = specFor(rows, kColumns[0]);
  SortRecordsAscending(&spec);
  const int32_t odd = 1001;
  EXPECT_EQ(BinarySearchRecords(&spec, &odd, true), -1);
  const int32_t below = -100000000, above = 100000000;
  EXPECT_EQ(BinarySearchRecords(&spec, &below, true), -1);
  EXPECT_EQ(BinarySearchRecords(&spec, &above, true), -1);
  // The flag must match the table's order.
  SortRecordsDescending(&spec);
  EXPECT_EQ(BinarySearchRecords(&spec, &rows[3].i32, false), 3);

  spec.nLast = spec.nFirst - 1;
  EXPECT_EQ(BinarySearchRecords(&spec, &rows[0].i32, true), -1);
  EXPECT_EQ(BinarySearchRecords(nullptr, &rows[0].i32, true), -1);
  EXPECT_EQ(BinarySearchRecords(&spec, nullptr, true), -1);
}

TEST(RecordSort, SortsOnlyTheGivenRange) {
  std::vector<Row> rows = makeRows(40, 3, 100);
  const std::vector<Row> before = rows;
  RecordSortSpec spec = specFor(rows, kColumns[0]);
  spec.nFirst = 10;
  spec.nLast = 29;
  SortRecordsAscending(&spec);
  for (int k = 0; k < 40; ++k) {
    if (k >= 10 && k <= 29) continue;
    EXPECT_EQ(rows[static_cast<size_t>(k)].tag, before[static_cast<size_t>(k)].tag) << k;
  }
  for (int k = 11; k <= 29; ++k)
    EXPECT_LE(rows[static_cast<size_t>(k - 1)].i32, rows[static_cast<size_t>(k)].i32);
}

TEST(RecordSort, SmallTablesAndTheOrderOfEqualKeys) {
  auto run = [](std::vector<int32_t> keys, int16_t type, bool ascending) {
    std::vector<Row> rows(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
      std::memset(&rows[k], 0, sizeof(Row));
      rows[k].i32 = keys[k];
      rows[k].tag = static_cast<int>(k);
    }
    KeyColumn c = kColumns[0];
    c.type = type;
    const RecordSortSpec spec = specFor(rows, c);
    ascending ? SortRecordsAscending(&spec) : SortRecordsDescending(&spec);
    return tags(rows);
  };
  EXPECT_EQ(run({5, 3}, kSortKeyInt32, true), (std::vector<int>{1, 0}));
  EXPECT_EQ(run({3, 3}, kSortKeyInt32, true), (std::vector<int>{0, 1}));
  EXPECT_EQ(run({3, 5}, kSortKeyInt32, false), (std::vector<int>{1, 0}));
  EXPECT_EQ(run({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, kSortKeyInt32, true),
            (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // With no key every comparison is equal, yet the partition still exchanges records.
  EXPECT_EQ(run({0, 0}, 0, true), (std::vector<int>{0, 1}));
  EXPECT_EQ(run({0, 0, 0}, 0, true), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(run({0, 0, 0, 0}, 0, true), (std::vector<int>{2, 1, 0, 3}));
  EXPECT_EQ(run({0, 0, 0}, 0, false), (std::vector<int>{2, 1, 0}));
  // Fewer than two records, or no table: nothing happens.
  EXPECT_EQ(run({9}, kSortKeyInt32, true), (std::vector<int>{0}));
  SortRecordsAscending(nullptr);
  SortRecordsDescending(nullptr);
}
