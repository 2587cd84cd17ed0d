#include "quote/GridTablePushFills.h"

#include "quote/KtGridTable.h"

bool GridTablePushFills::FillsNow(int row)
{
    if (!m_tick.Start(kPushFillTickMs)) return true;
    return m_filled.insert(row).second;
}

void GridTablePushFills::Wait(int row, Pending pending) { m_waiting[row] = std::move(pending); }

std::map<int, GridTablePushFills::Pending> GridTablePushFills::EndTick()
{
    m_tick.Stop();
    m_filled.clear();
    std::map<int, Pending> waiting;
    waiting.swap(m_waiting);
    return waiting;
}

void GridTablePushFills::Stop()
{
    m_tick.Stop();
    m_filled.clear();
    m_waiting.clear();
}
