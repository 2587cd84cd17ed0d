// Position table every frame class inherits: a CKtStockPosArray that knows itself.
#pragma once

#include "common/instruments/KtStockPosArray.h"

#include <atomic>

class CStockManager : public CKtStockPosArray {
public:
    CStockManager() : m_self(this) { ++LiveCount(); }
    ~CStockManager() override { --LiveCount(); }
    CStockManager(const CStockManager&) = delete;
    CStockManager& operator=(const CStockManager&) = delete;

    CStockManager* self() const { return m_self; }
    // Whether any stock manager (a provider frame) exists now.
    static bool AnyExists() { return LiveCount() > 0; }

private:
    static std::atomic<int>& LiveCount()
    {
        static std::atomic<int> count{0};
        return count;
    }

    CStockManager* m_self;
};
