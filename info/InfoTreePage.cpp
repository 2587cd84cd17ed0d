#include "host/RequestSerials.h"
#include "info/InfoTreePage.h"

#include "common/FolderBuilder.h"
#include "common/InfoPaths.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketWord.h"
#include "host/WorkspacePopups.h"
#include "platform/base/Text.h"
#include "platform/base/Profile.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kFeaturedInfoKind = 101;
constexpr std::size_t kListCodeAt = 8;
constexpr std::size_t kListSourceAt = 32;

InfoTreePageHandler g_treePageHandler;
InfoTreePageShower g_treePageShower;
std::unique_ptr<InfoOpenSummary> g_lastTreeRequest;
int g_treeRequests = 0;
std::unique_ptr<SpecialInfoRequest> g_lastSpecialRequest;
host::RequestSerials g_infoListSerial;

} // namespace

void SetInfoTreePageHandler(InfoTreePageHandler handler) { g_treePageHandler = std::move(handler); }
void SetInfoTreePageShower(InfoTreePageShower shower) { g_treePageShower = shower; }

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
    return g_treePageShower && g_treePageShower(request);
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

void KeepInfoListSerial(std::uint8_t serial) { g_infoListSerial.Asked(serial); }

bool IsInfoListSerial(std::uint8_t serial) { return g_infoListSerial.Answers(serial); }

bool OpenInfoListAnswer(const CommEventRecord& record)
{
    std::vector<InfoIndex> heads;
    if (!GetInfoFilePath(kFeaturedInfoKind, &record, &heads, nullptr, false) || heads.empty()) return false;
    // The reader checked that the answer holds its whole header.
    const CodeInfo code = CodeInfo::fromBytes(record.data + kListCodeAt);
    if (GetMarketKind(code.market) == kCategoryStock) {
        const std::string text = code.codeText();
        std::erase_if(heads, [&text](const InfoIndex& head) { return head.title().find(text) == std::string::npos; });
    }
    if (heads.empty()) return false;
    const char* source = reinterpret_cast<const char*>(record.data + kListSourceAt);
    std::string entry(source, strnlen(source, kInfoSourceBytes));
    entry = plat::isValidUtf8(entry) ? entry : plat::fromGbk(entry);
    std::string keyFormat, provider, key, settingsFile;
    ParseInfoSourceEntry(entry, keyFormat, provider, key, settingsFile);
    InfoOpenRequest request;
    if (plat::Window* owner = WorkspaceOwner()) request.owner = owner->id();
    request.key = keyFormat;
    request.title = provider + "-" + key;
    request.time = provider;
    request.source = key;
    request.kind = settingsFile;
    request.heads = std::move(heads);
    return OpenInfoInTreePage(request);
}
