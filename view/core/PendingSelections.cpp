#include "view/core/PendingSelections.h"

#include "platform/base/HandleTable.h"
#include "platform/ui/Window.h"

namespace {
plat::HandleTable& PendingSelectionHandles()
{
    static plat::HandleTable table;
    return table;
}
} // namespace

std::uint32_t PendingSelections::Start(StockUserInfo* stock, std::uint32_t ms)
{
    auto record = std::make_unique<Selection>();
    record->stock = stock;
    const plat::HandleTable::Handle handle = PendingSelectionHandles().add(record.get());
    record->timerId = std::uint32_t(handle);
    record->running = m_window.setTimer(record->timerId, ms, true) ? 1 : 0;
    m_selections.push_back(std::move(record));
    return std::uint32_t(handle);
}

PendingSelections::Selection* PendingSelections::Find(std::uint32_t timerId)
{
    auto* record = PendingSelectionHandles().findAs<Selection>(timerId);
    for (const auto& own : m_selections)
        if (own.get() == record && record->kind == Selection::kKind) return record;
    return nullptr;
}

void PendingSelections::Stop(Selection* record)
{
    if (!record) return;
    m_window.killTimer(record->timerId);
    record->running = 0;
}

void PendingSelections::Release()
{
    for (const auto& record : m_selections) {
        Stop(record.get());
        PendingSelectionHandles().release(record->timerId);
    }
    m_selections.clear();
}
