#include "view/ViewUserDefIndex.h"

namespace {

CViewUserDefIndex* g_pUserDefIndexWindow = nullptr;

} // namespace

void CViewUserDefIndex::OnPushedQuote(const std::uint8_t* record)
{
    if (!record) return;
    m_lastCode = CodeInfo::fromBytes(record);
    ++m_nPushedQuotes;
}

CViewUserDefIndex* GetUserDefIndexWindow() { return g_pUserDefIndexWindow; }
void SetUserDefIndexWindow(CViewUserDefIndex* window) { g_pUserDefIndexWindow = window; }
