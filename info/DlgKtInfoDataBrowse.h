// The info browser: a list of information items above an info page that shows the chosen
// item, with its saved geometry and its commands (favourites, save as, clear). One pop-up serves
// the program; a panel variant serves the info-tree page.
#pragma once

#include "host/RequestSerials.h"
#include "common/InfoIndexFile.h"
#include "controls/OstBaseDialog.h"
#include "controls/ToolBarXP.h"
#include "info/InfoOperateRequest.h"
#include "info/NoticeContent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CToolBarXP;
class CViewInfo;
struct StockUserInfo;
struct CommEventRecord;
namespace plat {
class ListView;
class Static;
}

inline constexpr const char* kInfoMineSection = "信息地雷";
inline constexpr const char* kFavouritesFileName = kInfoFavouritesFile;

// Geometry of the browser as the profile keeps it.
struct InfoMineGeometry {
    plat::Point position {135, 24};
    plat::Size window {500, 528};
    plat::Size list {500, 100};
    plat::Size page {500, 398};
};

class CDlgKtInfoDataBrowse : public COstBaseDialog {
public:
    static constexpr std::uint32_t kPopupTemplate = 10034;
    static constexpr std::uint32_t kPanelTemplate = 30872;
    static constexpr std::uint32_t kListId = 10158;
    static constexpr std::uint32_t kTitleId = 10283;
    static constexpr std::uint32_t kPageId = 256;
    static constexpr int kToolStripWidth = 112;
    static constexpr std::uint32_t kCmdAddFavourite = 32881;
    static constexpr std::uint32_t kCmdSaveAs = 32882;
    static constexpr std::uint32_t kCmdOpenInBrowser = 32883;
    static constexpr std::uint32_t kCmdClear = 32884;
    static constexpr std::uint32_t kCmdSearch = 32885;
    static constexpr std::uint32_t kCmdUpgradeGrade = 34485;
    static constexpr std::uint32_t kToolBarId = kInfoBrowseToolBarId;
    // What the list tells its owner (wParam of WM_USER+10).
    static constexpr plat::WParam kListClick = 24;
    static constexpr plat::WParam kListSelected = 21;
    static constexpr plat::WParam kListAttachment = 22;

    // An unmade pop-up (the one instance until it goes).
    CDlgKtInfoDataBrowse();
    // Makes the window at once; a pop-up (10034) becomes the instance and clears *slot when it
    // goes.
    CDlgKtInfoDataBrowse(plat::Window* parent, CDlgKtInfoDataBrowse** slot, const InfoIndex* select,
                         std::uint32_t templateId, bool listShown);
    ~CDlgKtInfoDataBrowse() override;

    // The one pop-up, or null.
    static CDlgKtInfoDataBrowse* GetInstance();

    // Lists the records (date groups, a flat array or favourite records) and selects the
    // target (else the first item), showing its text in the page.
    void ShowInfoItems(const std::string& keyPattern, const InfoIndex* select, const StockUserInfo* stock,
                       const std::vector<InfoDateGroup>* groups, std::vector<InfoIndex*>* items,
                       const std::string& caption, const std::string& section, const std::string& key,
                       const std::string& iniFile, const std::vector<InfoIndexRecord>* favourites, int listMode);
    // Shows a list item: a content item's own text, the upgrade page when gated, else the
    // item's content is asked for (this window the receiver) and a server notice is marked seen
    // and becomes the current notice. False when nothing was shown or asked.
    bool ShowItem(int index);
    // WM_USER+10 of the list: 24 a click, 21 an item chosen (lParam its record), 22 an
    // attachment (lParam its number).
    plat::LParam OnListNotify(plat::WParam w, plat::LParam l);
    // "OST Comm Data": this window's 0x503 content (a server notice through its html file) and
    // 0x507 attachment data; other answers go to the page. 1 when taken.
    int OnCommData(const CommEventRecord* record);
    // "HTML_MSG_CLICKURL": attachment, upgrade and reservation links of a shown notice.
    int OnClickUrl(const std::string* link);
    void OnUpgradeGrade();
    // The notice whose attachments are current (count 0: none); the attachments are dropped.
    void SetCurrentNotice(int count, const InfoIndex* record);
    // Asks for attachment n of the current notice through a download window; 1 when sent.
    int DownloadAttachment(int n);
    const InfoIndex* GetCurrentNotice() const { return m_pCurrentNotice.get(); }
    std::vector<tagZiXunNoticeAnnexInfo>& GetAttachments() { return m_attachments; }
    CDlgDownloadAttachFile* GetDownloadWindow() const;
    // The notice file the page opened last.
    const std::string& GetNoticeFile() const { return m_strNoticeFile; }
    bool HasStarColumn() const { return m_bStarColumn; }
    // Sorts the listed index records by a column (1 descending) and refills the list, selecting
    // the target, else the item selected before (neither when selectFirst), else the first.
    void SortAndFillList(int column, int direction, bool selectFirst);
    // A click on a column header: sorts by it, ascending first, then toggling.
    void OnColumnClick(int column);
    int GetListMode() const { return m_nListMode; }
    // An owner gates the listing (0): every choice then shows the upgrade page.
    void SetListMode(int mode) { m_nListMode = mode; }
    // 1: the page shows the upgrade page (Setting/Send_UpdateGrade.ini's lines, its template
    // written there when missing); 0: an empty page. The page's HTML file, or "".
    std::string ShowUpgradeTip(int flag);
    // The content texts of the last NewsEnd listing, in list order (one list for the program).
    static const std::vector<std::string>& GetContentTexts();
    void RecalcLayout();
    void LoadInfoMineGeometry();
    void SaveInfoMineGeometry();
    const InfoMineGeometry& GetGeometry() const { return m_geometry; }
    bool IsPanel() const { return m_nTemplateId == kPanelTemplate; }
    bool IsListShown() const { return m_bListShown; }

