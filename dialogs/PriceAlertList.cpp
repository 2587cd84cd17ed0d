#include "dialogs/PriceAlertList.h"

PriceAlertList& PriceAlertList::Instance()
{
    static PriceAlertList list;
    return list;
}

const PriceAlertEntry* PriceAlertList::FindByAlertId(std::uint64_t alertId) const
{
    for (const PriceAlertEntry& entry : m_entries)
        if (entry.alertId == alertId)
            return &entry;
    return nullptr;
}

PriceAlertEntry* PriceAlertList::FindByAlertId(std::uint64_t alertId)
{
    for (PriceAlertEntry& entry : m_entries)
        if (entry.alertId == alertId)
            return &entry;
    return nullptr;
}
