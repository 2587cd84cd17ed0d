// The multi-chart page, as far as the page framework asks of it so far: its left list (the
// floating-window field), the K-line and intraday commands it takes first, the even spread of
// its splitter, and its page flags.
#pragma once

#include "view/ViewCutPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Rows and columns of a multi-stock layout text such as "2*2" (see ViewMultiLayout.cpp).
struct MultiChartGrid {
    int rows = 3;
    int cols = 3;
};
MultiChartGrid ParseMultiChartLayout(const std::string& text);

class CViewMulti : public CViewCutPage {
public:
    // The page that holds the left list of the multi-chart page, null when none.
    CViewCutPage* GetFloatingList() const;
    void SetFloatingList(CViewCutPage* page) { m_floatingList = page ? page->id() : 0; }
    // Commands 30012 and 30013 go here first; TRUE when the page took the command.
    virtual bool OnPageCommand(std::uint32_t id) { return false; }
    // Spreads the rows and columns of the page's splitter evenly (counted until it has one).
    virtual void SpreadSplitterEvenly() { ++m_nSpreads; }
    int GetSpreadCount() const { return m_nSpreads; }
    // Flag 1024: every record looked up becomes an intraday record.
    int TestPageFlags(int mask) override { return int(m_dwPageFlags) & mask; }
    void SetPageFlags(std::uint32_t flags) { m_dwPageFlags = flags; }
    bool IsSpecialState() override { return true; }
    bool IsMultiView() override { return true; }

private:
    plat::WindowId m_floatingList = 0;
    std::uint32_t m_dwPageFlags = 0;
    int m_nSpreads = 0;

    // ===== the layout: a splitter of rows x columns of panes made for a command =====
public:
    static constexpr std::uint32_t kCmdMultiStock = 29856;
    static constexpr std::uint32_t kCmdMultiPeriod = 29857;
    static constexpr std::uint32_t kCmdRankGrid = 26227;
    static constexpr std::uint32_t kCmdRankGridAlt = 27331;
    // Replaces the splitter and its panes; the panes are made of the class registered under
    // paneClass (a plat::View or a plat::Window). Always 0.
    int SetLayout(const std::string& paneClass, std::uint32_t command, formula::FormulaParamInfo* record, void* extra);
    // The panes of the current layout (owned here; views are the splitter's).
    const std::vector<plat::Window*>& GetLayoutPanes() const { return m_layoutPanes; }
    // Hooks the page kinds fill: before a new layout and once its panes exist.
    virtual void ResetPanes() {}
    virtual void FillPanes(std::uint32_t command, formula::FormulaParamInfo* record, std::uint32_t again, void* extra) {}

private:
    std::vector<plat::Window*> m_layoutPanes;
    std::vector<std::unique_ptr<plat::Window>> m_ownedPanes;
};
