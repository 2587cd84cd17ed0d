// A block of bytes with its length and unit count, as the password query hands its record on
// and receives its answer.
#pragma once

#include <cstdint>
#include <memory>

class ByteBuffer {
public:
    // Nothing when the block is missing or n is 0 or less; else resize to n and copy.
    void Set(const void* bytes, int n);
    // n <= 0 frees and answers 0; n equal to the length with data kept answers 2; else a new
    // zeroed block of n + 1 bytes, the count n / unit when unit divides n, and 1 with data.
    int Resize(int n, int unit = -1);
    bool HasData() const { return m_nLength > 0 && m_pData; }
    void Free();

    const std::uint8_t* Data() const { return m_pData.get(); }
    std::uint8_t* Data() { return m_pData.get(); }
    int Length() const { return m_nLength; }
    int Count() const { return m_nCount; }

private:
    std::unique_ptr<std::uint8_t[]> m_pData;
    int m_nLength = 0;
    int m_nCount = 0;
};
