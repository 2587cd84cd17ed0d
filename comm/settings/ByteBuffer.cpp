#include "comm/settings/ByteBuffer.h"

#include <cstring>

void ByteBuffer::Set(const void* bytes, int n)
{
    if (!bytes || n <= 0)
        return;
    Resize(n);
    if (HasData())
        std::memcpy(m_pData.get(), bytes, std::size_t(n));
}

int ByteBuffer::Resize(int n, int unit)
{
    if (n <= 0) {
        Free();
        return 0;
    }
    if (n == m_nLength && m_pData)
        return 2;
    m_pData = std::make_unique<std::uint8_t[]>(std::size_t(n) + 1);  // zeroed
    m_nLength = n;
    if (unit > 0 && n % unit == 0)
        m_nCount = n / unit;
    return HasData() ? 1 : 0;
}

void ByteBuffer::Free()
{
    if (!m_pData || m_nLength <= 0)
        return;
    m_nLength = 0;
    m_nCount = 0;
    m_pData.reset();
}
