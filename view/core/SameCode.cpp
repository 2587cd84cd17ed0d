#include "view/core/SameCode.h"

#include "common/instruments/CodeInfo.h"

bool IsSameCodeText(const CodeInfo* a, const CodeInfo* b)
{
    return a && b && CodeInfo::GetCodeText(a) == CodeInfo::GetCodeText(b);
}
