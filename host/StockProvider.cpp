#include "host/StockProvider.h"

namespace {

StockProviders* g_providers = nullptr;
std::uint8_t g_refreshingCodeLists = 0;

formula::DragDataInfo& lastDragRecord()
{
    static formula::DragDataInfo record;
    return record;
}

// A provider the registered object can answer for.
StockProviders* servingProvider(const CKtBaseMainFrame* provider) { return provider ? g_providers : nullptr; }

} // namespace

StockProviders* GetStockProviders() { return g_providers; }
void SetStockProviders(StockProviders* providers) { g_providers = providers; }

CKtBaseMainFrame* ProviderOf(plat::Window* view) { return g_providers ? g_providers->Find(view) : nullptr; }
CKtBaseMainFrame* CurrentProvider() { return g_providers ? g_providers->Current() : nullptr; }
bool ProviderIsLive(const CKtBaseMainFrame* provider)
{
    StockProviders* p = servingProvider(provider);
    return p && p->IsLive(provider);
}

StockUserInfo* ProviderEnumerateCodes(CKtBaseMainFrame* provider, const formula::FormulaParamInfo* request,
                                      int* count, std::vector<StockUserInfo*>* out, int* position)
{
    StockProviders* p = servingProvider(provider);
    return p ? p->EnumerateCodes(provider, request, count, out, position) : nullptr;
}

int ProviderUpdatePaneView(CKtBaseMainFrame* provider, plat::Window* view, int notRead)
{
    StockProviders* p = servingProvider(provider);
    return p ? p->UpdatePaneView(provider, view, notRead) : 0;
}

StockUserInfo* ProviderStepStock(CKtBaseMainFrame* provider, const char* code, int market, int flags, bool forward)
{
    StockProviders* p = servingProvider(provider);
    return p ? p->StepStock(provider, code, market, flags, forward) : nullptr;
}

int ProviderPageCodes(CKtBaseMainFrame* provider, std::vector<StockUserInfo*>* codes)
{
    StockProviders* p = servingProvider(provider);
    return p ? p->PageCodes(provider, codes) : 0;
}

int ProviderEditFormula(CKtBaseMainFrame* provider, void* item, int kind)
{
    StockProviders* p = servingProvider(provider);
    return p ? p->EditFormula(provider, item, kind) : 0;
}

bool ProviderIsLocalData(CKtBaseMainFrame* provider, void* record)
{
    StockProviders* p = servingProvider(provider);
    return p && p->IsLocalData(provider, record);
}

void ProviderRefreshCodeLists(CKtBaseMainFrame* provider)
{
    if (StockProviders* p = servingProvider(provider)) p->RefreshCodeLists(provider);
}

void ProviderAddPageCounter(CKtBaseMainFrame* provider, int n)
{
    if (StockProviders* p = servingProvider(provider)) p->AddPageCounter(provider, n);
}

plat::WindowId ProviderFrameWindow(CKtBaseMainFrame* provider)
{
    StockProviders* p = servingProvider(provider);
    return p ? p->FrameWindow(provider) : 0;
}

plat::Window* ProviderChildFrame(CKtBaseMainFrame* provider)
{
    StockProviders* p = servingProvider(provider);
    return p ? p->ChildFrame(provider) : nullptr;
}

CKtBase* ProviderUserFigure(CKtBaseMainFrame* provider, int which)
{
    StockProviders* p = servingProvider(provider);
    return p ? p->UserFigure(provider, which) : nullptr;
}

void ProviderSetUserFigure(CKtBaseMainFrame* provider, int which, CKtBase* figure)
{
    if (StockProviders* p = servingProvider(provider)) p->SetUserFigure(provider, which, figure);
}

CodeListRefreshScope::CodeListRefreshScope(int value) { g_refreshingCodeLists = std::uint8_t(value); }
CodeListRefreshScope::~CodeListRefreshScope() { g_refreshingCodeLists = 0; }
int IsRefreshingCodeLists() { return g_refreshingCodeLists; }

void SetLastDragData(const formula::DragDataInfo* record)
{
    lastDragRecord() = record ? *record : formula::DragDataInfo{};
}

formula::DragDataInfo& GetLastDragData() { return lastDragRecord(); }
