#include "simtrade/ExchangeData.h"

#include "common/DatedLog.h"
#include "platform/base/Path.h"

const ServerInfo* ExchangeData::CurrentServer() const
{
    if (servers.empty()) return nullptr;
    return serverIndex >= 0 && serverIndex < int(servers.size()) ? &servers[std::size_t(serverIndex)] : &servers[0];
}

std::string ExchangeData::ErrorText(int code) const
{
    auto it = errorTexts.find(code);
    return it == errorTexts.end() ? std::string() : it->second;
}

void ExchangeData::UseCurrentServer()
{
    const ServerInfo* s = CurrentServer();
    addrType = s ? s->addrType : -1;
    orderHost = s ? s->orderAddress : std::string();
    infoHost = s ? s->infoAddress : std::string();
    orderPort = s ? s->orderPort : kExchangeOrderPort;
    infoPort = s ? s->infoPort : kExchangeInfoPort;
    // A file name only: the certificate lies beside the settings file.
    const std::string cert = s ? s->certFile : std::string();
    trustedCertificates = plat::isSafeFileName(cert) ? plat::withSlash(plat::folderOf(configFile)) + cert : std::string();
}

CodeItem* ExchangeData::FindCode(const std::string& code)
{
    for (CodeItem& item : instruments)
        if (item.code == code.substr(0, 6)) return &item;
    return nullptr;
}

void WriteOrderLog(const ExchangeData& data, const std::string& text)
{
    if (data.writeLog) data.writeLog(text);
}

ExchangeData& GetExchangeData()
{
    static ExchangeData data;
    return data;
}

void LoadExchangeData(ExchangeData& data, const std::string& clientDir)
{
    data.clientDir = plat::withSlash(clientDir);
    data.resourceMarker = data.clientDir + "Res/Main/back.png";
    data.configFile = ExchangeConfigPathOfClient(data.clientDir);
    data.logFolder = data.clientDir + "Log";
    data.writeLog = [folder = data.logFolder](const std::string& line) { WriteDatedLog(line, "OrderInfo.txt", folder); };
    data.servers = LoadServerList(data.configFile);
    data.serverIndex = LoadServerId(data.configFile);
    if (data.serverIndex < 0 || data.serverIndex >= int(data.servers.size())) data.serverIndex = 0;
    data.UseCurrentServer();
    data.instruments = LoadCodeList(data.configFile);
    data.errorTexts = LoadErrorTexts(data.configFile);
}

void LoadExchangeLogin(ExchangeData& data)
{
    const ExchangeLoginKeys keys = LoadLoginKeys(data.configFile);
    data.account = keys.mobile;
    data.storedPassword = keys.pellamAccount;
    data.displayName = keys.nickName;
}
