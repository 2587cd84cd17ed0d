// A title panel of the main window's bars: a self-drawn button strip loaded from one section of
// TopTitleButton.cfg, or a hypertext page laid over the bar; it runs its buttons' hypertext
// commands and keeps the left menu's selection.
#pragma once

#include "app/title/SelfButtonBar.h"
#include "controls/DialogBarBase.h"
#include "platform/paint/Bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class Dc;
struct DrawItemStruct;
}
class CSelfButton;

// Panel kinds (the first constructor argument).
inline constexpr int kTitlePanelHypertext = 1;
inline constexpr int kTitlePanelCommon = 11;
inline constexpr int kTitlePanelQuotes1 = 12;
inline constexpr int kTitlePanelQuotes2 = 13;
inline constexpr int kTitlePanelAnalysis = 14;
inline constexpr int kTitlePanelTools = 15;
inline constexpr int kTitlePanelInfo = 16;
inline constexpr int kTitlePanelZone = 18;
inline constexpr int kTitlePanelWeb = 20;
inline constexpr int kTitlePanelLeftMenu = 100;
inline constexpr int kTitlePanelLeftBlank = 101;
// "Compile Drag Data" wParams of the hypertext commands.
inline constexpr std::uintptr_t kDragShowInstrument = 4116;
inline constexpr std::uintptr_t kDragOpenUrl = 4117;
inline constexpr std::uintptr_t kDragOpenMarket = 4122;

class CMainFrmTopTitle : public CDialogBarBase {
public:
    CMainFrmTopTitle(int kind, int orientation, const std::string& pageName, int pageSourceKind,
                     int displayKind, int noLeftWidth);
    ~CMainFrmTopTitle() override;

    // Loads what the kind shows (buttons, group image, web button); returns the kind.
    int LoadContent();
    // The strip's extent with the group image's width added at the right.
    plat::Rect GetPanelExtent() const;
    // The hypertext page window, or null.
    plat::Window* GetHypertextView() const { return m_pHypertext.get(); }
    void Navigate(const std::string& page);
    // Command ids 0 to 255: the more button's list entries.
    virtual int OnMoreCommand(std::uint32_t id);
    // "HTML_MSG_CLICKURL": the hypertext command of a button.
    plat::LParam OnClickUrl(plat::WParam w, const CSelfButton* button);
    // Marks the entry of the left menu as the selected one in the file, and makes it the start
    // page.
    void SelectLeftMenuEntry(int index);
    // The kit's pop-up item drawing: white text on a black plate.
    static void DrawPopupItem(plat::Dc& dc, const plat::Rect& itemRect, const std::string& text);

    CSelfButtonBar& GetStrip() { return m_strip; }
    int GetKind() const { return m_nKind; }
    int GetMenuBarLeftWidth() const { return m_nMenuBarLeftWidth; }
    const plat::Bitmap& GetGroupImage() const { return m_bmpGroup; }
    const std::string& GetNavigatedPage() const { return m_strNavigated; }

protected:
    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onPaint(plat::Dc& dc) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    void onMouseMove(std::uint32_t flags, plat::Point p) override;
    void onMouseLeave() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void PlaceHypertext();
    // The URL of command 100 with its placeholders filled; none when a trading login is missing
    // (the message was shown) or the address is no web address.
    std::optional<std::string> ExpandClickUrl(const std::string& url) const;

    int m_nKind = 0;
    int m_nOrientation = 0;
    std::string m_strPageName;
    CSelfButtonBar m_strip;
    plat::Bitmap m_bmpGroup;
    std::unique_ptr<plat::Window> m_pHypertext;
    int m_nMenuBarLeftWidth = 0;
    int m_nPageSourceKind = 0;
    int m_nDisplayKind = 0;
    std::string m_strNavigated;
};
