// The info page: the F10 information of an instrument, items of the local info store, the
// user's own info sources and web pages, shown in a text viewer or in the page's own browser,
// with a list mode of info items; and its printing and export.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/RequestSerials.h"
#include "common/InfoIndexFile.h"
#include "common/instruments/CodeInfo.h"
#include "host/CommandIds.h"
#include "view/ViewCutPage.h"

class COstCoolTab;
class CInfoTextCtrl;
class ClientHandler;
struct CommEventRecord;
struct StockUserInfo;
namespace plat {
class Archive;
class ListView;
}

// Page kinds of the info page's code record.
inline constexpr int kInfoPageF10 = 96;
inline constexpr int kInfoPageF10Alt = 101;
inline constexpr int kInfoPageText = 104;
// The first int of a code record that shows an address.
inline constexpr int kInfoFirstIntAddress = 80;
// Information requests of the page.
inline constexpr std::uint16_t kInfoIndexRequestType = 0x502;
inline constexpr std::uint16_t kInfoTextRequestType = 0x503;
inline constexpr std::uint16_t kInfoSourceTextRequestType = 0x504;
inline constexpr const char* kInfoF10KeyPattern = "%sF10资讯路径";
// What the page shows for an instrument that has no text of its kind.
inline constexpr const char* kNoInfoText = "无此信息!";
// The list window's double-click (wParam WM_LBUTTONDBLCLK, lParam the item's record).
inline constexpr plat::MsgId kMsgInfoListNotify = plat::WM_USER + 10;
// "Compile Drag Data" code that opens the address at byte 4 of the record.
inline constexpr int kInfoOpenLinkCode = 0x100B;
// The print preview's end ("OST PRINT ONPRINT").
inline constexpr const char* kMsgPrintOnPrint = "OST PRINT ONPRINT";
// A link of a shown page that the program acts on (lParam a std::string*), to the page's parent.
inline constexpr const char* kMsgHtmlClickUrl = "HTML_MSG_CLICKURL";
// The view style bit of the basic-analysis page.
inline constexpr int kViewStyleBasicInfo = 0x20000;

class CViewInfo : public CViewCutPage {
public:
    CViewInfo();
    ~CViewInfo() override;

    // Lays the panes out again; mode 1 folds a tab strip in list mode away (zero size).
    virtual void LayoutPanes(int mode);

    COstCoolTab* m_pTabStrip = nullptr;  // not owned
    std::vector<int> m_ayLayoutModes;    // every LayoutPanes call, in order
    // Every address the page was asked to open, in order.
    std::vector<std::string> m_ayOpenedUrls;

    // What a tab of the information bar sets: its page kind and instrument, the own tab strip
    // (off inside the bar's tabs), the page address; and its data requests.
    void SetInfoCode(std::uint16_t pageFlags, const CodeInfo& code)
    {
        m_wPageFlags = pageFlags;
        m_infoCode = code;
    }
    void SetOwnTabStrip(bool on) { m_bOwnTabStrip = on; }
    void SetPageAddress(const std::string& address) { m_strPageAddress = address; }
    virtual void RequestData() { ++m_nDataRequests; }
    std::uint16_t m_wPageFlags = 0;
    CodeInfo m_infoCode;
    bool m_bOwnTabStrip = true;
    std::string m_strPageAddress;
    int m_nDataRequests = 0;

    static constexpr std::uint32_t kTextWindowId = 256;
    // The longest text taken; a longer answer counts as a failed download.
    static constexpr std::uint64_t kMaxTextBytes = 4 * 1024 * 1024;

