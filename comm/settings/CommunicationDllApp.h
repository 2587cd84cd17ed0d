// The communication library's application object: start-up and shut-down, the site record and
// the paths of its two settings files.
#pragma once

#include "common/settings/KtConfigBase.h"

#include <mutex>
#include <string>

// The settings files in the settings folder.
inline constexpr const char* kCommunicationIniName = "Communication.ini";
inline constexpr const char* kBrannockIniName = "Brannock.ini";
// Section and key of the forwarding flag in Brannock.ini.
inline constexpr const char* kForwardingSection = "外部验证连接转发";

class CCommunicationDllApp : public CKtConfigBase {
public:
    CCommunicationDllApp();
    ~CCommunicationDllApp() override;

    // Start-up: the site record, the two paths and the forwarding flag. True: the library
    // is usable (nothing here can fail: sockets need no start).
    bool InitInstance();
    // Shut-down: every thread's communication object goes, and the dial-up library.
    int ExitInstance();

    // The profile file: Communication.ini unless the host named another one.
    std::string GetFileName() override;
    // Installs the path as the profile file; ignored when empty or equal to the current one.
    void SetProfileFile(const std::string& path);

    // Reads the site record again from the profile file (the dialogs and connections do
    // before they use it); its result as ReadSiteInfo's.
    int ReloadSiteInfo();

    CommSiteInfo m_siteInfo;
    std::string m_commIniPath;
    std::string m_brannockPath;
    int m_forwarding = 0;

private:
    std::mutex m_profileLock;
    std::string m_profileFile;
};

// The library's one application object; null outside its lifetime.
CCommunicationDllApp* GetCommApp();
