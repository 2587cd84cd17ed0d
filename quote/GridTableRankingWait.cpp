#include "quote/GridTableRankingWait.h"

#include "quote/KtGridTable.h"

void GridTableRankingWait::Asked(std::uint8_t serial)
{
    if (m_retrying) m_serials.AskedToo(serial);
    else m_serials.Asked(serial);
    m_retry.Stop();
}

void GridTableRankingWait::Answered()
{
    m_serials.Clear();
    m_retry.Stop();
}

void GridTableRankingWait::Await() { m_retry.Start(m_serials.Empty() ? kRankingFirstWaitMs : kRankingRetryDelayMs); }
