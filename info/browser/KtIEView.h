// The information browser view: one tab of the tabbed browser page. It shows web pages and the
// broker's information pages, turns a few words of an address into program actions (downloads,
// the information service's links, closing a pop-up, page links), keeps a filter of forbidden
// addresses, opens new windows as further tabs, replaces pages the network failed to bring by the
// local default page, and reports title, address and busy state to its tab manager.
#pragma once

#include "info/web/MoreHtmlView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDlgKtInfoDataBrowse;
class CKtBaseView;
class CKtHtmlManView;
class CKtTabManagerView;
class COstBaseDialog;

// Asks the tab manager for a new tab (wParam 1 activates it); the answer is the new view.
inline constexpr plat::MsgId kMsgIEViewNewTab = 0x414;
// Tells the tab manager that a tab's document is complete.
inline constexpr plat::MsgId kMsgIEViewDocumentComplete = 0x415;
// The profile section of forbidden addresses: key the whole address, a value other than 0 forbids.
inline constexpr const char* kFilterAddressSection = "过滤地址";
inline constexpr const char* kDefaultPageFile = "default.htm";
inline constexpr int kTabTitleBytes = 20;

class CKtIEView : public CMoreHtmlView {
public:
    static constexpr std::uint32_t kBrowserId = 0xE900;
    // Browser command-state ids: forward and back.
    static constexpr int kCommandForward = 1;
    static constexpr int kCommandBack = 2;

    CKtIEView();
    ~CKtIEView() override;

    // Silent: the browser shows no dialogs of its own.
    void SetSilent(bool silent);
    bool IsSilent() const { return m_bSilent; }
    // Readies the view for its container.
    virtual void PrepareView() { ++m_nPrepared; }
    int GetPrepareCount() const { return m_nPrepared; }
    // The full title of the shown page.
    virtual std::string GetBrowserTitle() const { return m_strTitle; }

    plat::Browser* GetBrowser() const override;
    // The program's own navigation: no flags, target, post data or headers.
    void NavigateTo(const std::string& url);
    // The address the program asked for last.
    const std::string& GetRequestedUrl() const { return m_strProgramUrl; }
    void GetNavigationState(bool* canBack, bool* canForward) const;
    // Asks for a PDF file and prints the page into it; nothing without a document.
    void PrintPage();
    // Asks for a file name and saves the page there; nothing without a document.
    void SavePageAs();
    // While set, every navigation but the program's own (NavigateTo) is cancelled. A view's
    // initial update sets it unless the view is a tab of a tab manager.
    void SetOfflineMode(int flag) { m_bOffline = flag != 0; }
    bool IsOffline() const { return m_bOffline; }
    std::string GetLocationUrl() const;
    const std::string& GetStatusText() const { return m_strStatusText; }
    // Text size 0-4 (2 the page's own).
    int GetZoomLevel() const;
    void SetZoomLevel(int level);
    // Server content from hosts that show one page: restricted browser, followed links outside.
    void SetRestricted(bool on) { m_bRestricted = on; }

    // Ancestors.
    CKtHtmlManView* GetHtmlManView() const;
    CKtTabManagerView* GetTabManager() const;
    COstBaseDialog* FindHostDialog() const;
    CDlgKtInfoDataBrowse* FindInfoBrowseDialog() const;
    CKtBaseView* GetHostBaseView() const;

    // Browser events.
    virtual void OnBeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string& targetFrame,
                                   const std::vector<std::uint8_t>& postData, const std::string& headers, bool* cancel);
    virtual void OnNavigateComplete2(const std::string& url);
    virtual void OnStatusTextChange(const std::string& text);
    // The load's progress: the tab shows its busy state instead, so nothing is done here.
    virtual void OnProgressChange(int progress, int progressMax) {}
    virtual void OnCommandStateChange(int command, bool enable);
    virtual void OnDownloadBegin();
    void OnDownloadComplete() override;
    virtual void OnTitleChange(const std::string& text);
    // A page opens a new window: the browser of the new tab, null when none.
    virtual plat::Browser* OnNewWindow2();
    void OnDocumentComplete(const std::string& url) override;
    virtual void OnNavigateError(const std::string& url, const std::string& frame, int status, bool* cancel);
    // True when the browser's own menu is suppressed (inside a dialog).
    virtual bool OnShowContextMenu() const;
    // Navigates to Setting/default.htm: 1 when it exists, else 0.
    int LoadDefaultPage();
    static std::string DefaultPagePath();

    bool preTranslateMessage(plat::Msg& msg) override;
    void onInitialUpdate() override;
    void onDraw(plat::Dc& dc) override {}

protected:
    int onCreate() override;
    void onDestroy() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onUpdateCommand(plat::CmdUi& ui) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    class Browser;
    bool IsTrustedNavigation(const std::string& url) const;
    bool IsFilteredAddress(const std::string& url) const;
    bool OfflineRefuses() const;
    std::unique_ptr<Browser> m_pBrowser;
    std::string m_strTitle;
    std::string m_strStatusText;
    std::uint8_t m_bCanGoBack = 0;
    std::uint8_t m_bCanGoForward = 0;
    bool m_bSilent = false;
    bool m_bOffline = false;
    bool m_bRestricted = false;
    bool m_bProgramLoad = false;
    int m_nPrepared = 0;
    int m_nZoom = 2;
    std::string m_strProgramUrl;
};

// The address of an Internet shortcut file: [DEFAULT] BASEURL, else [InternetShortcut] URL;
// empty when both are missing.
std::string ReadInternetShortcutUrl(const std::string& file);
