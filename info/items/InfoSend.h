// The information publishing window: an item composed in the HTML editor with its column, star
// level, signature and attachments, submitted for review; and the user's earlier items with
// their review states, loaded back with their attachments, or voided.
#pragma once

#include "host/RequestSerials.h"
#include "controls/OstBaseDialog.h"
#include "info/items/ZiXunInfo.h"
#include "info/service/VerbAnswers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHtmlEditor;
class CHyperToolBar;
class CLabel;
class COstListCtrlBase;
class CText;
struct CommEventRecord;

inline constexpr std::uint16_t kInfoSubmitType = 0x0C06;
inline constexpr std::uint16_t kInfoVoidType = 0x0C08;
inline constexpr std::size_t kInfoSubmitHeaderSize = 20;
inline constexpr int kInfoSendMaxAttachments = 4;
inline constexpr std::int64_t kInfoSendMaxAttachmentBytes = 0x400000;
inline constexpr std::size_t kInfoSendTitleHistory = 20;
inline constexpr const char* kInfoSendTitleSeparator = ";,?.";
inline constexpr const char* kInfoSendCategory = "资讯类别";
inline constexpr const char* kInfoSendServiceFile = "ServiceTree.ini";
inline constexpr const char* kInfoReturnNoteName = "资讯退回信息";

// An item's body as submitted: the text (GBK, its signature blocks already appended), CR LF and
// one 82-byte name line an attachment.
std::string BuildInfoBody(const std::string& gbkText, const std::vector<std::string>& names);
// The parts of a delivered body: the text without its signature blocks, the names of the last
// `count` name lines, and the last author (role 1) and returned-item (role 2) blocks. False,
// with nothing split, when the name lines do not fit the body.
struct InfoBodyParts {
    std::string text;  // GBK
    std::vector<std::string> names;  // UTF-8
    ZiXunSignBlock author;
    ZiXunSignBlock returned;
    bool hasAuthor = false;
    bool hasReturned = false;
};
bool ReadInfoBody(const std::uint8_t* data, std::size_t length, int count, InfoBodyParts& out);
// The title history as stored: the separator, each quoted entry followed by the separator.
std::string JoinTitleHistory(const std::vector<std::string>& quoted);
// Stored titles (quoted) back as the box shows them: cut at the whole separator, one quote off
// each end, trimmed, empty ones dropped, at most 20; an old value cut at any of its four
// characters still reads.
std::vector<std::string> SplitTitleHistory(const std::string& stored);
// A name cut to the GBK byte limit at a character boundary.
std::string CutToGbkBytes(const std::string& utf8, std::size_t limit);

class CInfoSend : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10196;
    static constexpr std::uint32_t kMenuId = 31913;
    // The window's menu commands, beside the buttons that do the same.
    static constexpr std::uint32_t kMenuImport = 33305;
    static constexpr std::uint32_t kMenuExport = 33306;
    static constexpr std::uint32_t kMenuClear = 33307;
    static constexpr std::uint32_t kMenuSend = 33308;
    static constexpr std::uint32_t kMenuReview = 33312;
    static constexpr std::uint32_t kMenuRemoveAttachment = 33314;
    static constexpr std::uint32_t kMenuRemoveAll = 33315;
    static constexpr std::uint32_t kMenuToolBar = 33318;
    static constexpr std::uint32_t kMenuClose = 33364;
    // Menu commands the window takes and does nothing with.
    static constexpr std::uint32_t kMenuInert[] = {33313, 33316, 33319, 33404};
    static constexpr int kTitleId = 10405;
    static constexpr int kColumnId = 10042;
    static constexpr int kStarId = 10045;
    static constexpr int kStarLabelId = 10410;
    static constexpr int kDepartmentId = 10043;
    static constexpr int kEditorAreaId = 10415;
    static constexpr int kAddAttachmentId = 10392;
    static constexpr int kSaveAttachmentId = 10390;  // 另存附件: does nothing
    static constexpr int kRemoveAttachmentId = 10391;
    static constexpr int kRemoveAllId = 10394;
    static constexpr int kAttachmentListId = 10389;
    static constexpr int kText1Id = 10037;
    static constexpr int kText2Id = 10038;
    static constexpr int kRoleId = 10044;
    static constexpr int kSignNameId = 10040;
    static constexpr int kReturnLabelId = 10399;
    static constexpr int kItemListId = 10395;
    static constexpr int kRefreshId = 10396;
    static constexpr int kVoidId = 10398;
    static constexpr int kAllColumnsId = 10417;
    static constexpr int kAutoRefreshId = 10418;
    static constexpr int kShowUnreviewedId = 10419;
    static constexpr int kAutoLoadId = 10420;
    static constexpr int kReviewId = 5;
    static constexpr int kClearId = 4;
    static constexpr int kPublisherId = 10039;
    static constexpr int kSizeTextId = 10393;
    static constexpr int kImportId = 7;
    static constexpr int kExportId = 8;
    static constexpr std::uint32_t kRefreshTimer = 1;
    static constexpr std::uint32_t kRefreshMs = 30000;
    static constexpr int kToolBarBarId = 0xE800;

    explicit CInfoSend(plat::Window* parent = nullptr);
    ~CInfoSend() override;

    // The opener's window frees itself once its window is gone.
    void DeleteWhenClosed() { m_bDeleteWhenClosed = true; }

    // Composing and submitting.
    void AddAttachment();
    // The steps after the file was picked; true when it was added.
    bool AddAttachmentFile(const std::string& path);
    void RemoveSelectedAttachments();
    void RemoveAllAttachments();
    void RememberTitle();
    void SubmitInfo();
    void ToggleToolBar();

    // The item list, the loaded item and the answers.
    // asked: the user asked for it (a box says why it can't be); else the timer's round.
    void RefreshInfoList(bool asked = true);
    void SetAutoRefresh(bool on);
    void LoadInfoItem(const tagZiXunInfoIndexNode* node);
    void VoidInfoItem();
    void SortByColumn(int column);
    int OpenAttachment(int row);
    void StartAttachmentDownload();
    // "OST Comm Data": true when the answer was this window's.
    bool OnCommData(const CommEventRecord* record);
    // WM_USER+10 from the two lists.
    void OnListMessage(plat::WParam w, plat::LParam l);

    // What the window holds.
    CHtmlEditor* GetEditor() const { return m_pEditor.get(); }
    COstListCtrlBase* GetItemList() const { return m_pItemList.get(); }
    COstListCtrlBase* GetAttachmentList() const { return m_pAttachList.get(); }
    CLabel* GetReturnLabel() const { return m_pReturnLabel.get(); }
    const std::vector<std::string>& GetTitleHistory() const { return m_titleHistory; }
    const std::vector<std::unique_ptr<tagZiXunNoticeAnnexInfo>>& GetAttachments() const { return m_attachments; }
    std::int64_t GetHeldBytes() const { return m_nHeldBytes; }
    const CZiXunInfoIndexArray& GetItems() const { return m_items; }
    const CZXSrvInfoMap& GetColumnMap() const { return m_columnMap; }
    bool IsSubmitting() const { return m_bSubmitting; }
    bool IsDownloading() const { return m_bDownloading; }
    bool IsToolBarShown() const;

    // Whether a connection for the site's server kind is there (tests put theirs in).
    using ConnectionCheck = std::function<bool()>;
    static void SetConnectionCheckForTests(ConnectionCheck check);
    // The process-wide tool bar toggle counter back to 0 (tests).
    static void ResetToolBarCounterForTests();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void onTimer(std::uint32_t timerId) override;
    void onDestroy() override;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override;

