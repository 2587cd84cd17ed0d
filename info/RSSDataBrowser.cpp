#include "info/RSSDataBrowser.h"

#include "info/RSSDetailInfo.h"

CRSSDetailInfo* CRSSDataBrowser::OnItemDoubleClick(int row)
{
    if (row < 0 || row >= int(m_items.size())) return nullptr;
    return ShowRssItemDetail(&m_items[std::size_t(row)], false, false);
}
