// The tab strip of the mini info view: 快讯, 行情 and 财经日历 (page codes 4096, 8192, 0x4000).
#pragma once

#include "view/views/SelectingTabStrip.h"

#include <cstdint>
#include <string>

// One tab of a news pane's strip: its text and page code.
struct NewsPaneTab {
    const char* text;
    std::uint32_t code;
};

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
