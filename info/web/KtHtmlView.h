// The web view of the program's own pages: the home page of the menu page, the hypertext tool
// bar, the status strip's ticker and marquee, the pages of quote tables and pop-ups. Its pages
// drive the program through the addresses they navigate to; typing goes to the keyboard lookup.
#pragma once

#include "formula/data/FormulaParamInfo.h"
#include "host/CommandIds.h"
#include "info/web/MoreHtmlView.h"
#include "info/web/SelfMenuManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKtBrowseWnd;
class CSiteControlSite;
struct DrawIndexInfo;

// The owner protocol's message: sent with the address before a navigation (non-zero cancels
// it) and at document complete.
inline constexpr const char* kHtmlClickUrlMsg = "HTML_MSG_CLICKURL";
// The profile's home page and the default one in the SelfMenu folder.
inline constexpr const char* kHomePageSection = "首页超文本";
inline constexpr const char* kHomePageKey = "首页超文本";
inline constexpr const char* kHomePageFile = "webmenu.htm";
// The in-page command words of the forms.
inline constexpr const char* kExpressCommandWord = "OstExpressCommand";
inline constexpr const char* kAddUserCommandWord = "OstAddUsrCommand";
inline constexpr const char* kHttpConnectCommandWord = "OstHttpConnectCommand";
inline constexpr const char* kDownIndexCommandWord = "OstDownIndexCommand";

// What an owner of a view does with the forms' commands (the add-account dialog).
class CHtmlPageOwner {
public:
    virtual ~CHtmlPageOwner() = default;
    virtual void OnExpressCommand(const std::string& argument) {}
    virtual void OnAddUserCommand(const std::string& query) {}
};

class CKtHtmlView : public CMoreHtmlView {
public:
    // Drag modes: none; the tool bar's top strip drags the main window; the top 20 pixels drag
    // the owner; the whole view drags the main window.
    enum DragMode : std::uint8_t { kDragNone = 0, kDragToolBar = 1, kDragOwnerStrip = 2, kDragWhole = 3 };
    static constexpr std::uint32_t kBrowserId = 0xE900;

    CKtHtmlView();
    ~CKtHtmlView() override;

    int m_bHomeShown = 0;
    formula::FormulaParamInfo m_codeInfo;
    CSelfMenuManager m_menuManager;
    std::unique_ptr<CKtBrowseWnd> m_pBrowserWnd;
    plat::Window* m_pOwnerWnd = nullptr;
    std::uint8_t m_bForwardFunctionKeys = 0;
    std::uint8_t m_nDragMode = kDragNone;
    std::string m_strUrl;

    plat::Browser* GetBrowser() const override;
    // Silent: no script error dialogs and no boxes of the page's scripts.
    void SetSilent(bool flag);
    void SetMainMenuTitle();
    void FocusBrowser();
    // Opens the page or address in the browser; the addresses asked for are kept. Before the
    // initial update it sets the address to show in place of the home page.
    void Navigate(const std::string& url);
    const std::vector<std::string>& GetNavigations() const { return m_navigations; }

    // A code command "kind[;flags]": shows the page it names; 1 when a page was shown.
    int OpenCodeCommand(const std::string& text);
    // The status strip's ticker cell (always 0) and news marquee (0 without dynnews.ini).
    int ShowIndexTicker(const std::vector<DrawIndexInfo>& items);
    int ShowNewsMarquee();
    // What the ticker cell and the marquee were last given (empty before the first call).
    const std::string& GetShownTicker() const { return m_strShownTicker; }
    const std::string& GetShownMarquee() const { return m_strShownMarquee; }
    // Whether the last of them went into the page (the page is rewritten once it answers).
    bool IsTickerWritten() const { return m_nTickerWritten == 1; }
    bool IsMarqueeWritten() const { return m_nMarqueeWritten == 1; }
    // The ticker's text of the items (the cell's new content).
    static std::string BuildIndexTickerText(const std::vector<DrawIndexInfo>& items);
    // The marquee's text of dynnews.ini; false when the file cannot be read.
    static bool BuildNewsMarqueeText(std::string* text);
    static void LockTabManager();
    static void UnlockTabManager();

    static std::string ExtractCommandArgument(const std::string& address, const std::string& name, char separator);
    static std::string GetFirstQueryWord(const std::string& address);
    // True unless a text field of the document has the focus (also without a document).
    static bool NoTextInputActive(const plat::Browser* document);

    // The navigation hook: page links, the owner's veto, then the in-page command words.
    virtual void OnBeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string& targetFrame,
                                   const std::vector<std::uint8_t>& postData, const std::string& headers, bool* cancel);
    void OnDocumentComplete(const std::string& url) override;
    // A page that could not be found (the browser's "无法找到该页").
    virtual void OnNavigateError(const std::string& url);
    const std::vector<std::string>& GetHeardNavigations() const { return m_heardNavigations; }

    // A view made for the right-hand bottom panel; the hypertext windows' display mode.
    bool m_bPanelView = false;
    int m_nDisplayMode = 0;

    bool preTranslateMessage(plat::Msg& msg) override;
    void onInitialUpdate() override;
    void onDraw(plat::Dc& dc) override {}
    void onUpdate(plat::View* sender, plat::LParam hint, void* object) override {}

protected:
    // The site of the view's browser: quiet scripts and no browser menu.
    virtual std::unique_ptr<CSiteControlSite> CreateControlSite(plat::Browser& browser);
    int onCreate() override;
    void onDestroy() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onContextMenu(plat::WindowId window, plat::Point screenPt) override {}
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    bool HandleMouseDrag(const plat::Msg& msg);
    void ForwardChar(const plat::Msg& msg);
    void NotifyOwnerDocument(bool notFound);
    // Whether the page the navigation starts from may drive the program fully.
    bool IsTrustedNavigation(const std::string& url) const;
    std::vector<std::string> m_navigations;
    std::vector<std::string> m_heardNavigations;
    // The address the program itself asked for last (its own navigation, not a page's link).
    std::string m_strProgramUrl;
    bool m_bInCommand = false;
    bool m_bInitialUpdated = false;
    bool m_bUrlAsked = false;
    std::string m_strShownTicker;
    std::string m_strShownMarquee;
    int m_nTickerWritten = 0;
    int m_nMarqueeWritten = 0;
    void Load(const std::string& url);
    // The ticker and the marquee last given, into the page.
    void ShowIndexTickerText();
    void ShowNewsMarqueeText();
    void ShowFirstPage(const std::string& url);
    std::unique_ptr<CSiteControlSite> m_pSite;
};

// Enters the web view classes in the class registry (start-up, before the templates).
void RegisterHtmlViewClasses();
