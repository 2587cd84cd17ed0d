// Makes the pane of one kind for a view, or takes the one the view (or its linked view) has,
// switched to the instrument; the pane becomes the view's current pane. The view's pane
// factory picks the kind from the code record.
#pragma once

#include "host/pane/PaneObjects.h"

struct StockUserInfo;
class CKtView;

class PaneMaker {
public:
    explicit PaneMaker(CKtView& view) : m_view(view) {}

    bool StockTrend(StockUserInfo* stock);
    bool IndexTrend(StockUserInfo* stock);
    bool IndexAdl(StockUserInfo* stock);
    // The multi-index pane of the kind (MultiIndexA or MultiIndexB).
    bool MultiIndex(ViewPane which, StockUserInfo* stock);
    bool ShSzIndex(StockUserInfo* stock);
    bool StarField(StockUserInfo* stock);
    bool Gann(StockUserInfo* stock);
    // The right-hand panel's manager of the view kind (0: the kind of the view's code record).
    bool RightPaneManager(StockUserInfo* stock, int viewKind);
    bool BasicInfo(StockUserInfo* stock);

private:
    CKtView& m_view;
};