    // ----- the code record the page shows (the view's current code record) -----
    // The first int (80 for an address), the page kind and the instrument.
    void SetPageCode(int firstInt, int pageKind, const CodeInfo& code);
    int GetFirstInt() const { return m_currentCode.first; }
    int GetPageKind() const { return m_currentCode.second; }
    CodeInfo GetPageCodeInfo() const;
    bool HasCodeRecord() const { return m_bHasCode; }
    // A new record: taken, the page's tabs brought up to date and the viewer cleared.
    void SetCurrentCode(const formula::FormulaParamInfo* record) override;
    void SetCurrentCode(int firstInt, int pageKind, const CodeInfo& code);
    // The page receives an instrument: F10 by default, a request when the flags' low word asks.
    // 1 when the page asked (or would ask) for data, 0 for a browser or text page.
    int GetPageCodes(const CodeInfo* code, std::uint32_t flags);
    // The instrument of the page's code record (its F10 text or profile is for it); the base's
    // fallback while the record names none.
    StockUserInfo* GetCurrentStock(int flag = 0, int ignored = 0) override;
    // The framework's way of handing the page an instrument.
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value, std::intptr_t further) override;
    unsigned PageTraits() const override { return kTraitInfo; }
    KeyContext PageKeyContext() override { return KeyContext::InfoPage; }
    // "基本面分析" (style 0x20000), "浏览器" for a browser page, "信息浏览" without a title.
    std::string GetTitleText() override;
    // The page's tab strip from menu 31910 (not in view mode 2); with tabs already only the
    // selection is cleared. 1.
    int UpdatePageTabs();

    // ----- addresses and the browser -----
    // Stores the open kind, marks the record as an address (page kind 28490 unless 104) and
    // loads the address. 1.
    virtual int OpenUrl(const std::string& url, int kind);
    // Makes the page's browser on first use (with the address as its start page), else loads
    // the address into it. Null only makes sure the browser exists. Only http(s) addresses and
    // the page's own local files are loaded.
    void LoadUrl(const std::string* url);
    // Opens a file the program wrote from server content (a notice) in the restricted browser.
    void OpenLocalPage(const std::string& path);
    // The browser's question before a navigation: true takes a program link ("…KTINFO…") so
    // that the page does not load it; other addresses load.
    static bool TakeProgramLink(plat::WindowId page, const std::string& url);
    void SetOpenKind(int kind);
    int GetOpenKind() const { return m_nOpenKind; }
    // Places the browser and the text viewer; an empty rectangle keeps the last one.
    void Layout(const plat::Rect& rect);
    ClientHandler* GetClientHandler() const { return m_pHandler.get(); }
    // The address the page's browser was last asked to show.
    const std::string& GetBrowserAddress() const { return m_strBrowserAddress; }

    // ----- texts -----
    // Fetches a text over HTTP into the text viewer (made when missing).
    virtual void LoadTextFromUrl(const std::string& address);
    void LoadText(const std::string& address) { LoadTextFromUrl(address); }
    // Shows kNoInfoText in the text viewer (made when missing) in place of what it showed.
    void ShowNoInfo();
    // The text last given to the viewer or the status of the last fetch ("fail").
    const std::string& GetShownText() const { return m_strShownText; }
    // What the page shows: its viewer's text while the viewer shows, none while the browser does.
    std::string GetTextOnScreen() const;
    // The browser shows (HTML mode with a browser made), the text viewer is hidden.
    bool BrowserShown() const;
    const std::string& GetLoadedAddress() const { return m_strLoadedAddress; }
    // Shows a text: an address in the browser, HTML through a file the browser opens, plain
    // text in the viewer. html: 1 HTML, 0 text, -1 decide; title may be null.
    void ShowText(const std::string& text, int html, const std::string* title);
    // The current text and HTML mode: the viewer's text, or the last local HTML file written.
    void GetText(std::string* text, int* html) const;
    int GetHtmlMode() const { return m_nHtmlMode; }
    // Tells the text viewer to clear itself.
    void ClearItems(int flag);
    CInfoTextCtrl* GetTextCtrl() const { return m_pTextCtrl.get(); }
    // Makes the text viewer when it is missing (a text shown in it needs one).
    void EnsureTextCtrl();
    // The HTML file that ShowText writes for the page.
    std::string GetHtmlFilePath() const;

    // ----- requests and answers -----
    // The page's request: 0x502 (F10 index) or 0x504 (a user source's text), or null when the
    // page opens an address instead or has nothing to ask.
    std::unique_ptr<std::vector<std::uint8_t>> BuildRequest(std::uint8_t serial, int* outLength);
    // The framework's request of the page: the same, kept by the page until its next request.
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                               std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    // Draws a serial, builds and sends the request; opens the address of a browser page.
    void SendPageRequest();
    // Whether an answer's serial is that of the page's last request.
    bool IsOwnRequestSerial(std::uint8_t serial) const { return m_requestSerial.Answers(serial); }
    // An answer of the info server ("OST Comm Data"); to the text viewer. 1 when it took it.
    int OnAcceptData(const CommEventRecord* record);
    // The framework offers it every answer it passes on to the frame's pages.
    int OnAcceptData(int code, const CommEventRecord* record) override { return OnAcceptData(record); }
    // An index answer of the kind into the item list; false when it is none.
    bool OnInfoIndexArrived(int kind, const CommEventRecord* record);
    const std::vector<InfoIndex>& GetItems() const { return m_items; }
    // 0x100B opens the address of the drag record (a formula::DragDataInfo); 1 then, else 0.
    int RouteInnerCommand(int code, void* data) override;
    // Sends a request packet (through the current child frame); tests record it.
    virtual int SendInfoPacket(const std::uint8_t* packet, int length, std::uint32_t flags);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetDisplayMode(int mode);
    // A page notice: with the second value 0 a page in HTML mode makes sure its browser exists.
    void NotifyPage(int first, int second)
    {
        if (second == 0 && m_nHtmlMode == 1) LoadUrl(nullptr);
    }
    int GetDisplayMode() const { return m_nMode; }
    // The page archive value: HTML mode in bits 0-7, mode in bits 8-15.
    std::uint32_t GetArchiveValue() const { return std::uint32_t(m_nHtmlMode & 0xFF) | (std::uint32_t(m_nMode & 0xFF) << 8); }
    // After the base's page data, the archive value; a page in HTML mode keeps its browser.
    void SerializePageData(plat::Archive& ar) override;
    // Base first; a browser page and an empty text page make sure of their browser.
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
                          int forceIntraday) override;
    // No scrolling: mapping mode MM_TEXT, size 0.
    void onInitialUpdate() override;
    void ReleaseDrawObjects() override;
    // No menu on browser and text pages; the list's menu 7003 in list mode with the focus on
    // the list; else the text viewer's own.
    void BuildContextMenu(std::uint32_t mode, int x, int y) override;

    // ----- list mode -----
    // Lists info items: date groups, a flat array (sorted newest first, the array too) or a
    // block of favourite records; the record to select is made visible and selected.
    void ShowInfoItems(const std::string& keyPattern, const void* select, const StockUserInfo* stock,
                       const std::vector<InfoDateGroup>* groups, std::vector<InfoIndex*>* items,
                       const std::vector<InfoIndexRecord>* favourites, const std::string& caption,
                       const std::string& section, const std::string& key, const std::string& iniFile);
    bool IsListMode() const { return m_bListMode != 0; }
    plat::Window* GetFocusWindow() const { return m_pFocusWindow; }
    plat::ListView* GetListWindow() const { return m_pListWindow.get(); }
    // The list's double-click: asks for the item's text (0x503). 0, or -1 when nothing was sent.
    int OnListNotify(plat::WParam w, const void* record);
    // Asks for an item's text (0x503) with the page as owner; a favourite record brings its own
    // instrument and source entry. True when a request went out.
    bool RequestItemText(const InfoIndexRecord& record, bool favourite, const CodeInfo& code,
                         const std::string& keyPattern, const std::string& section, const std::string& key,
                         const std::string& iniFile);

    // ----- printing and export -----
    // Print preview of the text viewer in print colours; a preview that cannot start shows the
    // command-failure text.
    void OnFilePrintPreview() override;
    // The preview's end (wParam and lParam 0): screen colours again. 0.
    plat::LParam OnPrintMessage(plat::WParam w, plat::LParam l) override;
    bool IsPreviewing() const { return m_bPreview != 0; }
    // Printing goes to the text viewer; nothing to print without one.
    void OnBeginPrinting(plat::Dc* dc, plat::PrintInfo* info) override;
    void OnPrint(plat::Dc* dc, plat::PrintInfo* info) override;
    void OnEndPrinting(plat::Dc* dc, plat::PrintInfo* info) override;
    // Kind 2 captures the page as a picture; a failure shows "导出文件失败!" and gives -1. Other
    // kinds are the base's capture (-1 without a message when it fails). 0.
    int ExportToFile(const std::string& path, int kind, int value);
    bool ExportToFile(const std::string& path, int kind) override { return ExportToFile(path, kind, 0) == 0; }
    // The colours and font of the page changed. 0.
    int RefreshPage(int code, int arg) override;
    int RefreshPage() { return RefreshPage(0, 0); }

    // Message boxes of the page (tests record them).
    virtual void ShowMessage(const std::string& text, const std::string& caption, std::uint32_t type);
    // The preview frame over the printed view; false when it cannot start.
    virtual bool RunPrintPreview(plat::View* printed);
    // The menu the page showed last: 7003 the list's, 256 the viewer's, 0 none.
    int GetLastContextMenu() const { return m_nLastContextMenu; }

    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onDestroy() override;
    // In list mode a double-click moves the focus between the list and the text viewer.
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    // Enter and Esc move the focus in list mode; other keys go to the text viewer.
    int OnKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    // The viewer's commands go on to it; a few page commands are taken and do nothing.
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onPreparePrinting(plat::PrintInfo& info) override;

