// The flash-news list view: an HTML list of news in a browser of its own, filled from the news
// web service and kept current by pushed items, with load-more at the bottom.
#pragma once

#include "info/web/DocEvtHandler.h"
#include "info/news/FlashNewsItem.h"
#include "info/news/NewsMessages.h"
#include "info/news/QuickInfoDocument.h"
#include "info/news/QuickInfoPullClient.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <thread>

class CViewQuickinfo;
class CHtmlViewCtrl;
namespace plat {
class Browser;
}

// Messages of the view: insert the buffer (lParam 2 before the end, 3 after the start), change
// one element (lParam 2 replace, other remove), load more, a pushed item.
inline constexpr plat::MsgId kMsgQuickInfoInsert = 3014;
inline constexpr plat::MsgId kMsgQuickInfoChange = 3015;
inline constexpr plat::MsgId kMsgQuickInfoLoadMore = 3017;
// A worker's fetched answer (payload PulledNews; wParam the request mode).
inline constexpr plat::MsgId kMsgQuickInfoFetched = 3019;
inline constexpr std::uint32_t kQuickInfoViewId = 2000;
inline constexpr std::uint32_t kQuickInfoHighlightTimer = 10001;
inline constexpr std::uint32_t kQuickInfoHighlightMs = 10000;
// Fragment modes: append; load more; plain; newest colour.
inline constexpr int kFragmentAppend = 1;
inline constexpr int kFragmentMore = 2;
inline constexpr int kFragmentPlain = 3;
inline constexpr int kFragmentNewest = 4;
inline constexpr const char* kQuickInfoPageFile = "quickinfo.htm";
inline constexpr const char* kLoadingElementId = "qiloading";

// The page's events: the scroll to the bottom that asks for more, no context menu.
class CQuickInfoDocEvtHandler : public CDocEvtHandler {
public:
    explicit CQuickInfoDocEvtHandler(CViewQuickinfo* owner = nullptr)
        : m_pOwner(owner)
    {
    }
    bool OnContextMenu() override { return false; }
    void OnHtmlScroll(int scrollTop, int scrollHeight) override;
    // The position read last, shared by every view's sink.
    static int LastScrollPosition();
    static void SetLastScrollPosition(int position);
    std::int64_t LastLoadMoreSent() const { return m_nLastSent; }

private:
    std::int64_t m_nLastSent = 0;
    CViewQuickinfo* m_pOwner = nullptr;
};

class CViewQuickinfo : public plat::Window, public QuickInfoPullOwner {
public:
    // A document for tests; null: the view makes its browser.
    explicit CViewQuickinfo(std::unique_ptr<QuickInfoDocument> document = nullptr);
    ~CViewQuickinfo() override;

    bool Create(plat::Window& parent, const plat::Rect& rect, std::uint32_t id = kQuickInfoViewId);

    // What the pull client asks.
    void SetPendingLoadMore(int count) override { m_nPendingLoadMore = count; }
    void RemoveLastElement() override;
    void AddNewsItem(std::unique_ptr<FlashNewsItem> item, int code) override;
    void ShowNewsItem(FlashNewsItem* item, int code) override;

    // The message handlers.
    plat::LParam InsertBuffer(int where);
    plat::LParam ChangeElement(int how);
    plat::LParam LoadMore();
    plat::LParam OnPushedItem(const FlashNewsItem* item);
    void EndHighlight();
    // The theme check of a repaint.
    void CheckTheme();

    // The fragment of one item into the HTML buffer; the whole page from the three lists.
    void BuildFragment(const FlashNewsItem& item, int mode);
    void BuildPage();

