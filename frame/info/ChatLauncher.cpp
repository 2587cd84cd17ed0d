#include "frame/info/ChatLauncher.h"

#include "frame/ChildFrames.h"
#include "common/settings/CommSettingsRecords.h"
#include "common/settings/KtConfigBase.h"
#include "data/comm/CommDataManager.h"
#include "frame/session/LoginDeal.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"
#include "platform/frame/MdiFrame.h"
#include "platform/system/Process.h"
#include "platform/ui/Ipc.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kChatFolderName = "Yw-Exe/";
constexpr const char* kChatProgramName = "Chatterly";
constexpr const char* kChatNotRunningText = "服务中心没有启动，请先启动服务中心！";
constexpr const char* kChatMismatchText = "通讯库不匹配错误！";
constexpr std::size_t kChatAccountSize = 64;

// The processes of this user (never this one) whose program is that very file.
std::vector<plat::ProcessId> chatProcessesOf(const std::string& path)
{
    std::vector<plat::ProcessId> found;
    const int self = int(plat::currentProcessId());
    for (const plat::ProcessId pid : plat::findProcessesByPath(path))
        if (pid != self) found.push_back(pid);
    return found;
}

// The account text of the site record (GBK in the record).
std::string chatAccountText()
{
    CKtConfigBase config;
    CommSiteInfo site;
    if (!config.ReadSiteInfo(site, CommIniPath())) return {};
    const char* start = reinterpret_cast<const char*>(site.bytes.data() + CommSiteInfo::kUser);
    return plat::fromGbk(std::string(start, strnlen(start, kChatAccountSize)));
}

plat::WindowId chatOwnerWindow(plat::Window* window)
{
    if (window) return window->id();
    plat::MdiFrame* main = GetMainFrameWindow();
    return main ? main->id() : 0;
}

} // namespace

std::string GetChatFolder() { return plat::programDir() + kChatFolderName; }

std::string GetChatProgramPath() { return GetChatFolder() + kChatProgramName; }

int ChatNumberOfAccount(const std::string& account)
{
    const std::size_t bar = account.rfind('_');
    if (bar == std::string::npos) return 0;
    const std::string digits = account.substr(bar + 1);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::atoi(digits.c_str());
}

ProgramWindow FindChatWindow(const UserServiceInfo* service)
{
    if (!service) return 0;
    for (const plat::ProcessId pid : chatProcessesOf(GetChatProgramPath())) {
        const ProgramWindow w = CExternalProgram::FindTopWindow(std::uint32_t(pid),
                                                                CExternalProgram::kNoShareMessageTest, kChatWindowClass);
        if (w) return w;
    }
    return 0;
}

std::intptr_t SendToChat(std::uint8_t* record, plat::Window* owner)
{
    const ProgramWindow chat = FindChatWindow(&GetPostLoginState().service);
    if (!chat || !record) {
        plat::messageBox(owner, kChatNotRunningText);
        return 0;
    }
    const plat::WindowId from = chatOwnerWindow(owner);
    const std::int32_t kind = kChatRecordKind;
    const std::int32_t window = std::int32_t(from);
    std::memcpy(record + kChatRecordKindOffset, &kind, 4);
    std::memcpy(record + kChatRecordWindowOffset, &window, 4);
    plat::LParam answer = -1;
    if (!plat::Ipc::sendCopyData(plat::RemoteWindow::fromHandle(chat), from, kChatCallerRecord, record,
                                 kChatRecordSize, &answer) ||
        answer == -1) {
        plat::messageBox(owner, kChatMismatchText);
        return 0;
    }
    return answer;
}

int EndChatProcesses(const std::string& path)
{
    int ended = 0;
    for (const plat::ProcessId pid : chatProcessesOf(path))
        if (plat::endProcess(pid) == plat::EndResult::Ended) ++ended;
    return ended;
}

int StartChatProgram(UserServiceInfo* service, plat::Window* window, int mode)
{
    const plat::WindowId owner = chatOwnerWindow(window);
    if (!owner) return 0;
    const std::string program = GetChatProgramPath();
    if (!plat::fileExists(program)) return 0;
    if (const ProgramWindow chat = FindChatWindow(service)) {
        plat::LParam ignored = 0;
        plat::Ipc::sendCopyData(plat::RemoteWindow::fromHandle(chat), owner, kChatQuit + (mode & 1), nullptr, 0, &ignored);
        if (mode & 1) return 1;
    }
    EndChatProcesses(program);
    if (mode == 0) return 1;
    const std::string account = chatAccountText();
    const int number = ChatNumberOfAccount(account);
    if (number >= 1 && service) {
        service->chatNumber = number;
    } else {
        plat::messageBox(owner, "账号[" + account + "]不具备聊天功能");
    }
    if (!service || service->chatNumber < 1) return 0;
    return CExternalProgram::Launch(program, {}, GetChatFolder()) > 0 ? 1 : 0;
}
