// The page's pop-up menus: the chart menus by view kind, the indicator, moving-average and
// view-combination sub-menus of the technical-analysis menus, the quick-alert menu, and the
// menu shown last.
#pragma once

#include <cstdint>
#include <memory>

class CViewCutPage;
namespace plat {
class Menu;
}

class PageMenus {
public:
    explicit PageMenus(CViewCutPage& page);
    ~PageMenus();
    PageMenus(const PageMenus&) = delete;
    PageMenus& operator=(const PageMenus&) = delete;

    // The right-button menu of the page (mouse flags and point of the click).
    void ShowContext(std::uint32_t flags, int x, int y, int reserved);
    // Shows the menu at the screen point for the page's frame; it is kept as the last shown.
    void Track(plat::Menu* menu, int x, int y);
    // The indicator, moving-average and view-combination sub-menus of a technical-analysis menu.
    void FillChartMenus(plat::Menu* menu);
    // Deletes the menu's first item, then inserts "均线组" (29233) or "均线组%d" (29233 + n) for
    // each existing formula "ma" or "ma%d" (n = 1 ... 9), radio-marked when the chart shows it,
    // or "无均线" (29244) when there is none.
    void FillMAGroups(plat::Menu* menu);
    // Appends a separator and the common indicators as "%s %s" items from 28827.
    void FillCommonIndicators(plat::Menu* menu);
    // The quick-alert pop-up: the store's alerts, then 9999 清除所有快速预警, 9998 查看所有快速预警
    // (the quick alert list) and 9997 预警结果 (the child frame's 29903); the chosen command.
    std::uint32_t ShowQuickAlerts(int x, int y);
    void RunQuickAlertCommand(std::uint32_t command);
    // The menu last shown by the page (tests and the frame read it).
    const plat::Menu* LastShown() const { return m_lastShown.get(); }

private:
    CViewCutPage& m_page;
    std::unique_ptr<plat::Menu> m_lastShown;
};
