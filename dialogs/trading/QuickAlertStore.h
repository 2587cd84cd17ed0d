// The quick alerts: formula conditions attached to instruments from a page's quick-alert menu,
// kept in order in one store of the process, with a lock held around removals.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One quick alert as its list shows it.
struct QuickAlert {
    std::string strName;
    // The condition descriptor: its type code and its period.
    std::int32_t nType = 0;
    std::int32_t nPeriodType = 0;
    std::int32_t nPeriodCount = 0;
    std::int32_t nPeriodUnit = 0;
    // The names of the watched instruments.
    std::vector<std::string> instruments;
};

class CQuickAlertStore {
public:
    virtual ~CQuickAlertStore() = default;

    // The alerts in order (valid until the next change).
    virtual std::vector<const QuickAlert*> GetAlerts() const;
    virtual void Add(QuickAlert alert);
    // Held around removals.
    virtual void Lock() { m_lock.lock(); }
    virtual void Unlock() { m_lock.unlock(); }
    // Removes one alert (none: nothing); the caller holds the lock.
    virtual void Remove(const QuickAlert* alert);
    // The caller holds the lock.
    virtual void RemoveAll();

private:
    std::recursive_mutex m_lock;
    std::vector<std::unique_ptr<QuickAlert>> m_alerts;
};

// Holds a store's lock for a scope.
class QuickAlertStoreLock {
public:
    explicit QuickAlertStoreLock(CQuickAlertStore& store) : m_store(store) { m_store.Lock(); }
    ~QuickAlertStoreLock() { m_store.Unlock(); }
    QuickAlertStoreLock(const QuickAlertStoreLock&) = delete;
    QuickAlertStoreLock& operator=(const QuickAlertStoreLock&) = delete;

private:
    CQuickAlertStore& m_store;
};

// The store of the process. Nothing adds quick alerts in this system: it stays empty.
CQuickAlertStore& GetQuickAlertStore();
// Tests: a store in its place (null restores the process's own).
void SetQuickAlertStoreForTests(CQuickAlertStore* store);
