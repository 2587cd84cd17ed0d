// One character entry of the numeric edit: a digit, placeholder, point, group separator or sign.
#pragma once

#include <cstdint>

class CQdNumericData {
public:
    static constexpr int32_t kDecimalPoint = 0;
    static constexpr int32_t kGroupSeparator = 1;
    static constexpr int32_t kPlaceholder = 2;
    static constexpr int32_t kDigit = 3;
    static constexpr int32_t kSign = 7;

    CQdNumericData() = default;
    CQdNumericData(int32_t kind, char ch) : m_nKind(kind), m_cChar(ch) {}

    bool IsKind(int32_t kind) const { return m_nKind == kind; }
    // A placeholder matches "#", a digit any digit; no other kind matches.
    bool Matches(char ch) const;
    void CopyFrom(const CQdNumericData& other)
    {
        m_nKind = other.m_nKind;
        m_cChar = other.m_cChar;
    }

    int32_t m_nKind = kDigit;
    char m_cChar = 0;
};
