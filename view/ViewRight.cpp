#include "view/ViewRight.h"

CViewRight::CViewRight() = default;
CViewRight::~CViewRight() { destroy(); }

void CViewRight::NotifyPageType(int flag, int type, std::uint16_t market)
{
    m_notice = RightPageNotice{flag, type, market};
    ++m_nNotices;
}

int CViewRight::OnPaneCommand(std::uint32_t paneId, const StockUserInfo*)
{
    m_paneCommands.push_back(paneId);
    return 0;
}

void CViewRight::CloseView() { m_bClosed = true; }
