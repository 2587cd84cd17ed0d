// The mini info view "迷你视图资讯": flash news, the "自选" quote tree and the financial calendar
// stacked under a 20-pixel tab strip; and the calendar page "迷你窗日历", a web page of the
// calendar service in a browser of its own.
#pragma once

#include "view/ViewCutPage.h"

#include <cstdint>
#include <memory>
#include <string>

class CGridTableTreeDisplay;
class CViewQuickInfoIndex;
class ClientHandler;

// Page codes of the news panes.
inline constexpr std::uint32_t kNewsPageFlash = 4096;
inline constexpr std::uint32_t kNewsPageQuotes = 8192;
inline constexpr std::uint32_t kNewsPageCalendar = 0x4000;
// [快讯设置] CalendarHost of the news settings: the calendar service's host (and port).
inline constexpr const char* kCalendarHostKey = "CalendarHost";
inline constexpr const char* kCalendarHostDefault = "127.0.0.1:8932";
// "http://" + host + "/getTent#here"; empty when the setting gives no web address.
std::string CalendarAddress();

class CViewRL : public CViewCutPage {
public:
    CViewRL();
    ~CViewRL() override;

    std::string m_strName = "迷你窗日历";

    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void RecalcPageLayout(plat::Rect rect, int flag) override {}
    // The address the calendar browser was made with, empty before.
    const std::string& GetCalendarAddress() const { return m_strAddress; }
    ClientHandler* GetClient() const { return m_pClient.get(); }

protected:
    void onDraw(plat::Dc& dc) override {}
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    // Each calendar page has its own browser, so a second mini view shows the calendar too.
    std::unique_ptr<ClientHandler> m_pClient;
    std::string m_strAddress;
};

class CViewMini : public CViewCutPage {
public:
    CViewMini();
    ~CViewMini() override;

    std::string m_strName = "迷你视图资讯";
    int m_nArchived = 0;

    // 0 flash news, 1 quotes, 2 the calendar; another index keeps the page but still shows
    // and hides the three to match it.
    void SelectPage(int index);
    void ShowCurrentPage();
    void LayoutCurrentPage();
    std::uint32_t GetCurrentPageCode() const { return m_nCurrentCode; }
    CViewQuickInfoIndex* GetFlashPage() const { return m_pFlash.get(); }
    CViewRL* GetCalendarPage() const { return m_pCalendar.get(); }
    CGridTableTreeDisplay* GetQuotePage() const { return m_pQuote.get(); }
    // The page of the current code, null when it has no window.
    plat::Window* GetCurrentPage() const;

    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void OnLButtonDown(std::uint32_t flags, int x, int y) override {}
    using CViewCutPage::OnAcceptData;
    // The quote page takes the data; 0.
    virtual int OnAcceptData(const CommEventRecord* record);
    int OnAcceptData(int code, const CommEventRecord* record) override;
    void BuildContextMenu(std::uint32_t mode, int x, int y) override {}
    int RefreshPage(int code, int arg) override;
    void RecalcPageLayout(plat::Rect rect, int flag) override {}
    void SerializeSubView(plat::Archive& ar) override;

protected:
    void onDraw(plat::Dc& dc) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    plat::Window* PageOf(std::uint32_t code) const;

    std::uint32_t m_nCurrentCode = kNewsPageFlash;
    std::unique_ptr<CViewQuickInfoIndex> m_pFlash;
    std::unique_ptr<CViewRL> m_pCalendar;
    std::unique_ptr<CGridTableTreeDisplay> m_pQuote;
};
