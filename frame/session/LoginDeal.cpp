#include "frame/session/LoginDeal.h"

#include "common/FolderBuilder.h"
#include "common/MarketFilter.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"
#include "common/settings/PublicData.h"
#include "frame/download/ExpressDownload.h"
#include "common/comm/DataAnswer.h"
#include "frame/session/LoginSession.h"
#include "platform/base/BinaryRecord.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kSecHomePage = "首页超文本";
constexpr const char* kSecExternalLinks = "外部超连接设置";
constexpr const char* kSecTitleButtons = "标题按钮";
constexpr const char* kSecChatConfig = "Yw-SysConfig";
constexpr const char* kSecAuthServers = "认证服务器地址";
constexpr const char* kSecQuoteServers = "行情服务器地址";
constexpr const char* kSecLiveComment = "实时解盘";
constexpr const char* kSecUserGroup = "用户分组";
constexpr const char* kSecCoinStatus = "jinbistatus";
constexpr const char* kSecUserRights = "用户权限";
constexpr const char* kInfoPathPrefix = "资讯路径-";
constexpr const char* kKeySyncServers = "行情-客户端所有地址和服务器同步";
constexpr const char* kKeyRestrict = "限制查看";
constexpr const char* kChatNetSection = "netconfig";
constexpr const char* kChatSettingsFile = "Yw-Exe/Setting/ShareConfig.ini";
constexpr const char* kAuthSection = "TCP/IP";
constexpr const char* kAuthDefaultKey = "默认项";
constexpr const char* kCommVersionKey = "当前版本号";
constexpr const char* kCommForceKey = "强制使用服务器配置";
constexpr const char* kBakSuffix = "Bak";
constexpr const char* kNewSuffix = ".new";

struct ServerWord {
    const char* word;
    int kind;
};
constexpr ServerWord kServerWords[] = {{"行情", 1}, {"期货", 2}, {"资讯", 3}, {"外汇", 4}, {"港股", 5}, {"外盘", 6}};

std::vector<std::string> SplitLoginText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    SplitStringToArray(text, std::string(1, separator), parts);
    return parts;
}

std::string TrimmedLoginText(const std::string& text) { return std::string(plat::trimWhite(text)); }

// A number as the original read it (atoi), 0 for none.
int LoginNumber(const std::string& text) { return std::atoi(text.c_str()); }

// An empty document that saves to its own path (the file beside the one it replaces).
bool OpenAsideDocument(plat::profile::Document& doc, const std::string& path)
{
    plat::removeFile(path);
    return doc.load(path);
}

// The aside document replaces the file, or the file goes when nothing was written.
void ReplaceWithAside(plat::profile::Document& doc, const std::string& aside, const std::string& file)
{
    if (doc.isDirty()) {
        if (doc.save()) plat::renameFile(aside, file);
        return;
    }
    plat::removeFile(file);
}

// The first free "<n>.tmp" of the temporary folder, written with the text; empty on failure.
std::string WriteLoginTempFile(const std::string& text)
{
    const std::string folder = GetUserDataPath(kFolderTempData);
    if (folder.empty() || !plat::dirExists(folder)) return {};
    for (int n = 0; n < 10000; ++n) {
        const std::string path = folder + std::to_string(n) + ".tmp";
        if (plat::pathExists(path)) continue;
        return plat::writeFileAtomic(path, text) ? path : std::string();
    }
    return {};
}

int ServerKindOfKey(const std::string& key)
{
    const std::string gbk = plat::toGbk(key);
    if (gbk.size() < 5 || gbk[4] != '-') return 0;
    for (const ServerWord& w : kServerWords)
        if (gbk.compare(0, 4, plat::toGbk(w.word)) == 0) return w.kind;
    return 0;
}

