// The child frame that hosts every page (the least the grids need of it so far).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frame/PageRecord.h"
#include "platform/frame/MdiChild.h"

class CViewCutPage;
namespace plat {
class ControlBar;
}
namespace formula {
class CExpression;
}

class CKtChildFrame : public plat::MdiChild {
public:
    CKtChildFrame();
    ~CKtChildFrame() override;

    // The frame's active view when it is a page view, else null.
    CViewCutPage* GetActivePage() const;
    // The remembered focus view when it still exists, else null.
    plat::Window* GetFocusView() const;
    void SetFocusView(plat::Window* view);
    // Moves the focus view to the given view and activates it.
    bool SwitchFocusView(plat::Window* view);

    // Runs a command of the frame's command set; true when handled.
    bool OnCommandRange(std::uint32_t id) { return handleCommand(id, 0, 0); }

    // --- what the main frame routes to the frame ---
    // The view made when the frame's client was created, null before.
    plat::Window* GetFirstView() const { return plat::Window::fromId(m_firstView); }
    void SetFirstView(plat::Window* view) { m_firstView = view ? view->id() : 0; }
    // "Compile Data" with a wParam other than 0; 0 until the formula link answers it.
    virtual std::intptr_t OnCompileData(std::uintptr_t wParam, std::intptr_t lParam) { return 0; }
    virtual int Login(int kind) { return 0; }
    virtual int Logout(int kind) { return 0; }
    virtual std::intptr_t SendRequest(void* request, int size, std::uint16_t* answer, int kind,
                                      int flags, void* owner, int extra)
    {
        return 0;
    }
    virtual int BuildPageCodes(void* codes, int count, int kind, int flags) { return 0; }
    // Opens the saved layout of the name (an empty name asks for one); null when it cannot.
    virtual CKtChildFrame* OpenLayout(const std::string& name, int flag)
    {
        m_lastLayout = name;
        return nullptr;
    }
    const std::string& GetLastLayout() const { return m_lastLayout; }
    // The frame's title text, and the sub-title the window list shows.
    const std::string& GetFrameTitle() const { return m_strFrameTitle; }
    void SetFrameTitle(const std::string& title) { m_strFrameTitle = title; }
    const std::string& GetSubTitle() const { return m_strSubTitle; }
    void SetSubTitle(const std::string& text) { m_strSubTitle = text; }
    // Flips page design on or off.
    virtual void TogglePageDesign() { m_bPageDesign = !m_bPageDesign; }
    bool IsPageDesign() const { return m_bPageDesign; }

    // The commands the frame received, in order (what grids and controls send it).
    const std::vector<std::uint32_t>& GetReceivedCommands() const { return m_receivedCommands; }
    void ClearReceivedCommands() { m_receivedCommands.clear(); }

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    plat::WindowId m_firstView = 0;
    std::string m_lastLayout;
    std::string m_strFrameTitle;
    std::string m_strSubTitle;
    bool m_bPageDesign = false;
    plat::WindowId m_focusView = 0;
    std::vector<std::uint32_t> m_receivedCommands;

    // Formulas dropped on the frame ("Compile Drag Data" with 0x1002, in-process pointers).
public:
    const std::vector<formula::CExpression*>& GetDroppedFormulas() const { return m_droppedFormulas; }
protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    // The market types' commands (the XP market-type button's menu) are the frame's.
    bool onUpdateCommand(plat::CmdUi& ui) override;
private:
    std::vector<formula::CExpression*> m_droppedFormulas;
    // What the splitters ask of the frame: activation, the page attributes and page focus moves.
public:
    // Makes the view the frame's active view when it is a view of the frame.
    bool ActivateView(plat::Window* view, bool notify);
    // The frame's main (parent) frame window.
    plat::Window* GetMainFrame() const;
    // Moves the focus to the page (null: the active view) when it is a page view; 0 otherwise.
    int SwitchFocusPage(plat::Window* page, bool notify);
    // The page attributes "不允许改变窗口大小" (resizing refused) and "自动缩放" (default 1).
    bool CanResizeWindow() const { return m_bCanResizeWindow; }
    bool IsAutoScalePage() const { return m_bAutoScalePage; }
    void SetPageResizeAttributes(bool canResize, bool autoScale)
    {
        m_bCanResizeWindow = canResize;
        m_bAutoScalePage = autoScale;
    }
    // The pages SwitchFocusPage moved the focus to, in order.
    const std::vector<plat::WindowId>& GetSwitchedPages() const { return m_switchedPages; }

private:
    bool m_bCanResizeWindow = true;
    bool m_bAutoScalePage = true;
    std::vector<plat::WindowId> m_switchedPages;
    // The refresh after a colour, font or option change (the settings controls call it).
public:
    // Repaints every child frame with its views; called on one frame for all of them.
    void RefreshAllFrames();
    // How many refreshes ran in the process (what the settings tests see).
    static int GetRefreshCount();
    // The page, program or information command a title button names: the command runner's.
public:
    virtual int RunCommandText(const std::string& text, const std::string& text2, const std::string& text3)
    {
        RunCommandString(text, text2, text3);
        return 0;
    }
    const std::vector<std::string>& GetCommandTexts() const { return m_recordedCommands; }

