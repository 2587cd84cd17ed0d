// The chart commands of a page's menus and their states: intraday sub-charts, market-analysis
// pages, common indicators, view combinations, moving-average groups and the K-line commands.
#pragma once

#include <cstdint>

class CViewCutPage;
namespace plat {
class CmdUi;
}

class ChartMenuCommands {
public:
    explicit ChartMenuCommands(CViewCutPage& page) : m_page(page) {}
    ChartMenuCommands(const ChartMenuCommands&) = delete;
    ChartMenuCommands& operator=(const ChartMenuCommands&) = delete;

    // Runs a menu command of the page; true when the id is one of them.
    bool Run(std::uint32_t id);
    // Whether the id is one of them.
    static bool Handles(std::uint32_t id);
    // The state of a menu command; 1 when the id is one of them and a state was set.
    int Update(plat::CmdUi& ui);
    void OnCommonIndicator(std::uint32_t id);

private:
    void OnIntradayView(std::uint32_t id);
    void OnChartRange(std::uint32_t id);
    void OnMarketAnalysis(std::uint32_t id);
    void OnViewCombo(std::uint32_t id);
    void OnMaGroup(std::uint32_t id);
    void OnKLine(std::uint32_t id);
    void OnUpdateIntradayView(plat::CmdUi& ui);
    // A right-hand panel tab (40000-40056): enabled when a tab strip has the id, checked when it
    // is the current tab of the panel's stock pane.
    void OnUpdateBottomTab(plat::CmdUi& ui);
    void OnUpdateKLine(plat::CmdUi& ui);

    CViewCutPage& m_page;
};