void ApplyQuoteServers(const std::vector<std::pair<std::string, std::string>>& entries)
{
    CKtConfigBase config;
    const std::string comm = config.GetFileName();
    for (const auto& [key, value] : entries) {
        if (key != kKeySyncServers || value.empty()) continue;
        // Reduced to its site record in one rewrite, so a failure keeps the old file.
        CommSiteInfo site;
        if (config.ReadSiteInfo(site, comm) == 0) break;
        const std::string aside = comm + kNewSuffix;
        plat::removeFile(aside);
        if (config.WriteSiteInfo(site, aside)) plat::renameFile(aside, comm);
        break;
    }
    for (const auto& [key, value] : entries) {
        if (value.empty() || key == kKeySyncServers) continue;
        const int kind = ServerKindOfKey(key);
        if (kind == 0) continue;
        const std::vector<std::string> parts = SplitLoginText(value, ',');
        const std::vector<std::string> address = SplitLoginText(parts[0], ':');
        if (address.size() < 2 || TrimmedLoginText(address[0]).empty() || TrimmedLoginText(address[1]).empty())
            continue;
        const int port = LoginNumber(address[1]);
        if (port <= 0 || port > 0xFFFF) continue;
        CommConnectInfo server;
        server.SetRawText(CommConnectInfo::kName, CommConnectInfo::kNameWidth, plat::toGbk(key));
        server.SetRawText(CommConnectInfo::kAddress, CommConnectInfo::kAddressWidth,
                          plat::toGbk(TrimmedLoginText(address[0])));
        server.SetU16(CommConnectInfo::kPort, std::uint16_t(port));
        if (parts.size() > 2)
            server.SetRawText(CommConnectInfo::kUser, CommConnectInfo::kUserWidth, plat::toGbk(parts[2]));
        if (parts.size() > 3)
            server.SetRawText(CommConnectInfo::kPassword, CommConnectInfo::kPasswordWidth, plat::toGbk(parts[3]));
        if (!config.WriteServerInfo(key, server, comm)) continue;
        if (parts.size() > 1 && LoginNumber(parts[1]) != 0) config.SetCurrentServer(key, kind, comm);
    }
}

void ApplyAuthServers(const std::vector<std::pair<std::string, std::string>>& entries)
{
    const std::string file = GetUserDataPath(kFolderSetting) + kExpressAddrFile;
    for (const auto& [key, value] : entries) {
        const std::size_t p = key.find("Address");
        if (p == std::string::npos) continue;
        const int n = LoginNumber(key.substr(p + 7));
        const std::vector<std::string> parts = SplitLoginText(value, ',');
        const std::vector<std::string> address = SplitLoginText(parts[0], ':');
        if (address.size() < 2 || address[0].empty() || address[1].empty()) continue;
        IniWriteString(kAuthSection, "Address" + std::to_string(n), address[0], file);
        IniWriteString(kAuthSection, "Port" + std::to_string(n), address[1], file);
        if (parts.size() > 1 && LoginNumber(parts[1]) != 0) IniWriteInt(kAuthSection, kAuthDefaultKey, n, file);
    }
}

void ApplyUserRights(const std::vector<std::pair<std::string, std::string>>& entries, PostLoginConfig& out)
{
    out.rightsSection = true;
    out.restrictedMarkets.clear();
    std::string restrict;
    for (const auto& [key, value] : entries)
        if (key == kKeyRestrict) restrict = value;
    if (restrict.empty()) return;
    out.rightsLimited = true;
    for (const std::string& item : SplitLoginText(restrict, '|')) {
        const std::vector<std::string> nv = SplitLoginText(item, '=');
        if (nv.size() < 2 || nv[1].empty()) continue;
        const std::string& name = nv[0];
        const std::vector<std::string> values = SplitLoginText(nv[1], ';');
        if (plat::equalsNoCase(name, "market")) {
            for (const std::string& v : values) {
                const unsigned long market = std::strtoul(TrimmedLoginText(v).c_str(), nullptr, 16);
                if (market & 0xFFFF) out.restrictedMarkets.push_back(std::uint16_t(market & 0xFFFF));
            }
        } else if (plat::equalsNoCase(name, "express")) {
            for (const std::string& v : values) out.expressList.push_back(TrimmedLoginText(v));
        } else if (plat::equalsNoCase(name, "group")) {
            for (const std::string& v : values) out.groupList.push_back(TrimmedLoginText(v));
        } else if (plat::equalsNoCase(name, "class")) {
            out.hasClass = true;
            out.classValue = LoginNumber(values[0]);
        } else if (plat::equalsNoCase(name, "FunList")) {
            for (const std::string& v : values) out.functions.push_back(LoginNumber(v));
        } else if (plat::equalsNoCase(name, "Yw")) {
            out.hasChat = true;
            out.chatNumber = LoginNumber(nv[1]);
        } else if (plat::equalsNoCase(name, "TechListGroup")) {
            out.hasTechListGroup = true;
            out.techListGroup = nv[1];
        } else if (plat::equalsNoCase(name, "MoniMoney")) {
            out.hasMoniMoney = true;
            out.moniMoney = nv[1];
        } else if (plat::equalsNoCase(name, "JiaoYiParam")) {
            out.hasJiaoYiParam = true;
            out.jiaoYiParam = values[0];
            if (values.size() > 1) {
                out.hasTradeParams = true;
                out.tradeParams.clear();
                for (const std::string& v : SplitLoginText(values[1], ','))
                    if (!v.empty()) out.tradeParams.push_back(v);
            }
        }
    }
}

