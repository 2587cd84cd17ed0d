// The tree quote page: the blocks of one ReportTab.ini tab with their instruments in a tree,
// live quotes that flash on a change, sorting, and editing of the user blocks.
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
#include "quote/tree/TreeQuotePage.h"
#include "view/ViewCutPage.h"

struct StockUserInfo;
struct CommEventRecord;

class CGridTableTreeDisplay : public CViewCutPage, public TreeQuotePage {
public:
    CGridTableTreeDisplay();
    ~CGridTableTreeDisplay() override;

    // ===== page operations =====
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    KeyContext PageKeyContext() override { return KeyContext::Tree; }
    plat::LParam OnCommData(plat::WParam w, plat::LParam l) override;
    int onCreate() override;
    void onSize(std::uint32_t type, int cx, int cy) override;
    void onTimer(std::uint32_t id) override;
    int OnAcceptData(int code, const CommEventRecord* record) override;
    // The list reads its quote answers and the pushes.
    std::vector<std::uint16_t> AnswerTypes() const override;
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
    void OpenTab(const std::string& name) override;
    virtual void OnTreeCommand(std::uint32_t id);
    const std::string& CurrentTab() const override { return m_strCurrentTab; }
    // F5 on the list switches the chart it serves.
    CViewCutPage* DailyIntradayTarget() override { return Composite().OwnerCenter(); }
    TreeQuotePage* AsTreeQuotePage() override { return this; }
    VividTree& Tree() override { return m_wndTree; }
    std::string GetSelectedBlockName() const;
    const std::string& GetSelectedBlock() const { return m_strSelectedBlock; }
    virtual void SyncSelection();
    void SaveTabEntries() override;
    void CollectBlockStocks(std::vector<StockUserInfo*>& list, plat::TreeItem block) override;
    void SaveExpandState(bool withSelection) override;
    void NotifyMiniWindow(int a, int b) override;
    void OnEndRename() override;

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
