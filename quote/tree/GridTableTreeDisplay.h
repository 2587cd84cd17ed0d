// The tree quote page "树状报价": the blocks of one ReportTab.ini tab with their instruments in
// a tree, live quotes that flash on a change, sorting, and editing of the user blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/CommandIds.h"
#include "quote/tree/VividTree.h"
#include "data/comm/RequestOwner.h"
#include "quote/tree/StuTreeQuotedata.h"
#include "view/ViewCutPage.h"

struct StockUserInfo;
struct CommEventRecord;

namespace treepage {
inline constexpr const char* kTitle = "树状报价";
inline constexpr const char* kTabFile = "ReportTab.ini";
inline constexpr const char* kUserTab = "自选";
inline constexpr const char* kSettingKey = "设置";
inline constexpr const char* kSettingValue = "82;300;8202;自选;40";
inline constexpr const char* kEntryValue = "82;300;8202;自选";
inline constexpr const char* kFloatingBlock = "悬浮看盘板块";
inline constexpr const char* kHotBlock = "热门板块";
inline constexpr const char* kMultiFile = "UserSeting/MultiSeting.ini";
inline constexpr const char* kExpandSection = "综合";
inline constexpr const char* kSelectSection = "综合选中";
inline constexpr const char* kLayoutFile = "UserSeting/UserSeting.ini";
inline constexpr const char* kLayoutSection = "综合界面";
inline constexpr const char* kLeftListKey = "左侧报价";
inline constexpr const char* kRightChartKey = "右小图";

// The tree: style, control id and the style words of page and mini mode.
inline constexpr std::uint32_t kTreeStyle = 0x29;
inline constexpr std::uint32_t kTreeId = 1;
inline constexpr std::uint32_t kPageMode = 4096;
inline constexpr std::uint32_t kMiniMode = 8192;

// Sort modes; the re-sort timers carry the mode's number.
inline constexpr int kSortDefault = 0;
inline constexpr int kSortCode = 1;
inline constexpr int kSortPrice = 2;
inline constexpr int kSortChange = 3;
inline constexpr std::uint32_t kResortMs = 3000;
inline constexpr std::uint32_t kFlashMs = 1000;
inline constexpr std::uint32_t kFirstFlashTimer = 10000;

// Texts of the message boxes.
inline constexpr const char* kPromptTitle = "提示";
inline constexpr const char* kSortedOnlyText = "只有默认排序状态下能执行该操作!";
inline constexpr const char* kNameTooLongFormat = " 板块名称长度超过最大数: %i 个字符,输入将被自动取消! ";
inline constexpr const char* kEmptyNameText = "输入不能为空!";
inline constexpr const char* kDuplicateNameText = "板块命名重复!";
inline constexpr const char* kUnsafeNameText = "板块名称含有非法字符!";
inline constexpr const char* kRenameFailedText = "板块重命名失败!";
inline constexpr int kMaxBlockNameChars = 32;

// The quote request and answer of one record.
inline constexpr std::uint16_t kQuoteRequest = 0x0E06;
inline constexpr std::uint16_t kPushAnswer = 0x0A01;
inline constexpr std::size_t kQuoteRequestSize = 28;
inline constexpr std::size_t kAnswerCodeAt = 8;
inline constexpr std::size_t kAnswerQuoteAt = 44;
inline constexpr std::size_t kAnswerSize = 160;
inline constexpr std::size_t kAnswerTestWords[3] = {56, 68, 156};
} // namespace treepage

// What the page tells an open mini quote window.
inline constexpr int kMiniRefreshBlocks = 1;
inline constexpr int kMiniRefreshTree = 2;

class CGridTableTreeDisplay : public CViewCutPage {
public:
    CGridTableTreeDisplay();
    ~CGridTableTreeDisplay() override;

    // ===== page operations =====
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;
    int OnCreate() override;
    void OnSize(std::uint32_t type, int cx, int cy) override;
    void OnTimer(std::uint32_t id) override;
    int OnAcceptData(int code, const CommEventRecord* record) override;
    void OnContextMenuCommand(int command, int x, int y, int extra) override;
    int RefreshPage(int code, int arg) override;
    std::vector<StockUserInfo*>* GetCodeList() override;
    void RecalcPageLayout(plat::Rect rect, int flag) override;
    void RequestPageData() override;
    // Adds the records' quote requests (BuildQuoteRequests') to the buffers of the round that
    // carries the list (a composite's chart); returns no packet of its own.
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
                               std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;

