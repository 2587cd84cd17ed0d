// The stock-list provider every child frame carries: instrument lists of markets and blocks,
// the frame's code record and the request-sending slots. (Price decimals and units are facts of
// the instruments: common/instruments/MarketTypes.h.)
#pragma once

#include "common/instruments/StockManager.h"
#include "formula/data/DragDataInfo.h"
#include "formula/data/FormulaParamInfo.h"
#include "host/StockProvider.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

class CKtBase;
class CKtChildFrame;
class CKtView;
struct CodeInfo;
struct StockUserInfo;
namespace plat {
class Archive;
class Window;
}

using formula::DragDataInfo;
using formula::FormulaParamInfo;

// Request packets a frame collects from its pages (each buffer one packet).
using PagePacketList = std::vector<std::vector<std::uint8_t>>;

// Bit of a stock market word that asks for Shanghai and Shenzhen together.
inline constexpr std::uint16_t kCombinedExchangesBit = 0x40;
// Market groups that stand for several markets. They name no market of the market-word table
// (night futures are 0x4080 there); kept as the lists they have always stood for.
inline constexpr std::uint16_t kFuturesGroupMarket = 0x0418;
inline constexpr std::uint16_t kForexGroupMarket = 0x0800;
// The restricted-market request.
inline constexpr std::uint16_t kRequestRestrictedMarket = 0x0F01;
inline constexpr int kRestrictedRequestSize = 297;
inline constexpr int kRestrictedKindViewBarred = 8;

// What the provider asks of its request-queue object (the relay of the chart objects' requests).
class KtRequestQueue {
public:
    virtual ~KtRequestQueue() = default;
    // The instrument the queue's objects show now, null when none.
    virtual const StockUserInfo* GetCurrentStockRecord() const = 0;
};

class CKtBaseMainFrame : public CStockManager {
public:
    CKtBaseMainFrame();
    ~CKtBaseMainFrame() override;

    // --- the provider's slots, in table order ---
    // Lists the instruments the request names into *out (appended); *position, when -1 on entry,
    // receives the 1-based place of the request's own code. The record at the list's start when
    // there is no output list, else null.
    virtual StockUserInfo* EnumerateCodes(const FormulaParamInfo* request, int* count,
                                          std::vector<StockUserInfo*>* out, int* position);
    virtual StockUserInfo* GetNextStock(const char* code, int market, int flags);
    virtual StockUserInfo* GetPrevStock(const char* code, int market, int flags);
    virtual std::string GetProviderText();
    virtual int RebuildPageView(plat::Window* view, int kind) { return 0; }
    // The instruments the frame's pages show, appended to *codes; the pages' request packets go
    // to *packets and *lengths when both are given (else they are dropped). The code count.
    virtual int BuildPageCodes(std::vector<StockUserInfo*>* codes, int kind, PagePacketList* packets,
                               std::vector<std::uint16_t>* lengths)
    {
        return 0;
    }
    // Appends the code subscription request(s) of the split views; 0.
    virtual int BuildPageCodeParams(int unused, PagePacketList* packets, std::vector<std::uint16_t>* lengths)
    {
        return 0;
    }
    virtual int RebuildPageCodes(std::vector<StockUserInfo*>* codes, int kind, PagePacketList* packets,
                                 std::vector<std::uint16_t>* lengths)
    {
        return 0;
    }
    // Nothing while the request gate is closed; server kind 0 asks the packet's kind (-1 drops
    // it); then SendRequest.
    virtual int PostRequest(void* request, int size, int flags, int kind);
    // SendDataRequest with the packet, flags and server kind; the bytes sent.
    virtual std::intptr_t SendRequest(void* request, int size, std::uint16_t* answer, int kind, int flags,
                                      void* owner, int extra);
    virtual int SendInfoRequest(void* request, int size, int flags) { return 0; }
    virtual int ReservedProviderSlot() { return 0; }
    virtual CKtView* GetActiveKtView() { return nullptr; }
    virtual KtRequestQueue* GetRequestQueue() { return m_pRequestQueue; }
    virtual void SetRequestQueue(KtRequestQueue* queue) { m_pRequestQueue = queue; }
    // The active view's current-code record; null without a view.
    virtual const FormulaParamInfo* GetActiveViewCode();
    virtual FormulaParamInfo* GetFrameCode() { return &m_frameCode; }
    virtual void ReservedProviderSlot2() {}
    virtual int IsLocalData(void* request) { return 0; }
    virtual plat::WindowId GetFrameWnd() { return 0; }
    virtual CKtChildFrame* GetChildFrame() { return nullptr; }
    virtual void RefreshCodeLists() {}
    virtual int EditFormula(void* indicator, int kind) { return 0; }
    virtual void AddPageCounter(int n) {}
    virtual int SerializeFrame(plat::Archive& ar);

    // The provider pointer: the object itself while it lives.
    CKtBaseMainFrame* GetProvider() const { return m_pProvider; }
    // The figures of the right-hand panel's user-defined panes (0 the first, 1 the second) that
    // other parts of the page reach; null when none is published.
    CKtBase* GetUserFigure(int which) const { return which == 0 || which == 1 ? m_pUserFigures[which] : nullptr; }
    void SetUserFigure(int which, CKtBase* figure)
    {
        if (which == 0 || which == 1)
            m_pUserFigures[which] = figure;
    }
    // Whether the provider still exists (a holder of a pointer to one asks before using it).
    static bool IsLive(const CKtBaseMainFrame* provider);

private:
    CKtBaseMainFrame* m_pProvider = nullptr;
    FormulaParamInfo m_frameCode;
    KtRequestQueue* m_pRequestQueue = nullptr;  // not owned
    CKtBase* m_pUserFigures[2] = {nullptr, nullptr};  // not owned

    // What the quote grids ask when a list drives a page: re-create a page's pane view for its
    // current view kind (code 0) or for a code; through the rebuild slot.
public:
    int RecreatePageView(plat::Window* page, int code) { return RebuildPageView(page, code); }
    // The page's change count under the name the page code uses.
public:
    void AddChangeCount(int n) { AddPageCounter(n); }
    // The pane view of a page after its panes were rebuilt (counted until the pane views exist).
public:
    virtual int UpdatePaneView(plat::Window* view, int notRead)
    {
        ++m_nPaneViewUpdates;
        return 0;
    }
    int GetPaneViewUpdates() const { return m_nPaneViewUpdates; }

private:
    int m_nPaneViewUpdates = 0;
};

// The provider of a view (its frame's), else the one the main window answers "OST_GET_OSTMAIN"
// with (its current child frame's), else the last provider made (null after any provider went).
CKtBaseMainFrame* GetStockManager(plat::Window* view = nullptr);
// The most recently constructed provider, null after any provider was destroyed.
CKtBaseMainFrame* GetCurrentProvider();

// Shut-down: frees every exchange table with the records it owns (once, as the main window
// closes). The disk cache is the process's own object and goes with the process.
void ReleaseStockTables();

// Tells the server a barred market was asked for: one 297-byte request 0x0F01 sent combined.
void SendRestrictedMarketRequest(const CodeInfo* code, int kind);
