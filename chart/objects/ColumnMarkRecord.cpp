#include "chart/objects/ColumnMarkRecord.h"

bool ColumnMarkRecord::HasCommonColumnMark(const ColumnMarkRecord* other) const
{
    for (int i = 0; i < kMarkCount; ++i) {
        if (!other) {
            if (marks[std::size_t(i)] != 0)
                return true;
        } else if (other->marks[std::size_t(i)] != 0 && other->marks[std::size_t(i)] == marks[std::size_t(i)]) {
            return true;
        }
    }
    return false;
}
