// Showing one information item of an instrument: in the single info-browser window or, when
// asked, in a child frame's info view.
#pragma once

#include <cstdint>
#include <string>

#include "common/InfoIndexFile.h"
#include "common/instruments/CodeInfo.h"
#include "host/InfoBrowserRequest.h"
#include "info/InfoIndexSubList.h"
#include "platform/ui/Messages.h"

#include <vector>

struct StockUserInfo;
namespace plat {
class Window;
}

// Makes the pop-up browser (or the child frame's info page) the one that shows the chart
// pages' requests.
void RegisterInfoBrowser();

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
// The pop-up browser listing the records of an index file under the title (list mode: 45 a
// favourites list), as the menu commands and the info tree open it.
plat::Window* OpenInfoRecordsBrowser(plat::Window* owner, const std::string& title,
                                     const std::vector<InfoIndexRecord>& records, int listMode);

// Lists an index file (a favourites or search result file) in a group of the info-tree bar once
// and tells the current child frame (its three trees), the item's flag given.
void AnnounceInfoTreeFile(plat::WindowId from, const std::string& group, const std::string& path, int requestFlag);
