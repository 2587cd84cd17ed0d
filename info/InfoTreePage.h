// Opening one information item in the information tree page (document template 28496), with the
// index records it belongs to.
#pragma once

#include "common/InfoIndexFile.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>


struct InfoOpenRequest {
    plat::WindowId owner = 0;
    std::string key;
    const InfoIndexRecord* record = nullptr;  // the item shown, or none; not owned
    int values[3] = {0, 0, 0};
    std::string title, time, source, kind;
    const std::vector<InfoIndexRecord>* records = nullptr;  // not owned
    int count = 0;
    std::uint8_t modes[2] = {0, 0};
    // Heads of a server list to show (the first one selected); the browser takes copies.
    std::vector<InfoIndex> heads;
};

// A handler (tests install one) takes the request instead of the information tree page; the
// last request is kept either way (without the pointers).
using InfoTreePageHandler = std::function<bool(const InfoOpenRequest&)>;
void SetInfoTreePageHandler(InfoTreePageHandler handler);
// The information tree page that shows a request no handler takes (it registers itself); true
// when it showed it.
using InfoTreePageShower = bool (*)(const InfoOpenRequest&);
void SetInfoTreePageShower(InfoTreePageShower shower);
// True when a page took the request.
bool OpenInfoInTreePage(const InfoOpenRequest& request);
// What the last request asked for: title, the shown record's date and time (0 without one),
// the number of records; and how many requests came.
struct InfoOpenSummary {
    std::string title;
    std::int32_t date = 0;
    std::int32_t time = 0;
    int count = 0;
};
const InfoOpenSummary* LastInfoTreePageRequest();
int InfoTreePageRequestCount();
void ResetInfoTreePageRequests();

struct CommEventRecord;
// A server's information list (0x0501/0x0502 with the key "%s特色资讯路径"; the caller checks
// the serial) in the tree page: for a stock only the heads whose title holds its code. True
// when heads were left to show.
bool OpenInfoListAnswer(const CommEventRecord& record);
// The serial of the last request for a list that opens in the tree page, kept when the request
// is built: other requests (pages, the index strip) draw serials before the list comes, so the
// newest serial cannot tell its answer.
void KeepInfoListSerial(std::uint8_t serial);
// True for the serial kept last: the list of an earlier request is stale.
bool IsInfoListSerial(std::uint8_t serial);

class CDlgKtInfoDataBrowse;
// The special-info column that the InfoTree.ini entry (section, name) names, for the browser
// that shows it. Its download dialog is not made yet: the call is kept (LastSpecialInfoRequest)
// and 1 returned when the entry is there, 0 otherwise.
int DownloadSpecialInfo(const std::string& name, const std::string& section, CDlgKtInfoDataBrowse* browser);
struct SpecialInfoRequest {
    std::string name, section;
    CDlgKtInfoDataBrowse* browser = nullptr;
};
const SpecialInfoRequest* LastSpecialInfoRequest();
