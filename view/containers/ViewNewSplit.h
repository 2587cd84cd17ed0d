// The hidden placeholder views of split-page and super-stock frames: red when drawn, they
// register with their frame as its split view and hide.
#pragma once

#include "view/ViewCutPage.h"

inline constexpr plat::Color kNewSplitFill = 255;  // RGB(255, 0, 0)

class CViewNewSplit : public CViewCutPage {
public:
    ~CViewNewSplit() override { destroy(); }
    void onDraw(plat::Dc& dc) override;
    // The frame's page command: the view becomes its frame's split view and hides.
    virtual void OnFramePageCommand();
};

class CViewSuperStock : public CViewNewSplit {
};
