// The tabbed browser page: a tab container whose tabs are information browser views, with an
// address bar above them, the usual browser commands, favourites, a page-wide context menu and an
// association string (a link pattern in which "%s" stands for the current instrument). Hosts that
// show one page of server content (the notice window, the RSS viewer) use it restricted, without
// the bar.
#pragma once

#include "controls/OstShadeButton.h"
#include "host/CommandIds.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Static.h"
#include "platform/paint/ImageList.h"
#include "view/containers/KtTabManagerView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKtIEView;
class CKtDialogFavHis;
namespace plat {
class Browser;
class ComboBox;
class Menu;
} // namespace plat

// Sent to the host when the page's title changes; lParam a const std::string* title.
inline constexpr const char* kMsgOnTitleChange = "OnTitleChange";
// The title of a tab while its first address loads.
inline constexpr const char* kHtmlManWaitTitle = "请稍候……";
// Where the favourites are: a setting of [资讯设置] in the profile, under the program folder
// unless absolute.
inline constexpr const char* kFavoritesSection = "资讯设置";
inline constexpr const char* kFavoritesKey = "FavoritesFolder";
inline constexpr const char* kFavoritesDefault = "Setting/UserSeting/Favorites/";
// The text downloads' folder under Setting/.
inline constexpr const char* kOutTxtFolder = "OutTxt";

// The caption and the link pattern of a page.
struct RelationPair {
    std::string caption;
    std::string association;
};

// The web-page part of a page's attributes: GBK, zero-padded, in this order.
struct WebPageRecord {
    static constexpr std::size_t kUrlBytes = 256;
    static constexpr std::size_t kCaptionBytes = 128;
    static constexpr std::size_t kAssociationBytes = 256;
    static constexpr std::size_t kSize = kUrlBytes + kCaptionBytes + kAssociationBytes;
    std::array<char, kUrlBytes> url{};
    std::array<char, kCaptionBytes> caption{};
    std::array<char, kAssociationBytes> association{};

    // Each UTF-8 text as GBK, cut at a character boundary to leave a terminating zero.
    void Set(const std::string& urlText, const std::string& captionText, const std::string& associationText);
    std::string Url() const;
    std::string Caption() const;
    std::string Association() const;
    // Field by field: url, caption, association.
    std::vector<std::uint8_t> ToBytes() const;
    static bool FromBytes(const std::uint8_t* data, std::size_t size, WebPageRecord* out);
};
static_assert(WebPageRecord::kSize == 640);

// The program's extended combo box: a combo box with an image list for its items' pictures.
class COstComboBoxEx : public plat::ComboBox {
public:
    void SetImageList(plat::ImageList* images) { m_pImages = images; }
    plat::ImageList* GetImageList() const { return m_pImages; }

private:
    plat::ImageList* m_pImages = nullptr;  // not owned
};

// The address bar's box of addresses.
class CComboBoxExAddress : public COstComboBoxEx {};

// The address bar: "地址", the address box and "转到".
class CDialogBarIE : public plat::Window {
public:
    static constexpr std::uint32_t kBarId = 30878;
    static constexpr std::uint32_t kGoButtonId = 10070;
    static constexpr std::uint32_t kComboId = 1001;
    CDialogBarIE();
    ~CDialogBarIE() override;
    bool Create(plat::Window& owner);
    CComboBoxExAddress* GetCombo() const { return m_pCombo.get(); }
    // The typed address to the owning page (nothing for an empty text).
    void GoToTypedAddress();

protected:
    void onSize(std::uint32_t type, int cx, int cy) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    std::unique_ptr<plat::Window> m_pLabel;
    std::unique_ptr<CComboBoxExAddress> m_pCombo;
    std::unique_ptr<plat::Window> m_pGo;
};

class CKtHtmlManView : public CKtTabManagerView {
public:
    static constexpr int kBarHeight = 30;
    static constexpr std::uint32_t kCmdFavoritesDialog = 4096;
    static constexpr std::uint32_t kCmdAssociation = 100;
    // The tab context menu's items.
    enum TabMenuItem : std::uint32_t {
        kTabBack = 1, kTabForward = 2, kTabStop = 3, kTabRefresh = 4, kTabPrint = 6, kTabSaveAs = 7,
        kTabClose = 10, kTabZoomLargest = 11, kTabZoomSmallest = 15, kTabActivateNewest = 16, kTabCopy = 17,
    };

    CKtHtmlManView();
    ~CKtHtmlManView() override;

    // --- hosts that show one page ---
    // Server content: restricted browsers, links the user follows go outside. Set before the
    // first tab; off for the page made by the page framework, on for Create's hosts.
    void SetRestricted(bool on) { m_bRestricted = on; }
    bool IsRestricted() const { return m_bRestricted; }
    bool Create(plat::Window& parent, const plat::Rect& rect, std::uint32_t id,
                std::uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE);
    void OnInitialUpdate() {}
    // 1 shows the address bar, 0 removes it.
    void SetBarMode(int mode) { SetAddressBarVisible(mode != 0); }
    int GetBarMode() const { return m_bShowAddressBar ? 1 : 0; }
    void Navigate(const std::string& url) { OpenUrl(url); }
    // The active tab goes to the address (a new tab "请稍候……" first when there is none); 1
    // when a tab took it.
    int OpenUrl(const std::string& url, int options = 0, const std::string& title = {});
    // The active tab's page title (empty while none came).
    std::string GetLocationName() const;
    const std::string& GetOpenedUrl() const { return m_strOpened; }
    plat::Browser* GetHtmlView() const;
    // A web address goes to the desktop's browser; anything else is dropped.
    static bool OpenLinkOutside(const std::string& url);

