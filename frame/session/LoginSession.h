// The block the post-login worker hands back to the frame, and the session's process values.
#pragma once

#include "common/comm/CommLibraryAbi.h"
#include "host/CommandIds.h"
#include "platform/ui/Messages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// "OST_GET_OSTMAIN" row of a finished login (payload LoginBlock).
inline constexpr int kMainRequestLoginDone = 112;
inline constexpr std::int32_t kCommEventWaiting = 512;
inline constexpr std::int32_t kCommEventRelayed = 1024;
inline constexpr std::int32_t kCommEventDestroy = 16;
inline constexpr const char* kServerIdSection = "服务器标识";

// What the worker copied of a login answer and what the frame needs to finish it.
struct LoginBlock {
    std::vector<std::uint8_t> answer;   // the first 25 + n bytes
    std::int32_t handle = 0;
    std::int32_t sessionKind = 0;
    std::uint16_t answerType = 0;
    std::uint16_t flags = 0;
    bool stockLogin = false;
    bool accepted = false;
    plat::WindowId requester = 0;
    std::uint32_t requesterMessage = 0;
    // What the post-login work read of the text, for the UI thread to install.
    std::shared_ptr<struct PostLoginConfig> postLogin;
};

// The 14-byte block of the last stock login answer (zero when it had none).
std::array<std::uint8_t, 14> GetLoginExtraBlock();

// Copies the block's answer on a thread of its own and posts it to the window as row 112.
void StartLoginWorker(LoginBlock block, plat::WindowId window);

// The quote site's web service: the session id of the web login (empty without one), the
// logout at close, and the text of an address (HTTP GET, status 200, at most 1023 characters;
// empty on any failure). Only an http(s) [服务器IP] ip of Brannock.ini is asked.
void WebLoginThread(plat::WindowId frame);
std::string GetWebSessionId();
void WebLogout();
std::string FetchUrlText(const std::string& url);
// The login window was shown in this run (later logins show the connecting window instead).
bool IsLoginWindowShown();
void ResetLoginForTests();
