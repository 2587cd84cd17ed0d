// The RSS item list of a feed, in its least form: the feed's items, and a double-click that shows
// one in the item viewer.
#pragma once

#include "info/FeedItem.h"

#include <vector>

class CRSSDetailInfo;

class CRSSDataBrowser {
public:
    std::vector<CFeedItem> m_items;

    // The list's double-click on a row: the item in the viewer; the viewer, null for no row.
    CRSSDetailInfo* OnItemDoubleClick(int row);
};
