// The RSS item list of a feed, in its least form: the feed's items, a double-click that shows
// one in the item viewer, and the release of what it holds before it goes.
#pragma once

#include "info/FeedItem.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CRSSDetailInfo;

class CRSSDataBrowser : public plat::Window {
public:
    static constexpr const char* kClassName = "CRSSDataBrowser";
    static constexpr std::uint32_t kRefreshTimer = 1;
    static constexpr std::uint32_t kScrollTimer = 2;

    ~CRSSDataBrowser() override;

    // The list's window (a hidden pop-up until a host places it); false when it cannot be made.
    bool CreateBrowser(plat::WindowId owner = 0);

    // The list's rows.
    std::vector<CFeedItem> m_items;
    // The feed items fetched so far, by link.
    std::map<std::string, std::unique_ptr<CFeedItem>> m_feeds;

    // The list's double-click on a row: the item in the viewer; the viewer, null for no row.
    CRSSDetailInfo* OnItemDoubleClick(int row);
    // Stops both timers, releases every fetched item and every row.
    void ReleaseFeeds();
};
