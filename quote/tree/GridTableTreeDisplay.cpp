#include "quote/tree/GridTableTreeDisplay.h"

#include "data/instruments/StockUserInfo.h"

CGridTableTreeDisplay::~CGridTableTreeDisplay() { destroy(); }

void CGridTableTreeDisplay::EndBlockRename()
{
    m_wndTree.m_bRenamePending = 0;
    m_ayCalls.push_back({"EndBlockRename"});
}

void CGridTableTreeDisplay::OnBlockRowClick(int flags)
{
    m_ayCalls.push_back({"OnBlockRowClick", static_cast<std::uint32_t>(flags)});
}

void CGridTableTreeDisplay::OnTreeRowClick(std::uint32_t flags, plat::Point point)
{
    m_ayCalls.push_back({"OnTreeRowClick", flags, point});
}

void CGridTableTreeDisplay::OnTreeRowDoubleClick(std::uint32_t flags, plat::Point point)
{
    m_ayCalls.push_back({"OnTreeRowDoubleClick", flags, point});
}

void CGridTableTreeDisplay::OnTreeKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    m_ayCalls.push_back({"OnTreeKeyDown", key});
}

void CGridTableTreeDisplay::CollectBlockStocks(std::vector<StockUserInfo*>& list, plat::TreeItem block)
{
    m_ayCalls.push_back({"CollectBlockStocks"});
    for (plat::TreeItem row = m_wndTree.getChildItem(block); row; row = m_wndTree.getNextSiblingItem(row))
        if (StuTreeQuotedata* record = m_wndTree.GetRecord(row))
            list.push_back(&record->m_StockInfo);
}

void CGridTableTreeDisplay::SaveTabDefinition() { m_ayCalls.push_back({"SaveTabDefinition"}); }

void CGridTableTreeDisplay::NotifyTreeChanged() { m_ayCalls.push_back({"NotifyTreeChanged"}); }

StuTreeQuotedata* CGridTableTreeDisplay::AddQuoteRecord()
{
    m_ayQuoteData.push_back(std::make_unique<StuTreeQuotedata>());
    return m_ayQuoteData.back().get();
}

int CGridTableTreeDisplay::CountCalls(const std::string& name) const
{
    int n = 0;
    for (const Call& c : m_ayCalls)
        n += c.name == name;
    return n;
}

bool CGridTableTreeDisplay::onNotify(plat::WParam, plat::NotifyHeader* header, plat::LParam* result)
{
    if (!header) return false;
    m_ayCalls.push_back({"Notify", static_cast<std::uint32_t>(header->code)});
    *result = 0;
    return true;
}

void CGridTableTreeDisplay::onRButtonUp(std::uint32_t flags, plat::Point point)
{
    m_ayCalls.push_back({"RButtonUp", flags, point});
}