    // The page attributes of the frame's page, and the code lists rebuilt after a page opened
    // or came back.
public:
    PageRecord& GetPageRecord() { return m_pageRecord; }
    // Rebuilds the frame's code lists; counted until the lists are built here.
    virtual void RefreshCodeLists() { ++m_nCodeListRefreshes; }
    int GetCodeListRefreshes() const { return m_nCodeListRefreshes; }

private:
    PageRecord m_pageRecord;
    int m_nCodeListRefreshes = 0;
    // The command runner of profile entries ("path;EXE", "path;Extern" or "path;<kind>").
public:
    // "EXE"/"Extern": starts the program (path inside the program folder, third field its
    // parameters) with an argument vector; a library ("dll") or a path leaving the folder is
    // refused and logged. Other kinds are recorded for the pages that open them. 1 when a
    // program started or a command was recorded, 0 otherwise.
    int RunCommandString(const std::string& command, const std::string& caption, const std::string& extra);
    // The page and address commands recorded, in order.
    const std::vector<std::string>& GetRecordedCommands() const { return m_recordedCommands; }
    // The programs started, with their process ids.
    const std::vector<std::pair<std::string, int>>& GetStartedPrograms() const { return m_startedPrograms; }

private:
    std::vector<std::string> m_recordedCommands;
    std::vector<std::pair<std::string, int>> m_startedPrograms;
    // The frame's dialog bars by bar type (the bars' windows own them).
public:
    std::map<std::uint16_t, plat::ControlBar*>& GetBarMap() { return m_mapBars; }
private:
    std::map<std::uint16_t, plat::ControlBar*> m_mapBars;
    // Data answers and communication activity as far as the status window shows them.
public:
    // An answer of the quote server: 0x0A02 fills the index strip while the status window
    // exists. The records used, -1 for an answer it does not take.
    virtual int OnDataAnswer(const std::uint8_t* answer, std::size_t length);
    // Passes the activity value (-1, 0, 1 and others) to the status window.
    void ReportCommActivity(float activity);

    // The page the frame shows (its record, view type and state) and the web-account logout.
public:
    // Copies the page record into the frame before its window exists; with registerName the
    // frame is found by the page name from then on.
    void SetPageRecord(const PageRecord& record, bool registerName = true);
    const PageRecord& GetPageRecord() const { return m_pageRecord; }
    bool IsNameRegistered() const { return m_bNameRegistered; }
    // The view type the frame was opened for (the template's).
    void SetViewType(std::uint16_t viewType) { m_wViewType = viewType; }
    bool IsViewType(std::uint16_t viewType) const { return m_wViewType == viewType; }
    // The frame state word; bit 1 marks the frame as switching while another page activates.
    static constexpr std::uint32_t kStateSwitching = 0x2;
    std::uint32_t GetFrameState() const { return m_dwFrameState; }
    void SetFrameStateBits(std::uint32_t bits, bool on)
    {
        m_dwFrameState = on ? (m_dwFrameState | bits) : (m_dwFrameState & ~bits);
    }
    // The step after the frame's document opened (once per process it starts the session).
    virtual void OnPageOpened() { ++m_nPageOpened; }
    int GetPageOpenedCount() const { return m_nPageOpened; }
    // Ends the web-account login when a login id is held (nothing without one).
    virtual void EndWebLogin() { m_strWebLoginId.clear(); }
    void SetWebLoginId(const std::string& loginId) { m_strWebLoginId = loginId; }
    const std::string& GetWebLoginId() const { return m_strWebLoginId; }

private:
    bool m_bNameRegistered = false;
    std::uint16_t m_wViewType = 0;
    std::uint32_t m_dwFrameState = 0;
    int m_nPageOpened = 0;
    std::string m_strWebLoginId;

    // Downloads, data tasks and the upgrade check (bodies in frame/download/).
public:
    // "OST_DOWNLOADDATA_MSG": progress notices, data tasks, notices, the upgrade check.
    plat::LParam OnDownloadDataMessage(plat::WParam w, plat::LParam l);
    // Starts a copy of the task in a worker unless one is busy (then asks to stop that one).
    void StartDataTask(struct DataTask* task);
    // "DOWNLOAD_KT_MESSAGE": reloads after downloads, packed downloads, downloaded formulas.
    virtual plat::LParam OnDownloadMessage(plat::WParam w, plat::LParam l);
    // Imports a downloaded body as the formula file "fun.fun"; the import's result, 0 for none.
    int ImportDownloadedFormula(plat::WParam w, const struct HttpResult* result);
    // Writes a file answer into the plug-in folder; a ".fun" file is imported and removed.
    bool SaveServerPlugin(const std::uint8_t* answer, std::size_t length, std::int32_t value, std::intptr_t* out,
                          std::uint32_t flags);
    // Commands 30016 (automatic, mode 1) and 30021 (asked, mode 0x4001).
    int CheckUpgrade(int mode);
    // Command 26106: Setting/HqVersion.dat for the installed modules.
    void OnMakeVersionFile();
    // Command 32737: the server manager, in server mode only; true when it opened.
    bool OnServerManager();
    // The download messages and commands of the frame, for its message map and command
    // routing; true when handled.
    bool RouteDownloadMessage(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam& result);
    bool RouteDownloadCommand(std::uint32_t id);
};

// The open child frame registered under the page name, or null.
CKtChildFrame* FindChildFrameByName(const std::string& pageName);

// The registered message of formulas dragged onto a child frame, and its wParam for a
// compiled formula in lParam.
inline constexpr const char* kCompileDragDataMessage = "Compile Drag Data";
inline constexpr plat::WParam kDragCompiledFormula = 0x1002;
