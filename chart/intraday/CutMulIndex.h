// The page of six category indexes of one market in three columns and two rows, each a small
// trend with its name, value and change in its title.
#pragma once

#include "chart/intraday/CutIndexSetPage.h"

class CCutMulIndex : public CCutIndexSetPage {
public:
    static constexpr int kPanes = 6;

    CCutMulIndex();
    // The six indexes come from the stock list of the instrument's market.
    CCutMulIndex(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view);
    const char* GetRuntimeClass() const override { return "CCutMulIndex"; }
    // Only sets the six indexes up again; the instrument is not used.
    CKtDrawObj* SwitchStock(StockUserInfo* stock) override;
    int OpenStock(const StockUserInfo* stock);
    bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode) override;

protected:
    void BuildPage(PaneHost* view) override;

private:
    void ChooseIndexes(const StockUserInfo* stock);
};
