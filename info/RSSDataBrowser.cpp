#include "info/RSSDataBrowser.h"

#include "info/RSSDetailInfo.h"

CRSSDataBrowser::~CRSSDataBrowser() { ReleaseFeeds(); }

bool CRSSDataBrowser::CreateBrowser(plat::WindowId owner)
{
    if (exists()) return true;
    plat::CreateParams params;
    params.className = kClassName;
    params.style = plat::WS_POPUP;
    params.owner = owner;
    params.rect = plat::Rect{0, 0, 400, 300};
    return create(params);
}

CRSSDetailInfo* CRSSDataBrowser::OnItemDoubleClick(int row)
{
    if (row < 0 || row >= int(m_items.size())) return nullptr;
    return ShowRssItemDetail(&m_items[std::size_t(row)], false, false);
}

void CRSSDataBrowser::ReleaseFeeds()
{
    if (exists()) {
        killTimer(kRefreshTimer);
        killTimer(kScrollTimer);
    }
    m_feeds.clear();
    m_items.clear();
}
