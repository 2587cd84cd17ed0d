#include "comm/settings/CommunicationDllApp.h"

#include "comm/core/KtCommunication.h"
#include "comm/resources/CommResources.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "common/settings/KtConfigBase.h"

namespace {

CCommunicationDllApp* g_app = nullptr;

}  // namespace

CCommunicationDllApp* GetCommApp() { return g_app; }

CCommunicationDllApp::CCommunicationDllApp()
{
    // The site record starts all zero, not with the fresh-record marker.
    m_siteInfo.Zero();
    g_app = this;
}

CCommunicationDllApp::~CCommunicationDllApp()
{
    if (g_app == this)
        g_app = nullptr;
}

bool CCommunicationDllApp::InitInstance()
{
    RegisterCommResources();
    m_siteInfo.Zero();
    const std::string settings = GetUserDataPath(kFolderSetting);
    m_commIniPath = CommIniFilePath();
    SetProfileFile(m_commIniPath);
    m_brannockPath = settings + kBrannockIniName;
    // A missing file or entry leaves the record all zero: no dial-up, no proxy.
    ReadSiteInfo(m_siteInfo);
    m_forwarding = IniGetIntDef(kForwardingSection, kForwardingSection, 0, m_brannockPath);
    return true;
}

int CCommunicationDllApp::ExitInstance()
{
    CKtCommunication::DestroyThreadObjects();
    FreeDialupApi();
    return 0;
}

std::string CCommunicationDllApp::GetFileName()
{
    std::lock_guard lock(m_profileLock);
    return m_profileFile;
}

void CCommunicationDllApp::SetProfileFile(const std::string& path)
{
    std::lock_guard lock(m_profileLock);
    if (path.empty() || path == m_profileFile)
        return;
    m_profileFile = path;
}

int CCommunicationDllApp::ReloadSiteInfo() { return ReadSiteInfo(m_siteInfo); }
