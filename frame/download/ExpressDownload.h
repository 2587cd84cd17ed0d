// The express download of information pages: a link carrying the configured marker is fetched
// and its body imported as a formula file by the current child frame.
#pragma once

#include <string>

#include "platform/ui/Window.h"

inline constexpr const char* kExpressAddrFile = "userCheckAddr.cfg";
inline constexpr const char* kExpressSection = "UrlKey";
inline constexpr const char* kExpressMarkerKey = "expressDownload";
inline constexpr const char* kExpressUserKey = "expressUser";

// The address to fetch for a link: the link with the user's parameter behind it; empty when the
// link is no web address or lacks the marker (or no marker is configured).
std::string ExpressDownloadAddress(const std::string& link);
// Starts the download for the main window when the link is an express link; true when started.
bool StartExpressDownload(const std::string& link, plat::WindowId mainWindow);
