#include "controls/QdNumericData.h"

bool CQdNumericData::Matches(char ch) const
{
    if (m_nKind == kPlaceholder) return ch == '#';
    if (m_nKind == kDigit) return ch >= '0' && ch <= '9';
    return false;
}
