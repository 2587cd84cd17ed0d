// One item of an RSS feed, as the feed list hands it to the item viewer.
#pragma once

#include <string>

class CFeedItem {
public:
    std::string author;
    std::string category;
    std::string description;
    std::string link;
    std::string date;  // the publication date as the feed wrote it
    std::string title;
};
