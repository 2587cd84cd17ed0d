// The child frame that hosts every page (the least the grids need of it so far).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame/MdiChild.h"

class CViewCutPage;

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
};