private:
    // The view rectangle in device units.
    plat::Rect PaneRect();
    // Frees the item list, the text viewer, the list window and the list records.
    void ReleasePanes();
    // Makes the browser (restricted for server content) or loads into it.
    void LoadIntoBrowser(const std::string& address, bool restricted);
    void ShowPane();
    void FreeListRecords();
    void SwitchListFocus();
    void AddListItem(const std::string& text, int image, std::unique_ptr<InfoIndexRecord> record, bool selected);

    // Whether the code record was given (the file name of ShowText needs one).
    bool m_bHasCode = false;
    // The framework's request, kept until the next one.
    std::vector<std::uint8_t> m_lastRequest;
    // The serial of the page's last request: other pages draw serials before its answer comes,
    // so the current one cannot tell it.
    host::RequestSerials m_requestSerial;

    std::unique_ptr<CInfoTextCtrl> m_pTextCtrl;
    std::string m_strTitle;
    std::uint8_t m_bPreview = 0;
    int m_nHtmlMode = 0;
    std::vector<InfoIndex> m_items;
    std::string m_strKeyPattern = kInfoF10KeyPattern;
    int m_nOpenKind = 1;
    int m_nMode = 0;
    std::string m_strLastAddress;
    std::uint8_t m_bListMode = 0;
    std::unique_ptr<plat::ListView> m_pListWindow;
    plat::Window* m_pFocusWindow = nullptr;
    const void* m_pPendingItem = nullptr;
    std::vector<std::unique_ptr<InfoIndexRecord>> m_listRecords;
    const StockUserInfo* m_pListStock = nullptr;
    std::string m_strSection, m_strKey, m_strIniFile;

    // Each page has its own browser (one shared browser would show a second page's address in
    // the first and nothing once that page closed).
    std::unique_ptr<ClientHandler> m_pHandler;
    bool m_bBrowserRestricted = false;
    plat::Rect m_rcLayout;
    std::string m_strBrowserAddress;
    std::string m_strHtmlFile;  // the last local HTML file opened

    int m_nLastContextMenu = 0;
    std::string m_strShownText;
    std::string m_strLoadedAddress;
    std::thread m_loader;
};