private:
    void InitTitleHistory();
    void FillTitleBox(const std::string& keep);
    void InitStarLevels();
    void InitLists();
    bool InitEditor();
    void AddAttachmentRow(const tagZiXunNoticeAnnexInfo& annex);
    void NumberAttachmentRows();
    void ClearForNextItem();
    void OnVerbAnswer(const std::string& text);
    void OnInfoHeadList(const std::uint8_t* data, std::size_t length);
    void OnInfoBody(const std::uint8_t* data, std::size_t length);
    void OnAttachmentContents(const std::uint8_t* data, std::size_t length);
    void RebuildSorted(int column, bool descending);
    void UpdateReturnLabel();
    void RewriteServiceTree();
    void SelectRoleFrom(const ZiXunSignBlock& block);
    void ResetLoadedItem();
    std::vector<std::uint8_t> BuildHeader(std::uint16_t type, std::size_t payload) const;
    bool HasNetwork() const;
    std::uint32_t Requester();

    std::unique_ptr<CHtmlEditor> m_pEditor;
    std::unique_ptr<CHyperToolBar> m_pToolBar;
    std::unique_ptr<COstListCtrlBase> m_pAttachList;
    std::unique_ptr<COstListCtrlBase> m_pItemList;
    std::unique_ptr<CText> m_pText1;
    std::unique_ptr<CText> m_pText2;
    std::unique_ptr<CLabel> m_pReturnLabel;

    std::string m_strTitle;
    std::vector<std::string> m_titleHistory;  // quoted
    std::vector<std::unique_ptr<tagZiXunNoticeAnnexInfo>> m_attachments;
    std::int64_t m_nHeldBytes = 0;
    ZiXunSignBlock m_authorBlock;
    ZiXunSignBlock m_returnBlock;
    struct User {
        std::int32_t id = 0;
        std::int32_t department = 0;
        std::uint32_t rightsClass = 0;
    } m_user;
    CZXSrvInfoMap m_starMap;
    std::int32_t m_nRefreshTimer = -1;

    CZiXunInfoIndexArray m_items;
    std::vector<int> m_sortFlags;
    tagZiXunInfoIndexNode m_currentNode;
    const ZiXunInfoHead* m_pCurrentHead = nullptr;
    bool m_bDownloading = false;
    int m_nDownloadIndex = 0;
    // The row whose contents the last attachment request asked for (-1 none).
    int m_nRequestedRow = -1;
    // The serials of the last list request and of the last request of the loaded item (its body
    // or an attachment): other windows draw serials before the answers come.
    host::RequestSerials m_listSerial;
    host::RequestSerials m_itemSerial;
    bool m_bSubmitting = false;
    CZXSrvInfoMap m_columnMap;
    CZXSrvInfoMap m_groupMap;
    CZXSrvInfoMap m_departmentMap;
    CZXSrvInfoMap m_gradeMap;
    CQrmGrid m_gradeGrid;
    CQrmGrid m_feeGrid;
    CZXLongMap m_columnGroups;
    bool m_bDeleteWhenClosed = false;
};

// The opener of the child frame's command 28694 ("CInfoSend").
void RegisterInfoSendOpener();
