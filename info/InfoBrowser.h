// Showing one information item of an instrument: in the single info-browser window or, when
// asked, in a child frame's info view.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/InfoIndexFile.h"
#include "common/instruments/CodeInfo.h"
#include "info/InfoIndexSubList.h"
#include "platform/ui/Messages.h"

#include <vector>

struct StockUserInfo;
namespace plat {
class Window;
}

// What a caller asks the browser to show.
struct InfoBrowserRequest {
    plat::WindowId owner = 0;
    std::string pathKey;  // the path-key template of the ini file ("%s分时资讯路径")
    const InfoIndexSubList::Item* item = nullptr;  // not owned
    CodeInfo code;
    const InfoIndexSubList* list = nullptr;  // not owned
    std::string texts[3];
    std::string iniFile;
    int mode = 0;
};

// The browser window that shows the requests; until one is installed the requests are only
// kept (the last one), so nothing opens.
using InfoBrowserHandler = std::function<bool(const InfoBrowserRequest&)>;
void SetInfoBrowserHandler(InfoBrowserHandler handler);
const InfoBrowserRequest* LastInfoBrowserRequest();
int InfoBrowserRequestCount();

// True when a browser took the request.
bool OpenInfoBrowser(plat::WindowId owner, const std::string& pathKey, const InfoIndexSubList::Item* item,
                     const CodeInfo* code,
                     const InfoIndexSubList* list, const std::string& text1, const std::string& text2,
                     const std::string& text3, const std::string& iniFile, int mode);

// Placements of a listing.
inline constexpr int kInfoPlaceInPage = 1;  // the active info page of the parent child frame
inline constexpr int kInfoPlaceNoList = 4;  // a new pop-up without its list
// Shows a listing: in the active info page of the parent child frame (placement 1; null when it
// has none), else in the one pop-up browser, made on first use (without its list for placement
// 4) and restored when minimised or hidden. The window that shows the listing.
plat::Window* OpenInfoBrowser(plat::Window* parent, const std::string& keyPattern, const InfoIndex* select,
                              const StockUserInfo* stock, const std::vector<InfoDateGroup>* groups,
                              std::vector<InfoIndex*>* items, const std::string& caption, const std::string& section,
                              const std::string& key, const std::string& iniFile,
                              const std::vector<InfoIndexRecord>* favourites, int listMode, int placement);

// Lists an index file (a favourites or search result file) in a group of the info-tree bar once
// and tells the current child frame (its three trees), the item's flag given.
void AnnounceInfoTreeFile(plat::WindowId from, const std::string& group, const std::string& path, int requestFlag);
