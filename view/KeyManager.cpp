#include "view/KeyManager.h"

int CKeyManager::OnKeyTradeDetail(int flag, const CurrentCodeRecord& record)
{
    m_calls.push_back({1, record});
    return 1;
}

int CKeyManager::OnKeyPriceTable(int flag, const CurrentCodeRecord& record)
{
    m_calls.push_back({2, record});
    return 1;
}

int CKeyManager::OnKeyStockInfo(int flag)
{
    m_calls.push_back({10, {}});
    return 1;
}
