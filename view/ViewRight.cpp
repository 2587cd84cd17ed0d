#include "view/ViewRight.h"

#include "chart/right/RightPaneRecord.h"

CViewRight::CViewRight() = default;
CViewRight::~CViewRight() { destroy(); }

void CViewRight::NotifyPageType(int flag, int type, std::uint16_t market)
{
    m_notice = RightPageNotice{flag, type, market};
    ++m_nNotices;
}

int CViewRight::OnPaneCommand(std::uint32_t paneId, const StockUserInfo*)
{
    // Every layout of the bottom pane sends twenty of these: only the latest are kept.
    constexpr std::size_t kKeptCommands = 64;
    if (m_paneCommands.size() >= kKeptCommands)
        m_paneCommands.erase(m_paneCommands.begin());
    m_paneCommands.push_back(paneId);
    return 0;
}

void CViewRight::CloseView() { m_bClosed = true; }

bool CViewRight::TakePaneMessage(int kind, void* record, int* result)
{
    constexpr int kFirstTab = 40000;
    constexpr int kLastTab = 40056;
    *result = 0;
    if (kind < kFirstTab || kind > kLastTab)
        return false;
    const auto* words = static_cast<const RightPaneViewRecord*>(record);
    if (words && words->words[RightPaneViewRecord::kAction] == RightPaneViewRecord::kNotice &&
        words->words[RightPaneViewRecord::kLength] == 0)
        m_nNoticedTab = kind;
    if (kind < int(kRightPaneFirst) || kind > int(kRightPaneLast))
        return false;
    if (!words) {
        *result = OnPaneCommand(std::uint32_t(kind), nullptr);
        return true;
    }
    switch (words->words[RightPaneViewRecord::kAction]) {
    case RightPaneViewRecord::kShow:
        *result = OnPaneCommand(std::uint32_t(kind),
                                reinterpret_cast<const StockUserInfo*>(words->words[RightPaneViewRecord::kStock]));
        break;
    case RightPaneViewRecord::kNotice:
        // A tab's request (40031, 40033, 40034): the windows that would build one are not made yet.
        if (auto* length = reinterpret_cast<int*>(words->words[RightPaneViewRecord::kLength]))
            *length = 0;
        break;
    default:
        break;
    }
    return true;
}
