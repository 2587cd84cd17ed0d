// The page of the Shanghai and Shenzhen main indexes one under the other: each index's trend
// above its volume, with its name, value and change in the trend's title.
#pragma once

#include "chart/intraday/CutIndexSetPage.h"

class CCutSHSZIndex : public CCutIndexSetPage {
public:
    static constexpr int kShanghaiIndexId = 17;
    static constexpr int kShenzhenIndexId = 27;

    CCutSHSZIndex();
    // The instrument is not used: the page chooses its two indexes.
    CCutSHSZIndex(const plat::Rect& rect, const StockUserInfo* stock, PaneHost* view);
    const char* GetRuntimeClass() const override { return "CCutSHSZIndex"; }
    bool SetPageRect(const plat::Rect* rect, PaneHost* view, int mode) override;
    // The page keeps its two indexes whatever instrument the view shows.
    CKtDrawObj* SwitchStock(StockUserInfo*) override { return this; }

protected:
    void BuildPage(PaneHost* view) override;
};