    // --- the page's operations ---
    // Empty: the active tab's address, else its home page; the same address (any case) is not
    // loaded again. 1 when a navigation was started.
    int NavigateTab(const std::string& address, std::uint32_t flags = 0, const std::string& target = {},
                    const std::vector<std::uint8_t>& postData = {}, const std::string& headers = {});
    CKtIEView* NewTab(bool activate);
    CKtIEView* GetActiveTab() const;
    void SetAddressText(const std::string& address) override;
    int LearnAssociation(const std::string& address);
    void SetAddressBarVisible(bool show);
    bool IsAddressBarVisible() const { return m_barAddress != nullptr; }
    CDialogBarIE* GetAddressBar() const { return m_barAddress.get(); }
    const std::string& GetAssociationString() const { return m_pair.association; }
    RelationPair& GetRelationPair() { return m_pair; }
    std::string GetCurrentUrl() const;
    // The page's part of its attributes.
    void FillWebPageRecord(WebPageRecord* record) const;

    // --- favourites ---
    // The Favorites folder (the setting under the Setting folder unless absolute), ending in "/".
    static std::string FavoritesFolder();
    // Shortcut files of the folder as entries (ids firstIndex + 1 on, across sub-menus), sorted
    // sub-menus first; the result is the next free index.
    static int BuildFavoritesMenu(const std::string& folder, int firstIndex, plat::Menu* menu,
                                  std::vector<std::string>* addresses);
    void ShowFavoritesMenu();
    // Writes <title>.url for the active tab's page; false without a page, for a title that is
    // no file name, or when the write failed.
    bool AddFavorite();
    void OrganizeFavorites();
    // The platform's Internet options have no counterpart here.
    void ShowInternetOptions() {}
    void ShowFavoritesDialog();

    // --- menus ---
    // The tab context menu at the point; the chosen item's action is run and returned (0 none).
    std::uint32_t ShowTabMenu(plat::Point screenPt);
    void RunTabMenuCommand(std::uint32_t id);
    void ShowPageContextMenu(plat::Point screenPt);
    void ShowTabContextMenu(plat::Point screenPt) override { ShowTabMenu(screenPt); }

    // --- text download ("HTML_MSG_CLICKURL", lParam a const std::string* address) ---
    plat::LParam OnClickUrl(plat::WParam w, plat::LParam l);
    // Setting/OutTxt/<name>.txt (empty for a name that is no file name).
    static std::string TextDownloadPath(const std::string& name);

    // --- framework slots ---
    bool CloseActiveTab() override;
    int OnTabRButtonUp(plat::WParam w, const TabStripNotification* note) override;
    void ClearActiveTab() override;
    plat::LParam OnTabDocumentComplete(plat::WParam w, plat::LParam l) override;
    plat::Rect GetInnerRect() override;
    void LayoutInnerView() override;
    bool SerializeLayout(plat::Archive& ar, const std::string& title = std::string()) override;
    // After the container's data: the shown address, the caption and the association; loading
    // goes to the address and gives the split view's tab the caption. False on a cut archive.
    bool SerializePageStrings(plat::Archive& ar);
    int OnKeyDown(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    int onCreate() override;
    void onTimer(std::uint32_t id) override;
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    void OnLButtonUp(std::uint32_t flags, int x, int y) override;
    void onDraw(plat::Dc& dc) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    std::string m_strHelpName;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onUpdateCommand(plat::CmdUi& ui) override;

public:
    // The page's own address box (its selection changes do nothing), its image list, the
    // favourites button and the favourites label, whose click adds the shown page. The page lays
    // out only the address bar: these are for a host that creates them (ids below).
    static constexpr std::uint32_t kAddressBoxId = 1002;
    static constexpr std::uint32_t kFavoriteLabelId = 1003;
    static constexpr std::uint32_t kFavoriteButtonId = 1004;
    COstComboBoxEx m_comboAddress;
    plat::ImageList m_imageList;
    COstShadeButton m_btnFavorite;
    plat::Static m_stcFavorite;

private:
    void RunFrameMenu(plat::Point screenPt);
    std::unique_ptr<CDialogBarIE> m_barAddress;
    bool m_bShowAddressBar = true;
    bool m_bRestricted = false;
    bool m_bHelpPressed = false;
    RelationPair m_pair;
    std::string m_strOpened;
};

// Writes a profile integer of the application profile (Setting/Brannock.ini).
bool WriteAppProfileInt(const std::string& section, const std::string& key, int value);
