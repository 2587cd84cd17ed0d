// The multi-view information page "多视图资讯", as far as the floating quote page asks of it so
// far: its page code (mode word) and the floating quote view it shows in mode 0x4000.
#pragma once

#include "view/ViewCutPage.h"

#include <cstdint>
#include <memory>

class CViewUserDefIndex;

class CViewMutiInfo : public CViewCutPage {
public:
    static constexpr std::uint32_t kModeFlashNews = 0x1000;
    static constexpr std::uint32_t kModeCalendar = 0x2000;
    static constexpr std::uint32_t kModeFloatQuotes = 0x4000;
    static constexpr std::uint32_t kFloatViewId = 0x4000;
    static constexpr int kTabBand = 20;

    CViewMutiInfo();
    ~CViewMutiInfo() override;

    // The page code contains every bit of the mask.
    bool HasMode(std::uint32_t mask) const { return (m_dwMode & mask) == mask; }
    std::uint32_t GetMode() const { return m_dwMode; }
    // 0 flash news, 1 the calendar, 2 the floating quotes; another index keeps the page.
    void SelectPage(int index);
    CViewUserDefIndex* GetFloatQuoteView() const;

    int OnCreate() override;
    void OnSize(std::uint32_t type, int cx, int cy) override;
    void RecalcPageLayout(plat::Rect rect, int flag) override {}

private:
    void PlacePages();
    std::uint32_t m_dwMode = kModeFlashNews;
    std::unique_ptr<CViewUserDefIndex> m_pFloatView;
};
