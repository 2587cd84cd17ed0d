// The stock providers as the frames give them: each call goes to the provider's own slot, the
// lookups to the frames' provider list.
#pragma once

#include "host/StockProvider.h"

class FrameStockProviders final : public StockProviders {
public:
    CKtBaseMainFrame* Find(plat::Window* view) override;
    CKtBaseMainFrame* Current() override;
    bool IsLive(const CKtBaseMainFrame* provider) override;
    StockUserInfo* EnumerateCodes(CKtBaseMainFrame* provider, const formula::FormulaParamInfo* request, int* count,
                                  std::vector<StockUserInfo*>* out, int* position) override;
    StockUserInfo* StepStock(CKtBaseMainFrame* provider, const char* code, int market, int flags,
                             bool forward) override;
    int UpdatePaneView(CKtBaseMainFrame* provider, plat::Window* view, int notRead) override;
    int PageCodes(CKtBaseMainFrame* provider, std::vector<StockUserInfo*>* codes) override;
    int EditFormula(CKtBaseMainFrame* provider, void* item, int kind) override;
    bool IsLocalData(CKtBaseMainFrame* provider, void* record) override;
    void RefreshCodeLists(CKtBaseMainFrame* provider) override;
    void AddPageCounter(CKtBaseMainFrame* provider, int n) override;
    plat::WindowId FrameWindow(CKtBaseMainFrame* provider) override;
    plat::Window* ChildFrame(CKtBaseMainFrame* provider) override;
    CKtBase* UserFigure(CKtBaseMainFrame* provider, int which) override;
    void SetUserFigure(CKtBaseMainFrame* provider, int which, CKtBase* figure) override;
};
