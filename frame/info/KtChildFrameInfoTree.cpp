// The child frame's info-tree page: the service request after the information login, the
// table answer into the page, the service tables and InfoTree.ini, and the forwarding of the
// information server's answers to the trading library's window.
#include "frame/KtChildFrame.h"

#include "frame/info/InfoTreeBar.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "common/FolderBuilder.h"
#include "common/TableRequest.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "host/Messages.h"
#include "info/service/InfoServiceUser.h"
#include "frame/info/InfoTreePage.h"
#include "info/InfoServiceWindows.h"
#include "info/InfoTextFile.h"
#include "common/comm/DataAnswer.h"
#include "frame/session/LoginDeal.h"
#include "frame/session/StartupAnswers.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/ui/Messages.h"

#include <cstring>
#include <map>

namespace {

constexpr const char* kColServiceNo = "l_service_no";
constexpr const char* kColServiceName = "vc_service_name";
constexpr const char* kColColour = "l_color";
constexpr const char* kColTitle = "l_title";
constexpr const char* kColSite = "vc_service_site";
constexpr const char* kColViewType = "c_view_type";
constexpr const char* kColVersion = "l_crc_zx";
constexpr const char* kColLink = "vc_link";
constexpr const char* kColReservation = "l_reservation_no";
constexpr int kInfoTreeMainRequest = 110;

using InfoTable = std::unordered_map<std::string, std::vector<std::string>>;

// The value of the row, or the default when the column or the row is missing or empty.
std::string InfoCell(const InfoTable& table, const char* column, std::size_t row, const char* def)
{
    auto it = table.find(column);
    if (it == table.end() || row >= it->second.size() || it->second[row].empty()) return def;
    return it->second[row];
}

bool HasInfoRow(const InfoTable& table, const char* column, std::size_t row)
{
    auto it = table.find(column);
    return it != table.end() && row < it->second.size();
}

void ReloadMainInfoTree()
{
    if (FrameInfoTreeBar* bar = MainFrameInfoTreeBar(); bar && bar->AsControlBar().exists()) bar->ReloadInfoTree(kInfoTreeFile);
}

std::string PageVersionKey() { return GetInfoServiceUser().m_strServiceLevel + kLeftInfoPageSuffix; }

// The service-grade window, when open, reads the information answers first.
void PassToServiceGradeWindow(const CommEventRecord& record)
{
    if (ServiceAnswerReader* grade = ServiceGradeReader()) grade->OnCommData(&record);
}

std::int32_t AnswerInt32At(const std::uint8_t* p)
{
    std::int32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

void FrameAnswers::ForwardInfoAnswer(const CommEventRecord& record, int length)
{
    if (record.word4 != kEventSubKindWhole || !record.data || length < 20) return;
    const std::uint16_t type = std::uint16_t(record.data[0] | record.data[1] << 8);
    if (type != kAnswerInfoTable && type != kAnswerInfoLogin) return;
    const plat::WindowId target = GetTradingLibraryWindow();
    if (!target || !plat::isWindow(target)) return;
    const std::int32_t size = AnswerInt32At(record.data + 16);
    if (size < 0 || size > length - 20) return;
    std::vector<std::uint8_t> buffer(std::size_t(size) + 8);
    const std::int32_t head[2] = {kTradingRecordKind, size + 8};
    std::memcpy(buffer.data(), head, sizeof head);
    std::memcpy(buffer.data() + 8, record.data + 20, std::size_t(size));
    plat::sendMessage(target, plat::registerMessage(kTradingLibraryMessage), plat::WParam(size + 8),
                      reinterpret_cast<plat::LParam>(buffer.data()));
}

void FrameAnswers::RequestInfoTree(const CommEventRecord& record)
{
    ForwardInfoAnswer(record, record.received);
    PassToServiceGradeWindow(record);
    CommConnection* connection = GetCommDataManager().FindConnectionByHandle(record.handle);
    if (!connection) return;
    const int version = IniGetIntDef(kLastUpdatedSection, PageVersionKey(), 0, CPublicData::MainProfilePath());
    const std::string page = LeftInfoPagePath(GetInfoServiceUser().m_strServiceLevel);
    if (page.empty()) return;
    if (!plat::fileExists(page)) WriteTextFile(kInfoPagePlaceholderText, page);
    if (!ProgramMainFrame()) return;
    ReloadMainInfoTree();
    CKtConfigBase config;
    CommSiteInfo site;
    config.ReadSiteInfo(site);
    const std::string user = plat::fromGbk(site.RawText(CommSiteInfo::kUser, CommSiteInfo::kUserWidth));
    std::vector<std::uint8_t> request;
    if (!BuildInfoTreeRequest(user, version, std::int32_t(m_frame.id()), request)) return;
    connection->SendData(request.data(), int(request.size()));
}

void FrameAnswers::OnInfoTreeAnswer(const CommEventRecord& record)
{
    ForwardInfoAnswer(record, record.received);
    PassToServiceGradeWindow(record);
    if (!record.data || record.received < 20) return;
    // Each frame takes the answer to its own request.
    if (AnswerInt32At(record.data + 4) != std::int32_t(m_frame.id())) return;
    const std::int32_t size = AnswerInt32At(record.data + 16);
    if (size >= 0 && size <= record.received - 20) {
        InfoTable table;
        std::string error;
        if (ParseTableResponse(table, record.data + 20, std::size_t(size), error) == 0) BuildInfoTreePage(table, record);
    }
    const plat::MsgId msg = plat::registerMessage(kMsgGetMain);
    m_frame.post(msg, msg + kInfoTreeMainRequest, 0);
}

void FrameAnswers::BuildInfoTreePage(InfoTable& table, const CommEventRecord& /*record*/)
{
    CInfoServiceUser& user = GetInfoServiceUser();
    const std::string level = user.m_strServiceLevel;
    const std::string page = LeftInfoPagePath(level);
    if (page.empty()) return;
    const std::string profile = CPublicData::MainProfilePath();
    if (level.empty()) {
        std::string text = IniReadString(kInfoHelpSection, kNoInfoLevelKey, "", profile);
        if (text.empty()) text = kNoInfoLevelText;
        WriteTextFile(text, page);
        return;
    }
    if (table.size() < 2) {
        WriteTextFile("", page);
        return;
    }
    std::vector<std::string>& versions = table[kColVersion];
    if (!versions.empty()) {
        if (versions.front() == "-1") return;  // unchanged: page, tables and tree stay
        IniWriteString(kLastUpdatedSection, PageVersionKey(), versions.front(), profile);
    }
    // Only the tables: a reset would also empty the level that names the page.
    user.ClearServiceTables();
    table[kColViewType];
    table[kColLink];
    table[kColReservation];
    for (const char* column : {kColServiceNo, kColServiceName, kColColour, kColTitle, kColSite})
        if (!table.count(column)) return;
    const std::vector<std::string>& sites = table[kColSite];
    if (sites.empty()) return;

    std::map<std::string, std::vector<std::pair<std::string, std::string>>> groupsBySite;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        if (plat::utf8CharCount(sites[i]) != 1) continue;
        if (!HasInfoRow(table, kColServiceName, i) || !HasInfoRow(table, kColServiceNo, i)) continue;
        const std::string& name = table[kColServiceName][i];
        if (name.empty()) continue;
        groupsBySite[sites[i]].emplace_back(name, table[kColServiceNo][i]);
        if (!user.HasItemName(name)) user.SetItemNameNumber(name, 0);
    }

    std::vector<HtmlGroupData> groups;
    std::map<std::string, std::size_t> groupIndex;
    const std::string tree = GetUserDataPath(kFolderSetting) + kInfoTreeFile;
    int running = 0;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        if (plat::utf8CharCount(sites[i]) <= 1) continue;
        if (!HasInfoRow(table, kColServiceName, i) || !HasInfoRow(table, kColColour, i) ||
            !HasInfoRow(table, kColServiceNo, i))
            continue;
        const std::string& name = table[kColServiceName][i];
        if (name.empty()) continue;
        const std::string site(plat::utf8FirstChars(sites[i], 1));
        auto group = groupsBySite.find(site);
        if (group == groupsBySite.end()) continue;
        auto [slot, added] = groupIndex.emplace(site, groups.size());
        if (added) groups.push_back(HtmlGroupData{group->second.front().first, {}});
        const std::string number = table[kColServiceNo][i];
        const std::string colour = InfoColourText(table[kColColour][i]);
        const std::string viewType = InfoCell(table, kColViewType, i, "1");
        const std::string reservation = InfoCell(table, kColReservation, i, "0");
        const std::string link = SafeInfoLink(InfoCell(table, kColLink, i, "about:blank"));
        const std::string title = InfoCell(table, kColTitle, i, "1");
        groups[slot->second].ayItems.push_back(name + "|" + number + "|" + colour + "|" + viewType + "|" +
                                               reservation + "|" + link + "|" + title);
        IniWriteString(kInfoTreeSystemSection, name, number + "\\" + number + ";" + number + "\\%s", tree);
        if (!HasInfoRow(table, kColTitle, i)) continue;
        InfoServiceRecord service;
        service.nServiceNumber = std::atoi(number.c_str());
        service.nReservation = std::atoi(reservation.c_str());
        service.strLink = link;
        user.SetItemService(name, service);
        user.SetTitleFlag(service.nServiceNumber, std::atoi(title.c_str()));
        user.SetServiceName(number, name);
        if (user.HasItemName(name)) user.SetItemNameNumber(name, ++running);
    }
    user.SetServiceTablesLoaded(1);

    const std::string folder = GetUserDataPath(kFolderSetting);
    std::string body;
    int shown = 0;
    for (const HtmlGroupData& group : groups) {
        if (group.ayItems.empty()) continue;
        body += BuildInfoGroupHtml(group.strName, group.ayItems, folder, shown++) + "\r\n";
    }
    WriteTextFile(LoadTemplateReplace("@@@Body@@@", body, folder + "Main.txt"), page);
    ReloadMainInfoTree();
}
