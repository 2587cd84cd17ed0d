#include "controls/grid/GridRow.h"

GRID_ROW::GRID_ROW(int n)
{
    m_cells.reserve(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i) m_cells.push_back(std::make_unique<CGridCell>());
}

GRID_ROW::~GRID_ROW() { RemoveAll(); }

CGridCell* GRID_ROW::GetAt(int i) const
{
    if (i < 0 || i >= GetSize()) return nullptr;
    return m_cells[i].get();
}

std::unique_ptr<CGridCell> GRID_ROW::SetAt(int i, std::unique_ptr<CGridCell> cell)
{
    if (i < 0 || i >= GetSize()) return cell;
    std::swap(m_cells[i], cell);
    return cell;
}

std::unique_ptr<CGridCell> GRID_ROW::TakeAt(int i)
{
    if (i < 0 || i >= GetSize()) return nullptr;
    return std::move(m_cells[i]);
}

void GRID_ROW::InsertAt(int i, std::unique_ptr<CGridCell> cell)
{
    if (i < 0 || i > GetSize()) i = GetSize();
    m_cells.insert(m_cells.begin() + i, std::move(cell));
}

void GRID_ROW::RemoveAt(int i)
{
    if (i < 0 || i >= GetSize()) return;
    m_cells.erase(m_cells.begin() + i);
}

void GRID_ROW::SetSize(int n)
{
    if (n < 0) n = 0;
    while (GetSize() > n) m_cells.pop_back();
    m_cells.resize(n);
}

void GRID_ROW::RemoveAll()
{
    while (!m_cells.empty()) m_cells.pop_back();
}
