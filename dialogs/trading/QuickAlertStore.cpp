#include "dialogs/trading/QuickAlertStore.h"

#include <algorithm>

namespace quickalert_detail {

CQuickAlertStore*& StoreOverride()
{
    static CQuickAlertStore* store = nullptr;
    return store;
}

} // namespace quickalert_detail

std::vector<const QuickAlert*> CQuickAlertStore::GetAlerts() const
{
    std::vector<const QuickAlert*> alerts;
    alerts.reserve(m_alerts.size());
    for (const auto& a : m_alerts)
        alerts.push_back(a.get());
    return alerts;
}

void CQuickAlertStore::Add(QuickAlert alert) { m_alerts.push_back(std::make_unique<QuickAlert>(std::move(alert))); }

void CQuickAlertStore::Remove(const QuickAlert* alert)
{
    m_alerts.erase(std::remove_if(m_alerts.begin(), m_alerts.end(),
                                  [alert](const std::unique_ptr<QuickAlert>& a) { return a.get() == alert; }),
                   m_alerts.end());
}

void CQuickAlertStore::RemoveAll() { m_alerts.clear(); }

CQuickAlertStore& GetQuickAlertStore()
{
    if (CQuickAlertStore* store = quickalert_detail::StoreOverride())
        return *store;
    static CQuickAlertStore store;
    return store;
}

void SetQuickAlertStoreForTests(CQuickAlertStore* store) { quickalert_detail::StoreOverride() = store; }
