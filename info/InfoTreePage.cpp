#include "info/InfoTreePage.h"

#include "common/FolderBuilder.h"
#include "info/InfoTreeDisp.h"
#include "platform/base/Profile.h"

#include <memory>

namespace {

InfoTreePageHandler g_treePageHandler;
std::unique_ptr<InfoOpenSummary> g_lastTreeRequest;
int g_treeRequests = 0;
std::unique_ptr<SpecialInfoRequest> g_lastSpecialRequest;

} // namespace

void SetInfoTreePageHandler(InfoTreePageHandler handler) { g_treePageHandler = std::move(handler); }

bool OpenInfoInTreePage(const InfoOpenRequest& request)
{
    ++g_treeRequests;
    auto summary = std::make_unique<InfoOpenSummary>();
    summary->title = request.title;
    if (request.record) {
        summary->date = request.record->item.date();
        summary->time = request.record->item.secondKey();
    }
    summary->count = request.count;
    g_lastTreeRequest = std::move(summary);
    // Without a handler of its own the program's page shows it.
    if (g_treePageHandler) return g_treePageHandler(request);
    return ShowInInfoTreePage(request) != nullptr;
}

const InfoOpenSummary* LastInfoTreePageRequest() { return g_lastTreeRequest.get(); }
int InfoTreePageRequestCount() { return g_treeRequests; }

void ResetInfoTreePageRequests()
{
    g_lastTreeRequest.reset();
    g_treeRequests = 0;
}

int DownloadSpecialInfo(const std::string& name, const std::string& section, CDlgKtInfoDataBrowse* browser)
{
    g_lastSpecialRequest = std::make_unique<SpecialInfoRequest>(SpecialInfoRequest{name, section, browser});
    const std::string file = GetUserDataPath(kFolderSetting) + "InfoTree.ini";
    return plat::profile::readString(section, name, "", file).empty() ? 0 : 1;
}

const SpecialInfoRequest* LastSpecialInfoRequest() { return g_lastSpecialRequest.get(); }