    // ===== own operations =====
    // Loads the blocks of a ReportTab.ini section (nothing for an empty name or without a child frame).
    virtual void LoadTab(const std::string& name);
    // Clears the tree and loads the tab (empty: the current one).
    virtual void OpenTab(const std::string& name);
    virtual void OnTreeCommand(std::uint32_t id);
    std::string GetSelectedBlockName() const;
    const std::string& GetSelectedBlock() const { return m_strSelectedBlock; }
    virtual void SyncSelection();
    // Rewrites section "自选" of ReportTab.ini from the root items, in one write.
    virtual void SaveTabEntries();
    // The stock record of every instrument item under the block (null: the selected item's block).
    virtual void CollectBlockStocks(std::vector<StockUserInfo*>& list, plat::TreeItem block);
    virtual void SaveExpandState(bool withSelection);
    virtual void NotifyMiniWindow(int a, int b);
    virtual void OnEndRename();

    // One 0x0E06 request per record (28 bytes each), the records' instruments to stocks.
    void BuildQuoteRequests(std::uint8_t serial, std::vector<std::vector<std::uint8_t>>& packets,
                            std::vector<std::uint16_t>& lengths, std::vector<StockUserInfo*>* stocks);
    // Rewrites the block's file with the instruments now under its node; false when it failed.
    bool SaveBlockStocks(plat::TreeItem block);
    // A quote record owned by the page (appended to the records).
    StuTreeQuotedata* AddQuoteRecord();
    // The record's flash: stores the state and runs its 1000 ms timer; or a re-sort timer (1-3).
    void StartRecordTimer(std::uint32_t type, StuTreeQuotedata* record, int state);
    // Sorts the children of every block by the mode, keeping the directions.
    void SortBlocks(int mode);
    // The tree is in mini mode (the mini window's).
    bool IsMiniMode() const { return (m_wndTree.m_dwOwnerFlags & treepage::kMiniMode) != 0; }
    // The name checks of a new or renamed block; the message shown and false when refused.
    bool ValidateBlockName(const std::string& name);

    // The user blocks of UsrDefblock.def are entries of ReportTab.ini's "自选" (construction).
    static void SyncUserBlocks();
    static std::string TabFilePath();
    static std::string MultiFilePath();

    // Members, in the order of the data model.
    std::uint32_t m_nNextTimerId = treepage::kFirstFlashTimer;
    std::string m_strTitle = treepage::kTitle;
    std::string m_strCurrentTab;
    std::string m_strSelectedBlock;
    int m_nSortMode = treepage::kSortDefault;
    int m_bResortPending = 0;
    std::vector<StockUserInfo*> m_ayStockList;
    VividTree m_wndTree;
    std::unique_ptr<StockUserInfo> m_pCurrentStock;
    std::vector<std::unique_ptr<StuTreeQuotedata>> m_ayQuoteData;
    // Sort directions of 27279 and 27280 (true: descending); the framework inverts them before
    // the command reaches the page.
    bool m_bPriceDescending = true;
    bool m_bChangeDescending = true;

protected:
    // The new-block dialog; false when cancelled (tests answer it).
    virtual bool RunNewBlockDialog(std::string* name);
    // Sends the requests with the frame's page codes (tests capture them).
    virtual void SendQuoteRequests(std::uint8_t serial, std::vector<std::vector<std::uint8_t>>& packets,
                                   std::vector<std::uint16_t>& lengths, std::vector<StockUserInfo*>& stocks);
    // Invalidates the tree, which draws the whole client area.
    void onDraw(plat::Dc& dc) override;
    // The tree's right-button release in page mode: the context menu at the point.
    void onRButtonUp(std::uint32_t flags, plat::Point point) override;

    RequestOwner m_requestOwner;
    // The packets BuildRequest handed to a round, and that round's serial.
    std::deque<std::vector<std::uint8_t>> m_carriedRequests;
    std::uint8_t m_nCarriedSerial = 0;

private:
    void ClearTree();
    void OnPush(const std::uint8_t* answer, std::size_t length);
    void OnQuoteAnswer(const std::uint8_t* answer, std::size_t length);
    void RestoreExpandState();
    void SelectStockItem(plat::TreeItem item);
    void PointCentrePage();
    plat::TreeItem FindBlockNode(const std::string& name) const;
    StuTreeQuotedata* FindRecordOfTimer(std::uint32_t id) const;
    void DeleteStockItem(plat::TreeItem item);
    bool IsRestrictedBlock(const std::string& name) const;
};
