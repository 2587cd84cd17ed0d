// Position table every frame class inherits: a CKtStockPosArray that knows itself.
#pragma once

#include "common/instruments/KtStockPosArray.h"

class CStockManager : public CKtStockPosArray {
public:
    CStockManager() : m_self(this) {}
    ~CStockManager() override = default;
    CStockManager(const CStockManager&) = delete;
    CStockManager& operator=(const CStockManager&) = delete;

    CStockManager* self() const { return m_self; }

private:
    CStockManager* m_self;
};
