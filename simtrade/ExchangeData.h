// The client's one record of settings and session state, read and written on the UI thread
// only (the request window's workers never touch it).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/comm/ExchangeConfig.h"
#include "platform/ui/Messages.h"

class CDownloadFileCtrl;

struct ExchangeData {
    std::string clientDir;    // ends with "/"
    std::string resourceMarker;  // Res/Main/back.png
    std::string configFile;   // Setting/Config.ini
    std::string logFolder;    // Log

    std::string loginToken;   // empty while not logged in

    std::vector<ServerInfo> servers;
    int serverIndex = 0;      // from Default/ServerID; a stale index falls back to 0
    int addrType = -1;
    std::string orderHost, infoHost;
    int orderPort = kExchangeOrderPort, infoPort = kExchangeInfoPort;

    // PEM certificates the https servers are checked against (Setting/<ServerInfo CertFile>);
    // empty: the system's.
    std::string trustedCertificates;
    // Hosts the user was asked about sending the password in the clear, and the answer.
    std::map<std::string, bool> clearTextAnswers;

    std::string account;      // Mobile without spaces
    std::string storedPassword;  // PellamAccount as stored
    std::string displayName;

    std::vector<CodeItem> instruments;
    std::map<int, std::string> errorTexts;

    CDownloadFileCtrl* requestWindow = nullptr;
    plat::WindowId loginResultWindow = 0;
    plat::WindowId orderResultWindow = 0;

    // Where request log lines go; the client points it at Log/<day>/OrderInfo.txt.
    std::function<void(const std::string&)> writeLog;

    // The server in use, or null when none is loaded.
    const ServerInfo* CurrentServer() const;
    // The kind, hosts and ports of the server in use; no kind (-1) and no hosts without one.
    void UseCurrentServer();
    // Text of a server error code, empty when the Error section has none.
    std::string ErrorText(int code) const;
    // The instrument with that 6-character code, or null.
    CodeItem* FindCode(const std::string& code);
};

// One line of the request log (nothing without a log sink); never a payload's token or password.
void WriteOrderLog(const ExchangeData& data, const std::string& text);

// Created on first use, gone at process end.
ExchangeData& GetExchangeData();

// Fills the paths from the client folder and loads servers, server in use, instruments and
// error texts from the settings file (a missing file leaves them empty).
void LoadExchangeData(ExchangeData& data, const std::string& clientDir);
// Reads the login keys again (at each login start).
void LoadExchangeLogin(ExchangeData& data);