    // The tool bar's commands; 1 when the command was taken.
    int OnToolbarCommand(std::uint32_t id);
    // Adds one list item to the favourites file; false when it could not be written.
    bool AddItemToFavourites(int index);
    // Writes the page's text (".htm" or ".txt" added) to the path the user chose.
    bool SaveItemAs(int index);
    // The clear command's choice: 1 the selected items, 2 everything.
    void ClearFavourites(int choice);

    CViewInfo* GetPage() const { return m_pPage.get(); }
    plat::ListView* GetList() const { return m_pList.get(); }
    plat::Static* GetTitleStatic() const { return m_pTitle.get(); }
    CToolBarXP* GetToolBar() const { return m_pToolBar.get(); }
    const std::string& GetSection() const { return m_strSection; }
    const InfoIndexRecord* GetItemRecord(int index) const;
    int GetItemImage(int index) const;

    // What the user is asked (tests answer): the clear menu (0 none), the save path ("" none),
    // a yes/no question, and the message boxes.
    virtual int ChooseClearAction();
    virtual std::string AskSavePath(const std::string& proposed);
    virtual bool AskYesNo(const std::string& text, const std::string& caption);
    virtual void ShowMessage(const std::string& text);

protected:
    bool onInitDialog() override;
    void onCancel() override;
    void onDestroy() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void AddListItem(const std::string& text, int image, std::unique_ptr<InfoIndexRecord> record, bool selected);
    int TitleHeight() const;
    void ShowContentListing(const std::string& text);
    void ClearListing();
    void SetNoticeColumns(bool notice);
    int NoticeImage(const InfoIndex& item, int today) const;
    void MarkSeen(int index, const InfoIndex& item);
    int IndexOfRecord(const InfoIndexRecord* record) const;
    // One list item shown (the steps of the list's choice); the notification's result.
    int ShowListRecord(const InfoIndexRecord* record, bool* asked);

    std::unique_ptr<plat::ListView> m_pList;
    std::unique_ptr<plat::Static> m_pTitle;
    std::unique_ptr<CToolBarXP> m_pToolBar;
    std::unique_ptr<CViewInfo> m_pPage;
    const InfoIndex* m_pSelectTarget = nullptr;
    const InfoIndexRecord* m_pSortTarget = nullptr;
    std::vector<std::unique_ptr<InfoIndexRecord>> m_listed;
    const StockUserInfo* m_pStock = nullptr;
    std::string m_strKeyPattern, m_strSection, m_strKey, m_strIniFile;
    std::uint32_t m_nTemplateId = kPopupTemplate;
    bool m_bFirstLayout = true;
    InfoMineGeometry m_geometry;
    bool m_bListShown = true;
    int m_nListMode = 1;
    // Content listings: each item's position in the content texts, kept with the list item.
    std::map<const InfoIndexRecord*, std::size_t> m_contentIndex;
    // The seen keys of the listed notices' column.
    std::map<std::string, int> m_seen;
    std::vector<std::uint8_t> m_sortDirections;
    std::unique_ptr<InfoIndex> m_pCurrentNotice;
    std::vector<tagZiXunNoticeAnnexInfo> m_attachments;
    int m_nCurrentAttachment = -1;
    // The serial of the last text request: other requests draw serials before its answer comes.
    host::RequestSerials m_requestSerial;
    // Index listings: each listed copy's position among the records as given.
    std::map<const InfoIndexRecord*, int> m_recordPositions;
    int m_bProgrammaticSelection = 0;
    // The record last shown: a selection the user makes (a click, an arrow key) shows its item
    // once the program's own selections have shown theirs.
    const InfoIndexRecord* m_pShownRecord = nullptr;
    // The listing's first notice asks for a level: the star column.
    bool m_bStarColumn = false;
    std::string m_strNoticeFile;
    CDlgKtInfoDataBrowse** m_ppSlot = nullptr;
};
