// Redrawing a page under the ex-rights adjustment the options give now: the menu's ex-rights
// commands and the multi-chart page's panes both ask it.
#pragma once

class CViewCutPage;

// The page refreshes and its K-line (or its inner page's) reads its bars again; the page stays.
void ApplyExRightsToPage(CViewCutPage& page);
