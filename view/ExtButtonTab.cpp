#include "view/ExtButtonTab.h"

#include "common/RunLog.h"
#include "common/bindings/ExternalProgram.h"
#include "common/settings/PublicData.h"
#include "common/bindings/ExternalLaunch.h"
#include "info/web/InfoLinks.h"
#include "host/WorkspaceViewKinds.h"
#include "host/CommandIds.h"
#include "info/ViewInfo.h"
#include "platform/base/Profile.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kUserButtonSection = "TAB添加按钮";

} // namespace

CExtButtonTab::CExtButtonTab(int configId) : m_nConfigId(configId)
{
    if (configId == 0) return;
    const std::string value = plat::profile::readString(kUserButtonSection, std::to_string(configId), "",
                                                        CPublicData::MainProfilePath());
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (!value.empty()) {
        const std::size_t at = value.find(';', start);
        parts.push_back(value.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    if (parts.size() <= 2) return;
    m_strCaption = parts[0];
    m_strTarget = parts[1];
    m_nKind = std::atoi(parts[2].c_str());
}

int CExtButtonTab::Run(plat::Window* mainWindow)
{
    if (m_nKind < 0 || m_strTarget.empty()) return 0;
    if (m_nKind == 0) {
        if (!plat::isWebUrl(m_strTarget)) {
            WriteRunLog("user tab button: refused address " + m_strTarget);
            return 0;
        }
        return OpenAddress(m_strTarget) ? 1 : 0;
    }
    if (m_nKind == 2) {
        if (!mainWindow) return 0;
        mainWindow->send(plat::WM_COMMAND, plat::WParam(std::strtoul(m_strTarget.c_str(), nullptr, 10)), 0);
        return 1;
    }
    // Only a program inside the program folder is started.
    const std::string program = ResolveProgramLink(m_strTarget);
    if (program.empty()) {
        WriteRunLog("user tab button: refused program " + m_strTarget);
        return 0;
    }
    return StartProgram(m_nKind, program) ? 1 : 0;
}

bool CExtButtonTab::StartProgram(int kind, const std::string& path)
{
    if (kind == 1) return LaunchExternal(path, std::string(), std::string()) != 0;
    return CExternalProgram::Launch(path, std::string(), std::string()) > 0;
}

bool CExtButtonTab::OpenAddress(const std::string& url)
{
    CViewInfo* view = GetWorkspaceViewKinds().OpenViewKindInfoView(kPageTypeInfo);
    if (!view) return false;
    view->OpenUrl(url, 1);
    return true;
}
