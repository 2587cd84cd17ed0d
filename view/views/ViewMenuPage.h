// The full-page text main menu view: a plain analysis view with its own context menu.
#pragma once

#include "view/core/KtBaseView.h"

class CViewMenuPage : public CKtBaseView {
public:
    CViewMenuPage() = default;
};
