// Opening the info browser on an item of an instrument's info-mine list: the request the chart
// pages make, kept (the last one) and handed to the browser the info windows register at
// start-up. Until one is registered nothing opens.
#pragma once

#include "common/InfoIndexSubList.h"
#include "common/instruments/CodeInfo.h"
#include "platform/ui/Messages.h"

#include <functional>
#include <string>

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

// The browser window that shows the requests, replacing an earlier one; null takes it out.
using InfoBrowserHandler = std::function<bool(const InfoBrowserRequest&)>;
void SetInfoBrowserHandler(InfoBrowserHandler handler);
const InfoBrowserRequest* LastInfoBrowserRequest();
int InfoBrowserRequestCount();

// True when a browser took the request.
bool OpenInfoBrowser(plat::WindowId owner, const std::string& pathKey, const InfoIndexSubList::Item* item,
                     const CodeInfo* code, const InfoIndexSubList* list, const std::string& text1,
                     const std::string& text2, const std::string& text3, const std::string& iniFile, int mode);
