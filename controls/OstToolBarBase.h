// A tool bar control built from a list of command ids and one strip bitmap: a click sends the
// button's command to the main window, tips are the commands' prompts, and the user may
// rearrange the buttons, the arrangement kept in the per-user settings.
#pragma once

#include "platform/frame/ToolBarCtrl.h"
#include "platform/paint/Image.h"

#include <cstdint>
#include <string>
#include <vector>

// Where the arrangement is kept.
inline constexpr const char* kStandardToolBarKey = "Software\\Microsoft\\VC40\\Samples\\CtrlDemo";
inline constexpr const char* kStandardToolBarValue = "Standard Tool Bar";
// Tips are cut to this many characters (the request's buffer less its terminator).
inline constexpr std::size_t kToolTipTextLimit = 79;

class COstToolBarBase : public plat::ToolBarCtrl {
public:
    COstToolBarBase() = default;
    ~COstToolBarBase() override;

    std::vector<std::uint32_t>& GetCommandList() { return m_CommandList; }

    virtual bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, std::uint32_t id,
                        std::uint32_t bitmapId, int bitmapWidth, int bitmapHeight, int buttonWidth,
                        int buttonHeight);
    virtual bool SetupButtons(std::uint32_t bitmapId, int bitmapWidth, int bitmapHeight, int buttonWidth,
                              int buttonHeight);
    virtual int OnButtonAdded(std::uint32_t bitmapId, int index) { return 0; }
    // The command of the button under the client point, -1 when none.
    virtual int HitTest(int x, int y);
    // WM_COMMAND to the main window; 0 without one.
    virtual plat::LParam SendCommand(plat::WParam w, plat::LParam l);
    virtual void FreeButtons();
    // Fill a tool-tip text request (idFrom the command) with the command's prompt.
    virtual bool OnNeedTextW(std::uint32_t id, plat::NotifyHeader* request, plat::LParam* result);
    virtual bool OnNeedTextA(std::uint32_t id, plat::NotifyHeader* request, plat::LParam* result);

    // The prompt of a command: its string before the first "\n", at most 79 characters.
    static std::string TipText(std::uint32_t id);

protected:
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    bool onReflectNotify(plat::NotifyHeader* header, plat::LParam* result) override;

private:
    std::vector<std::uint32_t> m_CommandList;
    plat::Image m_Bitmap;
    std::vector<plat::TbButton> m_Buttons;
};
