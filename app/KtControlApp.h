// The application object's base: the profile Setting/Brannock.ini, the UI-state file, the
// resource library, the global settings and templates, the ex-rights mode, the document
// manager and the application-wide commands.
#pragma once

#include "common/AppServices.h"
#include "host/FrameAppHost.h"
#include "host/CommandIds.h"
#include "platform/controls/CmdTarget.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class DocTemplate;
class Document;
}
class CCommandLineInfo;
class CKtChildFrame;
class CKtDocManager;

// The ex-rights mode: profile value and option bits (low word of the option set).
inline constexpr const char* kExRightsSection = "system";
inline constexpr const char* kExRightsKey = "除权设置";
inline constexpr std::uint32_t kExRightsBitA = 0x40000;
inline constexpr std::uint32_t kExRightsBitB = 0x80000;
inline constexpr std::uint32_t kExRightsBitClear = 0x100000;

// Objects kept by id for the life of the application.
class CKtAppObject {
public:
    virtual ~CKtAppObject() = default;
};

// What DoAppCommand gets with a command: the address text of the "OST_GET_OSTMAIN" form, or
// the window message of the other forms.
struct AppCommandRecord {
    std::string text;
    plat::Msg message;
};

// One instance per process; constructing it makes it the object that GetKtControlApp returns,
// destroying it clears that again.
class CKtControlApp : public plat::CmdTarget, public AppServices {
public:
    CKtControlApp();
    ~CKtControlApp() override;
    CKtControlApp(const CKtControlApp&) = delete;
    CKtControlApp& operator=(const CKtControlApp&) = delete;

    // Profile, UI-state file, resource library, settings, templates, ex-rights mode. TRUE.
    virtual bool InitInstance();
    // Empties the object registry, releases the owner-drawn menus, writes the ex-rights
    // mode -1; 0.
    virtual int ExitInstance();
    // A WM_KEYUP of F12 is swallowed (true).
    virtual bool PreTranslateMessage(plat::Msg& msg);
    // The idle command updates; true while there is more idle work.
    virtual bool OnIdle(long count);

    plat::Window* GetMainWnd() const override;
    void SetMainWnd(plat::Window* window);

    // The web-page frame's share of the application's commands; see the definition.
    virtual int DoAppCommand(std::uint32_t id, const AppCommandRecord* record);

    void OnFileNew();
    // The print-setup dialog.
    void OnFilePrintSetup();
    void OnAppExit();
    // The tip of the day after start-up (not when started for embedding or automation).
    void ShowTipAtStartup(const CCommandLineInfo& info);
    void ShowTipOfTheDay();
    // The first template makes the document manager.
    plat::DocTemplate* AddDocTemplate(std::unique_ptr<plat::DocTemplate> docTemplate);
    CKtDocManager* GetDocManager() const { return m_pDocManager.get(); }
    plat::Document* OpenDocumentFile(const std::string& path);
    bool ProcessShellCommand(const CCommandLineInfo& info);

    // The object registry.
    void SetAppObject(std::uint16_t id, std::unique_ptr<CKtAppObject> object);
    CKtAppObject* GetAppObject(std::uint16_t id) const;

    std::string m_strStateFile;
    std::string m_strStateProfile;

    // The application, then its document manager.
    std::vector<plat::CmdTarget*> commandRoute() override;

private:
    plat::WindowId m_mainWnd = 0;
    std::unique_ptr<CKtDocManager> m_pDocManager;
    std::map<std::uint16_t, std::unique_ptr<CKtAppObject>> m_objects;

};

// The application object, or null before it exists (then no profile can be read).
CKtControlApp* GetKtControlApp();
