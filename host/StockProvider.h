// What the program's panes and figures ask of the stock provider that serves their page: the
// instruments a code request names, the codes the page's panes show, the formula and list
// editors, whether an answer came from the local store, and the two figures the right-hand
// panel publishes. A provider is the page's own (the pointer the page holds, opaque here) or the
// one a window finds. The frames implement it; the program registers one at start-up. Also the
// words of a code request and the provider-wide states the panes read.
#pragma once

#include "formula/data/DragDataInfo.h"
#include "formula/data/FormulaParamInfo.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

class CKtBase;
class CKtBaseMainFrame;
struct StockUserInfo;
namespace plat {
class Window;
}

using formula::DragDataInfo;
using formula::FormulaParamInfo;

// A code request's kind and flags words are the record's first two words.
inline std::int32_t CodeRequestKind(const formula::FormulaParamInfo& r) { return r.first; }
inline std::uint32_t CodeRequestFlags(const formula::FormulaParamInfo& r) { return std::uint32_t(r.second); }
// List kinds of a request's flags word (bits 8-11).
inline constexpr std::uint32_t kCodeListKindMask = 0x0F00;
inline constexpr std::uint32_t kCodeListMarket = 0x100;
inline constexpr std::uint32_t kCodeListBlock = 0x200;
inline constexpr std::uint32_t kCodeListBlockOther = 0x300;
inline constexpr std::uint32_t kCodeListNone = 0x700;

class StockProviders {
public:
    virtual ~StockProviders() = default;

    // The provider of the window's frame, else the main window's current one, else the last
    // one made; null when none.
    virtual CKtBaseMainFrame* Find(plat::Window* view) = 0;
    // The most recently made provider; null after any provider went.
    virtual CKtBaseMainFrame* Current() = 0;
    // Whether the provider still exists (a holder of a pointer asks before using it).
    virtual bool IsLive(const CKtBaseMainFrame* provider) = 0;

    // The calls below take a live provider.
    // Lists the instruments the request names into *out (appended); *position, when -1 on
    // entry, receives the 1-based place of the request's own code.
    virtual StockUserInfo* EnumerateCodes(CKtBaseMainFrame* provider, const formula::FormulaParamInfo* request,
                                          int* count, std::vector<StockUserInfo*>* out, int* position) = 0;
    // The instrument after (forward) or before the code in the provider's lists; null at none.
    virtual StockUserInfo* StepStock(CKtBaseMainFrame* provider, const char* code, int market, int flags,
                                     bool forward) = 0;
    // The provider's frame shows the pane view of the view (its active view when null).
    virtual int UpdatePaneView(CKtBaseMainFrame* provider, plat::Window* view, int notRead) = 0;
    // The instruments the provider's pages show, appended to *codes; their count.
    virtual int PageCodes(CKtBaseMainFrame* provider, std::vector<StockUserInfo*>* codes) = 0;
    // Opens the editor the kind names for the item (a formula, a list, a command's page).
    virtual int EditFormula(CKtBaseMainFrame* provider, void* item, int kind) = 0;
    // Whether the answer record came from the local store.
    virtual bool IsLocalData(CKtBaseMainFrame* provider, void* record) = 0;
    // The provider's pages ask for their code lists again.
    virtual void RefreshCodeLists(CKtBaseMainFrame* provider) = 0;
    // Counts n changes of the provider's pages.
    virtual void AddPageCounter(CKtBaseMainFrame* provider, int n) = 0;
    // The provider's frame window; 0 without one.
    virtual plat::WindowId FrameWindow(CKtBaseMainFrame* provider) = 0;
    // The child frame the provider belongs to; null when none.
    virtual plat::Window* ChildFrame(CKtBaseMainFrame* provider) = 0;
    // The right-hand panel's user-defined figures (0 the first, 1 the second).
    virtual CKtBase* UserFigure(CKtBaseMainFrame* provider, int which) = 0;
    virtual void SetUserFigure(CKtBaseMainFrame* provider, int which, CKtBase* figure) = 0;
};

// The program's providers, or null before it registers them (the callers then do without).
StockProviders* GetStockProviders();
void SetStockProviders(StockProviders* providers);

// The calls above on the registered object; null, 0, false or nothing without one or without
// a provider.
CKtBaseMainFrame* ProviderOf(plat::Window* view);
CKtBaseMainFrame* CurrentProvider();
bool ProviderIsLive(const CKtBaseMainFrame* provider);
StockUserInfo* ProviderEnumerateCodes(CKtBaseMainFrame* provider, const formula::FormulaParamInfo* request,
                                      int* count, std::vector<StockUserInfo*>* out, int* position);
StockUserInfo* ProviderStepStock(CKtBaseMainFrame* provider, const char* code, int market, int flags, bool forward);
int ProviderUpdatePaneView(CKtBaseMainFrame* provider, plat::Window* view, int notRead);
int ProviderPageCodes(CKtBaseMainFrame* provider, std::vector<StockUserInfo*>* codes);
int ProviderEditFormula(CKtBaseMainFrame* provider, void* item, int kind);
// The item the charts pass to EditFormula with an indicator command: the formula's name and kind.
struct IndicatorReference {
    std::string m_strName;
    std::uint8_t m_cKind = 1;
};
bool ProviderIsLocalData(CKtBaseMainFrame* provider, void* record);
void ProviderRefreshCodeLists(CKtBaseMainFrame* provider);
void ProviderAddPageCounter(CKtBaseMainFrame* provider, int n);
plat::WindowId ProviderFrameWindow(CKtBaseMainFrame* provider);
plat::Window* ProviderChildFrame(CKtBaseMainFrame* provider);
CKtBase* ProviderUserFigure(CKtBaseMainFrame* provider, int which);
void ProviderSetUserFigure(CKtBaseMainFrame* provider, int which, CKtBase* figure);

// Sets the refresh flag for its life: chart pages then ask again instead of answering from
// what they hold.
class CodeListRefreshScope {
public:
    explicit CodeListRefreshScope(int value);
    ~CodeListRefreshScope();
    CodeListRefreshScope(const CodeListRefreshScope&) = delete;
    CodeListRefreshScope& operator=(const CodeListRefreshScope&) = delete;
};
int IsRefreshingCodeLists();

// The last typed-or-dragged entry: a copy of the record (null clears it).
void SetLastDragData(const formula::DragDataInfo* record);
formula::DragDataInfo& GetLastDragData();
