// The tab strip of the mini info view: 快讯, 行情 and 财经日历 (page codes 4096, 8192, 0x4000).
#pragma once

#include "view/views/SelectingTabStrip.h"

#include "view/ViewCutPage.h"

#include <cstdint>
#include <memory>
#include <string>

// One tab of a news pane's strip: its text and page code.
struct NewsPaneTab {
    const char* text;
    std::uint32_t code;
};

class CViewCutPage;

// The pieces the news panes with a tab strip share: their page children, their strip, and the
// layout of the 20-pixel strip with the current page below it.
inline constexpr int kNewsPaneBand = 20;
// A page made as a visible child of the pane with an empty rectangle; null when it fails.
template <class Page>
std::unique_ptr<Page> MakeNewsPanePage(CViewCutPage& pane, std::uint32_t id = 0);
// Makes the pane's strip when it has none, then attaches it (which builds its tabs).
void AttachNewsPaneStrip(CViewCutPage& pane, std::unique_ptr<COstCoolTab> strip);
// The strip over the top 20 pixels of the client, the page (when it has a window) below it.
void LayoutNewsPane(CViewCutPage& pane, plat::Window* page);
void PlaceNewsPanePage(CViewCutPage& pane, plat::Window* page);

class CTabMini : public CSelectingTabStrip {
public:
    static constexpr std::uint32_t kCreateFlag = 0x20000;
    static constexpr std::uint32_t kStyleWord = 0x22000;
    static constexpr const char* kStripName = "迷你视图资讯";
    static constexpr NewsPaneTab kTabs[3] = {{"快讯", 4096}, {"行情", 8192}, {"财经日历", 0x4000}};

    CTabMini();
    // Tests of the plain strip give their own style.
    explicit CTabMini(std::uint32_t style) : CSelectingTabStrip(style) {}

    void AttachPage(plat::Window* owner, int keep) override;
    void OnTabSelected(int index) override;
    static std::string GetTabText(std::uint32_t code);
    void RemoveAllTabs() { DeleteAllItems(); }
    plat::Window* GetOwnerPage() const { return plat::Window::fromId(m_owner); }

protected:
    // Builds the three tabs unless keep is set; the current tab becomes 0.
    void AttachTabs(plat::Window* owner, int keep, const NewsPaneTab (&tabs)[3]);
    plat::WindowId m_owner = 0;
};

template <class Page>
std::unique_ptr<Page> MakeNewsPanePage(CViewCutPage& pane, std::uint32_t id)
{
    auto page = std::make_unique<Page>();
    if (!page->createView(pane, plat::Rect{}, id, nullptr, plat::WS_CHILD | plat::WS_VISIBLE)) return nullptr;
    return page;
}
