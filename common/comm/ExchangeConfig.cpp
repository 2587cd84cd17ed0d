#include "common/comm/ExchangeConfig.h"

#include <algorithm>
#include <cstdlib>

#include "common/TextScramble.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Text.h"
#include "platform/system/Protect.h"

namespace exchange_config_detail {

std::string SharedPath(std::string path)
{
    plat::profile::shareWithOtherProcesses(path);
    return path;
}

std::string ServerSection(int n) { return "ServerInfo" + std::to_string(n); }

int PortOf(const std::string& file, const std::string& section, const char* key, int def)
{
    const int port = plat::profile::readInt(section, key, def, file);
    return port > 0 && port < 65536 ? port : def;
}

// The first bytes of a GBK text that fit, as UTF-8 again.
std::string GbkBytes(const std::string& utf8, std::size_t bytes)
{
    const std::string gbk = plat::toGbk(utf8);
    return plat::fromGbk(plat::gbkCut(gbk, bytes));
}

} // namespace exchange_config_detail

using namespace exchange_config_detail;

std::string ExchangeConfigPathOfMainProgram(const std::string& programDir)
{
    return SharedPath(plat::withSlash(programDir) + "Exchange/Setting/Config.ini");
}

std::string ExchangeConfigPathOfClient(const std::string& clientDir)
{
    return SharedPath(plat::withSlash(clientDir) + "Setting/Config.ini");
}

CodeItem ParseCodeItem(const std::string& key, const std::string& value)
{
    CodeItem item;
    item.code = std::string(plat::utf8FirstChars(key, 6));
    const std::size_t comma = value.find(',');
    if (comma != std::string::npos && comma > 0) {
        item.name = std::string(plat::utf8FirstChars(value.substr(0, comma), CodeItem::kNameChars));
        const std::size_t second = value.find(',', comma + 1);
        item.text = GbkBytes(value.substr(comma + 1, second == std::string::npos ? std::string::npos
                                                                                : second - comma - 1),
                             CodeItem::kTextBytes);
        if (second != std::string::npos) item.stopDistance = std::atof(value.c_str() + second + 1);
    } else {
        item.name = std::string(plat::utf8FirstChars(value, CodeItem::kNameChars));
    }
    return item;
}

const CodeItem* FindCodeByName(const std::vector<CodeItem>& items, const std::string& name)
{
    const std::string_view wanted = plat::utf8FirstChars(name, CodeItem::kNameChars);
    for (const CodeItem& item : items)
        if (item.name == wanted) return &item;
    return nullptr;
}

CodeItem* FindCodeByName(std::vector<CodeItem>& items, const std::string& name)
{
    return const_cast<CodeItem*>(FindCodeByName(std::as_const(items), name));
}

std::vector<ServerInfo> LoadServerList(const std::string& file)
{
    std::vector<ServerInfo> servers;
    for (int n = 0; n < kExchangeMaxServers; ++n) {
        const std::string section = ServerSection(n);
        ServerInfo s;
        s.addrType = plat::profile::readInt(section, "AddrType", -1, file);
        if (s.addrType == -1) break;
        s.name = plat::profile::readString(section, "Name", "", file);
        s.orderAddress = plat::profile::readString(section, "OrderAddress", "", file);
        s.infoAddress = plat::profile::readString(section, "InfoAddress", "", file);
        s.orderPort = PortOf(file, section, "OrderPort", kExchangeOrderPort);
        s.infoPort = PortOf(file, section, "InfoPort", kExchangeInfoPort);
        s.certFile = plat::profile::readString(section, "CertFile", "", file);
        std::tie(s.account, s.password) = ReadAccountValue(plat::profile::readString(section, "Account", "", file));
        servers.push_back(std::move(s));
    }
    return servers;
}

int LoadServerId(const std::string& file) { return plat::profile::readInt("Default", "ServerID", 0, file); }

std::vector<CodeItem> LoadCodeList(const std::string& file)
{
    std::vector<CodeItem> items;
    for (const auto& [key, value] : plat::profile::sectionEntries("CodeList", file))
        items.push_back(ParseCodeItem(key, value));
    return items;
}

std::map<int, std::string> LoadErrorTexts(const std::string& file)
{
    std::map<int, std::string> texts;
    for (const auto& [key, value] : plat::profile::sectionEntries("Error", file))
        texts.emplace(std::atoi(key.c_str()), value);  // the first of equal codes stays
    return texts;
}

std::vector<int> LoadPriceDecimals(const std::string& file)
{
    const int count = std::clamp(plat::profile::readInt("ServerInfo0", "CodeNumber", kExchangeDefaultCodeNumber, file), 0, 1000);
    std::vector<int> decimals;
    for (int i = 0; i < count; ++i) {
        const int d = plat::profile::readInt("valid", std::to_string(i), kExchangeDefaultDecimals, file);
        decimals.push_back(std::clamp(d, 0, 10));
    }
    return decimals;
}

ExchangeLoginKeys LoadLoginKeys(const std::string& file)
{
    ExchangeLoginKeys keys;
    keys.mobile = plat::profile::readString("ServerInfo0", "Mobile", "", file);
    keys.mobile.erase(std::remove(keys.mobile.begin(), keys.mobile.end(), ' '), keys.mobile.end());
    keys.pellamAccount = plat::profile::readString("ServerInfo0", "PellamAccount", "", file);
    keys.nickName = plat::profile::readString("ServerInfo0", "NickName", "", file);
    return keys;
}

std::string LoadMappedInstrument(const std::string& file, int key)
{
    return plat::profile::readString("map", std::to_string(key), "AUDUSD", file);
}

std::string ProtectAccountValue(const std::string& account, const std::string& storedPassword)
{
    return plat::protectText(account + "|" + storedPassword);
}

std::pair<std::string, std::string> ReadAccountValue(const std::string& stored)
{
    if (stored.empty()) return {};
    std::string plain;
    if (auto text = plat::unprotectText(stored))
        plain = *text;
    else
        plain = plat::fromGbk(UnscrambleText(stored));  // the older form, GBK bytes
    const std::size_t bar = plain.find('|');
    if (bar == std::string::npos) return {plain, {}};
    return {plain.substr(0, bar), plain.substr(bar + 1)};
}

std::string ProtectStoredPassword(const std::string& password) { return plat::protectText(password); }

std::string ReadStoredPassword(const std::string& stored)
{
    if (stored.empty()) return {};
    if (auto text = plat::unprotectText(stored)) return *text;
    return plat::fromGbk(UnscrambleText(stored));
}

bool WriteLoginAccount(const std::string& file, int serverIndex, const std::string& account,
                       const std::string& storedPassword)
{
    const std::string value = ProtectAccountValue(account, storedPassword);
    if (value.empty()) return false;
    plat::profile::shareWithOtherProcesses(file);
    if (!plat::profile::writeString(ServerSection(serverIndex), "Account", value, file)) return false;
    if (!plat::profile::writeInt("Default", "ServerID", serverIndex, file)) return false;
    plat::restrictToOwner(file);
    return true;
}
