// The hypertext menu strip: a top bar of the main frame whose face is a web page, with the
// main menu's strip placed inside it where the page leaves a hole for it.
#pragma once

#include "controls/DialogBarBase.h"
#include "frame/resources/ShellBarResources.h"
#include "platform/controls/Menu.h"
#include "platform/frame/ToolBarCtrl.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CHtmlInfoDlg;

inline constexpr std::uint32_t kHtmlToolBarTemplate = IDD_HTML_TOOLBAR;
inline constexpr std::uint32_t kHtmlToolBarStyle = 0x2832;
inline constexpr std::uint32_t kHtmlToolBarId = IDD_HTML_TOOLBAR;  // the bar's id is its template's
inline constexpr const char* kHtmlToolBarPage = "htmlToolbar.htm";
// The menu strip's buttons: this id plus the index of the top-level menu item.
inline constexpr std::uint32_t kHtmlMenuFirstId = 0xE900;

class CHtmlToolBar : public CDialogBarBase {
public:
    CHtmlToolBar();
    ~CHtmlToolBar() override;

    // The menu the strip shows (before Create); the main menu of the resources otherwise.
    void SetMenu(const plat::Menu& menu) { m_menu = menu; }
    // Creates the bar in the frame as a dialog bar (template 30926, style 0x2832, id 30926 and
    // the screen's width by the height of FilterMenu.cfg, as the main frame asks).
    bool Create(plat::FrameWindow& frame, std::uint32_t templateId, std::uint32_t style,
                std::uint32_t id, plat::Size size);

    plat::ToolBarCtrl* GetMenuBar() const { return m_pMenuBar.get(); }
    CHtmlInfoDlg* GetHtmlDlg() const { return m_pHtmlDlg; }
    // The layout values of FilterMenu.cfg [IE菜单条].
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nAlign = 0;
    int m_nVAlign = 0;
    // Lays out the menu strip and the page for the current size.
    void Layout();

protected:
    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override { Layout(); }
    void onPaint(plat::Dc& dc) override {}
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    plat::Window* MainWindow() const;
    std::optional<plat::Menu> m_menu;
    std::unique_ptr<plat::ToolBarCtrl> m_pMenuBar;
    CHtmlInfoDlg* m_pHtmlDlg = nullptr;  // the dialog's pointer cell
    std::unique_ptr<CHtmlInfoDlg> m_pHtmlDlgOwned;
};
