// The menu bar's quotes pop-up "报价(&Q)": one entry per market category with its quote report and
// its market pop-up, which the page frame fills from the exchange tables as it opens.
#pragma once

#include "platform/controls/MenuTemplate.h"

// Its place on the menu bar: second, after 系统; the rebuild of the market menus finds it there.
inline constexpr int kQuoteMenuBarIndex = 1;

plat::MenuTemplateItem QuoteMenuPopup();
