// The grids' timer ids, from one table of the process.
#include "controls/grid/GridTimerIds.h"

#include "controls/grid/GridFlags.h"
#include "platform/base/HandleTable.h"

namespace {

plat::HandleTable& gridTimerTable()
{
    static plat::HandleTable table(kGridSelfTimerBase);
    return table;
}

} // namespace

GridTimerIds::GridTimerIds(void* owner) : m_owner(owner), m_self(gridTimerTable().add(owner)) {}

GridTimerIds::~GridTimerIds()
{
    for (std::uint32_t id : m_more) gridTimerTable().release(id);
    gridTimerTable().release(m_self);
}

std::uint32_t GridTimerIds::Add()
{
    const std::uint32_t id = gridTimerTable().add(m_owner);
    if (id != plat::HandleTable::kNoHandle) m_more.push_back(id);
    return id;
}
