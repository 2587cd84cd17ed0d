// What the controls ask of the program they sit in: its main frame, child frames, pages and
// table windows, and a few of its settings files. The program registers one at start-up.
#pragma once

#include <string>

namespace plat {
class MdiFrame;
class ToolBar;
class Window;
struct Point;
struct Rect;
}
class CMyScrollBar;
struct StockUserInfo;

class ControlHost {
public:
    virtual ~ControlHost() = default;

    // The main frame; null before it exists.
    virtual plat::MdiFrame* MainFrame() = 0;
    // The main frame when it is the program's own (not a bare platform frame); else null.
    virtual plat::Window* ProgramMainFrame() = 0;
    // The main frame's tool bar, whose command images the menus show; null without one.
    virtual plat::ToolBar* MainToolBar() = 0;

    // The current child frame; null without one.
    virtual plat::Window* CurrentChildFrame() = 0;
    virtual bool IsChildFrame(const plat::Window* window) = 0;
    // Makes the view the child frame's focus view; false when the frame refuses it.
    virtual bool SwitchFocusView(plat::Window* frame, plat::Window* view) = 0;

    // The page the window sits in; null outside pages.
    virtual plat::Window* FindParentPage(const plat::Window* window) = 0;
    virtual bool IsPage(const plat::Window* window) = 0;
    // A page's view rectangle and its mapping between device and logical units.
    virtual void GetPageViewRect(plat::Window* page, plat::Rect* rect) = 0;
    virtual void PageDPtoLP(plat::Window* page, plat::Rect* rect) = 0;
    virtual void PageDPtoLP(plat::Window* page, plat::Point* point) = 0;
    virtual void PageLPtoDP(plat::Window* page, plat::Rect* rect) = 0;
    virtual bool IsPageZoomable(plat::Window* page) = 0;
    virtual void ActivatePageOnClick(plat::Window* page) = 0;
    // Whether the page's container keeps the grids' row pages when it is resized.
    virtual bool PageKeepsGridPages(plat::Window* page) = 0;
    // The current child frame's active page opens the record: trade detail (F1), price table
    // (F2) or instrument information (F10). Nothing without an active page.
    virtual void OpenActivePageDetail(int key, const StockUserInfo& record) = 0;

    // The table window a grid sits in: its layout and its scroll bars. Nothing, or null, when
    // the window is no table.
    virtual void RecalcTableLayout(plat::Window* table) = 0;
    virtual CMyScrollBar* TableScrollBar(plat::Window* table, int direction, plat::Window* grid) = 0;

    // The filter menu's settings file.
    virtual std::string FilterMenuCfgPath() = 0;
    // Writes a settings line to the settings file of that kind, as the settings dialog does.
    virtual int WriteSettingValue(const std::string& key, const std::string& value, int fileKind) = 0;
};

// The program's host, or null before it registers one (the controls then do without).
ControlHost* GetControlHost();
void SetControlHost(ControlHost* host);

// The host's main frame and current child frame; null without a host.
plat::MdiFrame* HostMainFrame();
plat::Window* HostCurrentChildFrame();
// Whether the window is one of the program's pages or child frames; false without a host.
bool HostIsPage(const plat::Window* window);
bool HostIsChildFrame(const plat::Window* window);
// The page's view rectangle; nothing without a host or a page.
void HostPageViewRect(plat::Window* page, plat::Rect* rect);