void WriteNonEmptyEntries(const std::vector<std::pair<std::string, std::string>>& entries,
                          const std::string& section, const std::string& file)
{
    for (const auto& [key, value] : entries)
        if (!value.empty()) IniWriteString(section, key, value, file);
}

} // namespace

PostLoginState& GetPostLoginState()
{
    static PostLoginState state;
    return state;
}

int CLoginDeal::ApplyServerConfiguration(const LoginAnswer* answer, PostLoginConfig& out)
{
    if (!answer || answer->status < 0) return 0;
    if (answer->textLength < 1 || answer->text.empty()) return 1;
    const bool mainTree = answer->type == kLoginKindStock || answer->type == kLoginKindYellowList;
    out.resetService = mainTree;
    if (mainTree) SetInfoProvider({}, false);  // chosen again from the new path file
    const std::string setting = GetUserDataPath(kFolderSetting);
    const std::string treeFile = setting + (mainTree ? kInfoTreeFile : kBaseInfoTreeFile);
    const std::string pathFile = setting + (mainTree ? kInfoPathFile : kSecretTreeFile);
    // The text goes through a file first; without one nothing of it is applied and the old
    // tree files stay as they were.
    const std::string temp = WriteLoginTempFile(answer->text);
    if (temp.empty()) return 1;
    plat::profile::Document tree, paths;
    const std::string treeAside = treeFile + kNewSuffix, pathAside = pathFile + kNewSuffix;
    OpenAsideDocument(tree, treeAside);
    OpenAsideDocument(paths, pathAside);
    const std::string profile = CPublicData::MainProfilePath();
    const std::string infoPrefix = kInfoPathPrefix;
    for (const std::string& rawName : plat::profile::sectionNames(temp)) {
        const std::string name = TrimmedLoginText(rawName);
        const auto entries = plat::profile::sectionEntries(rawName, temp);
        if (entries.empty()) continue;
        if (name == kSecHomePage) {
            for (const auto& [key, value] : entries) {
                if (key != kSecHomePage) continue;
                IniWriteString(kSecHomePage, kSecHomePage, value, profile);
                out.hasHomePage = true;
                out.homePageText = value;
            }
        } else if (name == kSecExternalLinks) {
            plat::profile::deleteSection(kSecExternalLinks, profile);
            WriteNonEmptyEntries(entries, kSecExternalLinks, profile);
        } else if (name == kSecTitleButtons || name == kSecCoinStatus) {
        } else if (name == kSecChatConfig) {
            const std::string chat = plat::programDir() + kChatSettingsFile;
            for (const auto& [key, value] : entries) {
                const std::size_t p = key.find("netconfig");
                if (p == std::string::npos || key.size() <= p + 10) continue;
                IniWriteString(kChatNetSection, key.substr(p + 10), value, chat);
            }
        } else if (name == kSecAuthServers) {
            ApplyAuthServers(entries);
        } else if (name == kSecQuoteServers) {
            ApplyQuoteServers(entries);
        } else if (name == kSecLiveComment) {
            const std::string section = std::string(kSecLiveComment) + "-" + std::to_string(answer->type);
            const std::string file = setting + kServerSettingFile;
            plat::profile::deleteSection(section, file);
            WriteNonEmptyEntries(entries, section, file);
        } else if (name == kSecUserGroup) {
            for (const auto& [key, value] : entries)
                if (key == kSecUserGroup) {
                    out.hasUserGroup = true;
                    out.userGroup = value;
                }
        } else if (name == kSecUserRights) {
            ApplyUserRights(entries, out);
        } else if (name.compare(0, infoPrefix.size(), infoPrefix) == 0) {
            for (const auto& [key, value] : entries)
                if (!value.empty()) paths.writeString(name.substr(infoPrefix.size()), key, value);
        } else {
            for (const auto& [key, value] : entries)
                if (!value.empty()) tree.writeString(name, key, value);
        }
    }
    plat::removeFile(temp);
    ReplaceWithAside(tree, treeAside, treeFile);
    ReplaceWithAside(paths, pathAside, pathFile);
    out.applied = true;
    return 1;
}

