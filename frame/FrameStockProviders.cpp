#include "frame/FrameStockProviders.h"

#include "frame/KtChildFrame.h"
#include "frame/provider/KtBaseMainFrame.h"

CKtBaseMainFrame* FrameStockProviders::Find(plat::Window* view) { return GetStockManager(view); }

CKtBaseMainFrame* FrameStockProviders::Current() { return GetCurrentProvider(); }

bool FrameStockProviders::IsLive(const CKtBaseMainFrame* provider) { return CKtBaseMainFrame::IsLive(provider); }

StockUserInfo* FrameStockProviders::EnumerateCodes(CKtBaseMainFrame* provider, const formula::FormulaParamInfo* request,
                                                   int* count, std::vector<StockUserInfo*>* out, int* position)
{
    return provider->EnumerateCodes(request, count, out, position);
}

StockUserInfo* FrameStockProviders::StepStock(CKtBaseMainFrame* provider, const char* code, int market, int flags,
                                              bool forward)
{
    return forward ? provider->GetNextStock(code, market, flags) : provider->GetPrevStock(code, market, flags);
}

int FrameStockProviders::UpdatePaneView(CKtBaseMainFrame* provider, plat::Window* view, int notRead)
{
    return provider->UpdatePaneView(view, notRead);
}

int FrameStockProviders::PageCodes(CKtBaseMainFrame* provider, std::vector<StockUserInfo*>* codes)
{
    return provider->BuildPageCodes(codes, -1, nullptr, nullptr);
}

int FrameStockProviders::EditFormula(CKtBaseMainFrame* provider, void* item, int kind)
{
    return provider->EditFormula(item, kind);
}

bool FrameStockProviders::IsLocalData(CKtBaseMainFrame* provider, void* record)
{
    return provider->IsLocalData(record) != 0;
}

void FrameStockProviders::RefreshCodeLists(CKtBaseMainFrame* provider) { provider->RefreshCodeLists(); }

void FrameStockProviders::AddPageCounter(CKtBaseMainFrame* provider, int n) { provider->AddPageCounter(n); }

plat::WindowId FrameStockProviders::FrameWindow(CKtBaseMainFrame* provider) { return provider->GetFrameWnd(); }

plat::Window* FrameStockProviders::ChildFrame(CKtBaseMainFrame* provider) { return provider->GetChildFrame(); }

CKtBase* FrameStockProviders::UserFigure(CKtBaseMainFrame* provider, int which)
{
    return provider->GetUserFigure(which);
}

void FrameStockProviders::SetUserFigure(CKtBaseMainFrame* provider, int which, CKtBase* figure)
{
    provider->SetUserFigure(which, figure);
}
