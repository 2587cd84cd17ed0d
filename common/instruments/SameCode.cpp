#include "common/instruments/SameCode.h"

#include "common/instruments/CodeInfo.h"

bool IsSameCodeText(const CodeInfo* a, const CodeInfo* b)
{
    if (!a || !b)
        return false;
    // Byte by byte to the first NUL, without making the two texts: a pushed record is compared
    // with every shown row.
    for (int i = 0; i < CodeInfo::kCodeLength; ++i) {
        if (a->code[i] != b->code[i])
            return false;
        if (a->code[i] == 0)
            return true;
    }
    return true;
}
