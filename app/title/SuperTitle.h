// The title bar of a page pane: a plain title with an instrument's name, or a tool-bar title
// over a split analysis pane with its tool bar, text buttons, close and zoom boxes, shown on
// hover when the auto-hiding title option is on.
#pragma once

#include "app/title/ExtButtonTitle.h"
#include "app/title/ExtToolControlBarTitle.h"
#include "controls/OstBaseDialog.h"
#include "view/views/PageTitleBar.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Style bits.
inline constexpr std::uint16_t kTitleTextAtLeft = 0x1;
inline constexpr std::uint16_t kTitleTextInFrame = 0x2;
inline constexpr std::uint16_t kTitleToolBar = 0x10;
inline constexpr std::uint16_t kTitleZoomNormal = 0x1000;
inline constexpr std::uint16_t kTitleZoomZoomed = 0x2000;
// The option of the auto-hiding page title (low word of the settings' option set).
inline constexpr std::uint32_t kAutoHideTitleOption = 0x40000000;
// Geometry of the tool-bar title.
inline constexpr int kTitleBarHeight = 22;
inline constexpr int kTitleBoxRows = 18;
inline constexpr int kTitleBoxWidth = 16;
inline constexpr int kTitleHoverStrip = 4;
inline constexpr int kTitleExtraWidth = 167;
// Commands of the tool-bar title's own menus.
inline constexpr std::uint32_t kTitleMenuFlags = 0x801;
// Asked of the title's parent (WM_USER + 10, the command id in wParam): nonzero takes the command.
inline constexpr plat::MsgId kTitleParentCommandQuery = 1034;

class CSuperTitle : public COstBaseDialog, public PageTitleBar {
public:
    // Makes the title for the pane from the template (a tool-bar title with option 0x40000000
    // takes the pop-up template 30855 instead).
    CSuperTitle(plat::Window* parent, std::uint32_t templateId, std::uint16_t style);
    ~CSuperTitle() override;

    void ShowToolBar(int resource);
    // Places the title (pane rectangle in screen coordinates, or null), its buttons and tool bar.
    void Reposition(const plat::Rect* paneRect, bool force);
    std::uint16_t TestStyle(std::uint16_t bits) const { return m_wStyle & bits; }
    void SetStyle(std::uint16_t bits) override { m_wStyle |= bits; }
    void ClearStyle(std::uint16_t bits) override { m_wStyle &= static_cast<std::uint16_t>(~bits); }

    virtual void OnLButtonDown(std::uint32_t flags, plat::Point p);
    virtual void OnLButtonDblClk(std::uint32_t flags, plat::Point p);
    virtual void OnKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) { defaultProc(); }
    virtual void OnMouseMove(std::uint32_t flags, plat::Point p);
    virtual void OnPaint(plat::Dc& dc);
    virtual void OnSize(std::uint32_t type, int cx, int cy) {}
    virtual void OnRButtonDown(std::uint32_t flags, plat::Point p) { defaultProc(); }
    virtual void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) { defaultProc(); }
    virtual bool OnEraseBkgnd(plat::Dc& dc) { return true; }
    // The colours of a child control: static texts in the title's colours.
    virtual void OnCtlColor(plat::Window& control);
    virtual void CalcTitleRect(plat::Rect* rect, plat::Point* origin);
    void SetItemText(int id, const std::string& text) override;
    virtual void SetTitleText(const std::string& text, const std::string* code);
    // The title of a table that shows one instrument (its code as the record holds it).
    void SetStockTitle(const std::string& text, const std::string& code) override { SetTitleText(text, &code); }
    virtual void ShowItem(int id, bool show);
    virtual void SetItemWidth(int id, int width);

    const std::string& GetTitleText() const { return m_strTitle; }
    plat::Window* GetOwner() const { return plat::Window::fromId(m_owner); }
    CExtToolControlBarTitle* GetToolBar() const { return m_pToolBar.get(); }
    CExtButtonTitle* GetTitleButton(std::uint16_t id) const;
    int GetShownToolBar() const { return m_nShownToolBar; }
    const std::vector<std::uint32_t>& GetTipControls() const { return m_tipControls; }

    // The title last hovered or shown (null when none or gone).
    static CSuperTitle* GetCurrentTitle();
    // The tool-bar title of a pane window in auto-hide mode, null when none.
    static CSuperTitle* FindPaneTitle(plat::WindowId pane);
    // The buttons of a tool-bar resource the title can show (the charts register theirs).
    static void RegisterToolBarResource(int resource, std::vector<std::uint32_t> commands);

protected:
    bool OnInitDialog() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    // A command counts as handled when the title's parent answers 1034 for it.
    bool hasCommandHandler(std::uint32_t id) override;
    void onDestroy() override;
    void onLButtonDown(std::uint32_t flags, plat::Point p) override { OnLButtonDown(flags, p); }
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override { OnLButtonDblClk(flags, p); }
    void onKeyDown(std::uint32_t vk, std::uint32_t r, std::uint32_t f) override { OnKeyDown(vk, r, f); }
    void onMouseMove(std::uint32_t flags, plat::Point p) override { OnMouseMove(flags, p); }
    void onPaint(plat::Dc& dc) override { OnPaint(dc); }
    void onSize(std::uint32_t type, int cx, int cy) override { OnSize(type, cx, cy); }
    void onRButtonDown(std::uint32_t flags, plat::Point p) override { OnRButtonDown(flags, p); }
    void onChar(std::uint32_t ch, std::uint32_t r, std::uint32_t f) override { OnChar(ch, r, f); }
    bool onEraseBkgnd(plat::Dc& dc) override { return OnEraseBkgnd(dc); }

private:
    void CreateTitleButtons();
    void ZoomOwner();
    bool RunTitleCommand(std::uint32_t id);
    bool RunButtonCommand(std::uint32_t id);
    plat::Point PopupPoint(std::uint32_t id) const;
    void TrackMenu(plat::Menu* menu, plat::Point at);
    void TrackOneItemMenu(std::uint32_t id, const char* text, plat::Point at);
    void TrackResourceMenu(std::uint32_t resource, plat::Point at);

    std::uint16_t m_wStyle = 0;
    std::string m_strTitle;
    std::vector<std::uint32_t> m_tipControls;
    std::map<std::uint16_t, std::unique_ptr<CExtButtonTitle>> m_mapButtons;
    std::unique_ptr<CExtToolControlBarTitle> m_pToolBar;
    int m_nShownToolBar = -1;
    plat::WindowId m_owner = 0;
    plat::WindowId m_ownerKey = 0;  // the pane this title is entered under in auto-hide mode
};
