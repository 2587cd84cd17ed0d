#include "quote/GridTableRankingWait.h"

#include "quote/KtGridTable.h"

void GridTableRankingWait::Asked(std::uint8_t serial)
{
    // A new serial was drawn: the former rows' rankings are stale by theirs.
    m_former.Clear();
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

void GridTableRankingWait::Forget(bool otherRequest)
{
    // The same request set again keeps what an earlier change made former: opening a table sets
    // its request more than once, and a ranking on its way is still another table's.
    if (otherRequest) {
        m_former.Clear();
        for (const std::uint8_t serial : m_serials.Serials()) m_former.AskedToo(serial);
    }
    m_serials.Clear();
}
