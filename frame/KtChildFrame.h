// The child frame that hosts every page (the least the grids need of it so far).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame/MdiChild.h"
#include "view/KtPageInfoSetting.h"

class CViewCutPage;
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
    // The page, program or information command a title button names (recorded until the
    // frame's command runner is built).
public:
    virtual int RunCommandText(const std::string& text, const std::string& text2, const std::string& text3)
    {
        m_ayCommandTexts.push_back(text);
        return 0;
    }
    const std::vector<std::string>& GetCommandTexts() const { return m_ayCommandTexts; }

private:
    std::vector<std::string> m_ayCommandTexts;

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
};

// The registered message of formulas dragged onto a child frame, and its wParam for a
// compiled formula in lParam.
inline constexpr const char* kCompileDragDataMessage = "Compile Drag Data";
inline constexpr plat::WParam kDragCompiledFormula = 0x1002;
