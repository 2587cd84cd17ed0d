// The multi-view info page "多视图资讯": flash news, the financial calendar in an info page and
// the floating quotes stacked under a 20-pixel tab strip, with the flash-news context menu and
// the help tip.
#pragma once

#include "controls/KtHelpID.h"
#include "view/ViewCutPage.h"

#include <cstdint>
#include <memory>
#include <string>

class CViewInfo;
class CViewQuickInfoIndex;
class CViewUserDefIndex;

class CViewMutiInfo : public CViewCutPage, public CKtHelpID {
public:
    static constexpr std::uint32_t kModeFlashNews = 0x1000;
    static constexpr std::uint32_t kModeCalendar = 0x2000;
    static constexpr std::uint32_t kModeFloatQuotes = 0x4000;
    static constexpr std::uint32_t kFloatViewId = 0;
    static constexpr int kViewIndex = 22;

    CViewMutiInfo();
    ~CViewMutiInfo() override;
    // Its text viewers read their own keys.
    KeyContext PageKeyContext() override { return KeyContext::Info; }

    std::string m_strName = "多视图资讯";
    int m_nArchived = 0;

    // The page code contains every bit of the mask.
    bool HasMode(std::uint32_t mask) const { return (m_dwMode & mask) == mask; }
    std::uint32_t GetMode() const { return m_dwMode; }
    // 0 flash news, 1 the calendar, 2 the floating quotes; another index keeps the page.
    void SelectPage(int index);
    CViewUserDefIndex* GetFloatQuoteView() const;
    CViewQuickInfoIndex* GetFlashPage() const { return m_pFlash.get(); }
    CViewInfo* GetCalendarPage() const { return m_pCalendar.get(); }
    plat::Window* GetCurrentPage() const;

    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    void BuildContextMenu(std::uint32_t mode, int x, int y) override;
    int RefreshPage(int code, int arg) override;
    void RecalcPageLayout(plat::Rect rect, int flag) override {}
    void SerializeSubView(plat::Archive& ar) override;

protected:
    bool preTranslateMessage(plat::Msg& msg) override;
    void onDraw(plat::Dc& dc) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    plat::Window* PageOf(std::uint32_t code) const;
    void LayoutCurrentPage();
    void ActivateInFrame();

    std::uint32_t m_dwMode = kModeFlashNews;
    std::unique_ptr<CViewQuickInfoIndex> m_pFlash;
    std::unique_ptr<CViewInfo> m_pCalendar;
    std::unique_ptr<CViewUserDefIndex> m_pFloatView;
};
