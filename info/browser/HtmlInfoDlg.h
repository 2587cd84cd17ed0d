// The hypertext dialog: one browser view over the whole dialog, used as the timed pop-ups (price
// alert, account information), as the panels of the left bar and the top title bar, and as the
// main window's hypertext tool bar. Its page's links are program commands.
#pragma once

#include "controls/OstBaseDialog.h"
#include "info/web/KtHtmlView.h"
#include "info/web/SelfMenuManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct AlartTextData;

// Where and how large a pop-up is shown.
struct PopupLayout {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t align = 0;
};

// What a page's <title> says: the layout values it sets and the placeholders of its body with
// the texts that replace them (HTML-escaped).
struct PopupTitleSettings {
    bool found = false;
    PopupLayout layout;
    std::vector<std::pair<std::string, std::string>> replacements;
};

// The settings of a page file's text for a dialog kind ("left", "top", "width", "height",
// "align"; "username" for kinds 1 and 7, "disptext" for kind 5). The text is lower-cased first,
// so placeholders are lower-case. Found when the title holds two or more ";" items.
PopupTitleSettings ParsePopupTitle(const std::string& fileText, int kind, const std::string& userName,
                                   const std::string& displayText, const PopupLayout& start);
// The rectangle the show timer gives a pop-up of that layout inside r (the child frame's
// rectangle shrunk by 4), from where it is now; false when it is not moved (align above 5).
bool PlacePopup(const PopupLayout& layout, const plat::Rect& r, const plat::Rect& parent, const plat::Rect& now,
                plat::Rect* out);

// <program folder>/Face/<face>/ and, for a kind other than 0, <kind>/ below it.
std::string GetPopupFolder(int face, int kind);

class CHtmlInfoDlg : public COstBaseDialog {
public:
    // Dialog kinds and their templates.
    static constexpr int kKindPanel = 0;
    static constexpr int kKindAlert = 5;
    static constexpr int kKindUserInfo = 7;
    static constexpr int kKindToolBar = 10;
    static constexpr std::uint32_t kPanelTemplate = 10275;
    static constexpr std::uint32_t kPopupTemplate = 30889;
    static constexpr std::uint32_t kToolBarTemplate = 30926;
    static constexpr std::uint32_t kViewId = 10163;
    static constexpr std::uint32_t kShowTimerId = 1;
    static constexpr std::uint32_t kCloseTimerId = 2;
    static constexpr std::uint32_t kShowTimerMs = 1000;
    static constexpr std::uint32_t kCloseTimerMs = 200;

    // Made from the template with the parent; the page goes through SetPage's rule (without
    // navigating) and the window is created at once, shown when show is set. The slot points
    // at the dialog until its window is destroyed.
    CHtmlInfoDlg(plat::Window* parent, CHtmlInfoDlg** ownerSlot, const std::string& page, int face, int kind,
                 std::uint32_t templateId, int show);
    ~CHtmlInfoDlg() override;

    // A web address (http:// or www., any case) gets the account placeholders filled; anything
    // else becomes a file of the popup folder. An existing view refreshes and navigates to it.
    void SetPage(const std::string& page);
    // The view, made on first use as the dialog's child that tells the dialog its clicks.
    CKtHtmlView* EnsureBrowser();
    CKtHtmlView* GetHtmlView() { return EnsureBrowser(); }
    CKtHtmlView* GetViewIfAny() const { return m_pHtmlView.get(); }
    void Reload();
    void OnBeforeCancel() override;

    // The "HTML_MSG_CLICKURL" handler: page completed / not found, or a clicked link; 1 when
    // the link was a command (the navigation is cancelled).
    plat::LParam OnClickUrl(plat::WParam w, plat::LParam l);
    // The title settings of the page file, applied to the layout and the page body.
    bool ParseTitleSettings();

    const std::string& GetPage() const { return m_strPage; }
    const std::string& GetStatus() const { return m_strStatus; }
    const PopupLayout& GetLayout() const { return m_layout; }
    int GetKind() const { return m_nKind; }
    int IsLaidOut() const { return m_bLaidOut; }
    const AlartTextData* GetAlert() const { return m_pAlert.get(); }
    // Where the page is: the browser's location, else the page the dialog was given.
    std::string CurrentPageUrl() const;

    PopupLayout m_layout;
    std::string m_strDisplayText;
    int m_bExpressLinks = 0;
    CSelfMenuManager m_menuManager;

    // The pop-ups of the program: each kind at most once, in its own slot.
    static CHtmlInfoDlg* ShowAlertPopup(const AlartTextData& alert);
    static CHtmlInfoDlg* ShowUserInfoPopup(int show);
    static void ClosePopup(CHtmlInfoDlg* dialog);
    static CHtmlInfoDlg* GetAlertPopup();
    static CHtmlInfoDlg* GetUserInfoPopup();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnPostNcDestroy() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    bool onEraseBkgnd(plat::Dc& dc) override { return true; }
    void onPaint(plat::Dc& dc) override;
    void onTimer(std::uint32_t id) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void OnPageCompleted();
    void OnShowTimer();
    // The page's link commands (HtmlInfoLinks.cpp).
    plat::LParam OnLinkCommand(const std::string& address);
    void StartShowTimer();
    void LayOverClient();

    std::unique_ptr<CKtHtmlView> m_pHtmlView;
    CHtmlInfoDlg** m_ppOwnerSlot = nullptr;
    std::string m_strPage;
    std::string m_strStatus;
    int m_bLaidOut = 0;
    int m_nFace = 1;
    int m_nKind = 0;
    std::unique_ptr<AlartTextData> m_pAlert;
};

// The information list of a featured column (InfoTree.ini, "%s特色资讯路径") asked for through the
// download dialog, which shows the answer in the browser dialog.
class CDlgKtInfoDataBrowse;
void OpenFeaturedInfoDownload(const std::string& columnName, const std::string& sectionName,
                              CDlgKtInfoDataBrowse* answerWindow);
