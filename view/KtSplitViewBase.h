// The split analysis page: a page view whose panes are split pages of their own.
#pragma once

#include "view/ViewCutPage.h"

class CKtSplitViewBase : public CViewCutPage {
public:
    CKtSplitViewBase() = default;
};
