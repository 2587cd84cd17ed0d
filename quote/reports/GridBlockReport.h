// The hot-block analysis report: one row per block of the chosen classification, ten result
// columns that the formula library computes from fresh quotes of the block members.
#pragma once

#include "host/CommandIds.h"
#include "quote/reports/BlockAnalysisData.h"
#include "quote/reports/BlockReportStore.h"
#include "quote/reports/GridReportAnalysisBase.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct CommEventRecord;

inline constexpr const char* kAllSystemBlocks = "全部系统板块";
inline constexpr std::uint16_t kBlockQuoteRequest = 0x0202;
inline constexpr int kFirstBlockResultId = 11364;
inline constexpr std::uint32_t kBlockAnswerWaitMs = 30000;
// The 16-bit count of the request holds at most this many codes.
inline constexpr int kMaxBlockRequestCodes = 65533;

inline constexpr const char* kTextBlockThreadFailed = "启动更新板块线程失败...";
inline constexpr const char* kBlockCaption = "板块分析提示";
inline constexpr const char* kTextNoBlockFiles = "对不起，没有板块定义文件。\n请用数据下载功能更新板块数据后再执行本功能！";
inline constexpr const char* kTextOnlineOnly = "对不起，只有在线的情况下才能运行此功能！";
inline constexpr const char* kTextAnswerTimeout = "对不起，网络等待超时。请检查网络连接状态！";
inline constexpr const char* kTextConnectionLost = "对不起，与服务器的连接断开。请连接成功后再使用本功能！";
inline constexpr const char* kTextRefreshingBlocks = "正在刷新板块数据...";
inline constexpr const char* kTextInitTable = "正在初始化表格...";
inline constexpr const char* kTextRefreshingQuotes = "正在刷新行情数据...";

// What the refresh worker loaded, handed to the report on the UI thread.
struct BlockRefreshResult {
    std::vector<std::unique_ptr<BlockInfo>> blocks;
    std::vector<std::string> types;
};

// The program-wide block-refresh flag: set while a refresh runs; the progress dialog's task
// flag, so cancelling the dialog clears it and the worker stops at its next check.
std::atomic<int>& BlockRefreshFlag();

class CGridBlockReport : public CGridReportAnalysisBase {
public:
    CGridBlockReport();
    ~CGridBlockReport() override;

    // ===== overrides =====
    void OnRButtonDown(std::uint32_t flags, int x, int y) override;
    // The menus came with the press.
    void OnRButtonUp(std::uint32_t flags, int x, int y) override { CKtGridCtrl::OnRButtonUp(flags, x, y); }
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnTimer(std::uint32_t id) override;
    void SetStocksFromArray(const std::vector<StockUserInfo*>& list, int count) override;
    void LoadColumns(const std::string& layoutName) override;
    int SetupTable(GridTableInfo* info) override;
    // Widens the name column to the longest block name shown.
    void FitNameColumn(const std::vector<StockUserInfo*>& stocks);
    std::intptr_t OnCompileData(std::uintptr_t code, std::intptr_t data) override;
    void BuildColumns() override;
    std::string GetStockRangeText() override;
    void StartCalculation() override;
    void ChooseBlockType() override;
    void SetPeriodText() override {}
    void ClearResults(bool clearRows, int which) override;
    void SortByColumn(int columnId) override;
    int OnResultCommand(std::uint32_t command) override;
    void InitColumnTitles() override;
    std::int32_t GetColumnFormat(const std::string& title) override;
    int GetColumnId(const std::string& title) override;
    // The request of the member quotes (null and length 0 while not building).
    virtual std::unique_ptr<std::uint8_t[]> BuildBlockRequest(const std::vector<StockUserInfo*>* codes,
                                                              std::uint8_t serial, std::uint16_t* length);

    // ===== operations =====
    VyrGridBlockData* GetCurrentGroup();
    void BuildGroupMembers(int index);
    void FreeGroups() { m_groups.clear(); }
    std::vector<StockUserInfo*> CollectBlockCodes();
    void StartBlockRefresh();
    int RefreshOrShowStored();
    int SendBlockRequest(const std::vector<StockUserInfo*>* codes);
    std::intptr_t OnCommData2(plat::WParam wParam, const CommEventRecord* event) override;
    // The block quotes its own requests asked for.
    bool TakesAnswer(const CommEventRecord* event) override;
    int OnBlockAnswer(const std::uint8_t* answer, std::size_t length);
    int CopyNowData(const std::uint8_t* answer, std::size_t length);
    int SaveAs(const std::string* path);
    int OpenFrom(const std::string* path);
    // The block stock (sector index record) of a block name, null when none.
    static StockUserInfo* FindBlockStock(const std::string& name);

    // The worker: loads the blocks and posts progress and outcome to the report window (a
    // report gone meanwhile gets nothing). 1 when it loaded them.
    static int BlockRefreshThread(plat::WindowId report, plat::WindowId dialog);
    // The worker's refresh; also run directly by tests. 1 when it loaded the blocks.
    static int LoadBlocks(std::atomic<int>& flag, BlockRefreshResult& out,
                          const std::function<void(double)>& progress, std::string* message);

    // Hooks of the child frame (overridden by tests).
    virtual bool IsOnline();
    virtual bool SendPacket(const std::uint8_t* packet, int length);
    virtual bool HasChildFrame();
    virtual void PostCommandToChildFrame(std::uint32_t command);
    virtual void PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l);
    // The child frame shows the stock ("Compile Drag Data" 0x1000).
    virtual void ShowStockInChildFrame(const StockUserInfo& stock);

    const std::vector<std::unique_ptr<VyrGridBlockData>>& GetGroups() const { return m_groups; }
    const std::string& GetCurrentGroupName() const { return m_strGroupName; }
    void SetCurrentGroupName(const std::string& name) { m_strGroupName = name; }
    BlockReportStore& GetStore() { return m_store; }
    bool IsAwaitingAnswer() const { return m_bAwaiting; }
    bool IsStoreLoaded() const { return m_bStoreLoaded; }
    std::uint32_t GetWatchdogId() const { return m_nWatchdogId; }
    const std::vector<int>& GetResultColumnIds() const { return m_resultIds; }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    // The refresh worker's posts.
    void OnRefreshPost(plat::WParam kind, plat::LParam l);
    void OpenResultStock(std::uint32_t command);
    void SendCompileDataToSelf(std::uintptr_t code);

private:
    std::vector<std::unique_ptr<VyrGridBlockData>> m_groups;
    std::string m_strGroupName = kAllSystemBlocks;
    bool m_bAwaiting = false;
    bool m_bBuilding = false;
    BlockReportStore m_store;
    bool m_bStoreLoaded = false;
    std::vector<int> m_resultIds;
    std::uint32_t m_nWatchdogId = 0;
};
