// The application object of the main program: start-up and shut-down, the thread messages of
// the connecting window, the document templates and the application's own commands.
#pragma once

#include "app/CommandLineInfo.h"
#include "app/KtControlApp.h"
#include "app/UpdateCheck.h"
#include "common/settings/KtConfigBase.h"
#include "host/AppMessages.h"
#include "host/CommandIds.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class DocTemplate;
class SingleInstance;
}
class CKtMultiDocTemplate;
class CMainFrame;

inline constexpr const char* kInstanceMutexName = "Mutex_Orvex";

// One row of the document templates: view-type id, frame class, view class.
struct DocTemplateRow {
    std::uint16_t viewType;
    const char* frameClass;
    const char* viewClass;
};
// The twenty templates in the order of their creation.
const std::vector<DocTemplateRow>& DocTemplateRows();

class CHaldenApp : public CKtControlApp, public CKtConfigBase {
public:
    // The program's arguments after its name.
    explicit CHaldenApp(std::vector<std::string> args);
    ~CHaldenApp() override;

    bool InitInstance() override;
    // Ends the own process at once (status 0); the base's shut-down runs only when that fails.
    int ExitInstance() override;
    bool OnIdle(long count) override { return CKtControlApp::OnIdle(count); }
    // Setting/Communication.ini under the program folder.
    std::string GetFileName() override;

    // Every argument that begins with "-" or "/", without that character, in order.
    static std::vector<std::string> CollectSwitches(const std::vector<std::string>& args);
    // Whether the text after the program name is "Update" in any letter case.
    static bool IsUpdateCommandLine(const std::vector<std::string>& args);
    // Sets the start-up flags from the first switch ("SUPPER" or "StartAutoConnect").
    static void EvaluateFirstSwitch(const std::vector<std::string>& switches);

    // The shell command of the command line; a file name "Update" in any letter case is
    // the new-file command.
    static CCommandLineInfo MakeShellCommand(const std::vector<std::string>& args);
    // The document, frame and view classes of this program in the class registry.
    static void RegisterClasses();
    // The hidden window of the thread messages (also made by start-up).
    bool CreateMessageWindow();

    // The templates, in the table's order; the number made.
    int CreateDocTemplates();
    CKtMultiDocTemplate* m_pDefaultTemplate = nullptr;

    // The thread messages' handlers.
    void OnShowLogin();
    void OnLoginStatus(const std::string& text);
    void OnHideLogin();
    void OnHelpOverlay(plat::WParam w, const std::string& chart);
    void OnNewQuoteFrame();
    void OnAppAbout();

    CMainFrame* GetMainFrameObject() const { return m_pMainFrame.get(); }
    // How often start-up ran the update check (tests).
    int GetUpdateCheckCount() const { return m_nUpdateChecks; }

private:
    class MessageWindow;
    void RegisterProgram();

    std::vector<std::string> m_args;
    std::unique_ptr<plat::SingleInstance> m_instanceLock;
    std::unique_ptr<MessageWindow> m_messageWindow;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    int m_nUpdateChecks = 0;

    // The update check before any window appears, and the cache wipe right after it.
public:
    // Starts the updater and ends every copy of the program when the published file list
    // differs from the installed one; returns when no update is due.
    void CheckForUpdate();
    // Deletes data/, FenshiDat/ and InitDat/ under the program folder.
    void WipeCacheFolders();
    static void DeleteFolderTree(const std::string& path);
    std::vector<LocalUpdateFileInfo> m_arrLocalFiles;
    std::vector<ServerUpdateFileInfo> m_arrServerFiles;
};

// The start-up switch flags (0 until start-up sets them).
int GetAutoConnectFlag();
int GetSupperFlag();
void ResetStartupFlagsForTests();

