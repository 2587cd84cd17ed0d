#include "common/RecordSort.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Range stacks of the partition phase; the order of equal keys depends on them.
constexpr int kAscendingStackRanges = 1000;
constexpr int kDescendingStackRanges = 100;
// Ranges of this many records or fewer are left to the insertion pass.
constexpr int kSmallRange = 9;

template <typename T>
int compareValues(const void* a, const void* b) {
  T x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  if (x == y) return 0;
  return x > y ? 1 : -1;
}

int compareText(const unsigned char* a, const unsigned char* b, int width) {
  int len = width;
  for (int k = 1; k < len; ++k) {
    if (a[k] == 0) { len = k; break; }
  }
  for (int k = 1; k < len; ++k) {
    if (b[k] == 0) { len = k; break; }
  }
  return std::memcmp(a, b, static_cast<size_t>(len));
}

class RecordTable {
public:
  explicit RecordTable(const RecordSortSpec& spec)
      : m_base(static_cast<unsigned char*>(spec.pData)), m_size(spec.nRecordSize),
        m_keyOffset(spec.nKeyOffset), m_type(spec.nKeyType), m_temp(static_cast<size_t>(spec.nRecordSize)) {}

  unsigned char* record(int index) const { return m_base + static_cast<std::ptrdiff_t>(index) * m_size; }
  int compare(int i, int j) const {
    return CompareSortKeys(record(i) + m_keyOffset, record(j) + m_keyOffset, m_type);
  }
  void swap(int i, int j) {
    if (i == j) return;
    std::memcpy(m_temp.data(), record(i), m_temp.size());
    std::memcpy(record(i), record(j), m_temp.size());
    std::memcpy(record(j), m_temp.data(), m_temp.size());
  }

private:
  unsigned char* m_base;
  int m_size;
  int m_keyOffset;
  int m_type;
  std::vector<unsigned char> m_temp;
};

// sign = 1 sorts ascending, -1 descending: every comparison is multiplied by it.
void sortRecords(const RecordSortSpec* spec, int sign, int stackRanges) {
  if (!spec || !spec->pData || spec->nRecordSize <= 0) return;
  const int first = spec->nFirst;
  const int last = spec->nLast;
  if (last - first < 1) return;

  RecordTable t(*spec);
  auto cmp = [&](int i, int j) { return sign * t.compare(i, j); };

  if (last - first == 1) {
    if (cmp(first, last) > 0) t.swap(first, last);
    return;
  }

  struct Range { int lo, hi; };
  std::vector<Range> stack;
  stack.reserve(static_cast<size_t>(stackRanges));
  stack.push_back({first, last});
  bool overflow = false;
  while (!stack.empty() && !overflow) {
    const Range r = stack.back();
    stack.pop_back();
    const int lo = r.lo, hi = r.hi;
    // The pivot is whatever record stands at mid while the range is partitioned.
    const int mid = (lo + hi) >> 1;
    t.swap(mid, hi);
    int l = lo - 1;
    int j = hi;
    do {
      ++l;
      // Bounded at hi: the moving pivot could otherwise let l run out of the range.
      while (l < hi && cmp(l, mid) < 0) ++l;
      while (j > 0) {
        --j;
        if (cmp(j, mid) <= 0) break;
      }
      t.swap(l, j);
    } while (l < j);
    t.swap(l, j);
    t.swap(l, hi);
    if (l - lo > kSmallRange) {
      if (static_cast<int>(stack.size()) >= stackRanges) { overflow = true; continue; }
      stack.push_back({lo, l - 1});
    }
    if (hi - l > kSmallRange) {
      if (static_cast<int>(stack.size()) >= stackRanges) { overflow = true; continue; }
      stack.push_back({l + 1, hi});
    }
  }

  for (int k = first + 1; k <= last; ++k) {
    for (int m = k; m > first && cmp(m, m - 1) < 0; --m) t.swap(m, m - 1);
  }
}

}  // namespace

int CompareSortKeys(const void* first, const void* second, int type) {
  switch (type) {
  case kSortKeyInt32:
  case kSortKeyInt32Alt: return compareValues<int32_t>(first, second);
  case kSortKeyUInt32:
  case kSortKeyUInt32Alt: return compareValues<uint32_t>(first, second);
  case kSortKeyInt16: return compareValues<int16_t>(first, second);
  case kSortKeyUInt16: return compareValues<uint16_t>(first, second);
  case kSortKeyFloat: return compareValues<float>(first, second);
  case kSortKeyDouble: return compareValues<double>(first, second);
  default: break;
  }
  if (type > 0) {
    return compareText(static_cast<const unsigned char*>(first),
                       static_cast<const unsigned char*>(second), type);
  }
  return 0;
}

int BinarySearchRecords(const RecordSortSpec* spec, const void* key, bool ascending) {
  if (!spec || !key || !spec->pData || spec->nRecordSize <= 0 || spec->nLast < spec->nFirst)
    return -1;
  const auto* base = static_cast<const unsigned char*>(spec->pData);
  int lo = spec->nFirst;
  int hi = spec->nLast;
  while (lo <= hi) {
    const int mid = static_cast<int>((static_cast<long long>(lo) + hi) / 2);
    const unsigned char* rec = base + static_cast<std::ptrdiff_t>(mid) * spec->nRecordSize + spec->nKeyOffset;
    const int c = CompareSortKeys(rec, key, spec->nKeyType);
    if (c == 0) return mid;
    if (ascending ? c > 0 : c < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return -1;
}

void SortRecordsAscending(const RecordSortSpec* spec) {
  sortRecords(spec, 1, kAscendingStackRanges);
}

void SortRecordsDescending(const RecordSortSpec* spec) {
  sortRecords(spec, -1, kDescendingStackRanges);
}
