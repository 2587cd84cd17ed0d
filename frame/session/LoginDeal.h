// The post-login work: the server's configuration text becomes local settings files, and what
// it says of the user's rights comes back to the UI thread; the configuration-file answers.
#pragma once

#include "common/InfoPaths.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct LoginAnswer;
struct LoginBlock;

// The user-service record of the login.
struct UserServiceInfo {
    std::set<int> functions;
    int chatNumber = 0;
    std::string techListGroup;
    std::string moniMoney;
    std::string jiaoYiParam;
    std::vector<std::string> tradeParams;
};

// What the worker read of the text, installed on the UI thread (the market-init worker and the
// pages read it there). The flags say which parts the text changed.
struct PostLoginConfig {
    bool applied = false;
    bool resetService = false;   // stock login or yellow-list refresh: functions and chat number go
    bool hasHomePage = false;
    std::string homePageText;
    bool hasUserGroup = false;
    std::string userGroup;
    bool rightsSection = false;  // "用户权限": the restricted markets are replaced
    std::vector<std::uint16_t> restrictedMarkets;
    bool rightsLimited = false;  // "限制查看" had a value: chat number, texts and list go
    std::vector<std::string> expressList;
    std::vector<std::string> groupList;
    bool hasClass = false;
    int classValue = 0;
    std::vector<int> functions;
    bool hasChat = false;
    int chatNumber = 0;
    bool hasTechListGroup = false, hasMoniMoney = false, hasJiaoYiParam = false, hasTradeParams = false;
    std::string techListGroup, moniMoney, jiaoYiParam;
    std::vector<std::string> tradeParams;
};

// The process values the login set (UI thread).
struct PostLoginState {
    std::string homePageText;
    std::string userGroup;
    std::vector<std::string> expressList;
    std::vector<std::string> groupList;
    int classValue = 0;
    UserServiceInfo service;
};
PostLoginState& GetPostLoginState();

class CLoginDeal {
public:
    virtual ~CLoginDeal() = default;
    // Worker thread: writes the files of the text and fills out. 0 for a missing or refused
    // answer, 1 otherwise.
    static int ApplyServerConfiguration(const LoginAnswer* answer, PostLoginConfig& out);
};

// Worker thread: applies the block's answer text and keeps the result in the block.
void RunPostLoginWork(LoginBlock& block);
// UI thread: the restricted markets, lists, class, user-service record and texts of a login.
void InstallPostLoginConfig(const PostLoginConfig& config);

// The file names the text is written to (with InfoTree.ini, infopath.ini and userCheckAddr.cfg).
inline constexpr const char* kBaseInfoTreeFile = "baseinfotree.ini";
inline constexpr const char* kSecretTreeFile = "secrettree.ini";
inline constexpr const char* kServerSettingFile = "serversetting.ini";

// A received Communication.ini (answer 0x0405): merged into Setting/Communication.ini, or with
// 强制使用服务器配置 put in its place (the old file kept as Communication.iniBak). 1 for a
// replacement, 0 for a merge or a short answer.
int ApplyServerCommunicationIni(const std::uint8_t* answer, std::size_t length);
inline constexpr std::size_t kCommIniAnswerLengthAt = 276;
inline constexpr std::size_t kCommIniAnswerDataAt = 280;