void InstallPostLoginConfig(const PostLoginConfig& config)
{
    if (!config.applied) return;
    PostLoginState& state = GetPostLoginState();
    UserServiceInfo& service = state.service;
    if (config.resetService) {
        service.functions.clear();
        service.chatNumber = 0;
    }
    if (config.hasHomePage) state.homePageText = config.homePageText;
    if (config.hasUserGroup) state.userGroup = config.userGroup;
    if (config.rightsSection) {
        ClearRestrictedMarkets();
        for (std::uint16_t market : config.restrictedMarkets) AddRestrictedMarket(market);
    }
    if (config.rightsLimited) {
        service.chatNumber = 0;
        service.techListGroup.clear();
        service.moniMoney.clear();
        service.jiaoYiParam.clear();
        service.tradeParams.clear();
    }
    // The lists come only with the rights section; a text without one keeps them.
    if (config.rightsSection) {
        state.expressList = config.expressList;
        state.groupList = config.groupList;
    }
    if (config.hasClass) state.classValue = config.classValue;
    for (int f : config.functions) service.functions.insert(f);
    if (config.hasChat) service.chatNumber = config.chatNumber;
    if (config.hasTechListGroup) service.techListGroup = config.techListGroup;
    if (config.hasMoniMoney) service.moniMoney = config.moniMoney;
    if (config.hasJiaoYiParam) service.jiaoYiParam = config.jiaoYiParam;
    if (config.hasTradeParams) service.tradeParams = config.tradeParams;
}

namespace {

bool IsBesideKey(const std::string& section, const std::string& key)
{
    return key == section || key.compare(0, section.size() + 1, section + "#") == 0;
}

// Every section of the received file into the local one: the site and server records through
// the records' reader and writer (passwords kept protected), other keys as text.
bool MergeCommIniRecords(const std::string& received, const std::string& local)
{
    CKtConfigBase config;
    bool ok = true;
    for (const std::string& section : plat::profile::sectionNames(received)) {
        bool record = false;
        if (section == kCommSiteSection) {
            CommSiteInfo site;
            if (plat::profile::hasKey(section, section, received) && config.ReadSiteInfo(site, received) != 0) {
                ok = config.WriteSiteInfo(site, local) && ok;
                record = true;
            }
        } else {
            CommConnectInfo server;
            if (config.ReadServerInfo(section, server, kServerKindAny, received)) {
                ok = config.WriteServerInfo(section, server, local) && ok;
                record = true;
            }
        }
        for (const auto& [key, value] : plat::profile::sectionEntries(section, received, false)) {
            if (record && IsBesideKey(section, key)) continue;
            ok = plat::profile::writeString(section, key, value, local) && ok;
        }
    }
    return ok;
}

} // namespace

int ApplyServerCommunicationIni(const std::uint8_t* answer, std::size_t length)
{
    if (!answer || length < kCommIniAnswerDataAt) return 0;
    plat::RecordReader r(answer + kCommIniAnswerLengthAt, 4);
    std::int32_t size = 0;
    r.i32(size);
    if (size < 0 || std::size_t(size) > length - kCommIniAnswerDataAt) return 0;
    const std::string content(reinterpret_cast<const char*>(answer + kCommIniAnswerDataAt), std::size_t(size));
    // The path the answer names is not used: the received file is always the settings folder's.
    const std::string local = CKtConfigBase().GetFileName();
    const std::string received = local + ".received";
    if (!plat::writeFileAtomic(received, content)) return 0;
    const std::string version = plat::profile::readString(kCommSiteSection, kCommVersionKey, "", received);
    const bool forced = plat::profile::readInt(kCommSiteSection, kCommForceKey, 0, received) != 0;
    int result = 0;
    if (forced) {
        // The new file is made aside; the old one stays as the Bak copy and in place until the
        // new one is whole.
        const std::string aside = local + kNewSuffix;
        plat::removeFile(aside);
        const bool made = MergeCommIniRecords(received, aside);
        const bool kept = !plat::fileExists(local) || plat::copyFile(local, local + kBakSuffix);
        if (made && kept) plat::renameFile(aside, local);
        else plat::removeFile(aside);
        result = 1;
    } else {
        plat::profile::writeString(kCommSiteSection, kCommVersionKey, version, local);
        MergeCommIniRecords(received, local);
    }
    plat::removeFile(received);
    return result;
}

void RunPostLoginWork(LoginBlock& block)
{
    LoginAnswer answer;
    if (!block.accepted || !ReadLoginAnswer(block.answer.data(), int(block.answer.size()), answer)) return;
    auto config = std::make_shared<PostLoginConfig>();
    CLoginDeal::ApplyServerConfiguration(&answer, *config);
    block.postLogin = std::move(config);
}