    const std::string& GetHtmlBuffer() const { return m_strHtml; }
    const std::string& GetTimeMark() const { return m_strTimeMark; }
    void SetTimeMark(const std::string& mark) { m_strTimeMark = mark; }
    bool IsHighlightPending() const { return m_bHighlight; }
    int GetPendingLoadMore() const { return m_nPendingLoadMore; }
    bool IsFetching() const { return m_bFetching; }
    bool IsPageBuilt() const { return m_bPageBuilt; }
    QuickInfoDocument* Document() const { return m_pDocument.get(); }
    // The browser the view made (null when it was given a document).
    plat::Browser* GetBrowser() const;
    // True once the view's browser has the page built last, its events going to the sink.
    bool IsPageReady() const;
    CQuickInfoDocEvtHandler& EventHandler() { return m_sink; }
    const std::string& GetPagePath() const { return m_strPagePath; }
    std::size_t ItemCount() const { return m_pushed.size() + m_initial.size() + m_more.size(); }
    // The item at the top of the list (the newest pushed one, else the first fetched); null
    // while the list is empty.
    const FlashNewsItem* FirstItem() const;
    const std::string& GetTextColour() const { return m_strTextColour; }

    // A line of the flash-news log (_RTNewslog.txt in the program folder).
    static void Log(const std::string& text);

protected:
    // The colour template of the current display style.
    virtual std::string ColourTemplateName() const;
    int onCreate() override;
    void onDestroy() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onPaint(plat::Dc& dc) override { CheckTheme(); }
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onLButtonDown(std::uint32_t flags, plat::Point p) override;
    // The list keeps no keys: those its browser leaves go to the page holding it.
    void onKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void onKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    void onTimer(std::uint32_t timerId) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    struct Entry {
        std::unique_ptr<FlashNewsItem> item;
        std::string elementId;
    };
    using List = std::list<Entry>;
    void LoadTheme();
    void PassKeyToPage(plat::MsgId msg, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    std::string NewElementId() { return "qi" + std::to_string(++m_nElementSerial); }
    const std::string& ElementIdOf(const FlashNewsItem* item) const;
    void BuildFragmentWithId(const FlashNewsItem& item, int mode, const std::string& id);
    // The update/remove search: the stored entry of the id, null when none.
    bool FindAndApply(const FlashNewsItem& item);
    void StartFetch(int mode);
    void OnFetched(int mode, std::unique_ptr<PulledNews> pulled);
    void JoinWorker();

    std::string m_strTimeMark;
    std::string m_strHtml;
    std::string m_strPagePath;
    std::int64_t m_nLastRequest = 0;
    std::int64_t m_nLastLoad = 0;
    bool m_bHighlight = false;
    bool m_bFound = false;
    std::string m_strTargetId;
    int m_nPendingLoadMore = 0;
    std::string m_strTextColour;
    std::string m_strImportantColour;
    std::string m_strNewestColour;
    std::string m_strBackColour;
    std::string m_strTheme;
    List m_pushed;
    List m_initial;
    List m_more;
    std::unique_ptr<CQuickInfoPullClient> m_pPullClient;
    std::unique_ptr<QuickInfoDocument> m_pDocument;
    CHtmlViewCtrl* m_pBrowser = nullptr;  // owned by its document
    CQuickInfoDocEvtHandler m_sink {this};
    int m_nElementSerial = 0;
    bool m_bIndicatorShown = false;
    bool m_bFetching = false;
    bool m_bPageBuilt = false;
    std::int64_t m_nFetchArrival = 0;
    std::string m_strFetchMark;
    std::thread m_worker;
};

// Makes a flash-news list view as a child of parent (identifier 2000) over its client area and
// registers it for pushed items; null when the window cannot be made.
std::unique_ptr<CViewQuickinfo> CreateQuickInfoView(
    plat::Window* parent, std::unique_ptr<QuickInfoDocument> document = nullptr);

// The item's title as page text: HTML-escaped, its "<br/>" kept.
std::string QuickInfoTitleHtml(const std::string& title);
// The news link of an item: the site, "/content/" and the percent-encoded identifier.
std::string QuickInfoNewsLink(const std::string& site, const std::string& newsId);
